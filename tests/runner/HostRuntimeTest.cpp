// The stand-in host's run-time as the objects reach it: through the records and the run header's
// callbacks only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BareHost.h"
#include "HostRuntime.h"
#include "TestPaths.h"

namespace {

using mfx::CallbackKind;
using mfx::HostRuntime;

// The header comes first, so one pointer serves both as the record and as its ObjectHeader. The
// window block starts at mark, which is the offset the subclass test writes into the header.
struct WindowRecord {
    ObjectHeader header;
    int16_t mark;
    HWND window;
    HWND windowCopy;
};

// The routine below is handed over as a bare function address and can capture nothing, so what it
// saw comes back through these globals.
RunHeader* seenRunHeader = nullptr;
UINT seenMessage = 0;
void* seenProperty = nullptr;

// Reacts to the test's own message only; other messages the window gets, such as those of its
// destruction, leave the recorded values alone. GetPropA answers null when the window has no
// property of that name, so a missing property shows up as a mismatch with the record.
LRESULT MFX_CALL RecordingRoutine(RunHeader* runHeader, HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_USER + 77) {
        seenRunHeader = runHeader;
        seenMessage = message;
        seenProperty = GetPropA(window, runHeader->windowPropertyName);
    }
    return 0;
}

// The low 16 bits of a fixed value are the object's index in the list; the test masks with 0xFFFF
// each time before looking up a record.
TEST(HostRuntime, ObjectListFindsRecordsByFixedValue) {
    HostRuntime host;
    mfx::Instance* a = host.AddBuiltinObject(700, OVERLAY_IDENTIFIER, 10, 20, 30, 40);
    mfx::Instance* b = host.AddBuiltinObject(700, 0x1234, 0, 0, 1, 1);
    RunHeader& rh = host.runHeader();
    ASSERT_NE(rh.objectList, nullptr);
    EXPECT_EQ(rh.objectList[a->fixedValue & 0xFFFF].record, a->record);
    EXPECT_EQ(rh.objectList[b->fixedValue & 0xFFFF].record, b->record);
    EXPECT_NE(a->fixedValue, b->fixedValue);
    EXPECT_EQ(a->header().identifier, OVERLAY_IDENTIFIER);
    EXPECT_EQ(a->header().runHeader, &rh);
    EXPECT_EQ(a->header().x, 10);
    EXPECT_EQ(a->header().height, 40);
    // Taken before the object is destroyed, because the instance must not be read afterwards; the
    // list slot itself stays readable and has to be null.
    int index = a->fixedValue & 0xFFFF;
    host.DestroyObject(a);
    EXPECT_EQ(rh.objectList[index].record, nullptr);
}

// Calls the function pointers in the run header as an extension would, with the record as first
// argument, then checks both their effect and the host's log of calls.
TEST(HostRuntime, CallbacksAreRecordedAndServeParameters) {
    HostRuntime host;
    mfx::Instance* object = host.AddBuiltinObject(700, 0x1234, 0, 0, 1, 1);
    RunHeader& rh = host.runHeader();
    void* record = object->record;

    rh.pauseCallback(record, 0, 0);
    EXPECT_EQ(host.pauseDepth(), 1);
    rh.continueCallback(record, 0, 0);
    EXPECT_EQ(host.pauseDepth(), 0);

    // Starts at a value the event does not carry, so a hook that was never called fails the check
    // for 2.
    int raised = -1;
    host.onEvent = [&](mfx::Instance& instance, int code) {
        EXPECT_EQ(&instance, object);
        raised = code;
    };
    rh.eventCallback(record, 2, 0);
    EXPECT_EQ(raised, 2);

    // Parameters are served in the order queued, one for each call, and the sign survives: 7, then
    // -3, then 0 from the empty queue.
    host.parameters = {7, -3};
    EXPECT_EQ(rh.getParameterCallback(record, 0, 0), 7);
    EXPECT_EQ(rh.getParameterCallback(record, 0, 0), -3);
    EXPECT_EQ(rh.getParameterCallback(record, 0, 0), 0);  // nothing queued

    rh.redrawCallback(record, 0, 0);
    EXPECT_TRUE(object->redrawRequested);

    // Calls are counted by kind and record. GetParameter counts 3, not 2, since the call that
    // found the queue empty is logged too.
    EXPECT_EQ(host.CountCalls(CallbackKind::Pause, record), 1);
    EXPECT_EQ(host.CountCalls(CallbackKind::Continue, record), 1);
    EXPECT_EQ(host.CountCalls(CallbackKind::Event, record), 1);
    EXPECT_EQ(host.CountCalls(CallbackKind::GetParameter, record), 3);
    EXPECT_EQ(host.CountCalls(CallbackKind::Redraw, record), 1);
}

