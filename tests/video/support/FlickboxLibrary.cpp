/*
 * Loads the library on first use and looks up its exports, reporting failures as non-fatal test
 * failures.
 */
#include "FlickboxLibrary.h"

#include <gtest/gtest.h>

#include "TestPaths.h"

namespace mfxtest {

HMODULE FlickboxModule() {
    // A failed load is kept too: later calls answer null without retrying.
    static HMODULE module = LoadLibraryA((ProgramDir() + "\\Flickbox.mfx").c_str());
    return module;
}

FARPROC FlickboxExport(const char* name) {
    HMODULE module = FlickboxModule();
    EXPECT_NE(module, nullptr) << "Flickbox.mfx did not load";
    FARPROC entry = module ? GetProcAddress(module, name) : nullptr;
    EXPECT_NE(entry, nullptr) << "Flickbox.mfx does not export " << name;
    return entry;
}

}  // namespace mfxtest
