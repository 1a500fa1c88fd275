/*
 * Explains a last-error value by searching wording tables. WordsOf finds the line of words for a
 * routine, among the host's calls first and then in the video catalog, and PartFor cuts out the
 * piece for one value. LastErrorMeaning falls back on GeneralWords when that gives nothing.
 */
#include "LastErrorWords.h"

#include <cstdlib>
#include <cstring>

#include "catalog/VideoRoutines.h"

namespace mfx::app {

namespace {

// The text must match exactly, and an action is found before a condition or expression with the
// same text.
const catalog::Routine* FindVideoRoutine(const std::string& text) {
    for (const catalog::Routine& r : catalog::video::kActions) {
        if (text == r.text) return &r;
    }
    for (const catalog::Routine& r : catalog::video::kConditions) {
        if (text == r.text) return &r;
    }
    for (const catalog::Routine& r : catalog::video::kExpressions) {
        if (text == r.text) return &r;
    }
    return nullptr;
}

// The host's own calls, as the references' "The last error" section words them.
const char* HOST_CALL_WORDS[][2] = {
    {"CreateRunObject", "8 no player window could be made; 4 no media graph could be built; 2 not enough "
                        "memory for another video; 16 the window could not be placed; -1 the file cannot be "
                        "played"},
    {"DisplayRunObject", "0; -1 without the player window"},
};

// Null means an unknown routine or a row without words; both callers' paths accept it.
const char* WordsOf(const std::string& routine) {
    for (const auto& call : HOST_CALL_WORDS) {
        if (routine == call[0]) return call[1];
    }
    const catalog::Routine* r = FindVideoRoutine(routine);
    return r ? r->lastError : nullptr;
}

// The part of "0 opened; 8 without ...; -1 the file cannot be played" that begins with the value.
std::string PartFor(const char* words, int value) {
    if (!words) return "";
    const char* part = words;
    while (*part) {
        const char* end = std::strstr(part, "; ");
        std::string piece = end ? std::string(part, end) : std::string(part);
        char* after = nullptr;
        long number = std::strtol(piece.c_str(), &after, 10);
        // The whole number is compared and a space must follow it, so 1 does not match the piece
        // "16 the window could not be placed". For CreateRunObject, 8 gives "no player window
        // could be made".
        if (after != piece.c_str() && number == value && *after == ' ') return std::string(after + 1);
        if (!end) break;
        part = end + 2;
    }
    return "";
}

const char* GeneralWords(int value) {
    switch (value) {
        case -1: return "a missing player window or media interface, or a file that cannot be played";
        case 1: return "a missing file or folder, or a cancelled file selector";
        case 2: return "not enough memory for another video";
        case 4: return "no media graph could be built";
        case 8: return "no player window, or an empty name";
        case 16: return "the window could not be placed";
        default: return "a value the references do not list";
    }
}

}  // namespace

bool RoutineSetsLastError(const std::string& routine) {
    if (routine == "HandleRunObject") return false;
    const char* words = WordsOf(routine);
    // Compares the characters, not the pointers. A routine without words counts as one that does
    // not set the error.
    return words && std::strcmp(words, catalog::video::detail::kUnchanged) != 0;
}

std::string LastErrorMeaning(const std::string& routine, int value) {
    if (value == 0) return "";
    std::string own = PartFor(WordsOf(routine), value);
    return own.empty() ? GeneralWords(value) : own;
}

}  // namespace mfx::app
