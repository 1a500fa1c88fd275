// The conditions, actions and expressions of a video object on an ISO media clip, through the
// exports of the loaded Flickbox.mfx, whichever engine plays it. The program runs twice: in the
// usual prefix the media graph renders the clip; in the prefix kind like a stock Windows (whose
// DirectShow renders no MP4) Media Foundation plays it. One table holds the answers of both; they
// differ only where Wine's splitter refuses frame positions to the graph.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "VideoHost.h"
#include "VideoObjectFixture.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;

namespace {

using namespace catalog::video;

// 2 s at 25 frames per second. Silent: Wine's graph deadlocks in its stop after the end of an MP4
// with sound.
constexpr char CLIP[] = "h264_only_320x240.mp4";

bool OnStockPrefix() {
    char kind[16] = {};
    return GetEnvironmentVariableA("MFX_WINE_PREFIX_KIND", kind, sizeof kind) > 0 &&
           std::string(kind) == "stock";
}

class EngineTable : public VideoObjectTest {
public:
    // What the rows' steps call.
    using VideoObjectTest::Action;
    using VideoObjectTest::Expression;
    using VideoObjectTest::FloatExpression;
    using VideoObjectTest::host;
    using VideoObjectTest::object;
    using VideoObjectTest::rd;

    void Wait(DWORD ms) {
        host().PumpUntil([] { return false; }, ms);
    }

protected:
    void SetUp() override {
        VideoObjectTest::SetUp();
        if (HasFatalFailure()) return;
        Action(ACT_NEW_FILE, reinterpret_cast<LPARAM>(clip.c_str()));
        ASSERT_EQ(rd().rvidLastError, 0) << CLIP << " did not open";
        if (player) {
            ASSERT_NE(rd().pMF, nullptr) << "the stock prefix kind should play the clip through Media Foundation";
            ASSERT_EQ(rd().pGB, nullptr);
        } else {
            ASSERT_NE(rd().pGB, nullptr) << "the usual prefix should render the clip in a graph";
            ASSERT_EQ(rd().pMF, nullptr);
        }
        runtime->calls.clear();
    }

    const bool player = OnStockPrefix();
    const std::string clip = mfxtest::MediaPath(CLIP);
};

// What a row reads once its steps are done: a condition's or an expression's answer (a float
// expression's value), with the graph's answer and, where it differs, the player's.
struct Probe {
    enum Kind { Condition, Expression, Float } kind;
    int code;
    double graph;
    std::optional<double> player = std::nullopt;
    double tolerance = 0.0;
    LPARAM param = 0;
};

struct Row {
    const char* name;
    std::function<void(EngineTable&)> steps;
    int32_t playState;
    int32_t posMark;
    std::vector<Probe> probes;
};

// Milliseconds a position may be off after a seek: a frame's length.
constexpr double FRAME_MS = 40.0;

class EngineTableRows : public EngineTable {
protected:
    double Read(const Probe& p) {
        switch (p.kind) {
            case Probe::Condition:
                return static_cast<double>(static_cast<int32_t>(Condition(static_cast<ConditionCode>(p.code), p.param)));
            case Probe::Expression:
                return static_cast<double>(static_cast<int32_t>(Expression(static_cast<ExpressionCode>(p.code))));
            case Probe::Float:
                return FloatExpression(static_cast<ExpressionCode>(p.code));
        }
        return NAN;
    }

