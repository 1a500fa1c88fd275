// The Media Foundation player on real clips under Wine, driven as its caller does: events through
// a window's messages on this thread, frames drawn into a memory DC.
#include <windows.h>
#include <objbase.h>
#include <mferror.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProcessFigures.h"
#include "TestPaths.h"
#include "mediafoundation/MfPlayer.h"

namespace {

constexpr UINT NOTIFY_MESSAGE = WM_APP + 21;
constexpr LONGLONG MS = 10000;  // 100 ns units in a millisecond

// 2 s of colour bars at 25 fps, 320 x 240, with and without an 8 kHz tone.
const char* const VIDEO_WITH_SOUND = "video_audio_320x240.avi";
const char* const VIDEO_ONLY = "video_only_320x240.avi";
const char* const AUDIO_ONLY = "audio_only_1s.wav";

// The second run of these cases has Wine's audio driver disabled: the sound of a video is left
// out, a sound file does not open.
const bool withoutAudioDevice = std::getenv("MFX_NO_AUDIO_DEVICE") != nullptr;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class MfPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        EXPECT_FALSE(Took(MfPlayer::Event::Failed));
        player.reset();
        DestroyWindow(window);
        CoUninitialize();
    }

    HRESULT Open(const char* clip) {
        return MfPlayer::Open(Wide(mfxtest::MediaPath(clip)).c_str(), window, NOTIFY_MESSAGE, &player);
    }

    // Pumps this thread's messages, taking the player's events on each notify message, until
    // done() holds or timeoutMs pass. What was taken stays in events.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeoutMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == NOTIFY_MESSAGE && msg.hwnd == window) {
                    ++notifications;
                    MfPlayer::Event event;
                    while (player && player->TakeEvent(&event)) events.push_back(event);
                } else {
                    DispatchMessageW(&msg);
                }
            }
        }
        return true;
    }
    void PumpFor(DWORD ms) {
        DWORD start = GetTickCount();
        PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
    }
    bool Took(MfPlayer::Event wanted) const {
        for (MfPlayer::Event event : events)
            if (event == wanted) return true;
        return false;
    }
    bool PumpUntilEnded(DWORD timeoutMs) {
        return PumpUntil([&] { return Took(MfPlayer::Event::Ended); }, timeoutMs);
    }
    LONGLONG Position() {
        LONGLONG position = -1;
        EXPECT_EQ(player->GetPosition(&position), S_OK);
        return position;
    }

    HWND window = nullptr;
    std::unique_ptr<MfPlayer> player;
    std::vector<MfPlayer::Event> events;
    int notifications = 0;
};

