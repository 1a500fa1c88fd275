/*
 * Builds the host's condition, action and expression tables at compile time, storing each routine
 * at the index of its catalogue code. Slots start out null, so a code that was given no routine
 * stays null and the static_asserts stop the build. The same builders then initialise the real
 * tables, which are therefore filled before any code of the library runs.
 */
#include "RoutineTables.h"

#include "InertRoutines.h"
#include "events/CodecActions.h"
#include "events/Conditions.h"
#include "events/DisplayActions.h"
#include "events/Expressions.h"
#include "events/PlaybackActions.h"
#include "events/VolumeControl.h"
#include "runtime/NewFileActions.h"

using namespace catalog::video;

namespace {

// Every code of the catalogue has its routine, and the entry after the last is null.
template <typename Routine, int Count>
constexpr bool Complete(const RoutineTable<Routine, Count>& table) {
    // With a Count of 3, slots 0, 1 and 2 must be filled and slot 3 must be null. The loop stops
    // short of the end entry, which is checked separately below.
    for (int i = 0; i < Count; ++i) {
        if (!table.slots[i]) return false;
    }
    // Catches a routine stored under the code equal to Count. A code beyond that would write
    // outside the array, which a constant expression does not allow, so the build fails as well.
    return table.slots[Count] == nullptr;
}

// Each line names its slot by code, so the order of the lines does not matter. If two lines name
// the same code, the later one wins, and the code that was meant instead shows up as a null slot
// in Complete.
constexpr RoutineTable<ConditionRoutine, VIDEO_CONDITION_COUNT> BuildConditions() {
    RoutineTable<ConditionRoutine, VIDEO_CONDITION_COUNT> t;
    t.slots[CND_START_OF_VIDEO] = ConditionAtStart;
    t.slots[CND_END_OF_VIDEO] = ConditionAtEnd;
    t.slots[CND_USER_CLICK] = ConditionUserClick;
    t.slots[CND_CURRENT_FRAME] = ConditionCurrentFrame;
    t.slots[CND_CURRENT_TIME] = ConditionCurrentTime;
    t.slots[CND_FILE_OPENED] = ConditionFileOpened;
    t.slots[CND_VISIBLE] = ConditionVisible;
    t.slots[CND_IS_INDEO] = ConditionIsIndeo;
    t.slots[CND_IS_ALT_LINE] = ConditionIsAltLine;
    t.slots[CND_IS_INDIO] = ConditionIsIndio;
    t.slots[CND_IS_DIVX] = ConditionIsDivx;
    t.slots[CND_VIDEO_PAUSED] = ConditionPaused;
    return t;
}

constexpr RoutineTable<ActionRoutine, VIDEO_ACTION_COUNT> BuildActions() {
    RoutineTable<ActionRoutine, VIDEO_ACTION_COUNT> t;
    // "Play video" and "Resume video" are one routine.
    t.slots[ACT_PLAY] = ActionPlay;
    t.slots[ACT_STOP] = ActionStop;
    t.slots[ACT_PAUSE] = ActionPause;
    t.slots[ACT_RESUME] = ActionPlay;
    // An entry with nothing to do still needs a routine: null is the mark for the end of the
    // table, and Complete refuses it anywhere earlier. Removing the line would also not move the
    // later actions up, because their codes fix their positions.
    t.slots[ACT_PLAY_BACKWARD] = ActionDoesNothing;
    t.slots[ACT_PLAY_FRAMES] = ActionDoesNothing;
    t.slots[ACT_NEW_FILE] = NewFileAction;
    t.slots[ACT_NEW_FILE_FROM_SELECTOR] = NewFileFromSelectorAction;
    t.slots[ACT_HIDE] = ActionHide;
    t.slots[ACT_SHOW] = ActionShow;
    t.slots[ACT_GOTO_START] = ActionGotoStart;
    t.slots[ACT_GOTO_END] = ActionGotoEnd;
    t.slots[ACT_GOTO_FRAME] = ActionGotoFrame;
    t.slots[ACT_GOTO_TIME] = ActionGotoTime;
    t.slots[ACT_SET_SIZE] = ActionSetSize;
    t.slots[ACT_SET_WIDTH] = ActionSetWidth;
    t.slots[ACT_SET_HEIGHT] = ActionSetHeight;
    t.slots[ACT_FULL_SCREEN] = ActionFullScreen;
    t.slots[ACT_NORMAL_SCREEN] = ActionNormalScreen;
    t.slots[ACT_CENTER] = ActionCenter;
    t.slots[ACT_INDEO_FILL_COLOR] = ActionIndeoFillColor;
    t.slots[ACT_INDEO_ALT_LINE] = ActionIndeoAltLine;
    t.slots[ACT_INDEO_CONTRAST] = ActionIndeoContrast;
    t.slots[ACT_INDEO_BRIGHTNESS] = ActionIndeoBrightness;
    t.slots[ACT_INDEO_SATURATION] = ActionIndeoSaturation;
    t.slots[ACT_INDEO_KEY] = ActionIndeoKey;
    t.slots[ACT_TOGGLE_KEEP_ASPECT] = ActionToggleKeepAspect;
    t.slots[ACT_SET_BACK_COLOR] = ActionSetBackColor;
    t.slots[ACT_INDIO_KEY] = ActionIndioKey;
    t.slots[ACT_POSTPROCESSING_LEVEL] = ActionDoesNothing;
    t.slots[ACT_DIVX_CONTRAST] = ActionDivxContrast;
    t.slots[ACT_DIVX_BRIGHTNESS] = ActionDivxBrightness;
    t.slots[ACT_DIVX_SATURATION] = ActionDivxSaturation;
    t.slots[ACT_SET_X] = ActionSetX;
    t.slots[ACT_SET_Y] = ActionSetY;
    t.slots[ACT_SET_VOLUME] = ActionSetVolume;
    return t;
}

// The catalogue's count sizes the table, so a new expression needs both its code there and a line
// here. If the count grows from 17 to 18 without a new line, slot 17 stays null and the build
// stops.
constexpr RoutineTable<ExpressionRoutine, VIDEO_EXPRESSION_COUNT> BuildExpressions() {
    RoutineTable<ExpressionRoutine, VIDEO_EXPRESSION_COUNT> t;
    t.slots[EXP_FRAME] = ExpressionFrame;
    t.slots[EXP_TOTAL_FRAMES] = ExpressionTotalFrames;
    t.slots[EXP_TIME] = ExpressionTime;
    t.slots[EXP_TOTAL_TIME] = ExpressionTotalTime;
    t.slots[EXP_WIDTH] = ExpressionWidth;
    t.slots[EXP_HEIGHT] = ExpressionHeight;
    t.slots[EXP_LAST_ERROR] = ExpressionLastError;
    t.slots[EXP_INDEO_KEY] = ExpressionIndeoKey;
    t.slots[EXP_INDEO_CONTRAST] = ExpressionIndeoContrast;
    t.slots[EXP_INDEO_BRIGHTNESS] = ExpressionIndeoBrightness;
    t.slots[EXP_INDEO_SATURATION] = ExpressionIndeoSaturation;
    t.slots[EXP_DIVX_CONTRAST] = ExpressionDivxContrast;
    t.slots[EXP_DIVX_BRIGHTNESS] = ExpressionDivxBrightness;
    t.slots[EXP_DIVX_SATURATION] = ExpressionDivxSaturation;
    t.slots[EXP_INDIO_KEY] = ExpressionIndioKey;
    t.slots[EXP_VOLUME] = ExpressionVolume;
    t.slots[EXP_FRAME_RATE] = ExpressionFrameRate;
    return t;
}

// The builders are called afresh for these checks because the tables below are writable, and a
// constant expression cannot read a writable variable. Both calls give the same content, so what
// is proved here holds for the tables as they start out.
static_assert(Complete(BuildConditions()), "a condition of the catalogue has no routine");
static_assert(Complete(BuildActions()), "an action of the catalogue has no routine");
static_assert(Complete(BuildExpressions()), "an expression of the catalogue has no routine");

}  // namespace

// constinit makes the build fail if a builder can no longer be evaluated at compile time; without
// it, the filling could quietly become start-up code that runs in an uncertain order with other
// initialisers.
constinit RoutineTable<ConditionRoutine, VIDEO_CONDITION_COUNT> ConditionRoutines = BuildConditions();
constinit RoutineTable<ActionRoutine, VIDEO_ACTION_COUNT> ActionRoutines = BuildActions();
constinit RoutineTable<ExpressionRoutine, VIDEO_EXPRESSION_COUNT> ExpressionRoutines = BuildExpressions();
