// The video object's actions on its window and rectangle, called through the action table of the
// loaded Flickbox.mfx: hide and show, sizes and positions, centring, full screen, keep aspect,
// background colour and volume, and the three that do nothing.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VideoObjectFixture.h"
#include "engine/GraphNotify.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;
using enginetest::ScriptedGraph;

namespace {

using namespace catalog::video;


// Known values go into the object's record, one action is called, and the record, the real window
// or the scripted graph is read back. Tests that call OpenScripted have a graph to inspect; the
// others start with a window but no graph, and RemoveWindow takes the window away as well, so it
// comes after the checks that need one. The last error is preset to 77, which no expectation asks
// an action to write: 77 afterwards means the field was left alone, while 0 and -1 were written.
// Message boxes are modal, so a thread hook records and answers them while the action is still
// waiting inside its call.
constexpr int16_t UNTOUCHED_ERROR = 77;

// Message boxes shown on this thread while it lives: their caption, texts and owner. Each is
// answered with OK as soon as it is activated.
class MessageBoxWatch {
public:
    // Copied out while the box is being activated, because the window is gone by the time a test
    // looks. A null owner means the box was shown without a parent window.
    struct Shown {
        std::string caption;
        std::vector<std::string> texts;
        HWND owner;
    };

    // A hook procedure receives no user pointer, so the object publishes itself in a static before
    // the hook goes in. That allows one watcher at a time, made on the thread that will show the
    // box and before the action is called.
    MessageBoxWatch() {
        active = this;
        hook = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
    }
    // The hook is removed before the pointer is cleared. A failed installation leaves a null
    // handle, and there is then nothing to remove.
    ~MessageBoxWatch() {
        if (hook) UnhookWindowsHookEx(hook);
        active = nullptr;
    }
    // To be asserted before an action that is expected to show a box: without the hook nobody
    // would press OK, and the action would not return.
    bool Hooked() const { return hook != nullptr; }

    // In order of first activation and growing over the watcher's life, so a second box in the
    // same test is at index 1.
    std::vector<Shown> shown;

private:
    // Called by EnumChildWindows for the controls of a box, with the address of the text list as
    // its parameter. Controls without text are skipped, texts are cut at 255 characters, and TRUE
    // keeps the enumeration going.
    static BOOL CALLBACK CollectText(HWND child, LPARAM list) {
        char text[256] = {};
        GetWindowTextA(child, text, sizeof text);
        if (text[0]) reinterpret_cast<std::vector<std::string>*>(list)->push_back(text);
        return TRUE;
    }

    // On HCBT_ACTIVATE, wParam is the window about to become active. The call is passed on along
    // each path, since a nonzero answer from a CBT hook would prevent the activation.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && active) {
            HWND box = reinterpret_cast<HWND>(wParam);
            // "#32770" is the system's window class for dialogs, and message boxes are dialogs of
            // that class.
            char className[64] = {};
            GetClassNameA(box, className, sizeof className);
            // Other windows are activated too, when a box goes.
            if (std::strcmp(className, "#32770") != 0) return CallNextHookEx(nullptr, code, wParam, lParam);
            // Wine also tells this thread's hook of another program's box becoming active (a test
            // running beside this one): not this thread's to count or to close.
            if (GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId()) {
                return CallNextHookEx(nullptr, code, wParam, lParam);
            }
            // A box may be activated more than once before it goes.
            for (HWND seenBox : active->boxes) {
                if (seenBox == box) return CallNextHookEx(nullptr, code, wParam, lParam);
            }
            // Remembered before OK is posted, so that a further activation of the same box neither
            // records it twice nor posts a second answer.
            active->boxes.push_back(box);
            Shown seen;
            char caption[256] = {};
            GetWindowTextA(box, caption, sizeof caption);
            seen.caption = caption;
            seen.owner = GetWindow(box, GW_OWNER);
            EnumChildWindows(box, &CollectText, reinterpret_cast<LPARAM>(&seen.texts));
            active->shown.push_back(seen);
            // Posted rather than sent: the box is still being activated here, and its own message
            // loop picks up the command after the hook has returned. IDOK in the low word is what
            // a click on the button would deliver.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static MessageBoxWatch* active;
    HHOOK hook = nullptr;
    std::vector<HWND> boxes;
};

MessageBoxWatch* MessageBoxWatch::active = nullptr;

// The boxes seen, one a line, for a failure message.
std::string Describe(const std::vector<MessageBoxWatch::Shown>& shown) {
    // A box captioned error with the texts A and B becomes the line "error": "A" "B".
    std::string text;
    for (const MessageBoxWatch::Shown& box : shown) {
        text += "\"" + box.caption + "\":";
        for (const std::string& t : box.texts) text += " \"" + t + "\"";
        text += "\n";
    }
    return text;
}

// Compares whole strings. A box's list also holds its button label, so the message is searched for
// instead of being expected at a fixed index.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts) {
        if (t == text) return true;
    }
    return false;
}