// A 32-bit top-down picture that the player draws into.
class MemoryPicture {
public:
    MemoryPicture(int width, int height) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // Red, green, blue of a pixel.
    std::vector<int> At(int x, int y) const {
        GdiFlush();
        DWORD pixel = bits_[y * width_ + x];
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

// Each channel within the decoder's error of the colour bar's own.
testing::AssertionResult Near(const std::vector<int>& seen, const std::vector<int>& wanted) {
    for (size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(seen[channel] - wanted[channel]) > 60)
            return testing::AssertionFailure()
                   << "seen (" << seen[0] << ", " << seen[1] << ", " << seen[2] << "), wanted ("
                   << wanted[0] << ", " << wanted[1] << ", " << wanted[2] << ")";
    }
    return testing::AssertionSuccess();
}

TEST_F(MfPlayerTest, OpensWithTheFactsOfEachClip) {
    struct Case {
        const char* clip;
        bool video;
        bool audio;
        LONGLONG duration;
    } cases[] = {
        {VIDEO_WITH_SOUND, true, true, 2000 * MS},
        {VIDEO_ONLY, true, false, 2000 * MS},
        {AUDIO_ONLY, false, true, 1000 * MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        if (withoutAudioDevice && !c.video) {
            EXPECT_EQ(Open(c.clip), MF_E_NO_AUDIO_PLAYBACK_DEVICE);
            EXPECT_EQ(player, nullptr);
            continue;
        }
        ASSERT_EQ(Open(c.clip), S_OK);
        EXPECT_NEAR(player->Duration(), c.duration, 50 * MS);
        EXPECT_EQ(player->HasVideo(), c.video);
        EXPECT_EQ(player->HasAudio(), c.audio && !withoutAudioDevice);
        SIZE size = player->NativeSize();
        EXPECT_EQ(size.cx, c.video ? 320 : 0);
        EXPECT_EQ(size.cy, c.video ? 240 : 0);
        EXPECT_EQ(player->FrameDuration(), c.video ? 400000 : 0);  // 25 fps
        EXPECT_EQ(player->GetState(), MfPlayer::State::Cued);
        EXPECT_EQ(Position(), 0);
        player.reset();
    }
}

TEST_F(MfPlayerTest, BadOrMissingFilesFailWithNothingMade) {
    for (std::string path : {mfxtest::MediaPath("not_media.avi"), mfxtest::MediaPath("absent.mp4"),
                             std::string("")}) {
        SCOPED_TRACE(path);
        DWORD start = GetTickCount();
        HRESULT hr = MfPlayer::Open(Wide(path).c_str(), window, NOTIFY_MESSAGE, &player);
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
        EXPECT_EQ(player, nullptr);
        EXPECT_LT(GetTickCount() - start, 6000u);
    }
}

TEST_F(MfPlayerTest, PlaysToTheEndAndStaysThere) {
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Playing);
    PumpFor(500);
    LONGLONG midway = Position();
    EXPECT_GT(midway, 200 * MS);
    EXPECT_LT(midway, 1500 * MS);
    ASSERT_TRUE(PumpUntilEnded(6000));
    EXPECT_EQ(player->GetState(), MfPlayer::State::Ended);
    EXPECT_EQ(Position(), player->Duration());
    EXPECT_TRUE(Took(MfPlayer::Event::NewFrame));
    EXPECT_LE(notifications, static_cast<int>(events.size()));
}

TEST_F(MfPlayerTest, PauseHoldsThePositionAndPlayGoesOn) {
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    PumpFor(500);
    ASSERT_EQ(player->Pause(), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Paused);
    LONGLONG paused = Position();
    PumpFor(400);
    EXPECT_EQ(Position(), paused);
    ASSERT_EQ(player->Play(), S_OK);
    PumpFor(300);
    EXPECT_GT(Position(), paused + 100 * MS);
    EXPECT_TRUE(PumpUntilEnded(6000));
}

TEST_F(MfPlayerTest, SeekKeepsTheStateAndTheEndStillArrives) {
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    PumpFor(200);
    ASSERT_EQ(player->Seek(1200 * MS), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Playing);
    EXPECT_NEAR(Position(), 1200 * MS, 300 * MS);

    ASSERT_EQ(player->Pause(), S_OK);
    ASSERT_EQ(player->Seek(400 * MS), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Paused);
    EXPECT_EQ(Position(), 400 * MS);
    PumpFor(300);
    EXPECT_EQ(Position(), 400 * MS);
    EXPECT_FALSE(Took(MfPlayer::Event::Ended));

    ASSERT_EQ(player->Play(), S_OK);
    DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntilEnded(6000));
    // 1.6 s were left to play.
    EXPECT_GT(GetTickCount() - start, 1000u);
    EXPECT_EQ(Position(), player->Duration());
}

TEST_F(MfPlayerTest, CueShowsTheFrameAtItsPositionWithoutRunning) {
    ASSERT_EQ(Open(VIDEO_ONLY), S_OK);
    MemoryPicture picture(320, 240);
    EXPECT_FALSE(player->DrawFrame(picture.dc(), RECT{0, 0, 320, 240}));
    EXPECT_EQ(player->FramesDrawn(), 0u);

    ASSERT_EQ(player->Cue(0), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Cued);
    PumpFor(300);
    ASSERT_TRUE(player->DrawFrame(picture.dc(), RECT{0, 0, 320, 240}));
    EXPECT_EQ(player->FramesDrawn(), 1u);
    // The colour bars, the right way up and round: magenta left of yellow, the rainbow band in
    // the lower part (green below the blue bar).
    EXPECT_TRUE(Near(picture.At(100, 100), {255, 0, 255}));
    EXPECT_TRUE(Near(picture.At(180, 100), {255, 255, 0}));
    EXPECT_TRUE(Near(picture.At(220, 100), {0, 255, 0}));
    EXPECT_TRUE(Near(picture.At(140, 45), {0, 0, 255}));
    EXPECT_TRUE(Near(picture.At(140, 195), {0, 255, 70}));
    EXPECT_EQ(Position(), 0);
    EXPECT_FALSE(Took(MfPlayer::Event::Ended));

    // Stretched to half the size, the bars are where they were in proportion.
    MemoryPicture half(160, 120);
    ASSERT_TRUE(player->DrawFrame(half.dc(), RECT{0, 0, 160, 120}));
    EXPECT_TRUE(Near(half.At(50, 50), {255, 0, 255}));
    EXPECT_TRUE(Near(half.At(110, 50), {0, 255, 0}));

    // Before the start is the start.
    ASSERT_EQ(player->Cue(-500 * MS), S_OK);
    EXPECT_EQ(Position(), 0);
    EXPECT_TRUE(player->DrawFrame(picture.dc(), RECT{0, 0, 320, 240}));
}

