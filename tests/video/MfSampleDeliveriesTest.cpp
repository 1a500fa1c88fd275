// The wait that keeps a pause or close of a playing session away from the sample grabber's
// deliveries, against a scripted presentation clock (and Media Foundation's own once, for its
// units). Times are measured on the steady clock only from below (a wait that ran to its bound took
// at least the bound) or against bounds far beyond any answer, so that a slow machine fails none.
#include <windows.h>
#include <objbase.h>
#include <mfidl.h>
#include <mferror.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "mediafoundation/MfRuntime.h"
#include "mediafoundation/MfSampleDeliveries.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr LONGLONG MS = 10000;  // 100 ns units in a millisecond
constexpr LONGLONG T = 10000 * MS;  // where the cases' last sample is stamped

// A presentation clock whose time is scripted; everything but GetTime is refused.
using Reading = std::function<HRESULT(MFTIME*)>;

Reading StandingAt(MFTIME time) {
    return [time](MFTIME* now) {
        *now = time;
        return S_OK;
    };
}
HRESULT Failing(MFTIME*) { return MF_E_CLOCK_NO_TIME_SOURCE; }

class ScriptedClock final : public IMFPresentationClock {
public:
    explicit ScriptedClock(Reading reading) : reading_(std::move(reading)) {}

