// The player's threads against its caller's calls, on real clips through a source reader that the
// test slows down: reads and seeks that take their time, or a read that hangs, raced against seeks,
// cues and the player's destruction. Every call keeps its bound, every thread ends, and the reader is
// let go once its thread is done.
#include <windows.h>
#include <objbase.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "mediafoundation/MfPlayer.h"
#include "mediafoundation/MfRuntime.h"

namespace {

constexpr UINT NOTIFY_MESSAGE = WM_APP + 22;
constexpr LONGLONG MS = 10000;  // 100 ns units in a millisecond
constexpr DWORD MARGIN_MS = 500;

// What the slowed reader does, for every reader the player makes.
struct Slowness {
    std::atomic<int> readDelayMaxMs{0};  // each read waits a pseudo-random 0 to this
    std::atomic<int> seekDelayMaxMs{0};
    HANDLE readsGo = nullptr;            // manual-reset: a read waits until it is set
    std::atomic<int> readersAlive{0};
    std::atomic<int> samplesRead{0};
    std::atomic<int> throwAtRead{-1};    // the read of that many samples in throws, as an allocation might
    std::atomic<int> readsMade{0};
    std::atomic<unsigned> seed{12345};

    DWORD Random(int max) {
        if (max <= 0) return 0;
        const unsigned next = seed.load() * 1103515245u + 12345u;
        seed.store(next);
        return (next >> 16) % static_cast<unsigned>(max + 1);
    }
};
Slowness slowness;
const MfFunctions* systemFunctions = nullptr;

// The system's reader, each read and seek waiting first as slowness says.
class SlowReader final : public IMFSourceReader {
public:
    explicit SlowReader(IMFSourceReader* inner) : inner_(inner) { ++slowness.readersAlive; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMFSourceReader) {
            *out = static_cast<IMFSourceReader*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            inner_->Release();
            --slowness.readersAlive;
            delete this;
        }
        return left;
    }

    STDMETHODIMP GetStreamSelection(DWORD stream, BOOL* selected) override {
        return inner_->GetStreamSelection(stream, selected);
    }
    STDMETHODIMP SetStreamSelection(DWORD stream, BOOL selected) override {
        return inner_->SetStreamSelection(stream, selected);
    }
    STDMETHODIMP GetNativeMediaType(DWORD stream, DWORD index, IMFMediaType** type) override {
        return inner_->GetNativeMediaType(stream, index, type);
    }
    STDMETHODIMP GetCurrentMediaType(DWORD stream, IMFMediaType** type) override {
        return inner_->GetCurrentMediaType(stream, type);
    }
    STDMETHODIMP SetCurrentMediaType(DWORD stream, DWORD* reserved, IMFMediaType* type) override {
        return inner_->SetCurrentMediaType(stream, reserved, type);
    }
    STDMETHODIMP SetCurrentPosition(REFGUID format, REFPROPVARIANT position) override {
        Sleep(slowness.Random(slowness.seekDelayMaxMs));
        return inner_->SetCurrentPosition(format, position);
    }
    STDMETHODIMP ReadSample(DWORD stream, DWORD control, DWORD* actual, DWORD* flags, LONGLONG* time,
                            IMFSample** sample) override {
        WaitForSingleObject(slowness.readsGo, INFINITE);
        Sleep(slowness.Random(slowness.readDelayMaxMs));
        if (slowness.readsMade++ == slowness.throwAtRead) throw std::bad_alloc();
        const HRESULT hr = inner_->ReadSample(stream, control, actual, flags, time, sample);
        if (SUCCEEDED(hr) && sample && *sample) ++slowness.samplesRead;
        return hr;
    }
    STDMETHODIMP Flush(DWORD stream) override { return inner_->Flush(stream); }
    STDMETHODIMP GetServiceForStream(DWORD stream, REFGUID service, REFIID iid, void** out) override {
        return inner_->GetServiceForStream(stream, service, iid, out);
    }
    STDMETHODIMP GetPresentationAttribute(DWORD stream, REFGUID key, PROPVARIANT* value) override {
        return inner_->GetPresentationAttribute(stream, key, value);
    }

private:
    ~SlowReader() = default;
    IMFSourceReader* inner_;
    std::atomic<ULONG> refs_{1};
};

