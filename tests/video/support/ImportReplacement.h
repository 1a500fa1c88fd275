// Puts a function of the test's in place of one that a loaded module imports by name, for the
// system services no COM registration can stand in for; the module's own import is back when it
// goes. Only the module's calls through its import table are affected.
//
// Use:
//   enginetest::ImportReplacement tables(GetModuleHandleA("Flickbox.mfx"), "ole32.dll",
//                                        "GetRunningObjectTable", &FailingGetRunningObjectTable);
//   ASSERT_TRUE(tables.Replaced());
#pragma once

#include <windows.h>

namespace enginetest {

class ImportReplacement {
public:
    ImportReplacement(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportReplacement();
    ImportReplacement(const ImportReplacement&) = delete;
    ImportReplacement& operator=(const ImportReplacement&) = delete;

    bool Replaced() const { return slot_ != nullptr; }
    // The function the module imported before, for a replacement that hands a call on.
    void* Original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

}  // namespace enginetest
