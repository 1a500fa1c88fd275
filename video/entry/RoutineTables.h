// The three routine tables handed to the host: a routine's code is its position, and each table
// ends with a null entry. Left writable: the host receives them as plain pointers.
#pragma once

#include "HostRecords.h"
#include "catalog/VideoRoutines.h"

constexpr int VIDEO_CONDITION_COUNT = catalog::video::CND_COUNT;
constexpr int VIDEO_ACTION_COUNT = catalog::video::ACT_COUNT;
constexpr int VIDEO_EXPRESSION_COUNT = catalog::video::EXP_COUNT;

// A table of Count routines and its null end.
template <typename Routine, int Count>
struct RoutineTable {
    Routine slots[Count + 1] = {};
};

extern RoutineTable<ConditionRoutine, VIDEO_CONDITION_COUNT> ConditionRoutines;
extern RoutineTable<ActionRoutine, VIDEO_ACTION_COUNT> ActionRoutines;
extern RoutineTable<ExpressionRoutine, VIDEO_EXPRESSION_COUNT> ExpressionRoutines;
