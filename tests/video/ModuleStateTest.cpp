// Start-up and shut-down of the video library: COM on the host's thread and the "VidPlayer" window
// class, through Initialize and Free as the host calls them.
#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

#include "FlickboxLibrary.h"
#include "HostRecords.h"
#include "common/ModuleState.h"
#include "entry/LibraryStartup.h"

namespace {

using mfxtest::FlickboxEntry;
using mfxtest::FlickboxModule;

using InitializeFn = LRESULT(MFX_CALL*)(HostEnvironment*, int quiet);
using FreeFn = LRESULT(MFX_CALL*)(HostEnvironment*);

// What a fresh CoInitialize on this thread answers: S_OK when COM was not initialised here,
// S_FALSE when it already was. The probe undoes its own initialisation.
HRESULT ProbeCom() {
    // CoInitialize counts per thread and S_FALSE raises the count just as S_OK does, so both must
    // be paired with CoUninitialize. RPC_E_CHANGED_MODE is a failure that added nothing, and
    // undoing it would take away someone else's count.
    HRESULT result = CoInitialize(nullptr);
    if (SUCCEEDED(result)) CoUninitialize();
    return result;
}

// Looks the class up under the library's module handle, because a class registered by a module is
// identified by its name together with that module. A caller that wants the details passes its own
// structure, others get a throwaway one.
bool PlayerClassRegistered(WNDCLASSEXA* info = nullptr) {
    WNDCLASSEXA local = {};
    WNDCLASSEXA& windowClass = info ? *info : local;
    // Set here for every caller, since the tests pass in structures they have not initialised.
    windowClass.cbSize = sizeof(windowClass);
    return GetClassInfoExA(FlickboxModule(), "VidPlayer", &windowClass) != 0;
}

// Behaves like a default window; its use is its address, which tells the test's own class from the
// library's.
LRESULT CALLBACK ForeignWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Class registration and COM's count outlive a single test, so each one begins by checking that
// neither is left over. Without that check a leftover would make a later test pass or fail for the
// wrong reason.
class ModuleStartup : public testing::Test {
protected:
    void SetUp() override {
        initialize = FlickboxEntry<InitializeFn>("Initialize");
        free = FlickboxEntry<FreeFn>("Free");
        ASSERT_NE(initialize, nullptr);
        ASSERT_NE(free, nullptr);
        ASSERT_FALSE(PlayerClassRegistered()) << "an earlier test left the class registered";
        ASSERT_EQ(ProbeCom(), S_OK) << "an earlier test left COM initialised";
    }
    // Runs after tests that have already called Free too, so it relies on a further Free having
    // nothing to undo.
    void TearDown() override { free(&environment); }

    InitializeFn initialize = nullptr;
    FreeFn free = nullptr;
    HostEnvironment environment{};
};

TEST_F(ModuleStartup, InitializeStartsComAndRegistersTheClassFreeUndoesBoth) {
    EXPECT_EQ(initialize(&environment, 1), 0);

    WNDCLASSEXA windowClass;
    ASSERT_TRUE(PlayerClassRegistered(&windowClass));
    EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<void*>(windowClass.lpfnWndProc),
              reinterpret_cast<void*>(mfxtest::FlickboxExport("WindowProc")));
    EXPECT_EQ(windowClass.cbClsExtra, 0);
    EXPECT_EQ(windowClass.cbWndExtra, 0);
    EXPECT_EQ(windowClass.hIcon, nullptr);
    EXPECT_EQ(windowClass.hCursor, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass.lpszMenuName, nullptr);
    // S_FALSE shows that the count taken by Initialize is still held on this thread.
    EXPECT_EQ(ProbeCom(), S_FALSE);

    EXPECT_EQ(free(&environment), 0);
    EXPECT_FALSE(PlayerClassRegistered());
    EXPECT_EQ(ProbeCom(), S_OK);
}