// Frames decoded after a draw are made at the size drawn, where the file's is not smaller, and look
// the same drawn at that size as stretched; drawn at another size they are stretched from theirs.
TEST_F(MfPlayerTest, FramesAreMadeAtTheSizeTheyAreDrawnAt) {
    ASSERT_EQ(Open(VIDEO_ONLY), S_OK);
    auto expectBars = [&](const MemoryPicture& picture, int width, int height, const char* how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(Near(picture.At(width * 100 / 320, height * 100 / 240), {255, 0, 255}));
        EXPECT_TRUE(Near(picture.At(width * 180 / 320, height * 100 / 240), {255, 255, 0}));
        EXPECT_TRUE(Near(picture.At(width * 220 / 320, height * 100 / 240), {0, 255, 0}));
        EXPECT_TRUE(Near(picture.At(width * 140 / 320, height * 45 / 240), {0, 0, 255}));
        // (the band below moves as the clip plays)
    };
    auto cue = [&](LONGLONG ms) {
        const unsigned before = player->ShownSerial();
        ASSERT_EQ(player->Cue(ms * MS), S_OK);
        ASSERT_TRUE(PumpUntil([&] { return player->ShownSerial() != before; }, 3000));
        EXPECT_EQ(Position(), ms * MS);
    };
    MemoryPicture full(320, 240), small(161, 97), large(480, 360);
    cue(0);
    EXPECT_EQ(player->ShownFrameSize().cx, 320);
    ASSERT_TRUE(player->DrawFrame(small.dc(), RECT{0, 0, 161, 97}));
    expectBars(small, 161, 97, "the file's size stretched down");

    struct Step {
        LONGLONG cueMs;
        MemoryPicture* drawnInto;
        int width, height;  // drawn at
        SIZE made;
    } steps[] = {
        {1000, &small, 161, 97, {161, 97}},   // made at the size drawn before
        {500, &full, 320, 240, {161, 97}},    // still: the small draw was the last one
        {1500, &full, 320, 240, {320, 240}},  // made at the file's size again
        {1000, &large, 480, 360, {320, 240}}, // never larger than the file's
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "cued at " << step.cueMs << " ms, drawn at " << step.width << " x "
                                        << step.height);
        cue(step.cueMs);
        const SIZE made = player->ShownFrameSize();
        EXPECT_EQ(made.cx, step.made.cx);
        EXPECT_EQ(made.cy, step.made.cy);
        ASSERT_TRUE(player->DrawFrame(step.drawnInto->dc(), RECT{0, 0, step.width, step.height}));
        expectBars(*step.drawnInto, step.width, step.height, "drawn");
    }
}

TEST_F(MfPlayerTest, CueFromPlayingStopsAtThePositionAndPlayStartsThere) {
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    PumpFor(300);
    ASSERT_EQ(player->Cue(1000 * MS), S_OK);
    EXPECT_EQ(player->GetState(), MfPlayer::State::Cued);
    PumpFor(300);
    EXPECT_EQ(Position(), 1000 * MS);
    ASSERT_EQ(player->Play(), S_OK);
    DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntilEnded(6000));
    EXPECT_GT(GetTickCount() - start, 600u);
}

