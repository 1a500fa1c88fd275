// The turn-counting conditions, read from an application file and evaluated by the event engine turn
// after turn: the turns in which each event fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppReader.h"
#include "CaseNames.h"
#include "EventEngine.h"

namespace {

using namespace mfx::app;

class NoFiles : public FileProbe {
public:
    bool IsFile(const std::string&) const override { return false; }
    std::string PictureProblem(const std::string&, int*, int*) const override { return "no pictures here"; }
};

// Only the turn counter and the record: the events under test touch no object.
class TurnCounter : public EventContext {
public:
    int64_t turn = 0;
    TurnRecord record;
    mfx::HostRuntime& Host() override { return host_; }
    mfx::Instance* InstanceOf(int) override { return nullptr; }
    int64_t CurrentTurn() const override { return turn; }
    int64_t ClockMs() const override { return turn * 20; }
    int64_t PreviousClockMs() const override { return (turn - 1) * 20; }
    bool ClickedOn(int, ButtonKind) const override { return false; }
    void EndApplication() override {}
    void RequestSnapshot(const std::string&) override {}
    bool SimulateClick(int, int, ButtonKind, bool, std::string*) override { return false; }
    TurnRecord& Record() override { return record; }

private:
    mfx::HostRuntime host_;
};

struct ScheduleCase {
    const char* what;
    const char* conditions;  // the event's conditions, as the file has them
    std::vector<int64_t> turns;  // the turns of 1 to 12 in which it fires
};

class TurnSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(TurnSchedule, FiresInItsTurnsOnly) {
    const ScheduleCase& c = GetParam();
    const std::string text = std::string(R"({"events": [{"conditions": )") + c.conditions +
                             R"(, "actions": [{"snapshot": true}]}]})";
    NoFiles probe;
    ReadError error;
    auto app = ParseApplication("app.json", text, probe, ReadOptions{}, &error);
    ASSERT_TRUE(app) << error.Format();
    TurnCounter context;
    EventEngine engine(*app, context);
    std::vector<int64_t> fired;
    for (context.turn = 1; context.turn <= 12; ++context.turn) {
        context.record.Clear();
        engine.RunRegularPass();
        if (!context.record.fired.empty()) fired.push_back(context.turn);
        EXPECT_TRUE(context.record.errors.empty()) << "turn " << context.turn;
    }
    EXPECT_EQ(fired, c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurnSchedule,
    testing::Values(
        ScheduleCase{"every turn", R"([{"everyTurns": 1}])", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        ScheduleCase{"every fourth", R"([{"everyTurns": 4}])", {4, 8, 12}},
        ScheduleCase{"offset zero is the plain count", R"([{"everyTurns": 4, "offset": 0}])", {4, 8, 12}},
        ScheduleCase{"every fourth from the first", R"([{"everyTurns": 4, "offset": 1}])", {1, 5, 9}},
        ScheduleCase{"the largest offset", R"([{"everyTurns": 5, "offset": 4}])", {4, 9}},
        // Two switches that alternate without ever meeting: 2 and 6 against 4, 8 and 12.
        ScheduleCase{"odd halves of every fourth", R"([{"everyTurns": 2}, {"everyTurns": 4, "not": true}])",
                     {2, 6, 10}},
        ScheduleCase{"one of every eight, offset", R"([{"everyTurns": 8, "offset": 6}])", {6}},
        ScheduleCase{"offset and inverted", R"([{"everyTurns": 3, "offset": 2, "not": true}])",
                     {1, 3, 4, 6, 7, 9, 10, 12}},
        ScheduleCase{"in one turn", R"([{"onTurn": 7}])", {7}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return mfxtest::CaseName(info.param.what); });

}  // namespace
