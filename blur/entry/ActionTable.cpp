/*
 * Flattens the action catalogue into 16-bit words at compile time and finds entries by code or by
 * menu command. Entries differ in length, so both searches step forward by a length worked out
 * from the parameter count. Conditions and expressions use the same searches with a count of 0,
 * for which the loops read nothing.
 */
#include "ActionTable.h"

#include <array>

#include "catalog/BlurActions.h"

namespace {

using catalog::blur::kActions;

// Two parameters give 5 + 2 * 2 = 9 words. EntryLength must follow the same formula, or the
// searches lose their place.
constexpr int EntryWords(const catalog::Routine& action) { return 5 + 2 * action.parameterCount; }

constexpr int ActionWordCount() {
    int n = 0;
    for (const catalog::Routine& action : kActions) n += EntryWords(action);
    return n;
}

// The entries the event editor walks, from the catalogue: menu command, text string, code, flags
// (none), parameter count, each parameter's type (a number given as an expression), each title string.
constexpr std::array<int16_t, ActionWordCount()> BuildActionWords() {
    std::array<int16_t, ActionWordCount()> words{};
    int at = 0;
    for (const catalog::Routine& action : kActions) {
        words[at++] = static_cast<int16_t>(action.menuCommand);
        words[at++] = static_cast<int16_t>(action.textId);
        words[at++] = static_cast<int16_t>(action.code);
        words[at++] = 0;
        words[at++] = static_cast<int16_t>(action.parameterCount);
        // All types come before the first title. Writing more words than ActionWordCount allows
        // would stop the compilation.
        for (int i = 0; i < action.parameterCount; ++i) words[at++] = PARAMETER_EXPRESSION;
        for (int i = 0; i < action.parameterCount; ++i) words[at++] = static_cast<int16_t>(action.parameters[i].promptId);
    }
    return words;
}

constexpr std::array<int16_t, ActionWordCount()> kActionWords = BuildActionWords();

// Gives the empty tables a valid address; with a count of 0 the searches never read the word.
const int16_t kNoWords[] = {0};

int EntryLength(const int16_t* entry) { return 5 + 2 * entry[INFO_COUNT]; }

}  // namespace

const InfoTable& ActionInfoTable() {
    // The count must match the entries in kActions, because the searches trust it to stop.
    static const InfoTable table{kActionWords.data(), BLUR_ACTION_COUNT, 20000};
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
    // Titles start after the types: with two parameters, index 1 is word 5 + 2 + 1 = 8, the last
    // of nine.
    return entry[INFO_TYPES + entry[INFO_COUNT] + index];
}
