/*
 * Builds backslashed paths from MFX_SOURCE_DIR, and finds the program's folder from its own
 * executable path.
 */
#include "TestPaths.h"

#include <windows.h>

namespace mfxtest {

std::string SourcePath(const std::string& relative) {
    std::string path = std::string("Z:") + MFX_SOURCE_DIR + "/" + relative;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string MediaPath(const std::string& name) { return SourcePath("tests/media/" + name); }

std::string ProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    auto slash = path.find_last_of("\\/");
    // The trailing separator is dropped; a failed query leaves the path empty and gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace mfxtest
