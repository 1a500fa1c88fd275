// A shown dialog of this process by its title: test programs running side by side share the
// desktop. The class is read first: asking a window of this process for its text sends it a
// message, which waits for ever on a host's window (a shown frame, a full-screen window) once the
// host's thread waits in a dialog for the test.
#pragma once

#include <windows.h>

namespace videohost {

struct OwnDialogSearch {
    const char* title;
    HWND found;
};

inline BOOL CALLBACK MatchOwnDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OwnDialogSearch*>(parameter);
    char name[16] = {}, text[64] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0) return TRUE;
    GetWindowTextA(window, text, sizeof text);
    if (lstrcmpA(text, search->title) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

inline HWND FindOwnDialog(const char* title) {
    OwnDialogSearch search{title, nullptr};
    EnumWindows(&MatchOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace videohost
