// Answers the "Media" file dialog from a second thread while the host's thread sits in it: cancels
// it, or types a name and confirms. A deadline closes a dialog that does not go, so a stuck dialog
// fails the test instead of hanging it.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "OwnDialogs.h"

namespace videohost {

class MediaDialogDriver {
public:
    // An empty name cancels the dialog.
    explicit MediaDialogDriver(std::string typedName = {}, DWORD deadlineMs = 15000)
        : typedName_(std::move(typedName)), deadlineMs_(deadlineMs), worker_([this] { Drive(); }) {}
    ~MediaDialogDriver() { Wait(); }
    MediaDialogDriver(const MediaDialogDriver&) = delete;
    MediaDialogDriver& operator=(const MediaDialogDriver&) = delete;

    void Wait() {
        if (worker_.joinable()) worker_.join();
    }
    bool found() const { return found_; }
    bool forcedClosed() const { return forcedClosed_; }
    const std::string& title() const { return seenTitle_; }

private:
    static HWND FindDialog() { return FindOwnDialog("Media"); }

    static BOOL CALLBACK FindEdit(HWND child, LPARAM result) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Edit") == 0 && IsWindowVisible(child)) {
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        }
        return TRUE;
    }

    bool WaitGone(DWORD timeoutMs) {
        DWORD start = GetTickCount();
        while (FindDialog()) {
            if (GetTickCount() - start > timeoutMs) return false;
            Sleep(20);
        }
        return true;
    }

    void Drive() {
        DWORD start = GetTickCount();
        HWND dialog = nullptr;
        while (!(dialog = FindDialog())) {
            if (GetTickCount() - start > deadlineMs_) return;
            Sleep(20);
        }
        found_ = true;
        char title[64] = {};
        GetWindowTextA(dialog, title, sizeof title);
        seenTitle_ = title;
        // A command that reaches the dialog while it still fills its folder view can go unheard:
        // answer again until it has gone.
        while (GetTickCount() - start <= deadlineMs_) {
            Answer(dialog);
            if (WaitGone(1000)) return;
            if (!(dialog = FindDialog())) return;
        }
        forcedClosed_ = true;
        if (HWND stuck = FindDialog()) {
            PostMessageA(stuck, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            PostMessageA(stuck, WM_CLOSE, 0, 0);
        }
    }

    void Answer(HWND dialog) {
        if (typedName_.empty()) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        HWND edit = nullptr;
        EnumChildWindows(dialog, &FindEdit, reinterpret_cast<LPARAM>(&edit));
        if (edit) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typedName_.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    std::string typedName_;
    DWORD deadlineMs_;
    std::atomic<bool> found_{false};
    std::atomic<bool> forcedClosed_{false};
    std::string seenTitle_;
    std::thread worker_;
};

}  // namespace videohost