HRESULT WINAPI CreateSlowReader(LPCWSTR url, IMFAttributes* attributes, IMFSourceReader** out) {
    IMFSourceReader* inner = nullptr;
    const HRESULT hr = systemFunctions->CreateSourceReaderFromURL(url, attributes, &inner);
    if (FAILED(hr)) return hr;
    *out = new SlowReader(inner);
    return S_OK;
}

MfFunctions slowFunctions{};

class MfPlayerRace : public testing::Test {
protected:
    static void SetUpTestSuite() {
        HRESULT hr = S_OK;
        systemFunctions = StartMediaFoundation(&hr);
        slowFunctions = {CreateSlowReader, systemFunctions ? systemFunctions->CreateAttributes : nullptr,
                         systemFunctions ? systemFunctions->CreateMediaType : nullptr};
        slowness.readsGo = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    }
    void SetUp() override {
        ASSERT_NE(systemFunctions, nullptr) << "Media Foundation cannot be had";
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetEvent(slowness.readsGo);
        slowness.readDelayMaxMs = 0;
        slowness.seekDelayMaxMs = 0;
        slowness.throwAtRead = -1;
        slowness.readsMade = 0;
    }
    void TearDown() override {
        SetEvent(slowness.readsGo);
        player.reset();
        EXPECT_TRUE(ReadersGone(10000)) << slowness.readersAlive << " readers still held";
        DestroyWindow(window);
        CoUninitialize();
    }

    HRESULT Open(const char* clip) {
        const std::string path = mfxtest::MediaPath(clip);
        return MfPlayer::OpenWith(slowFunctions, std::wstring(path.begin(), path.end()).c_str(), window,
                                  NOTIFY_MESSAGE, &player);
    }
    // The player's events taken as its caller takes them, for ms.
    void PumpFor(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == NOTIFY_MESSAGE && msg.hwnd == window) {
                    MfPlayer::Event event;
                    while (player && player->TakeEvent(&event)) events.push_back(event);
                } else {
                    DispatchMessageW(&msg);
                }
            }
        }
    }
    bool ReadersGone(DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        while (slowness.readersAlive != 0) {
            if (GetTickCount() - start > timeoutMs) return false;
            PumpFor(20);
        }
        return true;
    }
    // Milliseconds that call took.
    template <typename Call>
    DWORD Timed(Call call) {
        const DWORD start = GetTickCount();
        call();
        return GetTickCount() - start;
    }

    HWND window = nullptr;
    std::unique_ptr<MfPlayer> player;
    std::vector<MfPlayer::Event> events;
};

TEST_F(MfPlayerRace, SeeksCuesAndDestructionRacedAgainstSlowReadsKeepTheirBounds) {
    slowness.readDelayMaxMs = 25;
    slowness.seekDelayMaxMs = 60;
    for (const char* clip : {"h264_only_320x240.mp4", "h264_aac_320x240.mp4"}) {
        SCOPED_TRACE(clip);
        const int samplesBefore = slowness.samplesRead;
        for (int round = 0; round < 24; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_EQ(Open(clip), S_OK);
            ASSERT_EQ(player->Play(), S_OK);
            PumpFor(slowness.Random(80));
            // Seeks and cues in the middle of reads, none waiting past its bound.
            const int moves = static_cast<int>(slowness.Random(3));
            for (int move = 0; move < moves; ++move) {
                const LONGLONG target = static_cast<LONGLONG>(slowness.Random(1800)) * MS;
                if (move % 2 == 0) {
                    EXPECT_LT(Timed([&] { EXPECT_EQ(player->Seek(target), S_OK); }), MARGIN_MS);
                } else {
                    EXPECT_LT(Timed([&] { EXPECT_EQ(player->Cue(target), S_OK); }),
                              MfPlayer::FRAME_WAIT_MS + MARGIN_MS);
                    player->Play();
                }
                PumpFor(slowness.Random(40));
            }
            EXPECT_LT(Timed([&] { player.reset(); }), MfPlayer::STOP_WAIT_MS + MARGIN_MS);
        }
        EXPECT_TRUE(ReadersGone(10000)) << slowness.readersAlive << " readers still held";
        // The race was run against frames that flowed, not against a reader that never read.
        EXPECT_GT(slowness.samplesRead - samplesBefore, 24 * 2);
    }
}

