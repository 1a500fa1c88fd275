/*
 * Converts between the object's volume and the audio interface's attenuation, and passes the level
 * through rvidVolume both when an event sets it and when it is read back.
 */
#include "events/VolumeControl.h"

#include "engine/MediaEngine.h"
#include "events/EventSteps.h"

namespace {

constexpr int32_t FULL_VOLUME = 100;
constexpr int64_t HUNDREDTHS_PER_STEP = 100;
constexpr int64_t SILENCE = -10000;

}  // namespace

long VolumeToAudio(int32_t volume) {
    // Volume 50 gives (50 - 100) x 100 = -5000. The product is taken in 64 bits, since a huge
    // volume would overflow 32 before the limits below could catch it.
    int64_t audio = (static_cast<int64_t>(volume) - FULL_VOLUME) * HUNDREDTHS_PER_STEP;
    if (audio > INT32_MAX) return INT32_MAX;
    if (audio < INT32_MIN) return INT32_MIN;
    return static_cast<long>(audio);
}

int32_t AudioToVolume(long audio) {
    // -5050 gives 4950 / 100 = 49.
    return static_cast<int32_t>((static_cast<int64_t>(audio) - SILENCE) / HUNDREDTHS_PER_STEP);
}

LRESULT MFX_CALL ActionSetVolume(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = events::RecordOf(record);
    if (!r.rvidHWnd || !EngineOf(r).HasAudio(r)) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    r.rvidVolume = static_cast<int32_t>(param1);
    EngineOf(r).SetVolume(r, VolumeToAudio(r.rvidVolume));
    return 0;
}

void ReadVolume(VideoRunData& record) {
    MediaEngine& engine = EngineOf(record);
    if (!engine.HasAudio(record)) return;
    long audio = 0;
    if (FAILED(engine.GetVolume(record, &audio))) return;
    record.rvidVolume = AudioToVolume(audio);
}
