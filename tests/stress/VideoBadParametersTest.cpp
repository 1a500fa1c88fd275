// Parameters that an author's events, or a damaged application file, can hand the video object's
// routines: whole numbers at the edges of 16 and 32 bits, texts that are missing, empty, too long or
// end against an inaccessible page. Every action that takes a parameter is called with each, through
// the host's action table, on an object playing a real clip, on one without media and on one that
// has lost its player window: the record must then be exactly what the action documents, nothing
// else changed, and the object must still play afterwards. Conditions and expressions that ignore
// their parameters must answer the same whatever they are given.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GuardedBlock.h"
#include "TestPaths.h"
#include "VideoObjectFixture.h"
#include "events/EventSteps.h"
#include "records/VideoRunData.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;

namespace {

using namespace catalog::video;


const int32_t VALUES[] = {INT32_MIN, INT32_MIN + 1, -65536, -32769, -32768, -129, -1, 0, 1, 100,
                          128, 256, 32767, 32768, 65541, 0x7FFF0000, INT32_MAX};
constexpr int VALUE_COUNT = sizeof(VALUES) / sizeof(VALUES[0]);

using events::LowSigned16;

// What the record must look like after the action, made from a copy of the record before it.
using Effect = std::function<void(VideoRunData& expected, int32_t value, int32_t second)>;

struct ActionCase {
    ActionCode code;
    const char* name;
    Effect effect;
    bool seek = false;  // a seek accepted at a position of 0 or less also cues the media at its start
};

void Nothing(VideoRunData&, int32_t, int32_t) {}

// The size and position actions report a missing player window and do nothing else.
bool WindowOrError(VideoRunData& e) {
    if (!e.rvidHWnd) e.rvidLastError = -1;
    return e.rvidHWnd != nullptr;
}

std::vector<ActionCase> ActionCases() {
    return {
        {ACT_PLAY_FRAMES, "Play %0 frames", Nothing},
        {ACT_POSTPROCESSING_LEVEL, "Set Postprocessing level", Nothing},
        {ACT_GOTO_FRAME, "Goto frame",
         [](VideoRunData& e, int32_t, int32_t) { if (e.rvidHWnd && e.pMC) e.header.redisplayRequest = 1; }, true},
        {ACT_GOTO_TIME, "Goto time", Nothing, true},
        {ACT_SET_SIZE, "Set size",
         [](VideoRunData& e, int32_t v, int32_t w) {
             if (!WindowOrError(e)) return;
             if (v >= 0) e.header.width = LowSigned16(v);
             if (w >= 0) e.header.height = LowSigned16(w);
             e.rvidLastError = 0;
             e.header.redisplayRequest = 1;
         }},
        {ACT_SET_WIDTH, "Set horizontal size",
         [](VideoRunData& e, int32_t v, int32_t) {
             if (!WindowOrError(e)) return;
             e.header.width = LowSigned16(v);
             e.rvidLastError = 0;
             e.header.redisplayRequest = 1;
         }},
        {ACT_SET_HEIGHT, "Set vertical size",
         [](VideoRunData& e, int32_t v, int32_t) {
             if (!WindowOrError(e)) return;
             e.header.height = LowSigned16(v);
             e.rvidLastError = 0;
             e.header.redisplayRequest = 1;
         }},
        // The clip has no Indeo or DivX decoder: these change nothing at all.
        {ACT_INDEO_FILL_COLOR, "Set Indeo TransFill", Nothing},
        {ACT_INDEO_CONTRAST, "Set Indeo Contrast", Nothing},
        {ACT_INDEO_BRIGHTNESS, "Set Indeo Brightness", Nothing},
        {ACT_INDEO_SATURATION, "Set Indeo Saturation", Nothing},
        {ACT_INDEO_KEY, "Set Indeo Password", Nothing},
        {ACT_DIVX_CONTRAST, "Set DIVX Contrast", Nothing},
        {ACT_DIVX_BRIGHTNESS, "Set DIVX Brightness", Nothing},
        {ACT_DIVX_SATURATION, "Set DIVX Saturation", Nothing},
        {ACT_SET_BACK_COLOR, "Set Background color",
         [](VideoRunData& e, int32_t v, int32_t) {
             e.rvidBackColor = v;  // kept even without a window
             if (e.rvidHWnd) e.rvidLastError = 0;
         }},
        {ACT_SET_X, "Set horizontal position",
         [](VideoRunData& e, int32_t v, int32_t) {
             if (!WindowOrError(e)) return;
             e.header.x = LowSigned16(v);
             e.rvidLastError = 0;
         }},
        {ACT_SET_Y, "Set vertical position",
         [](VideoRunData& e, int32_t v, int32_t) {
             if (!WindowOrError(e)) return;
             e.header.y = LowSigned16(v);
             e.rvidLastError = 0;
         }},
        {ACT_SET_VOLUME, "Set Volume",
         [](VideoRunData& e, int32_t v, int32_t) {
             if (e.rvidHWnd && e.pBA) e.rvidVolume = v; else e.rvidLastError = -1;
         }},
    };
}

// The first byte at which two records differ, or -1.
long FirstDifference(const VideoRunData& a, const VideoRunData& b) {
    const auto* x = reinterpret_cast<const uint8_t*>(&a);
    const auto* y = reinterpret_cast<const uint8_t*>(&b);
    for (std::size_t i = 0; i < sizeof(VideoRunData); ++i)
        if (x[i] != y[i]) return static_cast<long>(i);
    return -1;
}

class VideoBadParameters : public VideoObjectTest {
protected:
    // Every action case with every value; answers the number of calls made.
    int RunActionTable() {
        int calls = 0;
        for (const ActionCase& c : ActionCases()) {
            for (int i = 0; i < VALUE_COUNT; ++i) {
                const int32_t v = VALUES[i], w = VALUES[VALUE_COUNT - 1 - i];
                const VideoRunData before = rd();
                VideoRunData expected = before;
                c.effect(expected, v, w);
                EXPECT_EQ(Action(c.code, v, w), 0);
                long at = FirstDifference(expected, rd());
                if (at >= 0 && c.seek && v <= 0) {
                    expected.rvidPosMark = POS_MARK_AT_START;
                    expected.rvidPlayState = PLAY_STATE_CUED;
                    at = FirstDifference(expected, rd());
                }
                EXPECT_EQ(at, -1) << c.code << " \"" << c.name << "\" with " << v << ", " << w
                                  << ": the record differs at byte " << at;
                ++calls;
                // The host displays the object with whatever it now holds.
                runtime->Display(*object);
                runtime->PumpMessages();
                rd().header.redisplayRequest = 0;
            }
        }
        Action(ACT_SET_SIZE, OBJECT_WIDTH, OBJECT_HEIGHT);
        Action(ACT_SET_X, OBJECT_X);
        Action(ACT_SET_Y, OBJECT_Y);
        return calls;
    }