// A cue at the end holds the last frame and Play from there ends without playing the clip again.
// A loop's restart: the first frame is in the window before the reader has found its way back, so
// the loop shows no gap where the last frame lingers. The clip's bar is at the left of its bottom
// quarter on the first frame only.
TEST_F(MfPlayerTest, PlayAgainAfterTheEndShowsTheFirstFrameAtOnce) {
    ASSERT_EQ(Open("h264_aac_320x240.mp4"), S_OK);
    const SIZE size = player->NativeSize();
    MemoryPicture picture(size.cx, size.cy);
    const RECT whole{0, 0, size.cx, size.cy};
    const int barX = size.cx / 40, barY = size.cy * 7 / 8;
    ASSERT_EQ(player->Play(), S_OK);
    ASSERT_TRUE(PumpUntilEnded(6000));
    ASSERT_TRUE(player->DrawFrame(picture.dc(), whole));
    EXPECT_TRUE(Near(picture.At(barX, barY), {0, 0, 0})) << "the last frame";
    ASSERT_EQ(player->Play(), S_OK);
    ASSERT_TRUE(player->DrawFrame(picture.dc(), whole));
    EXPECT_TRUE(Near(picture.At(barX, barY), {255, 255, 255})) << "the first frame at once";
    events.clear();
    ASSERT_TRUE(PumpUntilEnded(6000)) << "and the clip plays through again";
    EXPECT_TRUE(Took(MfPlayer::Event::NewFrame));
}

TEST_F(MfPlayerTest, CueAtTheEndShowsTheLastFrameAndPlayEndsAtOnce) {
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    MemoryPicture picture(32, 24);
    for (LONGLONG position : {player->Duration(), player->Duration() + 5000 * MS}) {
        DWORD start = GetTickCount();
        ASSERT_EQ(player->Cue(position), S_OK);
        EXPECT_LT(GetTickCount() - start, 1000u) << "a wait of the cue ran out";
        EXPECT_EQ(player->GetState(), MfPlayer::State::Cued);
        EXPECT_EQ(Position(), player->Duration());
        EXPECT_TRUE(player->DrawFrame(picture.dc(), RECT{0, 0, 32, 24}));
    }
    PumpFor(200);
    EXPECT_FALSE(Took(MfPlayer::Event::Ended));
    ASSERT_EQ(player->Play(), S_OK);
    // Played again from the start, the clip would show positions before its last frame on the way.
    LONGLONG earliest = Position();
    ASSERT_TRUE(PumpUntil([&] {
        if (player->GetState() == MfPlayer::State::Playing) earliest = std::min(earliest, Position());
        return Took(MfPlayer::Event::Ended);
    }, 6000));
    EXPECT_GE(earliest, player->Duration() - player->FrameDuration());
    EXPECT_EQ(player->GetState(), MfPlayer::State::Ended);
}

