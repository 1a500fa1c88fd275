/*
 * Plays the host for extension libraries inside one process: it builds the run header, object
 * records and frame window they expect, calls their routines and answers their callbacks. Control
 * goes out through CreateObject, Turn, Display and the Call methods, and comes back through static
 * callbacks that get only a record. Each callback follows that record to its run header and from
 * there to the owning HostRuntime, so both links must be set before a library runs. Objects go
 * before the libraries whose code destroys them, and the run header is freed last.
 */
#include "HostRuntime.h"

#include "BareHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mfx {

// The run header hands this name to the objects, and SubclassCallback stores the record under it,
// so both sides must use the same string.
const char HOST_RECORD_PROPERTY[] = "MfxObjectRecord";

namespace {

// A fixed value names its slot by its low 16 bits, and an object that is handed a wrong one reads
// that slot: with one for every such index it always finds an entry, empty or not.
constexpr int OBJECT_LIST_CAPACITY = 0x10000;
const char FRAME_CLASS[] = "MfxRunFrame";
// The host's own property beside the record: SubclassProc gets nothing but a window and finds its
// Instance through it.
const char INSTANCE_PROPERTY[] = "MfxRunnerInstance";

// Takes either separator: "C:\x/a.mfx" gives "a.mfx", and a path without one comes back whole.
std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closing only hides the frame. The default handling would destroy it, while the run header and
// the environment still hold its handle.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterFrameClass() {
    WNDCLASSEXA wc{};
    // The class stays registered when a HostRuntime ends, so a later one in the same process finds
    // it here.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), FRAME_CLASS, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = FRAME_CLASS;
    RegisterClassExA(&wc);
}

// Adds as unsigned because signed overflow is undefined in C++: 0x7FFFFFFF plus 1 comes out as the
// lowest LONG, -2147483648.
LONG Wrapped(LONG a, int32_t b) {
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The host's version value: build 249 of version 0x0201, which passes the objects' version tests.
DWORD MFX_CALL DefaultVersion() { return (0x0201u << 16) | 249u; }

}  // namespace

const char* CallbackName(CallbackKind kind) {
    switch (kind) {
        case CallbackKind::Event: return "event";
        case CallbackKind::Pause: return "pause";
        case CallbackKind::Continue: return "continue";
        case CallbackKind::Subclass: return "subclass";
        case CallbackKind::Redraw: return "redraw";
        case CallbackKind::GetParameter: return "get-parameter";
    }
    return "?";
}

