// The blur object's actions (it has no conditions and no expressions). A routine's code is its
// position in the table; each entry also carries the command of its item in the action menu and the
// string numbers of its text and its parameter's title, as the event editor asks for them.
#pragma once

#include "Routine.h"

namespace catalog::blur {

enum Action : int {
    ACT_SET_BLUR_X,
    ACT_SET_BLUR_Y,
    ACT_SET_WIDTH,
    ACT_SET_HEIGHT,
    ACT_ENABLE_MASK,
    ACT_DISABLE_MASK,
    ACT_LOAD_MASK_FROM_OVERLAY,
    ACT_COUNT
};

constexpr int CONDITION_COUNT = 0;
constexpr int EXPRESSION_COUNT = 0;

inline constexpr Routine kActions[] = {
    {CATALOG_CODE(ACT_SET_BLUR_X), .text = "Set Blut X-Size to %0", .textId = 25000, .parameterCount = 1,
     .parameters = {{ParamKind::Number, "Blur Size (In Pixels)", 10000}},
     .does = "sets the horizontal passes (how far the blur spreads across) to the parameter's absolute "
             "value; 0 blurs nothing across",
     .parametersByCallback = true, .menuCommand = 25000},
    {CATALOG_CODE(ACT_SET_BLUR_Y), .text = "Set Blut Y-Size to %0", .textId = 25001, .parameterCount = 1,
     .parameters = {{ParamKind::Number, "Blur Size (In Pixels)", 10001}},
     .does = "sets the vertical passes (how far the blur spreads down) likewise", .parametersByCallback = true, .menuCommand = 25001},
    {CATALOG_CODE(ACT_SET_WIDTH), .text = "Set Width to %0", .textId = 25004, .parameterCount = 1,
     .parameters = {{ParamKind::Number, "Width (in Pixels)", 25009}},
     .does = "sets the object's width as given (zero or less draws nothing)", .menuCommand = 25002},
    {CATALOG_CODE(ACT_SET_HEIGHT), .text = "Set Height to %0", .textId = 25005, .parameterCount = 1,
     .parameters = {{ParamKind::Number, "Height (in Pixels)", 25010}},
     .does = "sets the object's height as given (zero or less draws nothing)", .menuCommand = 25003},
    {CATALOG_CODE(ACT_ENABLE_MASK), .text = "Enable Mask", .textId = 25006,
     .does = "blurs only where the mask picture is not black", .menuCommand = 25004},
    {CATALOG_CODE(ACT_DISABLE_MASK), .text = "Disable Mask", .textId = 25007,
     .does = "blurs the whole rectangle", .menuCommand = 25006},
    {CATALOG_CODE(ACT_LOAD_MASK_FROM_OVERLAY), .text = "Load Mask from Overlay %0", .textId = 25008,
     .parameterCount = 1, .parameters = {{ParamKind::Object, "Fixed Value of Overlay", 25011}},
     .does = "takes a copy of the overlay's picture as the mask, scaled to the blur's rectangle; it shows "
             "once \"Enable Mask\" is on, at the next display (this action asks for none); changes "
             "nothing when the fixed value names no object, or one holding no picture of positive size",
     .parametersByCallback = true, .menuCommand = 25007},
};

static_assert(CodesArePositions(kActions, ACT_COUNT));

}  // namespace catalog::blur