class DisplayActions : public VideoObjectTest {};

TEST_F(DisplayActions, TheThreeEmptyActionsChangeNothingWhateverTheParameter) {
    OpenScripted();
    // The whole record is copied as bytes, so a write to whichever field shows up in the
    // comparison, not just one to a field the test thought of.
    std::vector<uint8_t> before(object->record, object->record + object->recordSize);
    for (ActionCode code : {ACT_PLAY_BACKWARD, ACT_PLAY_FRAMES, ACT_POSTPROCESSING_LEVEL}) {
        for (LPARAM parameter : {LPARAM(0), LPARAM(50), LPARAM(-1), LPARAM(0x7FFFFFFF)}) {
            EXPECT_EQ(Action(code, parameter, parameter), 0);
        }
    }
    EXPECT_EQ(std::memcmp(before.data(), object->record, before.size()), 0);
    EXPECT_EQ(host().calls.size(), 0u);
}

// In the table below, param2 matters for ACT_SET_SIZE, where it is the height; the single-value
// actions pass 0 there.
struct GeometryCase {
    const char* what;
    ActionCode code;
    LPARAM param1, param2;
    int32_t x, y, width, height;  // expected afterwards
};

// Two rules are at work. The low 16 bits are stored signed: 65541 is 0x10005 and gives 5, 32768 is
// 0x8000 and gives -32768. ACT_SET_SIZE first tests the sign of the full 32-bit value and keeps
// the old side if it is negative: INT32_MAX passes and stores 0xFFFF, which is -1, while INT32_MIN
// leaves the height as it was. The single setters have no such test, so a width of -1 is stored
// and a height of INT32_MIN becomes 0.
TEST_F(DisplayActions, SizesAndPositionsStoreTheLow16BitsAsASignedNumber) {
    const int X = OBJECT_X, Y = OBJECT_Y, W = OBJECT_WIDTH, H = OBJECT_HEIGHT;
    const GeometryCase cases[] = {
        {"both sizes", ACT_SET_SIZE, 300, 200, X, Y, 300, 200},
        {"negative width keeps it", ACT_SET_SIZE, -1, 200, X, Y, W, 200},
        {"negative height keeps it", ACT_SET_SIZE, 250, -7, X, Y, 250, H},
        {"2^16 + 5 in a size", ACT_SET_SIZE, 65536 + 5, 65536 + 6, X, Y, 5, 6},
        {"2^15 is positive, stored negative", ACT_SET_SIZE, 32768, 10, X, Y, -32768, 10},
        {"width without sign test", ACT_SET_WIDTH, -1, 0, X, Y, -1, H},
        {"width 2^16 + 5", ACT_SET_WIDTH, 65536 + 5, 0, X, Y, 5, H},
        {"height", ACT_SET_HEIGHT, 90, 0, X, Y, W, 90},
        {"height 2^15", ACT_SET_HEIGHT, 32768, 0, X, Y, W, -32768},
        {"x", ACT_SET_X, 123, 0, 123, Y, W, H},
        {"x negative", ACT_SET_X, -40, 0, -40, Y, W, H},
        {"x 2^16 + 5", ACT_SET_X, 65536 + 5, 0, 5, Y, W, H},
        {"y 2^15", ACT_SET_Y, 32768, 0, X, -32768, W, H},
        {"a size of 0 is taken", ACT_SET_SIZE, 0, 0, X, Y, 0, 0},
        {"the 32-bit limits in a size", ACT_SET_SIZE, INT32_MAX, INT32_MIN, X, Y, -1, H},
        {"-2^16 is negative, kept", ACT_SET_SIZE, -65536, 7, X, Y, W, 7},
        {"width 0", ACT_SET_WIDTH, 0, 0, X, Y, 0, H},
        {"height at the 32-bit minimum", ACT_SET_HEIGHT, INT32_MIN, 0, X, Y, W, 0},
        {"x 0", ACT_SET_X, 0, 0, 0, Y, W, H},
        {"y at the 32-bit maximum", ACT_SET_Y, INT32_MAX, 0, X, -1, W, H},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rectangle is put back for each row, because a row's expectations name the starting
        // values for the fields its action must not touch.
        rd().header.x = X;
        rd().header.y = Y;
        rd().header.width = W;
        rd().header.height = H;
        rd().header.redisplayRequest = 0;
        rd().rvidLastError = UNTOUCHED_ERROR;
        // The redraw count runs on over the rows, so a row is judged by the difference.
        int redrawsBefore = Redraws();
        EXPECT_EQ(Action(c.code, c.param1, c.param2), 0);
        EXPECT_EQ(rd().header.x, c.x);
        EXPECT_EQ(rd().header.y, c.y);
        EXPECT_EQ(rd().header.width, c.width);
        EXPECT_EQ(rd().header.height, c.height);
        EXPECT_EQ(rd().rvidLastError, 0);
        bool position = c.code == ACT_SET_X || c.code == ACT_SET_Y;
        // Sizes ask for a display, positions for a redraw.
        EXPECT_EQ(rd().header.redisplayRequest, position ? 0 : 1);
        EXPECT_EQ(Redraws() - redrawsBefore, position ? 1 : 0);
    }
}