HostRuntime::HostRuntime(const HostRuntimeOptions& options)
    : options_(options), bareHost_(options.bareHost || BareHostRequested()) {
    block_ = static_cast<RunHeaderBlock*>(std::calloc(1, sizeof(RunHeaderBlock)));
    block_->owner = this;
    objectList_.assign(OBJECT_LIST_CAPACITY, ObjectListEntry{});

    RunHeader& rh = block_->runHeader;
    // The bare fills come first, so whatever they put into the fields assigned below is replaced
    // by the real callbacks, list and window.
    if (bareHost_) {
        FillUnnamedRunHeader(rh);
        FillUnnamedEnvironment(environment_);
        for (ObjectListEntry& entry : objectList_) FillUnnamedListEntry(entry);
    }
    rh.applicationId = 0x41505031;  // any non-zero identifier of the application
    rh.eventCallback = &EventCallback;
    rh.pauseCallback = &PauseCallback;
    rh.continueCallback = &ContinueCallback;
    rh.subclassCallback = &SubclassCallback;
    rh.redrawCallback = &RedrawCallback;
    rh.getParameterCallback = &GetParameterCallback;
    rh.windowPropertyName = HOST_RECORD_PROPERTY;
    // Objects see this raw pointer, so objectList_ must not be resized as long as the run-time
    // lives.
    rh.objectList = objectList_.data();
    // The count is this host's own: the interface gives none.
    if (!bareHost_) rh.objectListCount = OBJECT_LIST_CAPACITY;

    RegisterFrameClass();
    // The options give the client area. AdjustWindowRect moves the left and top edges below zero,
    // so the window size is a difference: with borders of 8 and a caption of 31, 640 by 480
    // becomes 656 by 519.
    RECT r{0, 0, options.frameWidth, options.frameHeight};
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRect(&r, style, FALSE);
    frameWindow_ = CreateWindowExA(0, FRAME_CLASS, options.title.c_str(), style, 0, 0,
                                   r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (options.showFrame) ShowWindow(frameWindow_, SW_SHOWNORMAL);
    rh.frameWindow = frameWindow_;

    // Libraries are given the address of environment_, so it is complete before the constructor
    // ends and any LoadLibrary can run.
    environment_.applicationId = rh.applicationId;
    environment_.displayWindow = frameWindow_;
    environment_.version = &DefaultVersion;
    PumpMessages();
}

HostRuntime::~HostRuntime() {
    // The block is freed after this, since the objects' destruction still reaches the run header
    // through their records.
    TearDown();
    std::free(block_);
}

void HostRuntime::TearDown(const TeardownStep& step) {
    if (tornDown_) return;
    // Set before any work, so that a second call made from a step or from a library's own
    // destruction returns at once.
    tornDown_ = true;
    auto say = [&](const std::string& what) {
        if (step) step(what);
    };
    while (!objects_.empty()) {
        // Newest first. DestroyObject takes the instance out of the list, which is what ends this
        // loop, and deletes it, so the library's name is read beforehand.
        Instance* last = objects_.back();
        if (last->library) say("DestroyRunObject of an object of " + FileNameOf(last->library->path()));
        DestroyObject(last);
    }
    // Libraries are freed (Free, FreeLibrary) only after every instance has gone.
    while (!libraries_.empty()) {
        say("Free and the unloading of " + FileNameOf(libraries_.back()->path()));
        libraries_.pop_back();
    }
    say("the frame window's destruction");
    if (frameWindow_) DestroyWindow(frameWindow_);
    frameWindow_ = nullptr;
    PumpMessages();
}

// The cast holds because runHeader is the first member of RunHeaderBlock. It is valid only for a
// header that a HostRuntime built, not for a copy of one.
HostRuntime* HostRuntime::FromRunHeader(RunHeader* runHeader) {
    if (!runHeader) return nullptr;
    return reinterpret_cast<RunHeaderBlock*>(runHeader)->owner;
}

HostRuntime* HostRuntime::FromRecord(void* record) {
    if (!record) return nullptr;
    return FromRunHeader(static_cast<ObjectHeader*>(record)->runHeader);
}

// The library belongs to libraries_. The pointer returned stays good until TearDown, even when the
// vector grows, because the vector holds only owning pointers.
ExtensionLibrary* HostRuntime::LoadLibrary(const std::string& path, std::string* error, int quiet) {
    auto library = ExtensionLibrary::Load(path, &environment_, error);
    if (!library) return nullptr;
    library->Initialize(&environment_, quiet);
    libraries_.push_back(std::move(library));
    return libraries_.back().get();
}

// Takes the first empty entry from 1 up and puts a running generation in the high 16 bits. In an
// empty list the first two records get 0x00010001 and 0x00020002; if the first is then released,
// the next gets 0x00030001, so a reused slot has a new value. Answers -1 when no entry is empty.
int32_t HostRuntime::AllocateSlot(void* record) {
    for (int i = 1; i < OBJECT_LIST_CAPACITY; ++i) {
        if (!objectList_[i].record) {
            objectList_[i].record = record;
            return static_cast<int32_t>((static_cast<uint32_t>(generation_++) << 16) | i);
        }
    }
    return -1;
}

void HostRuntime::ReleaseSlot(int32_t fixedValue) {
    int index = fixedValue & 0xFFFF;
    // The low 16 bits pick the entry: 0x00030001 empties entry 1. The sign test keeps the -1 of a
    // full list from being read as entry 0xFFFF.
    if (fixedValue >= 0 && index < OBJECT_LIST_CAPACITY) objectList_[index].record = nullptr;
}

Instance* HostRuntime::CreateObject(ExtensionLibrary& library, const void* editData,
                                    std::size_t editSize, int x, int y, LRESULT* answer) {
    auto* instance = new Instance();
    instance->library = &library;
    instance->editData.assign(static_cast<const uint8_t*>(editData),
                              static_cast<const uint8_t*>(editData) + editSize);
    // The caller's own block goes to the library, as the host hands over its stored record: a test
    // can put it against a guard page.
    DWORD size = library.getRunObjectDataSize(&runHeader(), const_cast<void*>(editData));
    // A library that asks for less, even 0, still gets room for the host part, which the header
    // writes below need.
    instance->recordSize = std::max<std::size_t>(size, HOST_OBJECT_PART_SIZE);
    if (allocateRecord) {
        instance->record = allocateRecord(instance->recordSize);
        // Kept with the instance, so that the record goes back the right way even if the hooks are
        // changed later.
        instance->freeRecord = freeRecord;
    } else {
        instance->record = static_cast<uint8_t*>(std::calloc(1, instance->recordSize));
    }
    instance->fixedValue = AllocateSlot(instance->record);
    ObjectHeader& header = instance->header();
    if (bareHost_) {
        FillUnnamedObjectHeader(header);
    } else {
        header.number = static_cast<int16_t>(instance->fixedValue & 0xFFFF);
        header.identifier = library.info().identifier;
    }
    // Must be set before createRunObject: a callback raised during creation finds this host
    // through it.
    header.runHeader = &runHeader();
    header.x = x;
    header.y = y;
    // Listed before creation as well, since the event, redraw and subclass callbacks look the
    // instance up by its record.
    objects_.push_back(instance);

    uint8_t creation[64] = {};
    LRESULT result = library.createRunObject(instance->record, const_cast<void*>(editData), creation);
    // Set whatever the answer was, so DestroyObject calls destroyRunObject even after a creation
    // that answered -1.
    instance->created = true;
    if (answer) *answer = result;
    return instance;
}

Instance* HostRuntime::AddBuiltinObject(std::size_t size, uint32_t identifier, int x, int y,
                                        int width, int height) {
    auto* instance = new Instance();
    instance->recordSize = std::max<std::size_t>(size, 16);
    instance->record = static_cast<uint8_t*>(std::calloc(1, instance->recordSize));
    instance->fixedValue = AllocateSlot(instance->record);
    if (bareHost_) FillUnnamedBuiltinRecord(instance->record, instance->recordSize);
    // A smaller record has no room for position and size, and writing them would run past its end.
    // The 16-byte minimum covers just the leading fields set further down.
    if (instance->recordSize >= HOST_OBJECT_PART_SIZE) {
        ObjectHeader& header = instance->header();
        if (!bareHost_) header.number = static_cast<int16_t>(instance->fixedValue & 0xFFFF);
        header.x = x;
        header.y = y;
        header.width = width;
        header.height = height;
    }
    // Every record, whatever its size, starts with the host's first fields up to the kind.
    auto* head = reinterpret_cast<ObjectHeader*>(instance->record);
    head->runHeader = &runHeader();
    if (!bareHost_) head->identifier = identifier;
    objects_.push_back(instance);
    return instance;
}

// Ignores a pointer that is not in the list, which it compares without reading through it.
void HostRuntime::DestroyObject(Instance* instance) {
    auto it = std::find(objects_.begin(), objects_.end(), instance);
    if (it == objects_.end()) return;
    // Out of the list before the library is called: a nested DestroyObject of the same instance
    // then does nothing, and callbacks raised during destruction are recorded but find no
    // instance.
    objects_.erase(it);
    if (instance->library && instance->created) {
        instance->library->destroyRunObject(instance->record, 0);
    }
    // After destroyRunObject, so the routine still sees messages sent while the object goes, but
    // before the record and the instance are freed, because the window's properties point at both.
    Unsubclass(*instance);
    ReleaseSlot(instance->fixedValue);
    if (instance->freeRecord) {
        instance->freeRecord(instance->record);
    } else {
        std::free(instance->record);
    }
    delete instance;
}

// Reads the list afresh each time, so objects created while others are being destroyed go too.
void HostRuntime::DestroyAll() {
    while (!objects_.empty()) DestroyObject(objects_.back());
}

Instance* HostRuntime::FindInstance(void* record) {
    for (Instance* instance : objects_) {
        if (instance->record == record) return instance;
    }
    return nullptr;
}

void HostRuntime::Display(Instance& instance) {
    if (!instance.library) return;
    ObjectHeader& header = instance.header();
    RunHeader& rh = runHeader();
    // Turns frame coordinates into window ones: x 100 with an origin of 40 and a width of 50 gives
    // left 60 and right 110.
    header.displayRect.left = header.x - rh.displayOriginX;
    header.displayRect.top = header.y - rh.displayOriginY;
    // In the 32 bits the host adds in: an object may be given any size, and the sum wraps.
    header.displayRect.right = Wrapped(header.displayRect.left, header.width);
    header.displayRect.bottom = Wrapped(header.displayRect.top, header.height);
    instance.library->displayRunObject(instance.record);
}

void HostRuntime::Turn() {
    RunHeader& rh = runHeader();
    ++rh.eventLoopCounter;
    // A copy: events raised during the turn may create or destroy objects.
    std::vector<Instance*> current = objects_;
    for (Instance* instance : current) {
        // The copy may hold pointers already deleted, so each is looked up by value before it is
        // used.
        if (std::find(objects_.begin(), objects_.end(), instance) == objects_.end()) continue;
        if (!instance->library) continue;
        LRESULT answer = instance->library->handleRunObject(instance->record);
        // Looked up again, because the object may have been destroyed during its own handling.
        if (std::find(objects_.begin(), objects_.end(), instance) == objects_.end()) continue;
        // Only the low 16 bits of the answer count, so 0x00010002 asks for a display just as 2
        // does.
        if ((answer & 0xFFFF) == 2 || instance->redrawRequested) {
            // Cleared before displaying, so a redraw requested from within Display is kept for the
            // next turn.
            instance->redrawRequested = false;
            Display(*instance);
        }
    }
    PumpMessages();
}

// Empties this thread's queue and returns; it does not wait for messages.
void HostRuntime::PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message belongs to whoever runs the outer loop; this host never ends on one.
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool HostRuntime::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // Pumping comes before the test, so messages already queued can satisfy the predicate, and
        // it is tested at least once even with a timeout of 0.
        PumpMessages();
        if (done()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= timeoutMs) return false;
        // Wakes on input or after 10 ms, so a predicate that changes without any message is
        // noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// A built-in object or a code without a routine answers 0, which the caller cannot tell from a
// routine's own 0. CallAction does the same.
LRESULT HostRuntime::CallCondition(Instance& instance, int code, LPARAM p1, LPARAM p2) {
    ConditionRoutine routine = instance.library ? instance.library->Condition(code) : nullptr;
    return routine ? routine(instance.record, p1, p2) : 0;
}

LRESULT HostRuntime::CallAction(Instance& instance, int code, LPARAM p1, LPARAM p2) {
    ActionRoutine routine = instance.library ? instance.library->Action(code) : nullptr;
    return routine ? routine(instance.record, p1, p2) : 0;
}

LRESULT HostRuntime::CallExpression(Instance& instance, int code, LPARAM p1) {
    ExpressionRoutine routine = instance.library ? instance.library->Expression(code) : nullptr;
    if (!routine) return 0;
    // Cleared so that after the call the flags describe this answer and not an earlier one.
    instance.header().flags &= ~(OBJECT_FLAG_FLOAT_ANSWER | OBJECT_FLAG_TEXT_ANSWER);
    return routine(instance.record, p1);
}

int HostRuntime::CountCalls(CallbackKind kind, void* record) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const CallbackCall& c) {
        return c.kind == kind && (!record || c.record == record);
    }));
}

