// mfxrun.exe run as a child process, as a person runs it, with what it printed and its exit code,
// and the outputs it left (trace lines, pictures) read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"
#include "nlohmann/json.hpp"

namespace mfxtest {

struct ProcessResult {
    int exitCode = -1;   // -1: did not finish in time (then it was ended)
    std::string out;
    std::string err;
    // From the summary's first line on standard output to the end of the process (within 20 ms);
    // -1 when no summary came out while it ran.
    int64_t summaryToExitMs = -1;
};

// Runs build/bin/mfxrun.exe with the arguments (each quoted), waiting at most timeoutMs, in the
// program folder or the given working folder.
ProcessResult RunMfxrun(const std::vector<std::string>& args, unsigned timeoutMs = 120000,
                        const std::string& workingDir = {});

// A fresh, empty folder for one test process's outputs, under the program folder.
std::string FreshOutputDir(const std::string& name);
// Removes it again, unless a test failed (then it stays to be looked at).
void RemoveOutputDirIfAllPassed(const std::string& dir);
// Writes text to a file (an application made by a test).
void WriteTextFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

std::vector<nlohmann::json> ReadTrace(const std::string& path);
// The turns in which the event of that index fired.
std::vector<int64_t> FiredTurns(const std::vector<nlohmann::json>& trace, int event);

mfx::app::Picture ReadPicture(const std::string& path);
// 0x00RRGGBB of a pixel.
inline uint32_t Rgb(const mfx::app::Picture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y) * p.width + x] & 0x00FFFFFFu;
}

}  // namespace mfxtest
