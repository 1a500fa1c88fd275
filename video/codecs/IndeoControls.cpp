/*
 * Moves decoder settings between the record and two global option blocks. A read sets the
 * operation and mask words, lets the decoder fill the block, then copies the wanted words into the
 * record; a write copies them the other way before the call. Since all video objects share the
 * blocks, words that a call does not set still hold what the previous exchange left, whichever
 * object made it. The key text takes a separate interface and local buffers instead.
 */
#include "codecs/IndeoControls.h"

#include <cstring>

#include "common/DebugTrace.h"

// Headed from load on, as ResetIndeoBlocks heads them, so that no call ever hands the decoder a
// block without its size.
uint32_t IndeoFrameOptions[INDEO_FRAME_WORDS] = {INDEO_FRAME_WORDS * 4, INDEO_FOURCC, INDEO_VERSION, 0, 2, 0};
uint32_t IndeoSequenceOptions[INDEO_SEQUENCE_WORDS] = {INDEO_SEQUENCE_WORDS * 4, INDEO_FOURCC, INDEO_VERSION,
                                                       0, 2, 0};

namespace {

// The get-key-text method is given far more room than any key it could plausibly write.
constexpr std::size_t KEY_READ_BUFFER_SIZE = 256;

// The size is in bytes, so the 31-word block gets 124. The operation word and everything past the
// mask stay as they were; each read or write sets its own operation and mask.
void ResetHeader(uint32_t* block, uint32_t size) {
    block[INDEO_WORD_SIZE] = size;
    block[INDEO_WORD_FOURCC] = INDEO_FOURCC;
    block[INDEO_WORD_VERSION] = INDEO_VERSION;
    block[INDEO_WORD_FOUR] = 2;
    block[INDEO_WORD_MASK] = 0;
}

// Callers halt the graph directly and leave rvidPlayState alone, so the field still names the
// state to return to. Any state other than paused or playing gets no call. Needs pMC, which the
// callers check.
void RestorePlayState(VideoRunData& record) {
    if (record.rvidPlayState == PLAY_STATE_PAUSED)
        record.pMC->Pause();
    else if (record.rvidPlayState == PLAY_STATE_PLAYING)
        record.pMC->Run();
}

// Looks at no more than VIDEO_KEY_TEXT_SIZE - 1 characters, so the source may lack a terminator,
// while the result always has one. A 25-character text keeps its first 19. The two must not
// overlap, as memcpy requires.
void CopyKeyText(char (&key)[VIDEO_KEY_TEXT_SIZE], const char* text) {
    std::size_t length = strnlen(text, VIDEO_KEY_TEXT_SIZE - 1);
    std::memcpy(key, text, length);
    key[length] = '\0';
}

}  // namespace

void ResetIndeoBlocks() {
    ResetHeader(IndeoFrameOptions, sizeof(IndeoFrameOptions));
    ResetHeader(IndeoSequenceOptions, sizeof(IndeoSequenceOptions));
}

// Goes by the interface pointers alone, so these must be filled beforehand. Clearing the flags
// first keeps those of the previous media from surviving.
void DetectCodecs(VideoRunData& record) {
    record.rvidIsIndeo = 0;
    record.rvidIsIndio = 0;
    record.rvidIsDivx = 0;
    if (record.pIndeoOptions) {
        record.rvidIsIndeo = 1;
        ReadIndeoSequence(record);
        ReadIndeoPicture(record);
    }
    if (record.pIndioKeyText) record.rvidIsIndio = 1;
    if (record.pDivx) record.rvidIsDivx = 1;
}

void ReadIndeoSequence(VideoRunData& record) {
    if (!record.pIndeoOptions) return;
    IndeoSequenceOptions[INDEO_WORD_OPERATION] = INDEO_OPERATION_SEQUENCE_READ;
    IndeoSequenceOptions[INDEO_WORD_MASK] = INDEO_MASK_SEQUENCE;
    // A refused read returns before the record is touched, so the earlier alternate-line and key
    // values remain.
    if (FAILED(record.pIndeoOptions->ReadSequenceOptions(IndeoSequenceOptions))) {
        DebugTrace("Indeo, Can't get sequency data");
        return;
    }
    record.rvidAltLine = static_cast<int32_t>(IndeoSequenceOptions[INDEO_SEQUENCE_ALT_LINE]);
    record.rvidIndeoKey = static_cast<int32_t>(IndeoSequenceOptions[INDEO_SEQUENCE_KEY]);
}

