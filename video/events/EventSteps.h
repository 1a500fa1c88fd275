// Small steps shared by the condition, action and expression routines: the record behind the
// routine's pointer, the number conversions at the routine boundary and the typed answers. The
// requests to the host are in HostRequests.h, the notification re-arm in engine/GraphNotify.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "HostRecords.h"
#include "common/Truncation.h"
#include "engine/GraphNotify.h"
#include "events/HostRequests.h"
#include "records/VideoRunData.h"

namespace events {

inline VideoRunData& RecordOf(void* record) { return *static_cast<VideoRunData*>(record); }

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
