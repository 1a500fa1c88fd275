/*
 * Answers the host's questions about the video from two sources. The position comes from the media
 * engine at the moment of asking; lengths, sizes and frame rate are read from the record as they
 * stand. Codec settings and volume lie between: they are first refreshed into the record and then
 * answered from it, so without the matching codec the last stored setting comes back.
 */
#include "events/Expressions.h"

#include "codecs/DivxControls.h"
#include "codecs/IndeoControls.h"
#include "codecs/UserScale.h"
#include "engine/MediaEngine.h"
#include "events/EventSteps.h"
#include "events/VolumeControl.h"

using events::RecordOf;

namespace {

constexpr double MILLISECONDS_PER_SECOND = 1000.0;

// The member pointer picks the field to answer once a single read has refreshed the picture
// settings. The record holds them on the codec's scale, so the value is converted back to the
// user's on the way out.
LRESULT IndeoPicture(void* record, int32_t VideoRunData::*field) {
    VideoRunData& r = RecordOf(record);
    if (r.rvidIsIndeo) ReadIndeoPicture(r);
    return CodecToUserScale(r.*field);
}

// Unlike the Indeo picture fields, these are answered unconverted, just as the record holds them.
LRESULT DivxSetting(void* record, int32_t VideoRunData::*field) {
    VideoRunData& r = RecordOf(record);
    if (r.rvidIsDivx) ReadDivxSettings(r);
    return r.*field;
}

}  // namespace

LRESULT MFX_CALL ExpressionFrame(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    // Unlike ConditionCurrentFrame, this asks the engine even while the file is cued, and leaves
    // rvidLastError alone.
    if (!r.rvidHWnd) return -1;
    return TruncateToInt32(EngineOf(r).Position(r, TIME_FORMAT_FRAME));
}

LRESULT MFX_CALL ExpressionTotalFrames(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    return r.rvidHWnd ? r.rvidTotalFrames : -1;
}

// 0.0 while cued: the position of a file just opened or rewound is its start.
LRESULT MFX_CALL ExpressionTime(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    double seconds = 0.0;
    if (r.rvidHWnd && r.rvidPlayState != PLAY_STATE_CUED) {
        // 1500 ms gives 1.5, which FloatAnswer hands over as the bits 0x3FC00000.
        seconds = EngineOf(r).Position(r, TIME_FORMAT_MEDIA_TIME) / MILLISECONDS_PER_SECOND;
    }
    return events::FloatAnswer(r, seconds);
}

LRESULT MFX_CALL ExpressionTotalTime(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    // Integer division drops the rest: 2999 ms answers 2. The -1 for no window differs from
    // ExpressionTime, which answers 0.0 then.
    return r.rvidHWnd ? r.rvidTotalTime / 1000 : -1;
}

LRESULT MFX_CALL ExpressionWidth(void* record, LPARAM) { return RecordOf(record).header.width; }

LRESULT MFX_CALL ExpressionHeight(void* record, LPARAM) { return RecordOf(record).header.height; }

// Reading does not clear the error: it stands until another routine sets it.
LRESULT MFX_CALL ExpressionLastError(void* record, LPARAM) { return RecordOf(record).rvidLastError; }

LRESULT MFX_CALL ExpressionIndeoKey(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (r.rvidIsIndeo) ReadIndeoSequence(r);
    return r.rvidIndeoKey;
}

LRESULT MFX_CALL ExpressionIndeoContrast(void* record, LPARAM) {
    return IndeoPicture(record, &VideoRunData::rvidIndeoContrast);
}

LRESULT MFX_CALL ExpressionIndeoBrightness(void* record, LPARAM) {
    return IndeoPicture(record, &VideoRunData::rvidIndeoBrightness);
}

LRESULT MFX_CALL ExpressionIndeoSaturation(void* record, LPARAM) {
    return IndeoPicture(record, &VideoRunData::rvidIndeoSaturation);
}

LRESULT MFX_CALL ExpressionDivxContrast(void* record, LPARAM) {
    return DivxSetting(record, &VideoRunData::rvidDivxContrast);
}

LRESULT MFX_CALL ExpressionDivxBrightness(void* record, LPARAM) {
    return DivxSetting(record, &VideoRunData::rvidDivxBrightness);
}

LRESULT MFX_CALL ExpressionDivxSaturation(void* record, LPARAM) {
    return DivxSetting(record, &VideoRunData::rvidDivxSaturation);
}

LRESULT MFX_CALL ExpressionIndioKey(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    ReadIndioKey(r);
    // The field is full-width when a stored text filled it: end it inside the record.
    r.rvidIndioKey[VIDEO_KEY_TEXT_SIZE - 1] = '\0';
    return events::TextAnswer(r, r.rvidIndioKey);
}

LRESULT MFX_CALL ExpressionVolume(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    // Without audio, or when the read fails, the stored volume stays in place and is what the host
    // gets.
    ReadVolume(r);
    return r.rvidVolume;
}

LRESULT MFX_CALL ExpressionFrameRate(void* record, LPARAM) {
    VideoRunData& r = RecordOf(record);
    return events::FloatAnswer(r, r.rvidFrameRate);
}
