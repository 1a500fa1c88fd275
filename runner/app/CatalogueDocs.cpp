/*
 * Writes markdown tables from the catalogue's routine arrays and puts them into a reference
 * document between its markers. RefreshCatalogueTables walks the document line by line, takes a
 * table name from a start marker and asks CatalogueTable for the text. CatalogueTable picks the
 * formatter for that name, and the formatters build their output through Header and Row, with
 * small helpers wording the cells. Row escapes the cells, so the helpers return plain text.
 */
#include "CatalogueDocs.h"

#include <sstream>

#include "catalog/BlurActions.h"
#include "catalog/VideoRoutines.h"

namespace mfx::app {

namespace {

constexpr const char* kStartPrefix = "<!-- catalogue: ";
constexpr const char* kMarkerEnd = " -->";
constexpr const char* kEndMarker = "<!-- end of catalogue -->";

// A cell's text: a bar would end the cell.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A backslash goes in front of the bar, so "a|b" is written as "a\|b" and stays in one
        // column.
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The editor's text in quotes, so that a leading or trailing space shows.
std::string EditorText(const catalog::Routine& r) {
    // A text " Play" with string number 12 comes out in backticks as " Play", quotes included,
    // followed by (12).
    return "`\"" + std::string(r.text) + "\"` (" + std::to_string(r.textId) + ")";
}

std::string Code(const catalog::Routine& r) { return std::to_string(r.code); }
std::string Enumerator(const catalog::Routine& r) { return std::to_string(r.code) + " `" + r.name + "`"; }

std::string KindText(catalog::ParamKind kind) {
    switch (kind) {
        case catalog::ParamKind::Number: return "a number";
        case catalog::ParamKind::Text: return "a text";
        case catalog::ParamKind::Colour: return "a colour";
        case catalog::ParamKind::Object: return "an object's fixed value";
        case catalog::ParamKind::ClickType:
            return "a click type: 0 left, 1 middle, 2 right, 256 to 258 their double clicks";
    }
    // Reached by a kind with no case above. A new ParamKind needs a case here, or its cells read
    // "?".
    return "?";
}

std::string Parameters(const catalog::Routine& r) {
    // Tested before the count, so a comparison gets this wording whatever its parameter list
    // holds.
    if (r.comparison) return "a number the host compares the answer with";
    if (r.parameterCount == 0) return "none";
    std::string out;
    for (int i = 0; i < r.parameterCount; ++i) {
        const catalog::Parameter& p = r.parameters[i];
        if (i) out += "; ";
        // The fileName flag wins over the kind. A parameter without a prompt shows its kind alone,
        // and several are joined with "; ", as in "a number; a text".
        out += p.fileName ? "a file name" : KindText(p.kind);
        if (p.prompt) out += ": `\"" + std::string(p.prompt) + "\"` (" + std::to_string(p.promptId) + ")";
    }
    return out;
}

std::string ConditionAnswer(const catalog::Routine& r) {
    if (r.comparison) return "a value";
    return r.raisedByObject ? "true or false; also raised by the object" : "true or false";
}

std::string ExpressionAnswer(const catalog::Routine& r) {
    switch (r.value) {
        case catalog::ValueKind::Integer: return "an integer";
        case catalog::ValueKind::Float: return "a floating-point number";
        case catalog::ValueKind::Text: return "a text";
    }
    return "?";
}

// Two cells "0" and "none" give "| 0 | none |". An empty cell still gets its spaces and bar, so
// the later columns keep their places.
void Row(std::ostringstream& out, const std::vector<std::string>& cells) {
    out << '|';
    for (const std::string& c : cells) out << ' ' << Cell(c) << " |";
    out << '\n';
}

void Header(std::ostringstream& out, const std::vector<std::string>& titles) {
    Row(out, titles);
    out << '|';
    // Markdown takes the first row as a heading only if a delimiter row with as many columns
    // follows: three titles give "|---|---|---|".
    for (std::size_t i = 0; i < titles.size(); ++i) out << "---|";
    out << '\n';
}

// Taking the array by reference lets N be deduced, so the loop covers the whole table without a
// separate count. The cells of a row must stay in the order of the titles, here and in the
// formatters below.
template <int N>
std::string VideoConditions(const catalog::Routine (&routines)[N]) {
    std::ostringstream out;
    Header(out, {"Code", "Editor text (string)", "Parameter", "Answer", "What it does", "Last error"});
    for (const catalog::Routine& r : routines) {
        Row(out, {Code(r), EditorText(r), Parameters(r), ConditionAnswer(r), r.does, r.lastError});
    }
    return out.str();
}

template <int N>
std::string VideoActions(const catalog::Routine (&routines)[N]) {
    std::ostringstream out;
    Header(out, {"Code", "Editor text (string)", "Parameters: kind, title (string)", "What it does", "Last error"});
    for (const catalog::Routine& r : routines) Row(out, {Code(r), EditorText(r), Parameters(r), r.does, r.lastError});
    return out.str();
}

template <int N>
std::string VideoExpressions(const catalog::Routine (&routines)[N]) {
    std::ostringstream out;
    Header(out, {"Code", "Editor text (string)", "Answer", "What it does", "Last error"});
    for (const catalog::Routine& r : routines) {
        Row(out, {Code(r), EditorText(r), ExpressionAnswer(r), r.does, r.lastError});
    }
    return out.str();
}

template <int N>
std::string BlurActions(const catalog::Routine (&routines)[N]) {
    std::ostringstream out;
    Header(out, {"Code", "Editor text (string)", "Parameter: kind, title (string)", "What it does"});
    for (const catalog::Routine& r : routines) Row(out, {Code(r), EditorText(r), Parameters(r), r.does});
    return out.str();
}

// The names the sources give the codes, for those who write a host or extend the objects.
std::string VideoEnumerators() {
    using namespace catalog::video;
    // The loop below stops at ACT_COUNT, so a longer condition or expression table would lose its
    // last rows.
    static_assert(ACT_COUNT >= CND_COUNT && ACT_COUNT >= EXP_COUNT, "the actions' codes run the longest");
    std::ostringstream out;
    Header(out, {"Code", "Condition", "Action", "Expression"});
    for (int code = 0; code < ACT_COUNT; ++code) {
        auto name = [code](const catalog::Routine* table, int count) {
            // The arrays reach the lambda as plain pointers, so the count keeps the index inside
            // the shorter tables; past their end the cell is blank. The entry at index code is
            // taken as the routine with that code, so the tables must run from 0 in code order
            // without gaps.
            return code < count ? "`" + std::string(table[code].name) + "`" : std::string();
        };
        Row(out, {std::to_string(code), name(kConditions, CND_COUNT), name(kActions, ACT_COUNT),
                  name(kExpressions, EXP_COUNT)});
    }
    return out.str();
}

template <int N>
std::string BlurActionsForDevelopers(const catalog::Routine (&routines)[N]) {
    std::ostringstream out;
    Header(out, {"Code", "Action menu command", "Parameter taken from"});
    for (const catalog::Routine& r : routines) {
        // The count is tested first, so a routine without parameters reads "none" even if its
        // callback flag is set.
        std::string from = r.parameterCount == 0     ? "none"
                           : r.parametersByCallback ? "the get-parameter callback"
                                                    : "the first parameter value";
        Row(out, {Enumerator(r), std::to_string(r.menuCommand), from});
    }
    return out.str();
}

}  // namespace

const std::vector<std::string>& CatalogueTableNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A name added here needs a branch in CatalogueTable too, since the error for an
    // unknown marker lists these names as the ones that exist.
    static const std::vector<std::string> names = {"video conditions", "video actions", "video expressions",
                                                   "video enumerators", "blur actions",
                                                   "blur actions for developers"};
    return names;
}

