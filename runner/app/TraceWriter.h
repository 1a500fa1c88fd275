// The trace of a run: one JSON line per loop turn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace mfx::app {

struct RaisedCondition {
    std::string object;
    int code = 0;
    std::string text;
};

// An object's "Last Error(" value changed: which routine of the host's or the event's changed it.
struct LastErrorChange {
    std::string object;
    std::string routine;
    int value = 0;
};

// A routine left its object's "Last Error(" other than 0 where the routine sets it: the call failed.
struct RoutineFailure {
    std::string object;
    std::string routine;
    std::string given;    // the parameters it was given, as text ("" when none)
    int value = 0;
    std::string meaning;  // the references' words for the value
};

// A video object's media now plays through another engine (or none): after its creation or a
// "New file".
struct EngineChange {
    std::string object;
    std::string file;
    std::string engine;  // "graph", "Media Foundation" or "none"
};

struct WatchValue {
    std::string label;
    std::variant<int64_t, double, std::string> value;
};

struct TurnRecord {
    int64_t turn = 0;
    int64_t ms = 0;  // application clock at the start of the turn
    std::vector<RaisedCondition> raised;  // conditions the objects raised through the event callback
    std::vector<int> fired;               // events whose actions ran, by index, in order
    std::vector<std::string> snapshots;   // pictures written in this turn
    std::vector<WatchValue> watches;
    std::vector<LastErrorChange> lastErrors;  // in the order they happened
    std::vector<RoutineFailure> failures;     // in the order they happened
    std::vector<EngineChange> engines;
    std::vector<WatchValue> shown;        // what the application's "show" actions wrote
    std::vector<std::string> warnings;    // what may not be what the author meant
    std::vector<std::string> errors;      // what went wrong in this turn

    void Clear() { *this = TurnRecord{}; }
};

std::string TraceLine(const TurnRecord& record);

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const TurnRecord& record);
    void Close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace mfx::app
