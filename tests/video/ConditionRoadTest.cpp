// Conditions and expressions of a video object along an author's road, all through the exports of
// the loaded Flickbox.mfx: created by the host, given a clip with "New file %0", clicked through the
// host's subclass of its window, played, rewound and displayed.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "VideoObjectFixture.h"

using namespace eventtest;

namespace {

enum Code {
    CONDITION_USER_CLICK = 2, CONDITION_CURRENT_FRAME = 3, CONDITION_FILE_OPENED = 5,
    CONDITION_PAUSED = 11, ACTION_PLAY = 0, ACTION_PAUSE = 2,
    ACTION_GOTO_START = 10, EXPRESSION_TOTAL_TIME = 3, EXPRESSION_LAST_ERROR = 6,
};

constexpr LPARAM LEFT = 0;
constexpr LPARAM RIGHT = 2;

class ConditionRoad : public VideoObjectTest {};

// Two events of one loop test the left click: the host evaluates them when the object raises the
// click, in its order, and only the first is true.
TEST_F(ConditionRoad, AClickRaisedByTheWindowIsTakenByTheFirstMatchingEventOnly) {
    std::vector<LRESULT> answers;
    host().onEvent = [&](mfx::Instance& instance, int code) {
        if (code != CONDITION_USER_CLICK) return;
        answers.push_back(host().CallCondition(instance, CONDITION_USER_CLICK, RIGHT));
        answers.push_back(host().CallCondition(instance, CONDITION_USER_CLICK, LEFT));
        answers.push_back(host().CallCondition(instance, CONDITION_USER_CLICK, LEFT));
    };
    host().Turn();
    SendMessageA(rd().rvidHWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(answers, (std::vector<LRESULT>{0, 1, 0}));
    host().onEvent = nullptr;
    EXPECT_EQ(Condition(CONDITION_USER_CLICK, LEFT), 0);
}

TEST_F(ConditionRoad, FileOpenedOnlyOnceCuedAndLastErrorResetByTheDisplay) {
    ASSERT_EQ(OpenClip("video_only_320x240.avi"), S_OK);
    EXPECT_EQ(Expression(EXPRESSION_TOTAL_TIME), 2);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_STOPPED) << "opened without playing at start";
    EXPECT_EQ(Condition(CONDITION_FILE_OPENED), 0);
    EXPECT_EQ(Expression(EXPRESSION_LAST_ERROR), -1);

    Action(ACTION_GOTO_START);
    EXPECT_EQ(Condition(CONDITION_FILE_OPENED), 1);
    EXPECT_EQ(Condition(CONDITION_CURRENT_FRAME), -1) << "no position while cued";
    EXPECT_EQ(Expression(EXPRESSION_LAST_ERROR), -1);
    host().Display(*object);
    EXPECT_EQ(Expression(EXPRESSION_LAST_ERROR), 0) << "each display resets it";

    Action(ACTION_PLAY);
    EXPECT_EQ(Condition(CONDITION_FILE_OPENED), 0);
    EXPECT_EQ(Condition(CONDITION_PAUSED), 0);
    Action(ACTION_PAUSE);
    EXPECT_EQ(Condition(CONDITION_PAUSED), 1);
    rd().pMC->Stop();
}

}  // namespace
