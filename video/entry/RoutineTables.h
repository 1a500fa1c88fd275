// The three routine tables handed to the host: a routine's code is its position, and each table
// ends with a null entry. Left writable: the host receives them as plain pointers.
#pragma once

#include "HostRecords.h"

constexpr int VIDEO_CONDITION_COUNT = 12;
constexpr int VIDEO_ACTION_COUNT = 36;
constexpr int VIDEO_EXPRESSION_COUNT = 17;

extern ConditionRoutine ConditionRoutines[VIDEO_CONDITION_COUNT + 1];
extern ActionRoutine ActionRoutines[VIDEO_ACTION_COUNT + 1];
extern ExpressionRoutine ExpressionRoutines[VIDEO_EXPRESSION_COUNT + 1];