void WriteIndeoSequence(VideoRunData& record) {
    if (!record.pMC || !record.pIndeoOptions) return;
    // Stops the graph without updating rvidPlayState, which RestorePlayState needs at the end,
    // also after a refused write.
    if (record.rvidPlayState != PLAY_STATE_STOPPED) record.pMC->Stop();

    // Words 32 and 36 go back as the last read left them.
    IndeoSequenceOptions[INDEO_SEQUENCE_ALT_LINE] = static_cast<uint32_t>(record.rvidAltLine);
    IndeoSequenceOptions[INDEO_SEQUENCE_WRITE_ONE] = 1;
    IndeoSequenceOptions[INDEO_SEQUENCE_KEY] = static_cast<uint32_t>(record.rvidIndeoKey);
    IndeoSequenceOptions[INDEO_WORD_OPERATION] = INDEO_OPERATION_SEQUENCE_WRITE;
    IndeoSequenceOptions[INDEO_WORD_MASK] = INDEO_MASK_SEQUENCE;
    if (FAILED(record.pIndeoOptions->WriteSequenceOptions(IndeoSequenceOptions)))
        DebugTrace("Indeo, Can\xB4t set Sequency Data");

    RestorePlayState(record);
}

void ReadIndeoPicture(VideoRunData& record) {
    if (!record.pIndeoOptions) return;
    IndeoFrameOptions[INDEO_WORD_OPERATION] = INDEO_OPERATION_FRAME;
    IndeoFrameOptions[INDEO_WORD_MASK] = INDEO_MASK_PICTURE;
    if (FAILED(record.pIndeoOptions->ReadFrameOptions(IndeoFrameOptions))) {
        DebugTrace("Indeo, Can't get Frame data");
        return;
    }
    // Kept on the decoder's own scale, without the shift of 128 that the DivX values get. The cast
    // keeps the bits: 0xFFFFFFF6 becomes -10.
    record.rvidIndeoBrightness = static_cast<int32_t>(IndeoFrameOptions[INDEO_FRAME_BRIGHTNESS]);
    record.rvidIndeoSaturation = static_cast<int32_t>(IndeoFrameOptions[INDEO_FRAME_SATURATION]);
    record.rvidIndeoContrast = static_cast<int32_t>(IndeoFrameOptions[INDEO_FRAME_CONTRAST]);
}

void WriteIndeoPicture(VideoRunData& record) {
    if (!record.pMC || !record.pIndeoOptions) return;
    IndeoFrameOptions[INDEO_FRAME_BRIGHTNESS] = static_cast<uint32_t>(record.rvidIndeoBrightness);
    IndeoFrameOptions[INDEO_FRAME_SATURATION] = static_cast<uint32_t>(record.rvidIndeoSaturation);
    IndeoFrameOptions[INDEO_FRAME_CONTRAST] = static_cast<uint32_t>(record.rvidIndeoContrast);
    IndeoFrameOptions[INDEO_WORD_OPERATION] = INDEO_OPERATION_FRAME;
    // The whole block is passed, fill colour word included; this mask differs from the one
    // WriteIndeoFillColor uses.
    IndeoFrameOptions[INDEO_WORD_MASK] = INDEO_MASK_PICTURE;
    if (FAILED(record.pIndeoOptions->WriteFrameOptions(IndeoFrameOptions)))
        DebugTrace("Indeo, Can't set Frame data");
}

void WriteIndeoFillColor(VideoRunData& record) {
    if (!record.pMC || !record.pIndeoOptions) return;
    if (record.rvidPlayState != PLAY_STATE_STOPPED) {
        record.pMC->Pause();
        record.pMC->StopWhenReady();
        record.pMC->Stop();
    }
    IndeoFrameOptions[INDEO_FRAME_FILL_COLOR] = static_cast<uint32_t>(record.rvidTransFill);
    IndeoFrameOptions[INDEO_WORD_OPERATION] = INDEO_OPERATION_FRAME;
    IndeoFrameOptions[INDEO_WORD_MASK] = INDEO_MASK_FILL_COLOR;
    if (FAILED(record.pIndeoOptions->WriteFrameOptions(IndeoFrameOptions)))
        DebugTrace("Indeo, Can't set Frame data");

    RestorePlayState(record);
}

void StoreIndioKey(VideoRunData& record, const char* text) {
    // A null text is stored as an empty key. Nothing is sent until WriteIndioKey runs.
    CopyKeyText(record.rvidIndioKey, text ? text : "");
}

void WriteIndioKey(VideoRunData& record) {
    if (!record.pMC || !record.pIndioKeyText || !record.rvidIsIndio) return;
    record.pMC->Pause();
    char key[VIDEO_KEY_TEXT_SIZE];
    CopyKeyText(key, record.rvidIndioKey);  // the record's text may lack its terminator
    record.pIndioKeyText->SetKeyText(key);
    RestorePlayState(record);
}

void ReadIndioKey(VideoRunData& record) {
    if (!record.pMC || !record.pIndioKeyText || !record.rvidIsIndio) return;
    char buffer[KEY_READ_BUFFER_SIZE] = {};
    // Loaded before the call because the result of GetKeyText is not examined: whatever the buffer
    // holds afterwards becomes the key.
    std::memcpy(buffer, INDIO_KEY_PLACEHOLDER, sizeof(INDIO_KEY_PLACEHOLDER));
    record.pIndioKeyText->GetKeyText(buffer);
    // The interface is never told the buffer's size, so the last byte is forced to end the text
    // before it is cut to the record's field.
    buffer[KEY_READ_BUFFER_SIZE - 1] = '\0';
    CopyKeyText(record.rvidIndioKey, buffer);
}