TEST_F(ModuleStartup, SecondInitializeChangesNothingAndOneFreeUndoesAll) {
    EXPECT_EQ(initialize(&environment, 1), 0);
    // Had this call initialised COM again, the count would be 2, the single Free below would leave
    // 1, and the probe would answer S_FALSE instead of S_OK.
    EXPECT_EQ(initialize(&environment, 1), 0);
    EXPECT_TRUE(PlayerClassRegistered());

    EXPECT_EQ(free(&environment), 0);
    EXPECT_FALSE(PlayerClassRegistered());
    EXPECT_EQ(ProbeCom(), S_OK) << "COM was initialised more often than uninitialised";

    // A further Free must not undo an initialisation that is not the library's.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // The count is 1 here and belongs to the test. A Free that lowered it would bring it to 0, and
    // the probe would then answer S_OK.
    EXPECT_EQ(free(&environment), 0);
    EXPECT_EQ(ProbeCom(), S_FALSE);
    CoUninitialize();
}

TEST_F(ModuleStartup, FreeWithNothingDoneLeavesComAlone) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(free(&environment), 0);
    EXPECT_EQ(ProbeCom(), S_FALSE);
    CoUninitialize();
    EXPECT_FALSE(PlayerClassRegistered());
}

TEST_F(ModuleStartup, FailedRegistrationKeepsComAndIsTriedAgain) {
    // A class of the same name and module already there makes the library's registration fail.
    WNDCLASSEXA foreign = {};
    foreign.cbSize = sizeof(foreign);
    foreign.lpfnWndProc = ForeignWindowProc;
    foreign.hInstance = FlickboxModule();
    foreign.lpszClassName = "VidPlayer";
    ASSERT_NE(RegisterClassExA(&foreign), 0);

    // Initialize answers 0 although the registration failed, so the outcome can be seen only in
    // the class and in COM's state.
    EXPECT_EQ(initialize(&environment, 1), 0);
    WNDCLASSEXA seen;
    ASSERT_TRUE(PlayerClassRegistered(&seen));
    EXPECT_EQ(seen.lpfnWndProc, ForeignWindowProc);
    EXPECT_EQ(ProbeCom(), S_FALSE);

    // Registration is tried again, COM is not initialised a second time.
    ASSERT_TRUE(UnregisterClassA("VidPlayer", FlickboxModule()));
    EXPECT_EQ(initialize(&environment, 1), 0);
    ASSERT_TRUE(PlayerClassRegistered(&seen));
    EXPECT_EQ(reinterpret_cast<void*>(seen.lpfnWndProc),
              reinterpret_cast<void*>(mfxtest::FlickboxExport("WindowProc")));

    EXPECT_EQ(free(&environment), 0);
    EXPECT_FALSE(PlayerClassRegistered());
    // Two start-ups but one Free: S_OK here shows that the second start-up added no COM count of
    // its own.
    EXPECT_EQ(ProbeCom(), S_OK);
}

TEST_F(ModuleStartup, FreeAfterAFailedRegistrationLeavesTheOtherClass) {
    WNDCLASSEXA foreign = {};
    foreign.cbSize = sizeof(foreign);
    foreign.lpfnWndProc = ForeignWindowProc;
    foreign.hInstance = FlickboxModule();
    foreign.lpszClassName = "VidPlayer";
    ASSERT_NE(RegisterClassExA(&foreign), 0);

    EXPECT_EQ(initialize(&environment, 1), 0);
    EXPECT_EQ(free(&environment), 0);
    EXPECT_TRUE(PlayerClassRegistered()) << "Free unregistered a class it had not registered";
    EXPECT_EQ(ProbeCom(), S_OK);
    // The test has to remove its own class, or the next SetUp would find the name still
    // registered.
    UnregisterClassA("VidPlayer", FlickboxModule());
}

