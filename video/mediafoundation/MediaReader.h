// One media file through a source reader: its facts, its video as NV12 (or RGB32 where the decoder
// gives only that), its sound as 16-bit PCM, and times from 0 (the reader's come offset by the
// decoder's delay, the file's edit list ignored). Used on one thread only, which made it.
#pragma once

#include <windows.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <wrl/client.h>

#include <memory>

#include "mediafoundation/MfRuntime.h"
#include "mediafoundation/Nv12ToBgra.h"
#include "mediafoundation/ScaledConversion.h"

struct MfMediaFacts {
    LONGLONG duration = 0;
    bool hasVideo = false;
    bool hasAudio = false;
    SIZE nativeSize{};
    LONGLONG frameDuration = 0;
};

enum class MediaStream { Video, Audio };

// The largest picture side taken: a size from a file beyond it is refused, not allocated.
constexpr int MAX_PICTURE_SIDE = 8192;

struct ReadResult {
    Microsoft::WRL::ComPtr<IMFSample> sample;
    LONGLONG time = 0;      // from 0
    LONGLONG duration = 0;  // 0 when the sample tells none
    bool ended = false;
};

class MediaReader {
public:
    static HRESULT Open(const MfFunctions& mf, const wchar_t* path, std::unique_ptr<MediaReader>* out);
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    const MfMediaFacts& Facts() const { return facts_; }
    const WAVEFORMATEX& AudioFormat() const { return audioFormat_; }
    YuvMatrix Matrix() const { return matrix_; }
    bool VideoIsNv12() const { return nv12_; }

    // The sound is not decoded any more (it has nowhere to go).
    void DropAudio();

    HRESULT Read(MediaStream stream, ReadResult* result);
    HRESULT Seek(LONGLONG position);

    // Converts a video sample into top-down BGRA rows, at outWidth x outHeight (at most the picture's
    // own size: each pixel the nearest of the picture's); false when its buffer is smaller than its
    // size says or the size is not one it can give.
    bool ConvertFrame(IMFSample* sample, uint8_t* out, ptrdiff_t outStride, int outWidth, int outHeight);
    bool ConvertFrame(IMFSample* sample, uint8_t* out, ptrdiff_t outStride) {
        return ConvertFrame(sample, out, outStride, facts_.nativeSize.cx, facts_.nativeSize.cy);
    }

private:
    MediaReader() = default;
    HRESULT ChooseVideo(const MfFunctions& mf);
    HRESULT ChooseAudio(const MfFunctions& mf);
    void MeasureOffsets();

    Microsoft::WRL::ComPtr<IMFSourceReader> reader_;
    MfMediaFacts facts_;
    WAVEFORMATEX audioFormat_{};
    YuvMatrix matrix_ = YuvMatrix::Bt601;
    bool nv12_ = true;
    LONG stride_ = 0;  // the type's default stride, 0 when it tells none
    LONGLONG videoOffset_ = 0;
    LONGLONG audioOffset_ = 0;
    bool offsetsKnown_[2] = {false, false};
    ScaledConversion scaling_;
};
