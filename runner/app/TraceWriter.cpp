#include "TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "nlohmann/json.hpp"

namespace mfx::app {

using json = nlohmann::ordered_json;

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
    json watch = json::object();
    for (const WatchValue& w : record.watches) {
        if (auto* i = std::get_if<int64_t>(&w.value)) watch[w.label] = *i;
        else if (auto* d = std::get_if<double>(&w.value)) watch[w.label] = std::isfinite(*d) ? json(*d) : json(nullptr);
        else watch[w.label] = std::get<std::string>(w.value);
    }
    line["watch"] = watch;
    if (!record.snapshots.empty()) line["snapshots"] = record.snapshots;
    if (!record.lastErrors.empty()) {
        json changes = json::array();
        for (const LastErrorChange& c : record.lastErrors) {
            changes.push_back({{"object", c.object}, {"routine", c.routine}, {"value", c.value}});
        }
        line["lastErrors"] = changes;
    }
    line["errors"] = record.errors;
    // Texts from objects are not always valid UTF-8: replace what is not, never fail.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::string& path, std::string* error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_ && error) *error = path + ": cannot write the trace: " + std::strerror(errno);
    return file_ != nullptr;
}

void TraceWriter::Write(const TurnRecord& record) {
    if (!file_) return;
    std::string line = TraceLine(record);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // A run that ends badly still leaves every turn it made.
    std::fflush(file_);
}

void TraceWriter::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace mfx::app
