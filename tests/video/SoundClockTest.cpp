// The Media Foundation player's clock against the sound device, in the stock prefix kind, whose
// sound goes into a drain that takes it in real time (scripts/alsa-drain). The program runs twice:
// with the drain at the sound's own rate, and with it 0.5 per cent slow (MFX_ALSA_DRAIN_PACE), as a
// sound card on a crystal of its own. Either way the position the player reports keeps the pace of
// the sound heard, so that the picture stays with it.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TestPaths.h"
#include "mediafoundation/MfPlayer.h"

namespace {

constexpr UINT NOTIFY_MESSAGE = WM_APP + 22;
constexpr LONGLONG MS = 10000;  // 100 ns

double DrainPace() {
    const char* pace = std::getenv("MFX_ALSA_DRAIN_PACE");
    return pace ? std::atof(pace) : 1.0;
}

LONGLONG Position(const MfPlayer& player) {
    LONGLONG position = -1;
    EXPECT_EQ(player.GetPosition(&position), S_OK);
    return position;
}

// Serves this thread's messages for ms, taking the player's events.
void PlayFor(MfPlayer& player, DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MfPlayer::Event event;
            if (msg.message == NOTIFY_MESSAGE) {
                while (player.TakeEvent(&event)) {}
            } else {
                DispatchMessageW(&msg);
            }
        }
    }
}

LONGLONG RealTime() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<LONGLONG>(static_cast<double>(now.QuadPart) * 1e7 / static_cast<double>(frequency.QuadPart));
}

TEST(SoundClock, ThePositionKeepsThePaceOfTheSoundDevice) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    {
        const std::string clip = mfxtest::MediaPath("aac_only_22s.m4a");
        std::unique_ptr<MfPlayer> player;
        ASSERT_EQ(MfPlayer::Open(std::wstring(clip.begin(), clip.end()).c_str(), window, NOTIFY_MESSAGE, &player), S_OK);
        ASSERT_TRUE(player->HasAudio()) << "no sound device: the case shows nothing";
        ASSERT_EQ(player->Play(), S_OK);
        // From 8 s on the clock has had time to find the device's pace (it is judged over 5 s from
        // a second after the start) and to close what it drifted meanwhile.
        PlayFor(*player, 8000);
        LONGLONG playedFrom = 0, playedTo = 0;
        const LONGLONG realFrom = RealTime(), from = Position(*player);
        ASSERT_TRUE(player->SoundPlayed(&playedFrom));
        PlayFor(*player, 12000);
        const LONGLONG realTo = RealTime(), to = Position(*player);
        ASSERT_TRUE(player->SoundPlayed(&playedTo));
        ASSERT_EQ(player->GetState(), MfPlayer::State::Playing) << "the sound ended early";

        const double pace = DrainPace();
        const LONGLONG real = realTo - realFrom, heard = playedTo - playedFrom, moved = to - from;
        const std::string figures = "the drain's pace " + std::to_string(pace) + ": in " + std::to_string(real / MS) +
                                    " ms the device played " + std::to_string(heard / MS) + " ms and the position moved " +
                                    std::to_string(moved / MS) + " ms; moved to keep with the sound " +
                                    std::to_string(player->ClockMovedBySound() / MS) + " ms in all";
        if (pace != 1.0) {
            ASSERT_LT(heard, real - 30 * MS) << "the drain is not slow: the case shows nothing; " << figures;
        }
        // The clock keeps within 30 ms of the sound before it is brought back: over 12 s its pace
        // is the device's within that, where the performance counter's alone would be 60 ms off the
        // slow drain's. A drain on a loaded machine wakes late and then catches up, so its count
        // strays from its own pace for a while, and the clock follows a stray only at a hundredth of
        // the time passing: what the drain strayed in the window is allowed beside the 30 ms.
        const LONGLONG steady = static_cast<LONGLONG>(static_cast<double>(real) * pace);
        const LONGLONG strayed = heard > steady ? heard - steady : steady - heard;
        EXPECT_NEAR(static_cast<double>(moved), static_cast<double>(heard), 30.0 * MS + static_cast<double>(strayed))
            << figures << "; the drain strayed " << strayed / MS << " ms from its pace";
        if (pace == 1.0) {
            // The drain of a loaded machine may fall behind for a moment, and the clock then follows
            // it for as long: the position keeps real time within the same 30 ms.
            EXPECT_NEAR(static_cast<double>(moved), static_cast<double>(real), 30.0 * MS)
                << "a device at its own rate moved the clock off real time; " << figures;
        }
    }
    DestroyWindow(window);
    CoUninitialize();
}

}  // namespace
