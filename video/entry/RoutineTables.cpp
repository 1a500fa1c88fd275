#include "RoutineTables.h"

#include "InertRoutines.h"

namespace {

// "Play video" and "Resume video" are one routine.
constexpr ActionRoutine PlayOrResume = RoutineNotBuilt;

}  // namespace

ConditionRoutine ConditionRoutines[VIDEO_CONDITION_COUNT + 1] = {
    RoutineNotBuilt,  //  0 "%o: start of video?"
    RoutineNotBuilt,  //  1 "%o: end of video?"
    RoutineNotBuilt,  //  2 "User %0 within %o"
    RoutineNotBuilt,  //  3 "%o: current frame %0"
    RoutineNotBuilt,  //  4 "%o: current time %0"
    RoutineNotBuilt,  //  5 "%o: file is opened?"
    RoutineNotBuilt,  //  6 "%o: visible"
    RoutineNotBuilt,  //  7 "%o: is an Indeo Video?"
    RoutineNotBuilt,  //  8 "%o: Is AltLine?"
    RoutineNotBuilt,  //  9 "%o: Is an Indio Video?"
    RoutineNotBuilt,  // 10 "%o: Is an DIVX Video?"
    RoutineNotBuilt,  // 11 "%o: video paused?"
    nullptr,
};

ActionRoutine ActionRoutines[VIDEO_ACTION_COUNT + 1] = {
    PlayOrResume,       //  0 "Play video"
    RoutineNotBuilt,    //  1 "Stop video"
    RoutineNotBuilt,    //  2 "Pause video"
    PlayOrResume,       //  3 "Resume video"
    ActionDoesNothing,  //  4 "Play video backward"
    ActionDoesNothing,  //  5 "Play %0 frames"
    RoutineNotBuilt,    //  6 "New file %0"
    RoutineNotBuilt,    //  7 "New file from selector"
    RoutineNotBuilt,    //  8 "Hide"
    RoutineNotBuilt,    //  9 "Show"
    RoutineNotBuilt,    // 10 "Goto beginning"
    RoutineNotBuilt,    // 11 "Goto end"
    RoutineNotBuilt,    // 12 "Goto frame %0"
    RoutineNotBuilt,    // 13 "Goto time %0"
    RoutineNotBuilt,    // 14 "Set horizontal size to %0, and vertical size to %1"
    RoutineNotBuilt,    // 15 "Set horizontal size to %0"
    RoutineNotBuilt,    // 16 "Set vertical size to %0"
    RoutineNotBuilt,    // 17 "Set %o Full Video "
    RoutineNotBuilt,    // 18 "Set %o Normal Video "
    RoutineNotBuilt,    // 19 "Center Video"
    RoutineNotBuilt,    // 20 "Set Indeo TransFill RGB(%0)"
    RoutineNotBuilt,    // 21 "Toggle Indeo AltLine"
    RoutineNotBuilt,    // 22 "Set Indeo Contrast to %0"
    RoutineNotBuilt,    // 23 "Set Indeo Brightness to %0"
    RoutineNotBuilt,    // 24 "Set Indeo Saturation to %0"
    RoutineNotBuilt,    // 25 "Set Indeo Password to %0"
    RoutineNotBuilt,    // 26 "00Toggle (Keep Aspect Ratio)"
    RoutineNotBuilt,    // 27 "Set Background color to %0"
    RoutineNotBuilt,    // 28 "Set Indio Password to %0"
    ActionDoesNothing,  // 29 "Set Postprocessing level to %0"
    RoutineNotBuilt,    // 30 "Set DIVX Contrast to %0"
    RoutineNotBuilt,    // 31 "Set DIVX Brightness to %0"
    RoutineNotBuilt,    // 32 "Set DIVX Saturation to %0"
    RoutineNotBuilt,    // 33 "Set horizontal position to %0"
    RoutineNotBuilt,    // 34 "Set vertical position to %0"
    RoutineNotBuilt,    // 35 "Set Volume to %0"
    nullptr,
};

ExpressionRoutine ExpressionRoutines[VIDEO_EXPRESSION_COUNT + 1] = {
    RoutineNotBuilt,  //  0 "Video Frame("
    RoutineNotBuilt,  //  1 "Video Total Frames("
    RoutineNotBuilt,  //  2 "Video Time("
    RoutineNotBuilt,  //  3 "Video Total Time("
    RoutineNotBuilt,  //  4 "Video X Size("
    RoutineNotBuilt,  //  5 "Video Y Size("
    RoutineNotBuilt,  //  6 "Last Error("
    RoutineNotBuilt,  //  7 "IndeoKey("
    RoutineNotBuilt,  //  8 "GetIndeoContrast("
    RoutineNotBuilt,  //  9 "GetIndeoBrightness("
    RoutineNotBuilt,  // 10 "GetIndeoSaturation("
    RoutineNotBuilt,  // 11 "GetDivxContrast("
    RoutineNotBuilt,  // 12 "GetDivxBrightness("
    RoutineNotBuilt,  // 13 "GetDivxSaturation("
    RoutineNotBuilt,  // 14 "GetIndioKey$("
    RoutineNotBuilt,  // 15 "GetVolume("
    RoutineNotBuilt,  // 16 "GetVideoRate("
    nullptr,
};
