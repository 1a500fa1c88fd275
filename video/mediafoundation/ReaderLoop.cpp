// The reader's thread: opens the file, then decodes ahead of the clock, the stream that is behind
// first, video into the frame ring and sound into the device's queue, and moves the reader where
// the host's seeks ask. The lock is never held while the reader decodes or a frame is converted.
#include <objbase.h>
#include <mferror.h>

#include <algorithm>
#include <chrono>

#include "mediafoundation/MfVolume.h"
#include "mediafoundation/PlayerCore.h"

using Microsoft::WRL::ComPtr;

namespace {

// How often a reader waiting on the sound device looks again: the device tells nothing as it plays.
constexpr auto DEVICE_POLL = std::chrono::milliseconds(20);
constexpr auto IDLE_BOUND = std::chrono::milliseconds(1000);

class Reader {
public:
    Reader(PlayerCore& core, const MfFunctions& mf) : core_(core), mf_(mf) {}

    void Run() {
        if (Open()) Loop();
        // The sound device goes on this thread, which made it.
        std::unique_ptr<AudioOutput> audio;
        {
            std::lock_guard<PlayerLock> hold(core_.lock);
            audio = std::move(core_.audio);
        }
    }

private:
    bool Open();
    void Loop();
    bool CanReadVideo() const {
        return core_.facts.hasVideo && !core_.videoEnded && core_.ring.HasFree();
    }
    bool CanReadAudio() const {
        return core_.facts.hasAudio && !core_.audioEnded && core_.audio && core_.audio->Queued() < AUDIO_AHEAD;
    }
    void TakeSeek(std::unique_lock<PlayerLock>& held);
    // A sample of the stream, read with the lock let go; false when the generation moved on meanwhile
    // or the read failed (the playback then ends).
    bool ReadOne(std::unique_lock<PlayerLock>& held, unsigned generation, MediaStream stream, ReadResult* read);
    void ReadVideo(std::unique_lock<PlayerLock>& held, unsigned generation);
    void ReadAudio(std::unique_lock<PlayerLock>& held, unsigned generation);
    bool QueueFrame(std::unique_lock<PlayerLock>& held, unsigned generation, IMFSample* sample, LONGLONG time);
    void Fail(HRESULT hr) {
        core_.readError = hr;
        core_.videoEnded = core_.audioEnded = true;
        core_.presenterWake.notify_all();
    }