TEST_F(MfPlayerRace, AReadThatHangsHoldsNeitherTheDestructionNorTheNextPlayer) {
    ASSERT_EQ(Open("h264_only_320x240.mp4"), S_OK);
    ASSERT_EQ(player->Play(), S_OK);
    PumpFor(200);
    ResetEvent(slowness.readsGo);
    PumpFor(200);  // the reader is inside a read by now, or waits at the next
    EXPECT_LT(Timed([&] { player.reset(); }), MfPlayer::STOP_WAIT_MS + MARGIN_MS);
    EXPECT_EQ(slowness.readersAlive, 1) << "the hanging read's reader went while it was still in use";

    // Another player meanwhile opens and plays on the system's own reader.
    const std::string path = mfxtest::MediaPath("h264_only_320x240.mp4");
    std::unique_ptr<MfPlayer> other;
    ASSERT_EQ(MfPlayer::Open(std::wstring(path.begin(), path.end()).c_str(), window, NOTIFY_MESSAGE, &other), S_OK);
    ASSERT_EQ(other->Play(), S_OK);
    PumpFor(500);
    LONGLONG position = 0;
    EXPECT_EQ(other->GetPosition(&position), S_OK);
    EXPECT_GT(position, 200 * MS) << "the other player did not play";
    other.reset();

    // The read comes back late: its thread ends and lets the reader go.
    SetEvent(slowness.readsGo);
    EXPECT_TRUE(ReadersGone(10000)) << "the late thread kept its reader";
}

// An exception on the reader's thread (an allocation that failed under a decoder's call) would end
// the process from there: it ends the player as a failed open or a failed read does.
TEST_F(MfPlayerRace, AnExceptionOnTheReadersThreadIsAnAnswer) {
    struct Row {
        const char* when;
        int throwAtRead;
    } rows[] = {{"while opening", 0}, {"while playing", 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.when);
        slowness.readsMade = 0;
        slowness.throwAtRead = row.throwAtRead;
        events.clear();
        const HRESULT opened = Open("h264_only_320x240.mp4");
        if (row.throwAtRead == 0) {
            EXPECT_EQ(opened, E_OUTOFMEMORY);
            EXPECT_EQ(player, nullptr);
            continue;
        }
        ASSERT_EQ(opened, S_OK);
        ASSERT_EQ(player->Play(), S_OK);
        const DWORD start = GetTickCount();
        while (std::find(events.begin(), events.end(), MfPlayer::Event::Ended) == events.end() &&
               GetTickCount() - start < 5000)
            PumpFor(20);
        ASSERT_NE(std::find(events.begin(), events.end(), MfPlayer::Event::Failed), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), MfPlayer::Event::Ended), events.end());
        EXPECT_EQ(player->LastReadError(), E_OUTOFMEMORY);
        EXPECT_GE(slowness.readsMade, row.throwAtRead) << "the reader had not read as far";
        EXPECT_LT(Timed([&] { player.reset(); }), MfPlayer::STOP_WAIT_MS + MARGIN_MS);
    }
    slowness.throwAtRead = -1;
}

}  // namespace
