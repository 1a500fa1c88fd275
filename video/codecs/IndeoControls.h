// Settings of the Indeo decoder (picture, fill colour, alternate lines, numeric key) through its
// options interface, and the key text of the key-text interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/VideoRunData.h"

// The two option blocks exchanged with the options interface, shared by every video object: plain
// little-endian 32-bit words. The object writes the words named below and keeps the others as the
// decoder last left them.
constexpr std::size_t INDEO_FRAME_WORDS = 31;     // 124 bytes
constexpr std::size_t INDEO_SEQUENCE_WORDS = 11;  // 44 bytes
extern uint32_t IndeoFrameOptions[INDEO_FRAME_WORDS];
extern uint32_t IndeoSequenceOptions[INDEO_SEQUENCE_WORDS];

// Word indices (byte offset / 4) of both blocks' header.
constexpr std::size_t INDEO_WORD_SIZE = 0;
constexpr std::size_t INDEO_WORD_FOURCC = 1;
constexpr std::size_t INDEO_WORD_VERSION = 2;
constexpr std::size_t INDEO_WORD_OPERATION = 3;
constexpr std::size_t INDEO_WORD_FOUR = 4;  // always 2
constexpr std::size_t INDEO_WORD_MASK = 5;
// Frame block.
constexpr std::size_t INDEO_FRAME_BRIGHTNESS = 18;  // byte 72
constexpr std::size_t INDEO_FRAME_SATURATION = 19;  // byte 76
constexpr std::size_t INDEO_FRAME_CONTRAST = 20;    // byte 80
constexpr std::size_t INDEO_FRAME_FILL_COLOR = 21;  // byte 84
// Sequence block.
constexpr std::size_t INDEO_SEQUENCE_KEY = 6;       // byte 24
constexpr std::size_t INDEO_SEQUENCE_WRITE_ONE = 7;  // byte 28
constexpr std::size_t INDEO_SEQUENCE_KEPT_1 = 8;    // byte 32
constexpr std::size_t INDEO_SEQUENCE_KEPT_2 = 9;    // byte 36
constexpr std::size_t INDEO_SEQUENCE_ALT_LINE = 10;  // byte 40

constexpr uint32_t INDEO_FOURCC = 0x30355649;  // "IV50"
constexpr uint32_t INDEO_VERSION = 0x10005;
constexpr uint32_t INDEO_OPERATION_FRAME = 2;
constexpr uint32_t INDEO_OPERATION_SEQUENCE_READ = 3;
constexpr uint32_t INDEO_OPERATION_SEQUENCE_WRITE = 4;
constexpr uint32_t INDEO_MASK_PICTURE = 0x800000E0;
constexpr uint32_t INDEO_MASK_FILL_COLOR = 0x80000200;
constexpr uint32_t INDEO_MASK_SEQUENCE = 0x8000000F;

// What the key-text read reports when the interface writes nothing.
inline constexpr char INDIO_KEY_PLACEHOLDER[] = "NOKEYAVAILABLE";
static_assert(sizeof(INDIO_KEY_PLACEHOLDER) == 15);

// Rewrites both blocks' headers (size, four-character code, version, 2, mask 0).
void ResetIndeoBlocks();

// After an open: the three codec flags, then the Indeo sequence and picture values.
void DetectCodecs(VideoRunData& record);

void ReadIndeoSequence(VideoRunData& record);    // rvidAltLine, rvidIndeoKey
void WriteIndeoSequence(VideoRunData& record);   // stops and restores a running or paused graph
void ReadIndeoPicture(VideoRunData& record);     // brightness, saturation, contrast
void WriteIndeoPicture(VideoRunData& record);    // while the graph plays on
void WriteIndeoFillColor(VideoRunData& record);  // stops and restores a running or paused graph

// Stores a key text in rvidIndioKey, cut to its 19 characters.
void StoreIndioKey(VideoRunData& record, const char* text);
void WriteIndioKey(VideoRunData& record);  // pauses, then restores a running or paused graph
void ReadIndioKey(VideoRunData& record);