TEST_F(MfPlayerTest, VolumeReadsBackWhatWasSetAndOnlyWithSound) {
    long volume = 1;
    if (withoutAudioDevice) {
        ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
        EXPECT_EQ(player->SetVolume(-100), E_NOTIMPL);
        EXPECT_EQ(player->GetVolume(&volume), E_NOTIMPL);
        return;
    }
    ASSERT_EQ(Open(VIDEO_WITH_SOUND), S_OK);
    EXPECT_EQ(player->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, 0);
    for (long set : {-1, -777, -5000, -9999, -10000, 0}) {
        EXPECT_EQ(player->SetVolume(set), S_OK);
        EXPECT_EQ(player->GetVolume(&volume), S_OK);
        EXPECT_EQ(volume, set);
    }
    EXPECT_EQ(player->SetVolume(-10001), E_INVALIDARG);
    EXPECT_EQ(player->SetVolume(1), E_INVALIDARG);
    // What the sound device was given, read back from it: decibels as amplitude, the floor silent.
    ASSERT_NE(player->AudioDeviceKind(), nullptr);
    const struct { long hundredthsOfDb; float level; } levels[] = {
        {0, 1.0f}, {-600, 0.5012f}, {-2000, 0.1f}, {-10000, 0.0f}};
    for (const auto& row : levels) {
        SCOPED_TRACE(row.hundredthsOfDb);
        ASSERT_EQ(player->SetVolume(row.hundredthsOfDb), S_OK);
        // waveOut keeps 16 bits a channel: a level to within one step of them.
        EXPECT_NEAR(player->DeviceLevel(), row.level, 1.0f / 32768) << player->AudioDeviceKind();
    }
    // The volume stays through a seek.
    ASSERT_EQ(player->SetVolume(-2500), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    ASSERT_EQ(player->Seek(500 * MS), S_OK);
    EXPECT_EQ(player->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -2500);
    player.reset();

    ASSERT_EQ(Open(VIDEO_ONLY), S_OK);
    EXPECT_EQ(player->SetVolume(-100), E_NOTIMPL);
    EXPECT_EQ(player->GetVolume(&volume), E_NOTIMPL);
}

TEST_F(MfPlayerTest, AudioOnlyPlaysCuesAndEnds) {
    if (withoutAudioDevice) GTEST_SKIP() << "a sound file does not open without a device";
    ASSERT_EQ(Open(AUDIO_ONLY), S_OK);
    ASSERT_EQ(player->Cue(500 * MS), S_OK);
    EXPECT_EQ(Position(), 500 * MS);
    MemoryPicture picture(8, 8);
    EXPECT_FALSE(player->DrawFrame(picture.dc(), RECT{0, 0, 8, 8}));
    ASSERT_EQ(player->Play(), S_OK);
    ASSERT_TRUE(PumpUntilEnded(4000));
    EXPECT_EQ(Position(), player->Duration());
}

// Destroyed in every state, each destruction ends promptly, and over many rounds the process keeps
// no handles and next to nothing of the players gone: a player's reader, its threads, its frames
// or its sound device kept would be several handles and megabytes a round.
TEST_F(MfPlayerTest, DestructionInEveryStateIsPromptAndLeavesNothing) {
    using Step = std::function<void(MfPlayer&)>;
    const std::vector<Step> states = {
        [](MfPlayer&) {},
        [](MfPlayer& p) { p.Cue(500 * MS); },
        [](MfPlayer& p) { p.Play(); },
        [](MfPlayer& p) { p.Play(); p.Pause(); },
        [](MfPlayer& p) { p.Play(); p.Seek(1900 * MS); },
    };
    const int rounds = 30;
    for (const char* clip : {VIDEO_ONLY, VIDEO_WITH_SOUND}) {
        SCOPED_TRACE(clip);
        auto round = [&](const Step& step) {
            ASSERT_EQ(Open(clip), S_OK);
            step(*player);
            PumpFor(50);
            DWORD start = GetTickCount();
            player.reset();
            EXPECT_LT(GetTickCount() - start, 4000u);
            PumpFor(10);
        };
        for (int i = 0; i < 5; ++i) round(states[i % states.size()]);
        // Counted as the stress tests count them: Wine's GetProcessHandleCount answers 0.
        const long handlesBefore = static_cast<long>(mfx::ProcessFigures::Take(nullptr).handles);
        long long heapBefore = static_cast<long long>(mfx::HeapBusyBytes());
        long long privateBefore = static_cast<long long>(mfx::CommittedPrivateBytes());
        for (int i = 0; i < rounds; ++i) round(states[i % states.size()]);
        const long handlesGrown = static_cast<long>(mfx::ProcessFigures::Take(nullptr).handles) - handlesBefore;
        long long heapGrown = static_cast<long long>(mfx::HeapBusyBytes()) - heapBefore;
        long long privateGrown = static_cast<long long>(mfx::CommittedPrivateBytes()) - privateBefore;
        // With sound Wine keeps 3 handles of each XAudio2 engine made and released.
        EXPECT_LT(handlesGrown, rounds * 4L) << handlesGrown / static_cast<double>(rounds) << " handles a round";
        std::printf("[ figures ] %s: %.1f handles, %lld heap bytes a round\n", clip,
                    handlesGrown / static_cast<double>(rounds), heapGrown / rounds);
        EXPECT_LT(heapGrown, rounds * 32LL * 1024) << heapGrown / rounds << " heap bytes a round";
        EXPECT_LT(privateGrown, rounds * 640LL * 1024) << privateGrown / rounds << " bytes a round";
    }
}

}  // namespace