TEST_F(DisplayActions, SizesAndPositionsWithoutWindowOnlySetTheLastError) {
    RemoveWindow();
    for (ActionCode code : {ACT_SET_SIZE, ACT_SET_WIDTH, ACT_SET_HEIGHT, ACT_SET_X, ACT_SET_Y}) {
        SCOPED_TRACE(code);
        // Set afresh for each action, so that the -1 expected below cannot be left over from the
        // action before.
        rd().rvidLastError = UNTOUCHED_ERROR;
        Action(code, 10, 10);
        EXPECT_EQ(rd().rvidLastError, -1);
        EXPECT_EQ(rd().header.x, OBJECT_X);
        EXPECT_EQ(rd().header.y, OBJECT_Y);
        EXPECT_EQ(rd().header.width, OBJECT_WIDTH);
        EXPECT_EQ(rd().header.height, OBJECT_HEIGHT);
    }
    // One check after the loop is enough, as nothing in the loop clears a request raised by one of
    // the five.
    EXPECT_EQ(rd().header.redisplayRequest, 0);
}

TEST_F(DisplayActions, ASizeChangeFitsTheVideoToThePlayerWindow) {
    ScriptedGraph* graph = OpenScripted();
    // Read before the action: the video must be fitted to the client area the window has now, not
    // to the 50 just stored as the object's width. A client rectangle starts at 0, 0, so right and
    // bottom are its size.
    RECT client{};
    GetClientRect(rd().rvidHWnd, &client);
    Action(ACT_SET_WIDTH, 50);
    EXPECT_EQ(graph->calls.Count("SetWindowPosition"), 1);
    EXPECT_EQ(graph->windowPosition.right, client.right);
    EXPECT_EQ(graph->windowPosition.bottom, client.bottom);
}

struct CenterCase {
    int frameWidth, frameHeight, width, height, x, y;
};

