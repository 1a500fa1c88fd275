/* A record of a fault of this Wine (8.0), with none of our code: a process that ends itself with
 * TerminateProcess while a thread it has just created is still starting dies by SIGSEGV instead of
 * ending with its exit code. Run by terminate-while-a-thread-starts.sh, which counts the crashes;
 * given "wait", the program lets the thread start first and ends cleanly every time.
 * On this machine, eight loops side by side: from one run in forty to one in three crashed, by the
 * load of the machine; none with "wait". */
#include <string.h>
#include <windows.h>

static DWORD WINAPI Idle(void* started) {
    if (started) SetEvent((HANDLE)started);
    for (;;) Sleep(1000);
    return 0;
}

int main(int argc, char** argv) {
    const int wait = argc > 1 && strcmp(argv[1], "wait") == 0;
    HANDLE started = wait ? CreateEventA(NULL, TRUE, FALSE, NULL) : NULL;
    HANDLE thread = CreateThread(NULL, 0, Idle, started, 0, NULL);
    if (!thread) return 2;
    if (wait) WaitForSingleObject(started, INFINITE);
    TerminateProcess(GetCurrentProcess(), 0);
    return 1;
}