    void Check(const Row& row) {
        SCOPED_TRACE(row.name);
        row.steps(*this);
        EXPECT_EQ(rd().rvidPlayState, row.playState);
        EXPECT_EQ(rd().rvidPosMark, row.posMark);
        for (const Probe& p : row.probes) {
            const double expected = player && p.player ? *p.player : p.graph;
            EXPECT_NEAR(Read(p), expected, p.tolerance) << "probe of code " << p.code << " (kind " << p.kind << ")";
        }
    }
};

using P = Probe;

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"opened without playing at start", [](EngineTable&) {}, PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Expression, EXP_TOTAL_TIME, 2}, {P::Expression, EXP_TOTAL_FRAMES, -1, 50},
          {P::Condition, CND_START_OF_VIDEO, 1}, {P::Condition, CND_FILE_OPENED, 0},
          {P::Float, EXP_FRAME_RATE, 0.0}, {P::Condition, CND_IS_INDEO, 0}, {P::Condition, CND_IS_DIVX, 0},
          {P::Expression, EXP_INDEO_CONTRAST, 128}, {P::Expression, EXP_DIVX_CONTRAST, 0},
          {P::Expression, EXP_WIDTH, OBJECT_WIDTH}, {P::Expression, EXP_HEIGHT, OBJECT_HEIGHT}}},
        {"play", [](EngineTable& t) { t.Action(ACT_PLAY); t.Wait(500); }, PLAY_STATE_PLAYING, POS_MARK_MOVING,
         {{P::Float, EXP_TIME, 0.6, std::nullopt, 0.4}, {P::Float, EXP_FRAME_RATE, 25.0, std::nullopt, 1e-3},
          {P::Condition, CND_VIDEO_PAUSED, 0}, {P::Condition, CND_CURRENT_TIME, 600, std::nullopt, 400}}},
        {"pause holds the position",
         [](EngineTable& t) {
             t.Action(ACT_PLAY);
             t.Wait(300);
             t.Action(ACT_PAUSE);
             t.Wait(100);
             const float held = t.FloatExpression(EXP_TIME);
             t.Wait(300);
             EXPECT_NEAR(t.FloatExpression(EXP_TIME), held, 0.001);
         },
         PLAY_STATE_PAUSED, POS_MARK_MOVING, {{P::Condition, CND_VIDEO_PAUSED, 1}}},
        {"resume after a pause",
         [](EngineTable& t) {
             t.Action(ACT_PLAY);
             t.Action(ACT_PAUSE);
             t.Action(ACT_RESUME);
         },
         PLAY_STATE_PLAYING, POS_MARK_MOVING, {{P::Condition, CND_VIDEO_PAUSED, 0}}},
        {"stop rewinds",
         [](EngineTable& t) {
             t.Action(ACT_PLAY);
             t.Wait(400);
             t.Action(ACT_STOP);
         },
         PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Condition, CND_CURRENT_TIME, 0, std::nullopt, FRAME_MS}, {P::Float, EXP_TIME, 0.0, std::nullopt, 0.04}}},
        {"goto time", [](EngineTable& t) { t.Action(ACT_GOTO_TIME, 1); }, PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Condition, CND_CURRENT_TIME, 1000, std::nullopt, FRAME_MS}, {P::Float, EXP_TIME, 1.0, std::nullopt, 0.04}}},
        // Wine's splitter refuses frames to the graph: the seek is refused and the position stays.
        {"goto frame", [](EngineTable& t) { t.Action(ACT_GOTO_FRAME, 10); }, PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Condition, CND_CURRENT_FRAME, -1, 10}, {P::Expression, EXP_FRAME, -1, 10},
          {P::Condition, CND_CURRENT_TIME, 0, 400, FRAME_MS}}},
        {"goto beginning cues",
         [](EngineTable& t) {
             t.Action(ACT_GOTO_TIME, 1);
             t.Action(ACT_GOTO_START);
         },
         PLAY_STATE_CUED, POS_MARK_AT_START,
         {{P::Condition, CND_FILE_OPENED, 1}, {P::Condition, CND_CURRENT_TIME, -1}, {P::Float, EXP_TIME, 0.0}}},
        {"goto end", [](EngineTable& t) { t.Action(ACT_GOTO_END); }, PLAY_STATE_STOPPED, POS_MARK_AT_END,
         {{P::Condition, CND_END_OF_VIDEO, 1}, {P::Condition, CND_CURRENT_TIME, 2000, std::nullopt, FRAME_MS}}},
        {"volume read back on the same scale",
         [](EngineTable& t) {
             t.Action(ACT_SET_VOLUME, 50);
             EXPECT_EQ(t.Expression(EXP_VOLUME), 50);
             t.Action(ACT_SET_VOLUME, 30);
         },
         PLAY_STATE_STOPPED, POS_MARK_AT_START, {{P::Expression, EXP_VOLUME, 30}, {P::Expression, EXP_LAST_ERROR, 0}}},
        {"size and position", [](EngineTable& t) {
             t.Action(ACT_SET_SIZE, 200, 150);
             t.Action(ACT_SET_X, 10);
             t.host().Display(*t.object);
             RECT placed = videohost::RectInParent(t.rd().rvidHWnd);
             EXPECT_EQ(placed.right - placed.left, 200);
             EXPECT_EQ(placed.bottom - placed.top, 150);
             EXPECT_EQ(placed.left, 10);
         },
         PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Expression, EXP_WIDTH, 200}, {P::Expression, EXP_HEIGHT, 150}, {P::Expression, EXP_LAST_ERROR, 0}}},
        {"decoder routines find no decoder",
         [](EngineTable& t) {
             t.Action(ACT_INDEO_CONTRAST, 200);
             t.Action(ACT_DIVX_CONTRAST, 200);
         },
         PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Expression, EXP_INDEO_CONTRAST, 128}, {P::Expression, EXP_DIVX_CONTRAST, 0},
          {P::Condition, CND_IS_INDIO, 0}}},
        {"a click on the player window",
         [](EngineTable& t) {
             t.host().Turn();
             SendMessageA(t.rd().rvidHWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         },
         PLAY_STATE_STOPPED, POS_MARK_AT_START,
         {{P::Condition, CND_USER_CLICK, 1, std::nullopt, 0.0, CLICK_LEFT},
          {P::Condition, CND_USER_CLICK, 0, std::nullopt, 0.0, CLICK_LEFT}}},
    };
    return rows;
}