// The position is half of frame size minus object size, truncated. (641 - 100) / 2 is 270; (641 -
// 700) / 2 is -59 / 2, giving -29. The last row tells truncation from rounding down: -1 / 2 must
// be 0 and -3 / 2 must be -1, where rounding down would give -1 and -2.
TEST_F(DisplayActions, CenterVideoPlacesTheObjectInTheMiddleRoundingTowardZero) {
    ScriptedGraph* graph = OpenScripted();
    const CenterCase cases[] = {
        {641, 481, 100, 120, 270, 180},
        {641, 480, 700, 500, -29, -10},
        {640, 480, 640, 480, 0, 0},
        {640, 480, 641, 483, 0, -1},
    };
    for (const CenterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << " & " << c.width);
        rd().rvidFrameWidth = c.frameWidth;
        rd().rvidFrameHeight = c.frameHeight;
        rd().header.width = c.width;
        rd().header.height = c.height;
        rd().rvidLastError = UNTOUCHED_ERROR;
        rd().header.redisplayRequest = 0;
        Action(ACT_CENTER);
        EXPECT_EQ(rd().header.x, c.x);
        EXPECT_EQ(rd().header.y, c.y);
        EXPECT_EQ(rd().rvidLastError, 0);
        EXPECT_EQ(rd().header.redisplayRequest, 1);
    }
    EXPECT_TRUE(WindowShown()) << "a shown window is shown again";
    EXPECT_EQ(graph->visible, OATRUE);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);

    // Hidden directly through Windows and not by ACT_HIDE, so the expectation concerns the state
    // of the window itself.
    ShowWindow(rd().rvidHWnd, SW_HIDE);
    Action(ACT_CENTER);
    EXPECT_FALSE(WindowShown()) << "a hidden window stays hidden";
}

// Unlike the size and position setters, which report -1 without a window, centring leaves the last
// error as it found it.
TEST_F(DisplayActions, CenterVideoWithoutWindowDoesNothing) {
    RemoveWindow();
    rd().rvidFrameWidth = 641;
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_CENTER);
    EXPECT_EQ(rd().header.x, OBJECT_X);
    EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
}

TEST_F(DisplayActions, HideAndShowDriveTheVideoWindowAndThePlayerWindow) {
    ScriptedGraph* graph = OpenScripted();
    Action(ACT_HIDE);
    EXPECT_EQ(graph->visible, OAFALSE);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(rd().rvidVisible, 0);

    // Owner, call log and display request are cleared so that what is found afterwards must come
    // from ACT_SHOW and not from the open or the hide.
    graph->owner = 0;
    graph->calls.Clear();
    rd().header.redisplayRequest = 0;
    Action(ACT_SHOW);
    EXPECT_EQ(graph->visible, OATRUE);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(reinterpret_cast<HWND>(graph->owner), rd().rvidHWnd);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);
    EXPECT_EQ(graph->calls.Count("SetWindowForeground"), 1);
    EXPECT_EQ(rd().rvidVisible, 1);
    EXPECT_EQ(rd().header.redisplayRequest, 1);
}

// A window exists here but no graph. Hiding is tried on a shown window and showing on a hidden
// one, so that an action which went ahead would be visible in both halves.
TEST_F(DisplayActions, HideAndShowWithoutVideoWindowChangeNothing) {
    Action(ACT_HIDE);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(rd().rvidVisible, 1);
    ShowWindow(rd().rvidHWnd, SW_HIDE);
    rd().rvidVisible = 0;
    Action(ACT_SHOW);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(rd().rvidVisible, 0);
    EXPECT_EQ(rd().header.redisplayRequest, 0);
}

TEST_F(DisplayActions, FullScreenWithoutVideoSaysThereIsNoWindow) {
    MessageBoxWatch watch;
    ASSERT_TRUE(watch.Hooked());
    Action(ACT_FULL_SCREEN);
    // Asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(watch.shown.size(), 1u) << Describe(watch.shown);
    EXPECT_EQ(watch.shown[0].caption, "error");
    EXPECT_TRUE(Contains(watch.shown[0].texts, "There is no window"));
    EXPECT_EQ(watch.shown[0].owner, nullptr);
    EXPECT_EQ(rd().header.redisplayRequest, 0);

    // The same message is expected with the window gone as with a window but no video. The watcher
    // still holds the first box, hence a count of 2.
    RemoveWindow();
    Action(ACT_NORMAL_SCREEN);
    ASSERT_EQ(watch.shown.size(), 2u) << Describe(watch.shown);
    EXPECT_EQ(watch.shown[1].caption, "error");
    EXPECT_TRUE(Contains(watch.shown[1].texts, "There is no window"));
    EXPECT_EQ(rd().header.redisplayRequest, 1) << "normal video asks for a display even then";
}

