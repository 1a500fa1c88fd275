// The stand-in host's run-time: the records laid out as the host lays them, its callbacks, the object
// list, the frame window, instance creation and destruction and the per-turn cycle. Tests use it as
// their host; mfxrun.exe builds applications on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExtensionLibrary.h"
#include "HostRecords.h"

namespace mfx {

enum class CallbackKind { Event, Pause, Continue, Subclass, Redraw, GetParameter };

const char* CallbackName(CallbackKind kind);

struct CallbackCall {
    CallbackKind kind;
    void* record;
    LPARAM a;
    LPARAM b;
};

struct Instance;

struct HostRuntimeOptions {
    int frameWidth = 640;
    int frameHeight = 480;
    bool showFrame = false;   // show the frame window (a person watching); tests keep it hidden
    std::string title = "mfxrun";
    // Nothing beyond the host's interface in its records (BareHost.h); also on with MFX_BARE_HOST.
    bool bareHost = false;
};

// One object instance: its record (allocated and zero-filled by the host), its library, its setup.
struct Instance {
    ExtensionLibrary* library = nullptr;  // null for built-in objects (the overlay)
    uint8_t* record = nullptr;
    std::size_t recordSize = 0;
    std::vector<uint8_t> editData;
    int32_t fixedValue = 0;
    bool created = false;
    bool redrawRequested = false;
    std::function<void(uint8_t*)> freeRecord;  // how the record goes back, when not with free
    SubclassRoutine subclass = nullptr;
    HWND subclassedWindow = nullptr;
    WNDPROC previousWindowProc = nullptr;

    ObjectHeader& header() { return *reinterpret_cast<ObjectHeader*>(record); }
    template <class T>
    T& as() { return *reinterpret_cast<T*>(record); }
};

class HostRuntime {
public:
    explicit HostRuntime(const HostRuntimeOptions& options = {});
    ~HostRuntime();
    HostRuntime(const HostRuntime&) = delete;
    HostRuntime& operator=(const HostRuntime&) = delete;

    RunHeader& runHeader() { return block_->runHeader; }
    HostEnvironment& environment() { return environment_; }
    HWND frameWindow() const { return frameWindow_; }
    bool bareHost() const { return bareHost_; }
    static HostRuntime* FromRunHeader(RunHeader* runHeader);
    static HostRuntime* FromRecord(void* record);

    // Loads a library, remembers it and runs its Initialize. Null on failure, with the reason.
    ExtensionLibrary* LoadLibrary(const std::string& path, std::string* error, int quiet = 1);

    // Allocates a record as the host does and calls CreateRunObject. The instance stays in the object
    // list even when creation answers -1 (its answer is in *answer), as the host's would until
    // destroyed. x, y are frame coordinates.
    Instance* CreateObject(ExtensionLibrary& library, const void* editData, std::size_t editSize,
                           int x, int y, LRESULT* answer = nullptr);
    // A record of a built-in object (no library): size bytes, the host part laid out, in the list.
    Instance* AddBuiltinObject(std::size_t size, uint32_t identifier, int x, int y, int width,
                               int height);
    // Calls DestroyRunObject (for library objects) and frees the record.
    void DestroyObject(Instance* instance);
    void DestroyAll();

    // What a teardown is about to call, in words ("Free and the unloading of Flickbox.mfx"), before it calls it: a host
    // that watches its own end can name what it waits for.
    using TeardownStep = std::function<void(const std::string& what)>;
    // The end of the run-time, as the destructor does it: every object destroyed, each library's
    // Free and unload, the frame window destroyed. Once; the destructor then does nothing more.
    void TearDown(const TeardownStep& step = {});

    const std::vector<Instance*>& objects() const { return objects_; }

    // One turn of the host's loop: counter, HandleRunObject of every object, DisplayRunObject of
    // those that ask or were redrawn, then the message pump.
    void Turn();
    void Display(Instance& instance);
    void PumpMessages();
    // Pumps messages until the predicate holds or the time runs out; answers the predicate.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

    // Calls a routine of the instance's tables; parameters for get-parameter come from the queue.
    LRESULT CallCondition(Instance& instance, int code, LPARAM p1 = 0, LPARAM p2 = 0);
    LRESULT CallAction(Instance& instance, int code, LPARAM p1 = 0, LPARAM p2 = 0);
    LRESULT CallExpression(Instance& instance, int code, LPARAM p1 = 0);
    std::deque<LPARAM> parameters;  // answers of the get-parameter callback, in order

    // Where instance records of library objects come from, when set: size bytes, zero-filled, given
    // back through freeRecord after DestroyRunObject. Tests put records against a guard page.
    std::function<uint8_t*(std::size_t size)> allocateRecord;
    std::function<void(uint8_t* record)> freeRecord;

    // Every callback call, in order, for tests to assert on.
    std::vector<CallbackCall> calls;
    int CountCalls(CallbackKind kind, void* record = nullptr) const;
    // Immediate evaluation of events when an object raises a condition (event callback).
    std::function<void(Instance& instance, int code)> onEvent;
    int pauseDepth() const { return pauseDepth_; }

    Instance* FindInstance(void* record);

private:
    struct RunHeaderBlock {
        RunHeader runHeader;
        HostRuntime* owner;
    };

    static LRESULT MFX_CALL EventCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT MFX_CALL PauseCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT MFX_CALL ContinueCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT MFX_CALL SubclassCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT MFX_CALL RedrawCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT MFX_CALL GetParameterCallback(void* record, LPARAM a, LPARAM b);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void Record(CallbackKind kind, void* record, LPARAM a, LPARAM b);
    int32_t AllocateSlot(void* record);
    void ReleaseSlot(int32_t fixedValue);
    void Unsubclass(Instance& instance);

    HostRuntimeOptions options_;
    bool bareHost_ = false;
    bool tornDown_ = false;
    RunHeaderBlock* block_ = nullptr;  // calloc'ed: a plain record, zero-filled as the host's
    HostEnvironment environment_{};
    HWND frameWindow_ = nullptr;
    std::vector<std::unique_ptr<ExtensionLibrary>> libraries_;
    std::vector<Instance*> objects_;
    std::vector<ObjectListEntry> objectList_;
    uint16_t generation_ = 1;
    int pauseDepth_ = 0;
};

// The name of the window property under which the host keeps an object's record.
extern const char HOST_RECORD_PROPERTY[];

}  // namespace mfx