void HostRuntime::Record(CallbackKind kind, void* record, LPARAM a, LPARAM b) {
    calls.push_back(CallbackCall{kind, record, a, b});
}

LRESULT MFX_CALL HostRuntime::EventCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::Event, record, a, b);
    Instance* instance = host->FindInstance(record);
    // Runs inside the object's own call, and the handler may destroy that object, so nothing
    // touches the instance afterwards.
    if (instance && host->onEvent) host->onEvent(*instance, static_cast<int>(a));
    return 0;
}

LRESULT MFX_CALL HostRuntime::PauseCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::Pause, record, a, b);
    // Pauses nest: two pauses and one continue leave a depth of 1. The depth is only counted; Turn
    // runs the objects regardless.
    ++host->pauseDepth_;
    return 0;
}

LRESULT MFX_CALL HostRuntime::ContinueCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::Continue, record, a, b);
    // A continue without a pause leaves the depth at 0, so it cannot cancel a later pause.
    if (host->pauseDepth_ > 0) --host->pauseDepth_;
    return 0;
}

LRESULT MFX_CALL HostRuntime::RedrawCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::Redraw, record, a, b);
    // Only marks the instance. Turn displays it in the same turn if its place in the list has not
    // yet passed, otherwise in the next.
    if (Instance* instance = host->FindInstance(record)) instance->redrawRequested = true;
    return 0;
}