    int Reads() const { return reads_.load(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMFClock || iid == IID_IMFPresentationClock) {
            *object = static_cast<IMFPresentationClock*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on its test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetClockCharacteristics(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCorrelatedTime(DWORD, LONGLONG*, MFTIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContinuityKey(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, MFCLOCK_STATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProperties(MFCLOCK_PROPERTIES*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTimeSource(IMFPresentationTimeSource*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimeSource(IMFPresentationTimeSource**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTime(MFTIME* now) override {
        ++reads_;
        return reading_(now);
    }
    HRESULT STDMETHODCALLTYPE AddClockStateSink(IMFClockStateSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveClockStateSink(IMFClockStateSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Start(LONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }

private:
    Reading reading_;
    std::atomic<int> reads_{0};
};

void Deliver(MfSampleDeliveries& deliveries, LONGLONG time, LONGLONG duration) {
    deliveries.Begin();
    deliveries.End(time, duration);
}

Steady::duration TimeWait(MfSampleDeliveries& deliveries, IMFPresentationClock* clock,
                          LONGLONG frameDuration) {
    const Steady::time_point start = Steady::now();
    deliveries.WaitUntilClear(clock, frameDuration);
    return Steady::now() - start;
}

// Each case leaves the deliveries as the grabber would and reads the clock stuck at one time (or
// failing, or absent). A case that must let the pause go gets a bound far beyond any answer, so
// that it fails only by running to it; one that must wait gets a short bound and fails only by
// returning before it.
struct ClearCase {
    const char* what;
    std::function<void(MfSampleDeliveries&)> deliveries;
    Reading clock;  // empty: no clock at all
    LONGLONG frameDuration;
    bool clear;
};

TEST(MfSampleDeliveries, LetsThePauseGoAtOnceOnlyWhenNoDeliveryIsNear) {
    const auto sample = [](LONGLONG time, LONGLONG duration) {
        return [=](MfSampleDeliveries& d) { Deliver(d, time, duration); };
    };
    const auto sampleLongAgo = [](LONGLONG time, LONGLONG duration) {
        return [=](MfSampleDeliveries& d) {
            Deliver(d, time, duration);
            std::this_thread::sleep_for(100ms);
        };
    };
    const auto at = StandingAt;
    const Reading failing = Failing;
    const LONGLONG END = LLONG_MAX - 100 * MS;
    const std::vector<ClearCase> cases = {
        {"just delivered, 40 ms frames", sample(T, 40 * MS), at(T + 5 * MS), 40 * MS, true},
        {"next sample due within the margin", sample(T, 40 * MS), at(T + 33 * MS), 40 * MS, false},
        {"next sample overdue", sample(T, 40 * MS), at(T + 200 * MS), 40 * MS, false},
        {"sample without a duration: the stream's", sample(T, 0), at(T + 20 * MS), 40 * MS, true},
        {"sample without a duration, the stream's due", sample(T, 0), at(T + 35 * MS), 40 * MS, false},
        {"negative duration: the stream's", sample(T, -40 * MS), at(T + 20 * MS), 40 * MS, true},
        {"an hour's stamp gives way to the stream's 40 ms", sample(T, 36000000000LL), at(T + 35 * MS),
         40 * MS, false},
        {"the largest stamp gives way to the stream's", sample(T, LLONG_MAX), at(T + 35 * MS), 40 * MS,
         false},
        {"a 100 ns stamp gives way to the stream's", sample(T, 1), at(T + 10 * MS), 40 * MS, true},
        {"a sample stamped longer than the stream's frames", sample(T, 40 * MS), at(T + 15 * MS),
         20 * MS, false},
        {"no interval known: taken for a fast rate, just delivered", sample(T, 0), at(T + 5 * MS), 0,
         true},
        {"no interval known: taken for a fast rate", sample(T, 0), at(T + 12 * MS), 0, false},
        {"an absurd stream interval is not believed", sample(T, 0), at(T + 12 * MS),
         100000000000LL, false},
        {"stamps at the end of the time line, due", sample(LLONG_MAX - MS, 40 * MS),
         at(LLONG_MAX - 10), 40 * MS, false},
        {"stamps near the end of the time line, just delivered", sample(END, 40 * MS),
         at(END + 5 * MS), 40 * MS, true},
        {"clock behind the sample, delivered long ago", sampleLongAgo(T, 40 * MS), at(T - 500 * MS),
         40 * MS, false},
        {"clock behind the sample, just delivered, 5 s frames", sample(T, 5000 * MS),
         at(T - 500 * MS), 0, true},
        {"clock failing, delivered long ago", sampleLongAgo(T, 40 * MS), failing, 40 * MS, false},
        {"clock failing, just delivered, 5 s frames", sample(T, 5000 * MS), failing, 0, true},
        {"no clock, delivered long ago", sampleLongAgo(T, 40 * MS), nullptr, 40 * MS, false},
        {"no clock, just delivered, 5 s frames", sample(T, 5000 * MS), nullptr, 0, true},
        {"no sample delivered yet", [](MfSampleDeliveries&) {}, at(T), 40 * MS, false},
        {"a delivery still running",
         [](MfSampleDeliveries& d) {
             Deliver(d, T, 40 * MS);
             d.Begin();
         },
         at(T + 5 * MS), 40 * MS, false},
        {"two deliveries at once, one of them ended",
         [](MfSampleDeliveries& d) {
             d.Begin();
             d.Begin();
             d.End(T, 40 * MS);
         },
         at(T + 5 * MS), 40 * MS, false},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bound = c.clear ? 5000ms : 100ms;
        MfSampleDeliveries deliveries(bound);
        c.deliveries(deliveries);
        ScriptedClock clock(c.clock);
        const Steady::duration waited =
            TimeWait(deliveries, c.clock ? &clock : nullptr, c.frameDuration);
        if (c.clear)
            EXPECT_LT(waited, bound) << "ran to its bound";
        else
            EXPECT_GE(waited, bound) << "let the pause go";
    }
}

// A delivery due now: the wait goes on while it runs and lets the pause go only a little after it
// has ended, well before its bound.
TEST(MfSampleDeliveries, WaitsPastTheDeliveryDueNow) {
    MfSampleDeliveries deliveries(5000ms);
    Deliver(deliveries, T, 40 * MS);
    std::atomic<MFTIME> clockTime{T + 100 * MS};
    ScriptedClock clock([&](MFTIME* now) {
        *now = clockTime.load();
        return S_OK;
    });
    std::atomic<bool> ended{false};
    Steady::time_point endedAt{};
    auto waiting = std::async(std::launch::async, [&] {
        deliveries.WaitUntilClear(&clock, 40 * MS);
        return std::make_pair(ended.load(), Steady::now());
    });
    // Once the wait has read the clock and found the sample due, the grabber delivers it.
    const Steady::time_point start = Steady::now();
    while (clock.Reads() == 0 && Steady::now() - start < 5s) std::this_thread::sleep_for(1ms);
    ASSERT_GT(clock.Reads(), 0);
    std::this_thread::sleep_for(30ms);
    deliveries.Begin();
    std::this_thread::sleep_for(30ms);
    endedAt = Steady::now();
    ended = true;
    deliveries.End(T + 100 * MS, 40 * MS);
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    const auto [sawTheEnd, returnedAt] = waiting.get();
    EXPECT_TRUE(sawTheEnd) << "let the pause go before the due sample was delivered";
    EXPECT_GE(returnedAt - endedAt, 3ms) << "no time left for the timer's invoke after the callback";
    EXPECT_LT(returnedAt - start, 5000ms) << "ran to its bound though the sample was delivered";
}

// Nothing ever clears: the wait still gives up at its bound (50 ms unless told), whether no sample
// comes, the clock never moves or fails, a delivery never ends, or samples keep coming late.
TEST(MfSampleDeliveries, GivesUpAtItsBoundWhenNothingClears) {
    struct Case {
        const char* what;
        std::function<void(MfSampleDeliveries&)> before;
        Reading clock;
        bool lateSamplesKeepComing;
    } cases[] = {
        {"no sample ever comes", [](MfSampleDeliveries&) {}, StandingAt(T), false},
        {"the clock stands at the next due time", [](MfSampleDeliveries& d) { Deliver(d, T, 40 * MS); },
         StandingAt(T + 40 * MS), false},
        {"the clock fails, the last delivery long ago",
         [](MfSampleDeliveries& d) {
             Deliver(d, T, 40 * MS);
             std::this_thread::sleep_for(100ms);
         },
         Failing, false},
        {"a delivery never ends", [](MfSampleDeliveries& d) { d.Begin(); }, StandingAt(T), false},
        {"samples keep coming, each one late", [](MfSampleDeliveries& d) { Deliver(d, T, 40 * MS); },
         StandingAt(T + 1000 * MS), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MfSampleDeliveries deliveries;
        c.before(deliveries);
        ScriptedClock clock(c.clock);
        std::atomic<bool> done{false};
        std::thread feeder;
        if (c.lateSamplesKeepComing) {
            feeder = std::thread([&] {
                const Steady::time_point start = Steady::now();
                while (!done && Steady::now() - start < 10s) {
                    Deliver(deliveries, T, 40 * MS);
                    std::this_thread::sleep_for(5ms);
                }
            });
        }
        const Steady::duration waited = TimeWait(deliveries, &clock, 40 * MS);
        done = true;
        if (feeder.joinable()) feeder.join();
        EXPECT_GE(waited, 50ms) << "let the pause go with nothing clear";
        // Far above the bound, far below the 10 s the late samples go on for.
        EXPECT_LT(waited, 5000ms) << "did not give up at its bound";
    }
}

// Media Foundation's own clock, running on the system's time: the sample stamps and the clock's
// time are in the same unit, from the same origin.
TEST(MfSampleDeliveries, ReadsMediaFoundationsClockInTheSamplesUnits) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    HRESULT hr = S_OK;
    ASSERT_NE(AcquireMediaFoundation(&hr), nullptr) << std::hex << hr;
    using CreateClock = HRESULT(WINAPI*)(IMFPresentationClock**);
    using CreateTimeSource = HRESULT(WINAPI*)(IMFPresentationTimeSource**);
    auto createClock = reinterpret_cast<CreateClock>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"mf.dll"), "MFCreatePresentationClock")));
    auto createTimeSource = reinterpret_cast<CreateTimeSource>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"mfplat.dll"), "MFCreateSystemTimeSource")));
    ASSERT_NE(createClock, nullptr);
    ASSERT_NE(createTimeSource, nullptr);
    IMFPresentationClock* clock = nullptr;
    IMFPresentationTimeSource* timeSource = nullptr;
    ASSERT_EQ(createClock(&clock), S_OK);
    ASSERT_EQ(createTimeSource(&timeSource), S_OK);
    ASSERT_EQ(clock->SetTimeSource(timeSource), S_OK);
    ASSERT_EQ(clock->Start(T), S_OK);

    MFTIME now = 0;
    ASSERT_EQ(clock->GetTime(&now), S_OK);
    {
        // Stamped now, a second a frame: the next one is far.
        MfSampleDeliveries deliveries(5000ms);
        Deliver(deliveries, now, 1000 * MS);
        EXPECT_LT(TimeWait(deliveries, clock, 0), 5000ms) << "ran to its bound";
    }
    {
        // Stamped a second before now, 40 ms a frame: the next one is overdue.
        MfSampleDeliveries deliveries(100ms);
        Deliver(deliveries, now - 1000 * MS, 40 * MS);
        EXPECT_GE(TimeWait(deliveries, clock, 40 * MS), 100ms) << "let the pause go";
    }

    clock->Stop();
    timeSource->Release();
    clock->Release();
    ReleaseMediaFoundation();
    CoUninitialize();
}

}  // namespace
