// The event editor's description of the actions: one run of 16-bit words per action, back to back in
// code order: menu command, display-text string, code, flags, parameter count n, n parameter types,
// n parameter-title strings.
#pragma once

#include <cstdint>

#include "catalog/BlurActions.h"

constexpr int BLUR_ACTION_COUNT = catalog::blur::ACT_COUNT;
constexpr int16_t PARAMETER_EXPRESSION = 22;  // a number given as an expression

enum InfoWord { INFO_MENU = 0, INFO_TEXT = 1, INFO_CODE = 2, INFO_FLAGS = 3, INFO_COUNT = 4, INFO_TYPES = 5 };

// A table of `count` entries (count may be 0: the table is empty).
struct InfoTable {
    const int16_t* words;
    int count;
    int menuResource;  // the menu that holds the entries' commands
};

const InfoTable& ActionInfoTable();
const InfoTable& ConditionInfoTable();
const InfoTable& ExpressionInfoTable();

// The entry whose code word is `code`, or null: the walk stops after the table's last entry.
const int16_t* FindInfoByCode(const InfoTable& table, int code);
// The code of the entry whose menu command is `command`, or -1.
int FindCodeByMenu(const InfoTable& table, int command);
// Title string number of parameter `index` of an entry; 0 when the entry has no such parameter.
int ParameterTitle(const int16_t* entry, int index);