std::string CatalogueTable(const std::string& name) {
    if (name == "video conditions") return VideoConditions(catalog::video::kConditions);
    if (name == "video actions") return VideoActions(catalog::video::kActions);
    if (name == "video expressions") return VideoExpressions(catalog::video::kExpressions);
    if (name == "video enumerators") return VideoEnumerators();
    if (name == "blur actions") return BlurActions(catalog::blur::kActions);
    if (name == "blur actions for developers") return BlurActionsForDevelopers(catalog::blur::kActions);
    // Empty can only mean an unknown name: a known table has at least its heading rows.
    return {};
}

// The result is gathered in out and handed over only at the end, so on failure *refreshed is left
// as it was and *error says why. An empty document succeeds and gives an empty result.
bool RefreshCatalogueTables(const std::string& document, std::string* refreshed, std::string* error) {
    std::string out;
    std::string open;  // the table being replaced, while inside its markers
    int openedAt = 0;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < document.size()) {
        std::size_t end = document.find('\n', at);
        // next lies just past the line break, or at the document's end for a last line without
        // one, so each pass moves forward and the loop ends. For "a\nb" the lines are "a\n" and
        // "b".
        std::size_t next = end == std::string::npos ? document.size() : end + 1;
        std::string line = document.substr(at, next - at);
        at = next;
        ++lineNumber;
        // Markers are compared without the line ending, so both kinds of ending match, while line
        // keeps its own for copying. Leading or trailing spaces are not removed.
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();

        const std::string start = kStartPrefix;
        const std::string close = kMarkerEnd;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (bare.rfind(start, 0) == 0) {
            if (!open.empty()) {
                *error = "line " + std::to_string(lineNumber) + ": a table starts inside \"" + open +
                         "\" (line " + std::to_string(openedAt) + "), which has no end marker";
                return false;
            }
            // The two marker parts are 16 and 4 characters long. A 19-character line in which one
            // space serves both is turned away here; otherwise the length of the name below would
            // wrap round.
            if (bare.size() < start.size() + close.size() ||
                bare.compare(bare.size() - close.size(), close.size(), close) != 0) {
                *error = "line " + std::to_string(lineNumber) + ": the marker does not end with \"-->\"";
                return false;
            }
            // For "video actions" the line has 33 characters, and 33 - 16 - 4 leaves the 13 of the
            // name.
            std::string name = bare.substr(start.size(), bare.size() - start.size() - close.size());
            std::string table = CatalogueTable(name);
            if (table.empty()) {
                std::string known;
                for (const std::string& n : CatalogueTableNames()) known += (known.empty() ? "\"" : ", \"") + n + "\"";
                *error = "line " + std::to_string(lineNumber) + ": no table is called \"" + name + "\" (there are " +
                         known + ")";
                return false;
            }
            out += line;
            if (line.back() != '\n') out += '\n';
            out += table;
            // From here to the end marker lines are dropped. An empty name has already failed as
            // unknown, so open is empty exactly when the loop is outside a table.
            open = name;
            openedAt = lineNumber;
            continue;
        }
        if (bare == kEndMarker) {
            if (open.empty()) {
                *error = "line " + std::to_string(lineNumber) + ": an end marker with no table before it";
                return false;
            }
            open.clear();
            out += line;
            continue;
        }
        if (open.empty()) out += line;  // inside a table, the old rows go
    }
    // Reports the line of the start marker, not the document's last line, because that is where
    // the unclosed table is found.
    if (!open.empty()) {
        *error = "line " + std::to_string(openedAt) + ": the table \"" + open + "\" has no end marker";
        return false;
    }
    *refreshed = std::move(out);
    return true;
}

}  // namespace mfx::app
