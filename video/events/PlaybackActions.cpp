#include "events/PlaybackActions.h"

#include "engine/MediaEngine.h"
#include "events/EventSteps.h"

using events::RecordOf;

namespace {

bool HasControl(const VideoRunData& r) { return r.rvidHWnd && EngineOf(r).HasControl(r); }

}  // namespace

LRESULT MFX_CALL ActionPlay(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (HasControl(r)) EngineOf(r).Play(r);
    return 0;
}

LRESULT MFX_CALL ActionStop(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (HasControl(r)) EngineOf(r).Stop(r);
    return 0;
}

LRESULT MFX_CALL ActionPause(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (HasControl(r)) EngineOf(r).Pause(r);
    return 0;
}

// Cued at the start even when the seek was refused: the author asked for the beginning.
LRESULT MFX_CALL ActionGotoStart(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasControl(r)) return 0;
    EngineOf(r).RearmNotification(r);
    EngineOf(r).Seek(r, TIME_FORMAT_MEDIA_TIME, 0.0);
    r.rvidPosMark = POS_MARK_AT_START;
    r.rvidPlayState = PLAY_STATE_CUED;
    return 0;
}

// The exact length in seconds, so that a clip whose length is not whole seconds really reaches its
// end; marked at the end whatever the seek answered.
LRESULT MFX_CALL ActionGotoEnd(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasControl(r)) return 0;
    EngineOf(r).Seek(r, TIME_FORMAT_MEDIA_TIME, r.rvidTotalTime / 1000.0);
    r.rvidPosMark = POS_MARK_AT_END;
    EngineOf(r).RearmNotification(r);
    return 0;
}

LRESULT MFX_CALL ActionGotoFrame(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasControl(r)) return 0;
    EngineOf(r).Seek(r, TIME_FORMAT_FRAME, static_cast<double>(static_cast<int32_t>(param1)));
    RequestRedisplay(r.header);
    EngineOf(r).RearmNotification(r);
    return 0;
}

LRESULT MFX_CALL ActionGotoTime(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasControl(r)) return 0;
    EngineOf(r).Seek(r, TIME_FORMAT_MEDIA_TIME, static_cast<double>(static_cast<int32_t>(param1)));
    EngineOf(r).RearmNotification(r);
    return 0;
}
