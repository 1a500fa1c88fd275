// The little of the host's frame editor that an object's editor side needs: the edit data of the
// object being edited (host-allocated, growable through call-function 5), the call-function and
// edit-image callbacks of HostEnvironment, and a record of what the object asked.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "HostRecords.h"

namespace mfx {

struct EditorCall {
    int function;  // HostFunction
    LPARAM a, b, c;
};

class EditorHost {
public:
    // Installs the callbacks into the environment (keeping its version callback); one EditorHost
    // per environment at a time.
    explicit EditorHost(HostEnvironment& environment);
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // A new zero-filled edit data of size bytes (the host's header included), replacing any before.
    void* NewEditData(std::size_t size);
    void* editData() const { return editData_; }
    std::size_t editDataSize() const { return editDataSize_; }
    template <class T>
    T& as() const { return *static_cast<T*>(editData_); }

    HostEnvironment& environment() { return environment_; }

    // Every call-function call, in order.
    std::vector<EditorCall> calls;
    int CountCalls(int function) const;
    // The property table handed over by call-function 1 (its address), null before.
    const void* insertedProperties = nullptr;
    // When set, call-function 5 answers null (the record cannot grow).
    bool refuseGrow = false;

    // The edit-image callback: nullopt cancels (answers 0); a value confirms with that handle.
    std::optional<int32_t> editImageAnswer;
    std::vector<EditImageRecord> editImageRequests;  // the records as the object filled them

private:
    static LPARAM MFX_CALL CallFunction(void* editData, int function, LPARAM a, LPARAM b, LPARAM c);
    static BOOL MFX_CALL EditImage(void* editData, EditImageRecord* image, HWND parent);
    static EditorHost* Current();

    HostEnvironment& environment_;
    CallFunctionCallback previousCallFunction_;
    EditImageCallback previousEditImage_;
    void* editData_ = nullptr;
    std::size_t editDataSize_ = 0;
};

}  // namespace mfx
