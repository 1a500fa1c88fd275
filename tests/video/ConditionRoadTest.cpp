// Conditions and expressions of a video object along an author's road, all through the exports of
// the loaded Flickbox.mfx: created by the host, given a clip with "New file %0", clicked through the
// host's subclass of its window, played, rewound and displayed.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "VideoObjectFixture.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;

namespace {

using namespace catalog::video;



class ConditionRoad : public VideoObjectTest {};

// Two events of one loop test the left click: the host evaluates them when the object raises the
// click, in its order, and only the first is true.
TEST_F(ConditionRoad, AClickRaisedByTheWindowIsTakenByTheFirstMatchingEventOnly) {
    std::vector<LRESULT> answers;
    host().onEvent = [&](mfx::Instance& instance, int code) {
        if (code != CND_USER_CLICK) return;
        answers.push_back(host().CallCondition(instance, CND_USER_CLICK, CLICK_RIGHT));
        answers.push_back(host().CallCondition(instance, CND_USER_CLICK, CLICK_LEFT));
        answers.push_back(host().CallCondition(instance, CND_USER_CLICK, CLICK_LEFT));
    };
    host().Turn();
    SendMessageA(rd().rvidHWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(answers, (std::vector<LRESULT>{0, 1, 0}));
    host().onEvent = nullptr;
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_LEFT), 0);
}

TEST_F(ConditionRoad, FileOpenedOnlyOnceCuedAndLastErrorResetByTheDisplay) {
    ASSERT_EQ(OpenClip("video_only_320x240.avi"), S_OK);
    EXPECT_EQ(Expression(EXP_TOTAL_TIME), 2);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_STOPPED) << "opened without playing at start";
    EXPECT_EQ(Condition(CND_FILE_OPENED), 0);
    EXPECT_EQ(Expression(EXP_LAST_ERROR), -1);

    Action(ACT_GOTO_START);
    EXPECT_EQ(Condition(CND_FILE_OPENED), 1);
    EXPECT_EQ(Condition(CND_CURRENT_FRAME), -1) << "no position while cued";
    EXPECT_EQ(Expression(EXP_LAST_ERROR), -1);
    host().Display(*object);
    EXPECT_EQ(Expression(EXP_LAST_ERROR), 0) << "each display resets it";

    Action(ACT_PLAY);
    EXPECT_EQ(Condition(CND_FILE_OPENED), 0);
    EXPECT_EQ(Condition(CND_VIDEO_PAUSED), 0);
    Action(ACT_PAUSE);
    EXPECT_EQ(Condition(CND_VIDEO_PAUSED), 1);
    rd().pMC->Stop();
}

}  // namespace