TEST(HostRuntime, SubclassRoutesTheObjectWindowsMessagesWithTheRecordAsProperty) {
    HostRuntime host;
    mfx::Instance* object = host.AddBuiltinObject(sizeof(WindowRecord), 0x1234, 0, 0, 1, 1);
    auto& rec = object->as<WindowRecord>();
    rec.window = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, host.frameWindow(),
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(rec.window, nullptr);
    rec.mark = 1;
    // Must be set before the subclass call: that call passes the record and the routine but no
    // window handle, so the window has to be found through the record.
    rec.header.windowBlockOffset = offsetof(WindowRecord, mark);

    host.runHeader().subclassCallback(object->record, 0,
                                      reinterpret_cast<LPARAM>(&RecordingRoutine));
    // The window belongs to this thread, so SendMessageA returns only after the routine has run
    // and the globals are ready to check.
    SendMessageA(rec.window, WM_USER + 77, 0, 0);
    EXPECT_EQ(seenRunHeader, &host.runHeader());
    EXPECT_EQ(seenMessage, static_cast<UINT>(WM_USER + 77));
    EXPECT_EQ(seenProperty, object->record);

    // The window goes first, then the record: the routing must let go of the window cleanly.
    DestroyWindow(rec.window);
    host.DestroyObject(object);
}

TEST(HostRuntime, FrameWindowHasTheAskedClientSize) {
    mfx::HostRuntimeOptions options;
    options.frameWidth = 321;
    options.frameHeight = 123;
    HostRuntime host(options);
    RECT r{};
    ASSERT_TRUE(GetClientRect(host.frameWindow(), &r));
    // A client rectangle starts at (0, 0), so right and bottom are the width and height. The two
    // sizes differ, so swapped ones would show.
    EXPECT_EQ(r.right, 321);
    EXPECT_EQ(r.bottom, 123);
    EXPECT_EQ(host.runHeader().frameWindow, host.frameWindow());
}

// Every byte of [from, to) of the block holds the bare host's pattern.
testing::AssertionResult HoldsPattern(const void* block, std::size_t from, std::size_t to) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (std::size_t i = from; i < to; ++i) {
        // The pattern is a 32-bit word laid down low byte first and counted from the start of the
        // block, not from the range: a range from 126 starts with i % 4 = 2, the word shifted
        // right by 16.
        if (bytes[i] != static_cast<uint8_t>(mfx::BARE_HOST_PATTERN >> (8 * (i % 4))))
            return testing::AssertionFailure() << "byte " << i << " holds " << int{bytes[i]};
    }
    return testing::AssertionSuccess();
}

// In the bare mode the records hold the interface's fields and the pattern everywhere else: no kind,
// no count, nothing of the runner's own.
TEST(HostRuntime, BareHostFillsOnlyTheFieldsOfTheInterface) {
    mfx::HostRuntimeOptions options;
    options.bareHost = true;
    HostRuntime host(options);
    ASSERT_TRUE(host.bareHost());
    std::string error;
    mfx::ExtensionLibrary* blur = host.LoadLibrary(mfxtest::ProgramDir() + "\\Blur.mfx", &error);
    ASSERT_NE(nullptr, blur) << error;
    uint8_t edit[40] = {};
    mfx::Instance* object = host.CreateObject(*blur, edit, sizeof(edit), 5, 6);
    mfx::Instance* builtin = host.AddBuiltinObject(736, OVERLAY_IDENTIFIER, 1, 2, 3, 4);
    const RunHeader& rh = host.runHeader();
    const ObjectListEntry& entry = rh.objectList[object->fixedValue & 0xFFFF];

    struct Range {
        const char* what;
        const void* block;
        std::size_t from, to;
    };
    // Byte offsets, end excluded. The gaps between ranges are fields the host does fill: the
    // window-block offset lies at 176 to 180, so one range stops at 176 and the next starts at
    // 180.
    const Range unnamed[] = {
        {"object header: its number", object->record, 0, 8},
        {"object header: its kind and what follows", object->record, 12, 76},
        {"object header: between the rectangle and the flags", object->record, 120, 124},
        {"object header: after the flags", object->record, 126, 176},
        {"object header: after the window-block offset", object->record, 180, 252},
        {"object header: after the redisplay request", object->record, 256, HOST_OBJECT_PART_SIZE},
        {"built-in record: its kind", builtin->record, 12, 16},
        {"built-in record: before the overlay's surface", builtin->record, 256, 360},
        {"built-in record: after the overlay's surface", builtin->record, 364, 736},
        {"run header: before the application", &rh, 4, 8},
        {"run header: after the frame window", &rh, 16, 176},
        {"run header: the list count and what follows", &rh, 4732, sizeof(RunHeader)},
        {"object list entry: its second word", &entry, 4, 8},
        {"environment: before the application", &host.environment(), 0, 4},
        {"environment: after the display window", &host.environment(), 24, 284},
        {"environment: after the call-function callback", &host.environment(), 344, sizeof(HostEnvironment)},
    };
    for (const Range& r : unnamed) EXPECT_TRUE(HoldsPattern(r.block, r.from, r.to)) << r.what;

    // What the interface names is there.
    EXPECT_EQ(&rh, object->header().runHeader);
    EXPECT_EQ(5, object->header().x);
    EXPECT_EQ(6, object->header().y);
    EXPECT_EQ(object->record, entry.record);
    EXPECT_NE(nullptr, rh.getParameterCallback);
    EXPECT_NE(nullptr, rh.windowPropertyName);
    EXPECT_NE(nullptr, host.environment().version);
    // First byte of the overlay's surface field, the gap 360 to 364 left out of the ranges above:
    // it holds zero, not the pattern.
    EXPECT_EQ(0, builtin->record[360]);
}

}  // namespace
