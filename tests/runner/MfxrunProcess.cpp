/*
 * Starts mfxrun.exe for a test, waits for it to end and turns what it leaves behind into values
 * the test can check. The child writes standard output and error to two files beside the program,
 * which are polled during the run, read whole at the end and then deleted. Tests usually make an
 * output folder first, name it in the arguments, read trace and pictures from it after the run,
 * and remove it last. Folder and file names carry the process id, so test processes running at
 * once stay apart.
 */
#include "MfxrunProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestPaths.h"
#include "ThreadStacks.h"

namespace mfxtest {

namespace {

// Wraps an argument in quotes and puts a backslash before each quote inside it, so a"b becomes
// "a\"b" and spaces don't split it.
std::string Quote(const std::string& arg) {
    std::string q = "\"";
    for (char c : arg) {
        if (c == '"') q += '\\';
        q += c;
    }
    return q + "\"";
}

// The TRUE makes the handle inheritable, without which the child could not write to it. Sharing
// read and write lets ReadWhole open the file while the child still holds it.
HANDLE TempFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

// Binary mode keeps "\r\n" as the child wrote it, which tests search for. A file that can't be
// opened gives an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empties the folder depth first, because RemoveDirectoryA only removes an empty one. A folder
// that doesn't exist is passed over quietly.
void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            // Following these two entries would recurse into the folder itself and its parent.
            if (name == "." || name == "..") continue;
            std::string path = dir + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

ProcessResult RunMfxrun(const std::vector<std::string>& args, unsigned timeoutMs, const std::string& workingDir) {
    static int counter = 0;
    std::string base = ProgramDir() + "\\mfxrun-child-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++counter);
    HANDLE out = TempFile(base + ".out");
    HANDLE err = TempFile(base + ".err");
    std::string command = Quote(ProgramDir() + "\\mfxrun.exe");
    for (const std::string& a : args) command += " " + Quote(a);

    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    ProcessResult result;
    // CreateProcessA takes a non-const command line, hence a zero-terminated copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    const std::string folder = workingDir.empty() ? ProgramDir() : workingDir;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &si, &pi)) {
        // The output is looked at while the process runs, to tell when its summary came out.
        const DWORD start = GetTickCount();
        DWORD summaryAt = 0;
        DWORD waited = WAIT_TIMEOUT;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        while (GetTickCount() - start < timeoutMs) {
            waited = WaitForSingleObject(pi.hProcess, 20);
            if (waited != WAIT_TIMEOUT) break;
            // Zero means no summary seen yet, so only the first sighting sets the time.
            if (!summaryAt && ReadWhole(base + ".out").find(" turns in ") != std::string::npos) summaryAt = GetTickCount();
        }
        if (summaryAt) result.summaryToExitMs = static_cast<int64_t>(GetTickCount() - summaryAt);
        if (waited == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            result.exitCode = static_cast<int>(code);
        } else {
            std::printf("[ HUNG     ] mfxrun.exe did not end within %u ms: %s\n", timeoutMs, command.c_str());
            std::fflush(stdout);
            // The stacks must be printed before the process is terminated, while its threads still
            // exist; exitCode stays -1.
            PrintThreadStacks(pi.dwProcessId, 25000);
            TerminateProcess(pi.hProcess, 99);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        result.err = "cannot start " + command;
    }
    // TempFile doesn't share delete access, so DeleteFileA below would fail while these handles
    // are open.
    CloseHandle(out);
    CloseHandle(err);
    result.out = ReadWhole(base + ".out");
    result.err += ReadWhole(base + ".err");
    DeleteFileA((base + ".out").c_str());
    DeleteFileA((base + ".err").c_str());
    return result;
}

std::string FreshOutputDir(const std::string& name) {
    std::string top = ProgramDir() + "\\test-output";
    CreateDirectoryA(top.c_str(), nullptr);
    // ctest runs each test of a program as a process of its own, several at once: one folder each.
    std::string dir = top + "\\" + name + "-" + std::to_string(GetCurrentProcessId());
    // Process ids are reused, so a folder kept by an earlier failed run may have this name.
    RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

void RemoveOutputDirIfAllPassed(const std::string& dir) {
    // An empty name would make RemoveTree search from the drive's root. The count covers the whole
    // test program, not just the calling test.
    if (!dir.empty() && testing::UnitTest::GetInstance()->failed_test_count() == 0) RemoveTree(dir);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions turned off, a bad line comes back as discarded; it fails the test, yet
        // the lines after it are still read.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded()) {
            ADD_FAILURE() << path << ": not a JSON line: " << line;
            continue;
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<int64_t> FiredTurns(const std::vector<nlohmann::json>& trace, int event) {
    std::vector<int64_t> turns;
    for (const auto& line : trace) {
        for (const auto& e : line["fired"]) {
            if (e.get<int>() == event) {
                turns.push_back(line["turn"].get<int64_t>());
                // A turn is listed once even if the event appears in it repeatedly.
                break;
            }
        }
    }
    return turns;
}

mfx::app::Picture ReadPicture(const std::string& path) {
    mfx::app::Picture picture;
    std::string problem;
    mfx::app::LoadPicture(path, &picture, &problem);
    return picture;
}

}  // namespace mfxtest
