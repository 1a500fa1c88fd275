// Small steps shared by the condition, action and expression routines: the requests an object
// makes of its host, the graph notification re-arm, and the number conversions at the routine
// boundary.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "HostRecords.h"
#include "engine/GraphNotify.h"
#include "records/VideoRunData.h"

namespace events {

inline VideoRunData& RecordOf(void* record) { return *static_cast<VideoRunData*>(record); }

// The host draws the object again; the answer of its callback means nothing to the object.
inline void RequestRedraw(VideoRunData& record) {
    RunHeader* rh = record.header.runHeader;
    if (rh && rh->redrawCallback) rh->redrawCallback(&record, 0, 0);
}

// Reported to the host by the per-frame handler; only the host clears it.
inline void RequestRedisplay(VideoRunData& record) { record.header.redisplayRequest = 1; }

// From now on every graph event refreshes the video window.
inline void RearmNotification(VideoRunData& record) {
    if (record.pME) {
        record.pME->SetNotifyWindow(reinterpret_cast<OAHWND>(record.rvidHWnd), WM_GRAPHNOTIFY,
                                    GRAPHNOTIFY_AFTER_SEEK);
    }
}

// A position read as an integer, truncated toward zero; values out of the 32-bit range (and NaN)
// saturate instead of being undefined.
inline int32_t TruncateToInt32(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A size or position parameter keeps its low 16 bits, read as a signed number.
inline int32_t LowSigned16(LPARAM value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

// User scale (0 to 256) to codec scale, wrapping like the 32-bit arithmetic it stands for.
inline int32_t UserToCodecScale(LPARAM value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 128u);
}

// An expression's single-precision answer, handed over as its bits.
inline LRESULT FloatAnswer(VideoRunData& record, double value) {
    record.header.flags = static_cast<int16_t>(record.header.flags | OBJECT_FLAG_FLOAT_ANSWER);
    float single = static_cast<float>(value);
    uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    return static_cast<LRESULT>(bits);
}

// An expression's text answer: the address of text the record keeps.
inline LRESULT TextAnswer(VideoRunData& record, const char* text) {
    record.header.flags = static_cast<int16_t>(record.header.flags | OBJECT_FLAG_TEXT_ANSWER);
    return reinterpret_cast<LRESULT>(text);
}

}  // namespace events
