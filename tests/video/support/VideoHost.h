// The stand-in host with the video library loaded through its exports, and what tests of a video
// object's life look at: its record, its windows, the Running Object Table, the message queue.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRuntime.h"
#include "ProcessFigures.h"
#include "TestPaths.h"
#include "records/VideoEditData.h"
#include "records/VideoRunData.h"

namespace videohost {

inline VideoEditData MakeEditData(int16_t width, int16_t height, uint16_t options,
                                  const std::string& fileName = {}) {
    VideoEditData data{};
    data.edWidth = width;
    data.edHeight = height;
    data.edOptions = options;
    std::strncpy(data.edFileName, fileName.c_str(), sizeof(data.edFileName) - 1);
    return data;
}

inline VideoRunData& RecordOf(mfx::Instance* instance) { return instance->as<VideoRunData>(); }

// A host whose frame window is shown: the tests that read a player's pixels back from the screen.
inline mfx::HostRuntimeOptions ShownFrame() {
    mfx::HostRuntimeOptions options;
    options.showFrame = true;
    return options;
}

// A host with Flickbox.mfx loaded and initialised, as the host's run-time starts an application.
struct VideoHost {
    mfx::HostRuntime host;
    mfx::ExtensionLibrary* library = nullptr;

    explicit VideoHost(const mfx::HostRuntimeOptions& options = {}) : host(options) {
        std::string error;
        library = host.LoadLibrary(mfxtest::ProgramDir() + "\\Flickbox.mfx", &error);
        EXPECT_NE(library, nullptr) << error;
    }

    mfx::Instance* Create(const VideoEditData& data, int x, int y, LRESULT* answer = nullptr) {
        return host.CreateObject(*library, &data, sizeof data, x, y, answer);
    }
};

// Counted where mfxrun.exe counts them too.
using mfx::CountChildWindows;
using mfx::RegisteredGraphs;

// A quit message waiting for this thread (looked at without dispatching anything).
inline bool QuitMessageWaiting() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// Media that plays, through the graph or, for what no graph renders, through Media Foundation (in
// the stock prefix kind the test clips do). A graph alone is in the Running Object Table.
inline bool HasPlayingEngine(const VideoRunData& r) { return r.pMC != nullptr || r.pMF != nullptr; }
inline std::size_t GraphsOfOneObject(const VideoRunData& r) { return r.pGB != nullptr ? 1u : 0u; }

// Shown by its own style; the frame window of the tests stays hidden, so IsWindowVisible is not.
inline bool IsShown(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The player window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::vector<LPARAM> RaisedConditions(const mfx::HostRuntime& host, void* record) {
    std::vector<LPARAM> codes;
    for (const mfx::CallbackCall& call : host.calls) {
        if (call.kind == mfx::CallbackKind::Event && call.record == record) codes.push_back(call.a);
    }
    return codes;
}

}  // namespace videohost
