/*
 * Turns the record of one loop turn into a single line of JSON and appends it to the trace file.
 * TraceLine builds the text without touching the file, and TraceWriter owns the file handle from
 * Open to Close. The keys turn, ms, raised, fired, watch and errors are in every line, even when
 * their lists are empty; the others appear only when they have content. Keys keep the order in
 * which they are added, because the JSON type is the ordered one.
 */
#include "TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "nlohmann/json.hpp"

namespace mfx::app {

using json = nlohmann::ordered_json;

namespace {

// Makes one object keyed by label, so a label that occurs twice keeps only its later value.
json Values(const std::vector<WatchValue>& values) {
    json out = json::object();
    for (const WatchValue& w : values) {
        // JSON has no infinity or NaN, so such a double is written as an explicit null.
        if (auto* i = std::get_if<int64_t>(&w.value)) out[w.label] = *i;
        else if (auto* d = std::get_if<double>(&w.value)) out[w.label] = std::isfinite(*d) ? json(*d) : json(nullptr);
        else out[w.label] = std::get<std::string>(w.value);
    }
    return out;
}

}  // namespace

std::string TraceLine(const TurnRecord& record) {
    json line;
    line["turn"] = record.turn;
    line["ms"] = record.ms;
    json raised = json::array();
    for (const RaisedCondition& r : record.raised) {
        raised.push_back({{"object", r.object}, {"code", r.code}, {"condition", r.text}});
    }
    line["raised"] = raised;
    line["fired"] = record.fired;
    line["watch"] = Values(record.watches);
    if (!record.shown.empty()) line["shown"] = Values(record.shown);
    if (!record.snapshots.empty()) line["snapshots"] = record.snapshots;
    if (!record.lastErrors.empty()) {
        json changes = json::array();
        for (const LastErrorChange& c : record.lastErrors) {
            changes.push_back({{"object", c.object}, {"routine", c.routine}, {"value", c.value}});
        }
        line["lastErrors"] = changes;
    }
    if (!record.failures.empty()) {
        json failures = json::array();
        for (const RoutineFailure& f : record.failures) {
            failures.push_back({{"object", f.object}, {"routine", f.routine}, {"given", f.given},
                                {"value", f.value}, {"meaning", f.meaning}});
        }
        line["failures"] = failures;
    }
    if (!record.engines.empty()) {
        json engines = json::array();
        for (const EngineChange& e : record.engines) {
            engines.push_back({{"object", e.object}, {"file", e.file}, {"engine", e.engine}});
        }
        line["engines"] = engines;
    }
    if (!record.warnings.empty()) line["warnings"] = record.warnings;
    line["errors"] = record.errors;
    // Texts from objects are not always valid UTF-8: replace what is not, never fail.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::string& path, std::string* error) {
    // Lets a writer be reopened: the earlier file is closed before its handle is replaced.
    Close();
    // Binary mode keeps each line end a single '\n' on Windows; an existing file is emptied.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_ && error) *error = path + ": cannot write the trace: " + std::strerror(errno);
    return file_ != nullptr;
}

void TraceWriter::Write(const TurnRecord& record) {
    if (!file_) return;
    std::string line = TraceLine(record);
    // The JSON is dumped without indentation and escapes line breaks inside texts, so this is the
    // line's only '\n'.
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // A run that ends badly still leaves every turn it made.
    std::fflush(file_);
}

void TraceWriter::Close() {
    if (file_) std::fclose(file_);
    // Cleared so that a second Close, such as the destructor's, does nothing.
    file_ = nullptr;
}

}  // namespace mfx::app
