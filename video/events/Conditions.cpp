#include "events/Conditions.h"

#include "engine/MediaEngine.h"
#include "events/EventSteps.h"

using events::RecordOf;

namespace {

// The two comparisons: the current position, or -1 when there is nothing to read it from yet.
LRESULT CurrentPosition(VideoRunData& r, const GUID& format) {
    if (!r.rvidHWnd || r.rvidPlayState == PLAY_STATE_CUED) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return -1;
    }
    int32_t position = TruncateToInt32(EngineOf(r).Position(r, format));
    r.rvidLastError = LAST_ERROR_NONE;
    return position;
}

LRESULT CodecFlag(VideoRunData& r, int16_t flag) {
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    return flag;
}

}  // namespace

LRESULT MFX_CALL ConditionAtStart(void* record, LPARAM, LPARAM) {
    return RecordOf(record).rvidPosMark == POS_MARK_AT_START;
}

LRESULT MFX_CALL ConditionAtEnd(void* record, LPARAM, LPARAM) {
    return RecordOf(record).rvidPosMark == POS_MARK_AT_END;
}

// A click counts once, for the first event of the loop in which it was recorded that asks for it.
// Only a recorded click matches: the negative markers for "none yet" and "consumed" are no click
// type, whatever number an event asks for.
LRESULT MFX_CALL ConditionUserClick(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    RunHeader* rh = r.header.runHeader;
    if (!rh || r.rvidClickCode < 0) return 0;
    if (static_cast<LPARAM>(r.rvidClickCode) != param1 || r.rvidClickLoop != rh->eventLoopCounter) return 0;
    r.rvidClickCode = CLICK_CONSUMED;
    return 1;
}

LRESULT MFX_CALL ConditionCurrentFrame(void* record, LPARAM, LPARAM) {
    return CurrentPosition(RecordOf(record), TIME_FORMAT_FRAME);
}

// Milliseconds, where the actions and the time expression speak seconds.
LRESULT MFX_CALL ConditionCurrentTime(void* record, LPARAM, LPARAM) {
    return CurrentPosition(RecordOf(record), TIME_FORMAT_MEDIA_TIME);
}

// True only while the file is cued: opened or rewound, and not played since.
LRESULT MFX_CALL ConditionFileOpened(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd || r.rvidPlayState != PLAY_STATE_CUED) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    return r.rvidFileName[0] != '\0';
}

LRESULT MFX_CALL ConditionVisible(void* record, LPARAM, LPARAM) { return RecordOf(record).rvidVisible; }

LRESULT MFX_CALL ConditionIsIndeo(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    return CodecFlag(r, r.rvidIsIndeo);
}

LRESULT MFX_CALL ConditionIsAltLine(void* record, LPARAM, LPARAM) { return RecordOf(record).rvidAltLine; }

LRESULT MFX_CALL ConditionIsIndio(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    return CodecFlag(r, r.rvidIsIndio);
}

LRESULT MFX_CALL ConditionIsDivx(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    return CodecFlag(r, r.rvidIsDivx);
}

LRESULT MFX_CALL ConditionPaused(void* record, LPARAM, LPARAM) {
    return RecordOf(record).rvidPlayState == PLAY_STATE_PAUSED;
}
