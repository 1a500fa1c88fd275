#include "ActionTable.h"

namespace {

// clang-format off
const int16_t kActionWords[] = {
    // menu   text   code flags n  types              titles
    25000, 25000, 0, 0, 1, PARAMETER_EXPRESSION, 10000,
    25001, 25001, 1, 0, 1, PARAMETER_EXPRESSION, 10001,
    25002, 25004, 2, 0, 1, PARAMETER_EXPRESSION, 25009,
    25003, 25005, 3, 0, 1, PARAMETER_EXPRESSION, 25010,
    25004, 25006, 4, 0, 0,
    25006, 25007, 5, 0, 0,
    25007, 25008, 6, 0, 1, PARAMETER_EXPRESSION, 25011,
};
// clang-format on

const int16_t kNoWords[] = {0};

int EntryLength(const int16_t* entry) { return 5 + 2 * entry[INFO_COUNT]; }

}  // namespace

const InfoTable& ActionInfoTable() {
    static const InfoTable table{kActionWords, BLUR_ACTION_COUNT, 20000};
    return table;
}

const InfoTable& ConditionInfoTable() {
    static const InfoTable table{kNoWords, 0, 20001};
    return table;
}

const InfoTable& ExpressionInfoTable() {
    static const InfoTable table{kNoWords, 0, 20002};
    return table;
}

const int16_t* FindInfoByCode(const InfoTable& table, int code) {
    const int16_t* entry = table.words;
    for (int i = 0; i < table.count; ++i) {
        if (entry[INFO_CODE] == code) return entry;
        entry += EntryLength(entry);
    }
    return nullptr;
}

int FindCodeByMenu(const InfoTable& table, int command) {
    const int16_t* entry = table.words;
    for (int i = 0; i < table.count; ++i) {
        if (entry[INFO_MENU] == command) return entry[INFO_CODE];
        entry += EntryLength(entry);
    }
    return -1;
}

int ParameterTitle(const int16_t* entry, int index) {
    if (!entry || index < 0 || index >= entry[INFO_COUNT]) return 0;
    return entry[INFO_TYPES + entry[INFO_COUNT] + index];
}