TEST_F(EngineTableRows, EachRowAnswersAsForAGraph) {
    // Each row starts from the clip just opened: the one before is undone by opening it again.
    for (const Row& row : Rows()) {
        Check(row);
        Action(ACT_NEW_FILE, reinterpret_cast<LPARAM>(clip.c_str()));
        ASSERT_EQ(rd().rvidLastError, 0) << "reopening after " << row.name;
        rd().header.width = OBJECT_WIDTH;
        rd().header.height = OBJECT_HEIGHT;
        rd().header.x = OBJECT_X;
    }
}

// The end arrives as the media's event through the player window's messages, and the condition is
// raised in every turn until the video is moved.
TEST_F(EngineTable, EndOfVideoIsRaisedEveryTurnUntilMoved) {
    Action(ACT_PLAY);
    ASSERT_TRUE(host().PumpUntil([&] { return rd().rvidPosMark == POS_MARK_AT_END; }, 8000))
        << "no end within 8 s of a 2 s clip";
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_STOPPED);
    for (int turn = 0; turn < 3; ++turn) {
        runtime->calls.clear();
        host().Turn();
        auto raised = videohost::RaisedConditions(host(), object->record);
        EXPECT_NE(std::find(raised.begin(), raised.end(), CND_END_OF_VIDEO), raised.end()) << "turn " << turn;
    }
    Action(ACT_GOTO_START);
    runtime->calls.clear();
    host().Turn();
    auto raised = videohost::RaisedConditions(host(), object->record);
    EXPECT_EQ(std::find(raised.begin(), raised.end(), CND_END_OF_VIDEO), raised.end());
    EXPECT_NE(std::find(raised.begin(), raised.end(), CND_START_OF_VIDEO), raised.end());
}

// Creation with "Default size" and "X2" sizes the object from the video's own size.
TEST(EngineTableCreation, DefaultSizeAndX2TakeTheVideosOwnSize) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        videohost::VideoHost video;
        LRESULT answer = -2;
        auto* object = video.Create(videohost::MakeEditData(100, 100, VOPT_DEFAULT_SIZE | VOPT_X2,
                                                            mfxtest::MediaPath(CLIP)),
                                    0, 0, &answer);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(answer, 0);
        VideoRunData& r = videohost::RecordOf(object);
        EXPECT_EQ(r.pMF != nullptr, OnStockPrefix());
        EXPECT_EQ(r.rvidTotalTime, 2000);
        EXPECT_EQ(r.header.width, 640 + 2 * GetSystemMetrics(SM_CXEDGE) + 1);
        EXPECT_EQ(r.header.height, 480 + 2 * GetSystemMetrics(SM_CYEDGE) + 1);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED) << "cued on the first frame at creation";
        video.host.DestroyObject(object);
    }
    CoUninitialize();
}

}  // namespace