LRESULT MFX_CALL HostRuntime::GetParameterCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::GetParameter, record, a, b);
    // Each call uses up one queued value, and an empty queue answers 0: with 5 and 7 queued, three
    // calls get 5, 7 and 0.
    if (host->parameters.empty()) return 0;
    LPARAM value = host->parameters.front();
    host->parameters.pop_front();
    return value;
}

LRESULT MFX_CALL HostRuntime::SubclassCallback(void* record, LPARAM a, LPARAM b) {
    HostRuntime* host = FromRecord(record);
    if (!host) return 0;
    host->Record(CallbackKind::Subclass, record, a, b);
    Instance* instance = host->FindInstance(record);
    if (!instance) return 0;
    // Undoes an earlier subclassing first. Otherwise the procedure saved below would be
    // SubclassProc itself, which would then call itself without end.
    host->Unsubclass(*instance);
    instance->subclass = reinterpret_cast<SubclassRoutine>(b);
    int32_t offset = instance->header().windowBlockOffset;
    // The first 8 bytes of the window block must lie inside the record: with 100 bytes, offset 92
    // passes and 93 does not. The routine stays noted even when no window is found.
    if (offset <= 0 || static_cast<std::size_t>(offset) + 8 > instance->recordSize) return 0;
    HWND window = *reinterpret_cast<HWND*>(instance->record + offset + 4);
    if (!window || !IsWindow(window)) return 0;
    // The host keeps each object's record as a property of its window, and routes the window's
    // messages to the object's routine before the window's own procedure.
    SetPropA(window, HOST_RECORD_PROPERTY, record);
    // Both properties are in place before the procedure is swapped, because SubclassProc depends
    // on this one to find the instance.
    SetPropA(window, INSTANCE_PROPERTY, instance);
    instance->subclassedWindow = window;
    instance->previousWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    return 0;
}