// Gives the thread a mouse capture and a cursor that start-up could disturb, so that the two
// values of the quiet argument can be told apart.
class QuietFlag : public ModuleStartup {
protected:
    void SetUp() override {
        ModuleStartup::SetUp();
        // The system's STATIC class lets these windows exist before the library has registered its
        // own. Without WS_VISIBLE they stay hidden.
        captured = CreateWindowExA(0, "STATIC", "captured", 0, 0, 0, 20, 20, nullptr, nullptr,
                                   nullptr, nullptr);
        display = CreateWindowExA(0, "STATIC", "display", 0, 0, 0, 20, 20, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(captured, nullptr);
        ASSERT_NE(display, nullptr);
        environment.displayWindow = display;
        // A cross, because the library's class carries the arrow: a cursor left changed to the
        // arrow would show up in the comparison.
        cross = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
        SetCursor(cross);
        SetCapture(captured);
        ASSERT_EQ(GetCapture(), captured);
    }
    void TearDown() override {
        // Capture and windows go first, then the base class calls Free.
        ReleaseCapture();
        DestroyWindow(captured);
        DestroyWindow(display);
        ModuleStartup::TearDown();
    }

    HWND captured = nullptr;
    HWND display = nullptr;
    HCURSOR cross = nullptr;
};

TEST_F(QuietFlag, QuietStartUpLeavesCursorAndCapture) {
    EXPECT_EQ(initialize(&environment, 1), 0);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(GetCapture(), captured);
    EXPECT_TRUE(PlayerClassRegistered());
}

TEST_F(QuietFlag, VisibleStartUpRestoresTheCursorAndReleasesCapture) {
    // With quiet at 0 the capture held by the other window is gone afterwards, while the cursor
    // reads the same as before the call.
    EXPECT_EQ(initialize(&environment, 0), 0);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(PlayerClassRegistered());
}

TEST_F(ModuleStartup, ThreadInAnotherApartmentUsesComAsItIs) {
    // The host's thread may already be in the multithreaded apartment: CoInitialize answers
    // RPC_E_CHANGED_MODE there. COM is usable, so the class is registered; Free must not end the
    // thread's own apartment membership.
    bool registered = false;
    bool goneAfterFree = false;
    HRESULT before = E_FAIL;
    HRESULT afterFree = E_FAIL;
    // Apartment membership belongs to a thread, so a separate one joins the multithreaded
    // apartment and the test's own thread stays uninitialised for the other cases. Results are
    // carried out in locals and checked after the join.
    std::thread host([&] {
        before = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        initialize(&environment, 1);
        registered = PlayerClassRegistered();
        free(&environment);
        goneAfterFree = !PlayerClassRegistered();
        // Asking again for the same apartment answers S_FALSE while the first membership stands,
        // and S_OK if Free had ended it. Each successful call is then undone once.
        afterFree = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(afterFree)) CoUninitialize();
        if (SUCCEEDED(before)) CoUninitialize();
    });
    host.join();
    ASSERT_EQ(before, S_OK);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(goneAfterFree);
    EXPECT_EQ(afterFree, S_FALSE) << "Free uninitialised COM that the library had not initialised";
}

// The library's code linked in directly, where COM can be made to refuse outright.
HRESULT WINAPI RefuseCom(LPVOID) { return E_OUTOFMEMORY; }

TEST(ModuleStartupRefused, ComRefusalLeavesNothingDoneAndTheProcessRunning) {
    HostEnvironment environment{};
    ComStartupRoutine original = ComStartup;
    // ComStartup is a replaceable function pointer. ProbeCom calls CoInitialize directly, so it
    // still reports the thread's true state while the library is being refused.
    ComStartup = RefuseCom;
    EXPECT_EQ(Initialize(&environment, 1), 0);
    EXPECT_EQ(ModuleState, MODULE_NOTHING_DONE);
    EXPECT_FALSE(ComInitializedHere);
    EXPECT_EQ(ProbeCom(), S_OK);

    // Nothing to undo, and a later start-up that COM accepts works.
    EXPECT_EQ(Free(&environment), 0);
    EXPECT_EQ(ProbeCom(), S_OK);
    // The checks before this are all non-fatal, so the real routine is put back even when one of
    // them fails.
    ComStartup = original;
    EXPECT_EQ(Initialize(&environment, 1), 0);
    EXPECT_EQ(ModuleState, MODULE_READY);
    EXPECT_EQ(ProbeCom(), S_FALSE);
    EXPECT_EQ(Free(&environment), 0);
    EXPECT_EQ(ModuleState, MODULE_NOTHING_DONE);
    EXPECT_EQ(ProbeCom(), S_OK);
}

}  // namespace
