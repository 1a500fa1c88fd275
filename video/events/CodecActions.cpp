/*
 * Carries out the host's actions on decoder settings. An action first stores its value in the
 * object's record and then calls a codec routine that is given only the record, so storing must
 * come before writing. Contrast, brightness and saturation share one helper per codec, which
 * receives the field to change as a member pointer. The answer is 0 even when a guard leaves the
 * object untouched.
 */
#include "events/CodecActions.h"

#include "codecs/DivxControls.h"
#include "codecs/IndeoControls.h"
#include "engine/MediaEngine.h"
#include "events/EventSteps.h"

using events::RecordOf;
using events::UserToCodecScale;

namespace {

bool HasIndeo(const VideoRunData& r) { return r.rvidHWnd && r.rvidIsIndeo; }
bool HasDivx(const VideoRunData& r) { return r.rvidHWnd && r.rvidIsDivx; }

// What follows a change the decoder has taken: the object is drawn again around the new picture.
void AfterDecoderChange(VideoRunData& r) {
    r.rvidLastError = LAST_ERROR_NONE;
    RequestRedraw(r);
    EngineOf(r).FitToWindow(r);
}

// The value arrives on the user's scale and is stored on the codec's, so the field must not be
// converted again when it is written to the decoder.
LRESULT SetIndeoPicture(void* record, int32_t VideoRunData::*field, LPARAM value) {
    VideoRunData& r = RecordOf(record);
    if (!HasIndeo(r)) return 0;
    r.*field = UserToCodecScale(value);
    WriteIndeoPicture(r);
    AfterDecoderChange(r);
    return 0;
}

// The decoder is not told (ApplyDivxSettings has no way to): the value is only recorded.
LRESULT SetDivxSetting(void* record, int32_t VideoRunData::*field, LPARAM value) {
    VideoRunData& r = RecordOf(record);
    if (!HasDivx(r)) return 0;
    r.*field = UserToCodecScale(value);
    ApplyDivxSettings(r);
    AfterDecoderChange(r);
    return 0;
}

}  // namespace

LRESULT MFX_CALL ActionIndeoFillColor(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasIndeo(r)) return 0;
    r.rvidTransFill = static_cast<int32_t>(param1);
    WriteIndeoFillColor(r);
    // Has its own ending instead of AfterDecoderChange: the picture is fitted first, and then a
    // redisplay is requested through the record's header rather than a redraw.
    r.rvidLastError = LAST_ERROR_NONE;
    EngineOf(r).FitToWindow(r);
    RequestRedisplay(r.header);
    return 0;
}

LRESULT MFX_CALL ActionIndeoAltLine(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasIndeo(r)) return 0;
    // 0 becomes 1 and any other value becomes 0, so two calls in a row bring a 0 or 1 back.
    r.rvidAltLine = r.rvidAltLine == 0 ? 1 : 0;
    WriteIndeoSequence(r);
    AfterDecoderChange(r);
    return 0;
}

LRESULT MFX_CALL ActionIndeoContrast(void* record, LPARAM param1, LPARAM) {
    return SetIndeoPicture(record, &VideoRunData::rvidIndeoContrast, param1);
}

LRESULT MFX_CALL ActionIndeoBrightness(void* record, LPARAM param1, LPARAM) {
    return SetIndeoPicture(record, &VideoRunData::rvidIndeoBrightness, param1);
}

LRESULT MFX_CALL ActionIndeoSaturation(void* record, LPARAM param1, LPARAM) {
    return SetIndeoPicture(record, &VideoRunData::rvidIndeoSaturation, param1);
}

LRESULT MFX_CALL ActionIndeoKey(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!HasIndeo(r)) return 0;
    // Stored as given, without the scaling of the picture values, and sent by the same writer as
    // the alternate-line switch.
    r.rvidIndeoKey = static_cast<int32_t>(param1);
    WriteIndeoSequence(r);
    AfterDecoderChange(r);
    return 0;
}

// The text is cut to the 19 characters the field holds; a missing text changes nothing.
LRESULT MFX_CALL ActionIndioKey(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    const char* text = reinterpret_cast<const char*>(param1);
    // Only the window and the text are tested, not the codec, so the key is also stored for a
    // video that is neither Indeo nor DivX. No redraw or fitting follows, and rvidLastError keeps
    // its value.
    if (!r.rvidHWnd || !text) return 0;
    StoreIndioKey(r, text);
    WriteIndioKey(r);
    return 0;
}

LRESULT MFX_CALL ActionDivxContrast(void* record, LPARAM param1, LPARAM) {
    return SetDivxSetting(record, &VideoRunData::rvidDivxContrast, param1);
}

LRESULT MFX_CALL ActionDivxBrightness(void* record, LPARAM param1, LPARAM) {
    return SetDivxSetting(record, &VideoRunData::rvidDivxBrightness, param1);
}

LRESULT MFX_CALL ActionDivxSaturation(void* record, LPARAM param1, LPARAM) {
    return SetDivxSetting(record, &VideoRunData::rvidDivxSaturation, param1);
}