LRESULT CALLBACK HostRuntime::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* instance = static_cast<Instance*>(GetPropA(window, INSTANCE_PROPERTY));
    if (!instance) return DefWindowProcA(window, message, wParam, lParam);
    // Read before the routine runs: that may unsubclass the window and clear the field, and the
    // call at the end still needs the procedure.
    WNDPROC previous = instance->previousWindowProc;
    if (instance->subclass) {
        auto* header = reinterpret_cast<ObjectHeader*>(instance->record);
        instance->subclass(header->runHeader, window, message, wParam, lParam);
    }
    // The last message a window gets. Its properties are removed and the instance forgets the
    // handle, so that Unsubclass does not later act on a window that is gone.
    if (message == WM_NCDESTROY) {
        RemovePropA(window, INSTANCE_PROPERTY);
        RemovePropA(window, HOST_RECORD_PROPERTY);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        instance->subclassedWindow = nullptr;
        instance->previousWindowProc = nullptr;
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

void HostRuntime::Unsubclass(Instance& instance) {
    HWND window = instance.subclassedWindow;
    // False for an instance that was never subclassed or whose window has gone; the fields are
    // then just cleared.
    if (window && IsWindow(window) && instance.previousWindowProc) {
        SetWindowLongPtrA(window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(instance.previousWindowProc));
        RemovePropA(window, INSTANCE_PROPERTY);
        RemovePropA(window, HOST_RECORD_PROPERTY);
    }
    instance.subclassedWindow = nullptr;
    instance.previousWindowProc = nullptr;
}

}  // namespace mfx
