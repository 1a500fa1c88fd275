#include "RoutineTables.h"

#include "InertRoutines.h"
#include "events/CodecActions.h"
#include "events/Conditions.h"
#include "events/DisplayActions.h"
#include "events/Expressions.h"
#include "events/PlaybackActions.h"
#include "events/VolumeControl.h"
#include "runtime/NewFileActions.h"

namespace {

// "Play video" and "Resume video" are one routine.
constexpr ActionRoutine PlayOrResume = ActionPlay;

}  // namespace

ConditionRoutine ConditionRoutines[VIDEO_CONDITION_COUNT + 1] = {
    ConditionAtStart,         //  0 "%o: start of video?"
    ConditionAtEnd,           //  1 "%o: end of video?"
    ConditionUserClick,       //  2 "User %0 within %o"
    ConditionCurrentFrame,    //  3 "%o: current frame %0"
    ConditionCurrentTime,     //  4 "%o: current time %0"
    ConditionFileOpened,      //  5 "%o: file is opened?"
    ConditionVisible,         //  6 "%o: visible"
    ConditionIsIndeo,         //  7 "%o: is an Indeo Video?"
    ConditionIsAltLine,       //  8 "%o: Is AltLine?"
    ConditionIsIndio,         //  9 "%o: Is an Indio Video?"
    ConditionIsDivx,          // 10 "%o: Is an DIVX Video?"
    ConditionPaused,          // 11 "%o: video paused?"
    nullptr,
};

ActionRoutine ActionRoutines[VIDEO_ACTION_COUNT + 1] = {
    PlayOrResume,             //  0 "Play video"
    ActionStop,               //  1 "Stop video"
    ActionPause,              //  2 "Pause video"
    PlayOrResume,             //  3 "Resume video"
    ActionDoesNothing,        //  4 "Play video backward"
    ActionDoesNothing,        //  5 "Play %0 frames"
    NewFileAction,            //  6 "New file %0"
    NewFileFromSelectorAction,  //  7 "New file from selector"
    ActionHide,               //  8 "Hide"
    ActionShow,               //  9 "Show"
    ActionGotoStart,          // 10 "Goto beginning"
    ActionGotoEnd,            // 11 "Goto end"
    ActionGotoFrame,          // 12 "Goto frame %0"
    ActionGotoTime,           // 13 "Goto time %0"
    ActionSetSize,            // 14 "Set horizontal size to %0, and vertical size to %1"
    ActionSetWidth,           // 15 "Set horizontal size to %0"
    ActionSetHeight,          // 16 "Set vertical size to %0"
    ActionFullScreen,         // 17 "Set %o Full Video "
    ActionNormalScreen,       // 18 "Set %o Normal Video "
    ActionCenter,             // 19 "Center Video"
    ActionIndeoFillColor,     // 20 "Set Indeo TransFill RGB(%0)"
    ActionIndeoAltLine,       // 21 "Toggle Indeo AltLine"
    ActionIndeoContrast,      // 22 "Set Indeo Contrast to %0"
    ActionIndeoBrightness,    // 23 "Set Indeo Brightness to %0"
    ActionIndeoSaturation,    // 24 "Set Indeo Saturation to %0"
    ActionIndeoKey,           // 25 "Set Indeo Password to %0"
    ActionToggleKeepAspect,   // 26 "00Toggle (Keep Aspect Ratio)"
    ActionSetBackColor,       // 27 "Set Background color to %0"
    ActionIndioKey,           // 28 "Set Indio Password to %0"
    ActionDoesNothing,        // 29 "Set Postprocessing level to %0"
    ActionDivxContrast,       // 30 "Set DIVX Contrast to %0"
    ActionDivxBrightness,     // 31 "Set DIVX Brightness to %0"
    ActionDivxSaturation,     // 32 "Set DIVX Saturation to %0"
    ActionSetX,               // 33 "Set horizontal position to %0"
    ActionSetY,               // 34 "Set vertical position to %0"
    ActionSetVolume,          // 35 "Set Volume to %0"
    nullptr,
};

ExpressionRoutine ExpressionRoutines[VIDEO_EXPRESSION_COUNT + 1] = {
    ExpressionFrame,          //  0 "Video Frame("
    ExpressionTotalFrames,    //  1 "Video Total Frames("
    ExpressionTime,           //  2 "Video Time("
    ExpressionTotalTime,      //  3 "Video Total Time("
    ExpressionWidth,          //  4 "Video X Size("
    ExpressionHeight,         //  5 "Video Y Size("
    ExpressionLastError,      //  6 "Last Error("
    ExpressionIndeoKey,       //  7 "IndeoKey("
    ExpressionIndeoContrast,  //  8 "GetIndeoContrast("
    ExpressionIndeoBrightness,//  9 "GetIndeoBrightness("
    ExpressionIndeoSaturation,// 10 "GetIndeoSaturation("
    ExpressionDivxContrast,   // 11 "GetDivxContrast("
    ExpressionDivxBrightness, // 12 "GetDivxBrightness("
    ExpressionDivxSaturation, // 13 "GetDivxSaturation("
    ExpressionIndioKey,       // 14 "GetIndioKey$("
    ExpressionVolume,         // 15 "GetVolume("
    ExpressionFrameRate,      // 16 "GetVideoRate("
    nullptr,
};