TEST_F(DisplayActions, FullScreenAndBackSwitchTheVideoWindow) {
    ScriptedGraph* graph = OpenScripted();
    // Answers a box that should not come, so that it fails the last expectation instead of holding
    // up the run.
    MessageBoxWatch watch;
    Action(ACT_FULL_SCREEN);
    EXPECT_EQ(graph->fullScreen, OATRUE);
    Action(ACT_NORMAL_SCREEN);
    EXPECT_EQ(graph->fullScreen, OAFALSE);
    // Coming back from full screen must leave the video window owned by the player window again.
    EXPECT_EQ(reinterpret_cast<HWND>(graph->owner), rd().rvidHWnd);
    EXPECT_EQ(rd().header.redisplayRequest, 1);
    EXPECT_TRUE(watch.shown.empty());
}

TEST_F(DisplayActions, KeepAspectFlipsEvenWithoutWindow) {
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_TOGGLE_KEEP_ASPECT);
    EXPECT_EQ(rd().rvidKeepAspect, 1);
    EXPECT_EQ(rd().rvidLastError, 0);
    EXPECT_EQ(Redraws(), 1);

    // The flag goes on flipping without a window, 1 to 0 to 1, but the last error is no longer
    // cleared and the redraw count stays at the 1 from the first call.
    RemoveWindow();
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_TOGGLE_KEEP_ASPECT);
    EXPECT_EQ(rd().rvidKeepAspect, 0);
    Action(ACT_TOGGLE_KEEP_ASPECT);
    EXPECT_EQ(rd().rvidKeepAspect, 1);
    EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
    EXPECT_EQ(Redraws(), 1);
}

TEST_F(DisplayActions, BackgroundColourIsStoredAlwaysAndGivenToTheVideoWindow) {
    ScriptedGraph* graph = OpenScripted();
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_SET_BACK_COLOR, 0x00336699);
    EXPECT_EQ(rd().rvidBackColor, 0x00336699);
    EXPECT_EQ(graph->borderColor, 0x00336699);
    EXPECT_EQ(rd().rvidLastError, 0);
    EXPECT_EQ(Redraws(), 1);

    RemoveWindow();
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_SET_BACK_COLOR, 0x00FF0000);
    EXPECT_EQ(rd().rvidBackColor, 0x00FF0000);
    // The graph outlives the window, so its border still showing the first colour means the second
    // went into the record alone.
    EXPECT_EQ(graph->borderColor, 0x00336699);
    EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
}

// The graph's value is (volume - 100) * 100: 100 gives 0, which is full volume in DirectShow, 50
// gives -5000 and 0 gives -10000, silence. Values outside 0 to 100 are not clamped to that range:
// 150 gives 5000. The product is held to 32 bits, so INT32_MIN stays INT32_MIN instead of
// wrapping.
TEST_F(DisplayActions, VolumeIsSentInHundredthsOfADecibel) {
    ScriptedGraph* graph = OpenScripted();
    const struct {
        LPARAM volume;
        long audio;
    } cases[] = {{100, 0}, {50, -5000}, {0, -10000}, {30, -7000}, {150, 5000}, {1, -9900}, {-1, -10100},
                 {LPARAM(INT32_MIN), INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        rd().rvidLastError = UNTOUCHED_ERROR;
        Action(ACT_SET_VOLUME, c.volume);
        EXPECT_EQ(graph->volume, c.audio);
        EXPECT_EQ(rd().rvidVolume, c.volume);
        // A volume that was set does not clear the last error, unlike a successful size or colour
        // change.
        EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
    }
    Action(ACT_SET_VOLUME, 0x7FFFFFFF);
    EXPECT_EQ(graph->volume, 0x7FFFFFFF) << "a volume past the 32-bit product saturates";
}

TEST_F(DisplayActions, VolumeWithoutAudioSetsTheLastErrorAndKeepsTheVolume) {
    // With no graph open, the 70 must survive: the new volume is not kept for a later open.
    rd().rvidVolume = 70;
    Action(ACT_SET_VOLUME, 50);
    EXPECT_EQ(rd().rvidVolume, 70);
    EXPECT_EQ(rd().rvidLastError, -1);
}

}  // namespace