    // Plays from the start: the graph runs and the object says so.
    void ExpectPlays() {
        Action(ACT_GOTO_START);
        Action(ACT_PLAY);
        ASSERT_NE(rd().pMC, nullptr);
        OAFilterState state = -1;
        rd().pMC->GetState(2000, &state);
        EXPECT_EQ(state, State_Running);
        EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PLAYING);
        runtime->Display(*object);
        EXPECT_EQ(rd().rvidLastError, 0);
        rd().pMC->Pause();
    }

    // A routine that takes no parameter answers, and leaves the record, as it does with zeros.
    int ExpectParametersIgnored(const char* kind, int count, const std::function<LRESULT(int, LPARAM)>& call,
                                const std::vector<int>& skip) {
        int calls = 0;
        for (int code = 0; code < count; ++code) {
            if (std::find(skip.begin(), skip.end(), code) != skip.end()) continue;
            for (int32_t v : VALUES) {
                LRESULT reference = call(code, 0);
                const VideoRunData after = rd();
                LRESULT answer = call(code, v);
                EXPECT_EQ(answer, reference) << kind << " " << code << " with " << v;
                EXPECT_EQ(FirstDifference(after, rd()), -1) << kind << " " << code << " with " << v;
                ++calls;
            }
        }
        return calls;
    }

    int RunIgnoredParameters() {
        int calls = ExpectParametersIgnored(
            "condition", CND_COUNT, [&](int code, LPARAM v) { return runtime->CallCondition(*object, code, v, v); },
            {CND_USER_CLICK});
        calls += ExpectParametersIgnored(
            "expression", EXP_COUNT, [&](int code, LPARAM v) { return runtime->CallExpression(*object, code, v); }, {});
        return calls;
    }

    // No click has been recorded: no click type matches, not even the markers for "none yet" and
    // "consumed", which are no click types.
    int RunClickTypes() {
        int calls = 0;
        std::vector<int32_t> types(std::begin(VALUES), std::end(VALUES));
        types.insert(types.end(), {CLICK_NONE, CLICK_CONSUMED, 2, 256, 258});
        for (int32_t type : types) {
            const VideoRunData before = rd();
            EXPECT_EQ(Condition(CND_USER_CLICK, type), 0) << type;
            EXPECT_EQ(FirstDifference(before, rd()), -1) << type;
            ++calls;
        }
        return calls;
    }

