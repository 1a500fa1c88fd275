// mfxrun's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mfx {

struct CommandLine {
    enum class Mode { Run, Check, Edit, Info, Catalogue, Help } mode = Mode::Run;
    std::string application;   // Run, Check, Edit
    std::string object;        // Edit
    std::string library;       // Info
    std::vector<std::string> documents;  // Catalogue
    std::string snapshot;      // Run: a folder; Edit: a .png file
    int snapshotEvery = -1;
    std::string trace;
    std::optional<int64_t> turns;
    std::optional<double> seconds;
    bool hidden = false;
    int figuresEvery = 0;      // 0: no figures
};

// False with the reason for a command line that does not make sense.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

extern const char USAGE[];

}  // namespace mfx
