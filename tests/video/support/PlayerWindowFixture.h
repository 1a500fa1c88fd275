// A test's stand-in for what creation gives the media engine: COM on the thread, a top-level frame
// window, a plain child player window in it, and a zero-filled VideoRunData tied to both.
//
// Use: derive the test fixture from enginetest::PlayerWindowFixture; `record()` is the instance
// record (rvidHWnd set, header.runHeader pointing at `runHeader`), `notifications` the
// WM_GRAPHNOTIFY messages the player window received, PumpUntil() serves the message queue until
// a condition holds or a deadline passes. TearDown closes what the record still holds.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostRecords.h"
#include "records/VideoRunData.h"

namespace enginetest {

struct NotifyMessage {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};

// Every WM_GRAPHNOTIFY any player window of the test received, in order.
extern std::vector<NotifyMessage> notifications;

// Serves the thread's messages until `done` answers true (true) or `timeoutMs` passes (false).
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Serves the messages already waiting.
void PumpPending();

// "!FilterGraph %08x pid %08x" for that graph pointer and this process.
std::wstring GraphRunningObjectName(const void* graph);

class PlayerWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripted graphs share one frame window per program (faster). Real graphs should each get a
    // frame of their own: whole runs of real-media tests hung in Wine's renderer with a shared
    // frame and have not with one per test.
    virtual bool SharesFrameWindow() const { return true; }

    VideoRunData& record() { return *runData; }
    // The object's place in the frame; also what PlaceAfterOpen reads.
    void SetObjectRect(int x, int y, int width, int height);

    HWND frameWindow = nullptr;
    HWND playerWindow = nullptr;
    RunHeader runHeader{};
    std::unique_ptr<VideoRunData> runData;

private:
    bool comReady = false;
    bool ownsFrame = false;
};

}  // namespace enginetest