    // Key texts: cut to the 19 characters the field holds, a missing text changing nothing, a text
    // read no further than its terminator. "GetIndioKey$(" then answers the stored text.
    int RunKeyTexts() {
        struct TextCase { const char* what; std::string text; bool present; };
        const TextCase cases[] = {{"missing", "", false},
                                  {"empty", "", true},
                                  {"short", "k9", true},
                                  {"19 characters", std::string(19, 'a'), true},
                                  {"20 characters", std::string(20, 'b'), true},
                                  {"4000 characters", std::string(4000, 'c'), true},
                                  {"not ASCII", "\xE9t\xE9\xFF", true}};
        int calls = 0;
        for (const TextCase& c : cases) {
            // The terminator is the block's last byte.
            GuardedBlock block(c.text.size() + 1);
            std::memcpy(block.data(), c.text.c_str(), c.text.size() + 1);
            const char* text = c.present ? reinterpret_cast<const char*>(block.data()) : nullptr;
            VideoRunData expected = rd();
            if (c.present && expected.rvidHWnd) {  // without a window the action does nothing
                const std::size_t kept = std::min<std::size_t>(c.text.size(), VIDEO_KEY_TEXT_SIZE - 1);
                std::memcpy(expected.rvidIndioKey, c.text.data(), kept);
                expected.rvidIndioKey[kept] = '\0';
            }
            EXPECT_EQ(Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>(text)), 0);
            EXPECT_EQ(FirstDifference(expected, rd()), -1) << c.what;
            auto* answer = reinterpret_cast<const char*>(runtime->CallExpression(*object, EXP_INDIO_KEY, 0));
            EXPECT_STREQ(answer, expected.rvidIndioKey) << c.what;
            ++calls;
        }
        return calls;
    }

    // "New file %0" with names that are no file, each ending against an inaccessible page: the
    // object keeps its file, says why, and lets the application go on.
    int RunFileNames() {
        const std::string folder = mfxtest::MediaPath("");
        struct NameCase { const char* what; std::string name; int16_t error; };
        const NameCase cases[] = {{"empty", "", 8},
                                  {"259 characters", folder + std::string(259 - folder.size(), 'n'), 1},
                                  {"260 characters", folder + std::string(260 - folder.size(), 'n'), 1},
                                  {"4000 characters", std::string(4000, 'n'), 1}};
        int calls = 0;
        for (const NameCase& c : cases) {
            GuardedBlock block(c.name.size() + 1);
            std::memcpy(block.data(), c.name.c_str(), c.name.size() + 1);
            const std::string before = rd().rvidFileName;
            Action(ACT_NEW_FILE, reinterpret_cast<LPARAM>(block.data()));
            EXPECT_EQ(rd().rvidLastError, c.error) << c.what;
            EXPECT_EQ(before, rd().rvidFileName) << c.what;
            EXPECT_EQ(runtime->pauseDepth(), 0) << c.what << ": the application was left paused";
            if (rd().pMC) rd().pMC->Pause();
            ++calls;
        }
        return calls;
    }

    // "New file %0" with the clip's name ending against an inaccessible page.
    void OpenClipFromGuardedName() {
        const std::string path = mfxtest::MediaPath("video_only_320x240.avi");
        GuardedBlock block(path.size() + 1);
        std::memcpy(block.data(), path.c_str(), path.size() + 1);
        Action(ACT_NEW_FILE, reinterpret_cast<LPARAM>(block.data()));
        EXPECT_EQ(rd().rvidLastError, 0);
        ASSERT_NE(rd().pMC, nullptr);
        EXPECT_STREQ(rd().rvidFileName, path.c_str());
        runtime->calls.clear();
        rd().header.redisplayRequest = 0;
    }

    void Report(const char* object, int actions, int ignored, int clicks, int texts, int names) {
        std::printf("[ figures ] video object %s: %d action calls with extreme numbers, %d condition and "
                    "expression calls with ignored parameters, %d click types, %d key texts, %d file names\n",
                    object, actions, ignored, clicks, texts, names);
    }
};

TEST_F(VideoBadParameters, OnAnObjectWithoutMedia) {
    int clicks = RunClickTypes();
    int actions = RunActionTable();
    int ignored = RunIgnoredParameters();
    int texts = RunKeyTexts();
    int names = RunFileNames();
    Report("without media", actions, ignored, clicks, texts, names);
    // The same object opens and plays a file afterwards.
    OpenClipFromGuardedName();
    ExpectPlays();
}

TEST_F(VideoBadParameters, OnAnObjectThatHasLostItsWindow) {
    RemoveWindow();
    int clicks = RunClickTypes();
    int actions = RunActionTable();
    int ignored = RunIgnoredParameters();
    int texts = RunKeyTexts();
    Report("without a window", actions, ignored, clicks, texts, 0);
}

TEST_F(VideoBadParameters, OnAnObjectWithARealClip) {
    OpenClipFromGuardedName();
    int clicks = RunClickTypes();
    int actions = RunActionTable();
    ExpectPlays();
    Action(ACT_GOTO_START);  // cued: the position routines answer the same from one call to the next
    int ignored = RunIgnoredParameters();
    int texts = RunKeyTexts();
    int names = RunFileNames();
    Report("with a clip", actions, ignored, clicks, texts, names);
    ExpectPlays();
}

}  // namespace
