/*
 * Gets backtraces by running winedbg on a process as a child that shares this program's standard
 * output. PrintThreadStacks lists the threads from a system snapshot, writes a script with one
 * backtrace command for each, starts the debugger on it and waits up to the timeout. The thread
 * ids are printed first, so they are out even if a later step fails. ChildProcesses reads the same
 * kind of snapshot, which gives a caller further process ids to pass in.
 */
#include "ThreadStacks.h"

#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace mfxtest {

namespace {

// Written straight to the handle: a hung thread may hold the C library's stream lock.
void Say(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(value));
    return text;
}

std::vector<DWORD> ThreadsOf(DWORD processId) {
    std::vector<DWORD> ids;
    // A thread snapshot covers the whole system whatever process id is given, hence the owner
    // check in the loop.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The thread that asks is known to be here, waiting for the debugger.
        if (entry.th32OwnerProcessID == processId && entry.th32ThreadID != GetCurrentThreadId()) {
            ids.push_back(entry.th32ThreadID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

// Returns a duplicate that a child can inherit and the caller must close, or null when there is no
// usable handle or the duplication fails.
HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

}  // namespace

std::vector<DWORD> ChildProcesses() {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId() && entry.th32ProcessID != GetCurrentProcessId()) {
            ids.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

bool PrintThreadStacks(DWORD processId, DWORD timeoutMs) {
    const std::vector<DWORD> threads = ThreadsOf(processId);
    std::string listed = "[ stacks ] process " + Hex(processId) + ", threads:";
    for (DWORD id : threads) listed += " " + Hex(id);
    Say(listed + "\n");

    char folder[MAX_PATH];
    DWORD length = GetTempPathA(sizeof(folder), folder);
    // For a buffer that is too small GetTempPathA returns the size it needs, so a large length is
    // a failure just as zero is.
    if (length == 0 || length >= sizeof(folder)) return false;
    // Both ids are in the name, so a hung process and its children, printed one after the other,
    // each get their own script.
    const std::string script = std::string(folder) + "mfx-stacks-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(processId) + ".txt";
    std::FILE* commands = std::fopen(script.c_str(), "w");
    if (!commands) return false;
    for (DWORD id : threads) std::fprintf(commands, "echo [ stacks ] thread %s\nbt %s\n", Hex(id).c_str(), Hex(id).c_str());
    // Detaching lets the debugger finish and leaves the process alive; ending it is up to the
    // caller.
    std::fprintf(commands, "detach\n");
    std::fclose(commands);

    std::string command = "winedbg.exe --file \"" + script + "\" " + std::to_string(processId);
    // CreateProcessA takes a writable command line, so the text is copied into a buffer with its
    // own terminating NUL.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    HANDLE out = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    // With NUL as its input the debugger reads end of file instead of waiting for someone to type.
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION debugger{};
    const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &debugger);
    bool finished = false;
    if (started) {
        finished = WaitForSingleObject(debugger.hProcess, timeoutMs) == WAIT_OBJECT_0;
        // A debugger that does not come back is ended; it takes the process it holds with it.
        if (!finished) TerminateProcess(debugger.hProcess, 1);
        CloseHandle(debugger.hThread);
        CloseHandle(debugger.hProcess);
    }
    if (out) CloseHandle(out);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    // The debugger reads the script while it runs, so the file is deleted only after the wait.
    DeleteFileA(script.c_str());
    if (!started) Say("[ stacks ] no debugger could be started\n");
    else if (!finished) Say("[ stacks ] the debugger did not finish in time\n");
    return started && finished;
}

}  // namespace mfxtest