    PlayerCore& core_;
    const MfFunctions& mf_;
    std::unique_ptr<MediaReader> reader_;
    LONGLONG target_ = 0;  // frames and sound before it are not shown
    ComPtr<IMFSample> lastEarly_;  // the last frame before the target, shown if nothing follows it
    LONGLONG lastEarlyTime_ = 0;
};

bool Reader::Open() {
    HRESULT hr = MediaReader::Open(mf_, core_.path.c_str(), &reader_);
    std::unique_ptr<AudioOutput> audio;
    if (SUCCEEDED(hr) && reader_->Facts().hasAudio) {
        const HRESULT audioResult = CreateAudioOutput(reader_->AudioFormat(), core_.audioPreference, &audio);
        // A video still plays without its sound; a sound file fails with the device's answer.
        if (FAILED(audioResult)) {
            if (reader_->Facts().hasVideo) reader_->DropAudio();
            else hr = audioResult;
        }
    }
    if (SUCCEEDED(hr) && reader_->Facts().hasVideo)
        hr = core_.ring.Allocate(reader_->Facts().nativeSize.cx, reader_->Facts().nativeSize.cy);
    if (SUCCEEDED(hr) && audio) audio->SetLevel(1.0f);

    std::unique_lock<PlayerLock> held(core_.lock);
    if (SUCCEEDED(hr)) {
        core_.facts = reader_->Facts();
        core_.audio = std::move(audio);
        // A file is open once its first frame is decoded: one whose video cannot be fails here,
        // not later while it plays.
        if (core_.facts.hasVideo) {
            ReadVideo(held, core_.generation);
            if (FAILED(core_.readError)) hr = core_.readError;
        }
    }
    core_.openResult = hr;
    core_.opened = true;
    core_.hostWake.notify_all();
    core_.presenterWake.notify_all();
    held.unlock();
    if (FAILED(hr)) {
        reader_.reset();
        return false;
    }
    return true;
}

void Reader::Loop() {
    std::unique_lock<PlayerLock> held(core_.lock);
    while (!core_.stopping) {
        if (core_.seekOrdered) {
            TakeSeek(held);
            continue;
        }
        const bool video = CanReadVideo();
        const bool audio = CanReadAudio();
        if (!video && !audio) {
            // The sound device plays its queue down without a word; every other change that lets
            // the reader on (a slot given back, a seek, the stop) wakes it, the bound only backs that up.
            const bool soundPending = core_.facts.hasAudio && !core_.audioEnded && core_.audio;
            core_.readerWake.wait_for(held, soundPending ? DEVICE_POLL : IDLE_BOUND);
            continue;
        }
        const unsigned generation = core_.generation;
        if (video && (!audio || core_.videoReadTo <= core_.audioReadTo)) ReadVideo(held, generation);
        else ReadAudio(held, generation);
    }
}

void Reader::TakeSeek(std::unique_lock<PlayerLock>& held) {
    core_.seekOrdered = false;
    const unsigned generation = core_.generation;
    target_ = core_.seekTarget;
    // At the end the last frame is shown: the reader moved there would end with none.
    LONGLONG from = target_;
    const MfMediaFacts& facts = core_.facts;
    if (facts.hasVideo && facts.frameDuration > 0 && facts.duration > facts.frameDuration)
        from = std::min(from, facts.duration - facts.frameDuration);
    lastEarly_.Reset();
    held.unlock();
    const HRESULT hr = reader_->Seek(from);
    held.lock();
    if (generation == core_.generation && FAILED(hr)) Fail(hr);
}

bool Reader::QueueFrame(std::unique_lock<PlayerLock>& held, unsigned generation, IMFSample* sample,
                        LONGLONG time) {
    const int slot = core_.ring.TakeFree();
    if (slot == VideoFrameRing::NONE) return false;
    uint8_t* pixels = core_.ring.Pixels(slot);
    const SIZE size = core_.FillSize();
    held.unlock();
    const bool converted =
        reader_->ConvertFrame(sample, pixels, static_cast<ptrdiff_t>(size.cx) * 4, size.cx, size.cy);
    held.lock();
    if (!converted || generation != core_.generation) {
        core_.ring.GiveBack(slot);
        return false;
    }
    // A running presenter already sleeps until the first frame queued falls due: a frame behind it
    // changes nothing for it, and waking it only to sleep again costs a wake-up a frame.
    const bool presenterWaitsAlready = core_.mode == PlayerCore::Mode::Running && !core_.showNext &&
                                       core_.ring.HasQueued() && core_.ring.FirstQueuedTime() <= time;
    core_.ring.Queue(slot, time, size.cx, size.cy);
    // The file's first frame, as read once it is open; without room for the copy a loop only waits.
    if (!core_.ring.HasOpening() && !core_.frameShown && core_.generation == 0) core_.ring.KeepOpening(slot, time);
    ++core_.framesQueued;
    if (!presenterWaitsAlready) core_.presenterWake.notify_all();
    return true;
}

bool Reader::ReadOne(std::unique_lock<PlayerLock>& held, unsigned generation, MediaStream stream, ReadResult* read) {
    held.unlock();
    const HRESULT hr = reader_->Read(stream, read);
    held.lock();
    if (generation != core_.generation) return false;
    if (FAILED(hr)) {
        Fail(hr);
        return false;
    }
    return true;
}

void Reader::ReadVideo(std::unique_lock<PlayerLock>& held, unsigned generation) {
    const LONGLONG frameDuration = core_.facts.frameDuration;
    ReadResult read;
    if (!ReadOne(held, generation, MediaStream::Video, &read)) return;
    if (read.sample) {
        const LONGLONG duration = read.duration > 0 ? read.duration : frameDuration;
        // The frame whose first half covers the target is the first shown.
        if (read.time + duration / 2 <= target_ && !read.ended) {
            lastEarly_ = read.sample;
            lastEarlyTime_ = read.time;
            core_.videoReadTo = std::max(core_.videoReadTo, read.time + duration);
            return;
        }
        if (QueueFrame(held, generation, read.sample.Get(), read.time))
            core_.videoReadTo = std::max(core_.videoReadTo, read.time + duration);
        if (generation != core_.generation) return;
    }
    if (read.ended) {
        if (core_.framesQueued == 0 && lastEarly_) QueueFrame(held, generation, lastEarly_.Get(), lastEarlyTime_);
        lastEarly_.Reset();
        if (generation != core_.generation) return;
        core_.videoEnded = true;
        core_.presenterWake.notify_all();
    }
}

void Reader::ReadAudio(std::unique_lock<PlayerLock>& held, unsigned generation) {
    ReadResult read;
    if (!ReadOne(held, generation, MediaStream::Audio, &read)) return;
    if (read.sample) {
        const WAVEFORMATEX& format = reader_->AudioFormat();
        ComPtr<IMFMediaBuffer> buffer;
        BYTE* data = nullptr;
        DWORD length = 0;
        if (SUCCEEDED(read.sample->ConvertToContiguousBuffer(&buffer)) &&
            SUCCEEDED(buffer->Lock(&data, nullptr, &length))) {
            const LONGLONG duration = read.duration > 0 ? read.duration
                                                        : static_cast<LONGLONG>(length) * 10000000LL / format.nAvgBytesPerSec;
            const LONGLONG end = read.time + duration;
            const bool beforeTarget = end <= target_;
            const bool late = core_.mode == PlayerCore::Mode::Running && end < core_.clock.Now() - AUDIO_TOO_LATE;
            if (!beforeTarget && !late && core_.audio && core_.audio->Submit(data, length)) core_.audioQueued = true;
            if (late && core_.audioQueued) core_.soundDropped = true;
            buffer->Unlock();
            core_.audioReadTo = std::max(core_.audioReadTo, end);
            // A start waits for its first sound; a running presenter needs no word of every buffer.
            if (core_.mode != PlayerCore::Mode::Running) core_.presenterWake.notify_all();
        }
    }
    if (read.ended) {
        core_.audioEnded = true;
        core_.presenterWake.notify_all();
    }
}

}  // namespace

void RunReader(const std::shared_ptr<PlayerCore>& core, const MfFunctions& mf) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    try {
        Reader(*core, mf).Run();
    } catch (...) {
        // An exception would end the host's process from this thread: it ends this player instead,
        // as a failed open or a failed read does.
        std::unique_ptr<AudioOutput> audio;
        {
            std::lock_guard<PlayerLock> hold(core->lock);
            if (!core->opened) {
                core->openResult = E_OUTOFMEMORY;
                core->opened = true;
            } else {
                core->readError = E_OUTOFMEMORY;
            }
            core->videoEnded = core->audioEnded = true;
            audio = std::move(core->audio);
            core->hostWake.notify_all();
            core->presenterWake.notify_all();
        }
    }
    if (com) CoUninitialize();
}
