// One entry of an object's catalogue: what the event editor shows of a condition, action or
// expression, what the routine does and what it leaves in the last error. The libraries' routine
// tables, the stand-in host's application reader and the authors' references all read these entries,
// so a routine's code and text are written here and nowhere else. No Windows, no allocation:
// everything is constexpr so the tables can be checked while they compile.
#pragma once

namespace catalog {

enum class ParamKind { Number, Text, Colour, Object, ClickType };

// How an expression's answer is read (conditions and actions answer integers).
enum class ValueKind { Integer, Float, Text };

struct Parameter {
    ParamKind kind = ParamKind::Number;
    const char* prompt = nullptr;  // the editor's title for the parameter; null when it has none
    int promptId = 0;              // its string number; 0 when it has none
    bool fileName = false;         // a text the routine opens as a file
};

struct Routine {
    int code = 0;
    const char* name = nullptr;  // the enumerator, as the references print it
    const char* text = nullptr;  // the event editor's text, exactly as the library's string table
    int textId = 0;              // that string's number
    int parameterCount = 0;
    Parameter parameters[2] = {};
    const char* does = nullptr;       // one line for the application's author
    const char* lastError = nullptr;  // what the video's last error reads afterwards; null for the blur
    bool comparison = false;          // conditions: the answer is a value the host compares
    bool raisedByObject = false;      // conditions: the object raises it through the event callback
    bool parametersByCallback = false;  // actions: the object asks the host for its parameters
    ValueKind value = ValueKind::Integer;
    int menuCommand = 0;  // blur actions: the command of its item in the action menu
};

// Writes a code and its enumerator's name once: `.code = ACT_PLAY, .name = "ACT_PLAY"`.
#define CATALOG_CODE(enumerator) .code = enumerator, .name = #enumerator

// True when every entry's code is its position and the table has `count` entries.
template <int N>
constexpr bool CodesArePositions(const Routine (&table)[N], int count) {
    if (N != count) return false;
    for (int i = 0; i < N; ++i) {
        if (table[i].code != i || table[i].text == nullptr || table[i].does == nullptr) return false;
    }
    return true;
}

}  // namespace catalog
