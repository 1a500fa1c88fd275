/*
 * Opens a media file through a source reader, settles an output type for its first video and first
 * audio stream, and hands out decoded samples one read at a time. Open comes first, as it fills
 * the facts, stride and formats the other methods work from. Read then gives samples with shifted
 * times, and ConvertFrame turns a video sample into BGRA with the size, stride and matrix that
 * ChooseVideo stored. The hasVideo and hasAudio facts double as the record of which streams are
 * selected, which DropAudio and the destructor rely on.
 */
#include "mediafoundation/MediaReader.h"

#include <mfapi.h>
#include <mferror.h>

#include <new>

using Microsoft::WRL::ComPtr;

namespace {

constexpr DWORD VIDEO_STREAM = static_cast<DWORD>(MF_SOURCE_READER_FIRST_VIDEO_STREAM);
constexpr DWORD AUDIO_STREAM = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);

DWORD StreamIndex(MediaStream stream) { return stream == MediaStream::Video ? VIDEO_STREAM : AUDIO_STREAM; }

HRESULT MakeType(const MfFunctions& mf, const GUID& major, const GUID& subtype, ComPtr<IMFMediaType>* type) {
    // Releases what the pointer held before, so ChooseVideo can pass the same pointer again for
    // its second attempt.
    HRESULT hr = mf.CreateMediaType(type->ReleaseAndGetAddressOf());
    if (SUCCEEDED(hr)) hr = (*type)->SetGUID(MF_MT_MAJOR_TYPE, major);
    if (SUCCEEDED(hr)) hr = (*type)->SetGUID(MF_MT_SUBTYPE, subtype);
    return hr;
}

}  // namespace

// On failure *out stays empty, and the half-made reader is destroyed on the way out; its
// destructor copes with a null reader_ and with no stream chosen.
HRESULT MediaReader::Open(const MfFunctions& mf, const wchar_t* path, std::unique_ptr<MediaReader>* out) {
    out->reset();
    std::unique_ptr<MediaReader> reader(new (std::nothrow) MediaReader);
    if (!reader) return E_OUTOFMEMORY;
    HRESULT hr = mf.CreateSourceReaderFromURL(path, nullptr, reader->reader_.GetAddressOf());
    if (FAILED(hr)) return hr;
    // Everything is deselected first, so that only the streams ChooseVideo and ChooseAudio turn on
    // again are decoded.
    reader->reader_->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    // A stream that can't be set up is not fatal: the file opens with the other one, and is
    // refused only when neither works.
    if (FAILED(reader->ChooseVideo(mf))) reader->facts_.hasVideo = false;
    if (FAILED(reader->ChooseAudio(mf))) reader->facts_.hasAudio = false;
    if (!reader->facts_.hasVideo && !reader->facts_.hasAudio) return MF_E_UNSUPPORTED_FORMAT;

    PROPVARIANT value;
    PropVariantInit(&value);
    // The duration is optional. Without it, or with another variant type, it stays 0, which
    // MfPlayer takes as unknown.
    if (SUCCEEDED(reader->reader_->GetPresentationAttribute(static_cast<DWORD>(MF_SOURCE_READER_MEDIASOURCE),
                                                            MF_PD_DURATION, &value)) &&
        value.vt == VT_UI8)
        reader->facts_.duration = static_cast<LONGLONG>(value.uhVal.QuadPart);
    PropVariantClear(&value);
    *out = std::move(reader);
    return S_OK;
}

// Wine 8's reader released while its decoder holds pictures nobody asked for yet keeps their
// buffers for good (some 5 MB a release at 1080p, until the process runs out of address space: a
// bare reader opened, left 100 ms and released does it too). Released after reads that follow each
// other it keeps nothing: one read is enough straight after opening, two or more once the reader
// has idled with frames read, so each selected stream is read three times first (at most some
// 100 ms at 1080p, on the reader's own thread).
MediaReader::~MediaReader() {
    if (!reader_) return;
    constexpr int READS_BEFORE_RELEASE = 3;
    const struct { bool selected; DWORD index; } streams[] = {{facts_.hasVideo, VIDEO_STREAM},
                                                              {facts_.hasAudio, AUDIO_STREAM}};
    for (const auto& stream : streams) {
        if (!stream.selected) continue;
        for (int read = 0; read < READS_BEFORE_RELEASE; ++read) {
            DWORD actual = 0, flags = 0;
            LONGLONG time = 0;
            ComPtr<IMFSample> sample;
            const HRESULT hr = reader_->ReadSample(stream.index, 0, &actual, &flags, &time, &sample);
            // At the end of the stream or on an error further reads would bring nothing, so this
            // stream is done and the loop goes on to the next.
            if (FAILED(hr) || (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR))) break;
        }
    }
}

// Asks for NV12, then RGB32, and reads back the type the reader settled on for the real size, rate
// and stride. The facts are written only after the last check that can fail, so a refused stream
// leaves hasVideo false.
HRESULT MediaReader::ChooseVideo(const MfFunctions& mf) {
    ComPtr<IMFMediaType> native;
    HRESULT hr = reader_->GetNativeMediaType(VIDEO_STREAM, 0, &native);
    if (FAILED(hr)) return hr;
    hr = reader_->SetStreamSelection(VIDEO_STREAM, TRUE);
    if (FAILED(hr)) return hr;
    ComPtr<IMFMediaType> wanted;
    hr = MakeType(mf, MFMediaType_Video, MFVideoFormat_NV12, &wanted);
    if (SUCCEEDED(hr)) hr = reader_->SetCurrentMediaType(VIDEO_STREAM, nullptr, wanted.Get());
    if (FAILED(hr)) {
        // ConvertFrame picks its conversion and its row size by this flag, so it has to change
        // together with the requested type.
        nv12_ = false;
        hr = MakeType(mf, MFMediaType_Video, MFVideoFormat_RGB32, &wanted);
        if (SUCCEEDED(hr)) hr = reader_->SetCurrentMediaType(VIDEO_STREAM, nullptr, wanted.Get());
    }
    ComPtr<IMFMediaType> current;
    if (SUCCEEDED(hr)) hr = reader_->GetCurrentMediaType(VIDEO_STREAM, &current);
    UINT32 width = 0, height = 0;
    if (SUCCEEDED(hr)) hr = MFGetAttributeSize(current.Get(), MF_MT_FRAME_SIZE, &width, &height);
    // Checked before the sides are cast to LONG and used in size sums: 8192 is still taken, 8193
    // is refused.
    if (SUCCEEDED(hr) && (width == 0 || height == 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE))
        hr = MF_E_UNSUPPORTED_FORMAT;
    if (FAILED(hr)) {
        // Undoes the selection made above, so a stream nobody will read is not left selected.
        reader_->SetStreamSelection(VIDEO_STREAM, FALSE);
        return hr;
    }
    facts_.hasVideo = true;
    facts_.nativeSize = {static_cast<LONG>(width), static_cast<LONG>(height)};
    UINT32 numerator = 0, denominator = 0;
    if (SUCCEEDED(MFGetAttributeRatio(current.Get(), MF_MT_FRAME_RATE, &numerator, &denominator)) &&
        numerator > 0 && denominator > 0)
        facts_.frameDuration = 10000000LL * denominator / numerator;
    UINT32 stride = 0;
    // The attribute is unsigned but carries a signed value: 0xFFFFE200 becomes -7680, a bottom-up
    // picture with rows of 1920 * 4 bytes.
    if (SUCCEEDED(current->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride))) stride_ = static_cast<LONG>(stride);
    UINT32 matrix = 0;
    // Untagged pictures of HD size are taken as HD video is made: BT.709.
    if (SUCCEEDED(native->GetUINT32(MF_MT_YUV_MATRIX, &matrix)) && matrix != MFVideoTransferMatrix_Unknown)
        matrix_ = matrix == MFVideoTransferMatrix_BT709 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    else
        matrix_ = height >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    return S_OK;
}

// Asks for 16-bit PCM but names no channel count or rate, then reads back what the reader chose.
// Any failure deselects the stream again and leaves hasAudio and audioFormat_ untouched.
HRESULT MediaReader::ChooseAudio(const MfFunctions& mf) {
    ComPtr<IMFMediaType> native;
    HRESULT hr = reader_->GetNativeMediaType(AUDIO_STREAM, 0, &native);
    if (FAILED(hr)) return hr;
    hr = reader_->SetStreamSelection(AUDIO_STREAM, TRUE);
    ComPtr<IMFMediaType> wanted;
    if (SUCCEEDED(hr)) hr = MakeType(mf, MFMediaType_Audio, MFAudioFormat_PCM, &wanted);
    if (SUCCEEDED(hr)) hr = wanted->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
    if (SUCCEEDED(hr)) hr = reader_->SetCurrentMediaType(AUDIO_STREAM, nullptr, wanted.Get());
    ComPtr<IMFMediaType> current;
    if (SUCCEEDED(hr)) hr = reader_->GetCurrentMediaType(AUDIO_STREAM, &current);
    UINT32 channels = 0, rate = 0, bits = 0;
    if (SUCCEEDED(hr)) {
        // A missing attribute reads as 0, which the range check below refuses.
        channels = MFGetAttributeUINT32(current.Get(), MF_MT_AUDIO_NUM_CHANNELS, 0);
        rate = MFGetAttributeUINT32(current.Get(), MF_MT_AUDIO_SAMPLES_PER_SECOND, 0);
        bits = MFGetAttributeUINT32(current.Get(), MF_MT_AUDIO_BITS_PER_SAMPLE, 0);
        if (channels == 0 || channels > 8 || rate < 1000 || rate > 384000 || bits != 16) hr = MF_E_UNSUPPORTED_FORMAT;
    }
    if (FAILED(hr)) {
        reader_->SetStreamSelection(AUDIO_STREAM, FALSE);
        return hr;
    }
    facts_.hasAudio = true;
    audioFormat_.wFormatTag = WAVE_FORMAT_PCM;
    audioFormat_.nChannels = static_cast<WORD>(channels);
    audioFormat_.nSamplesPerSec = rate;
    audioFormat_.wBitsPerSample = 16;
    // Bytes for one sample of every channel: stereo gives 4, so 48000 Hz makes 192000 bytes a
    // second. With the limits above the largest product is 384000 * 16, well within a DWORD.
    audioFormat_.nBlockAlign = static_cast<WORD>(channels * 2);
    audioFormat_.nAvgBytesPerSec = rate * audioFormat_.nBlockAlign;
    return S_OK;
}

void MediaReader::DropAudio() {
    if (!facts_.hasAudio) return;
    reader_->SetStreamSelection(AUDIO_STREAM, FALSE);
    // Cleared so that the destructor does not read from a stream that is no longer selected; it
    // also makes a second call do nothing.
    facts_.hasAudio = false;
}

// Blocks until the reader answers. S_OK does not promise a sample: the caller has to look at both
// sample and ended, as the end usually comes without one.
HRESULT MediaReader::Read(MediaStream stream, ReadResult* result) {
    *result = ReadResult{};
    DWORD actual = 0, flags = 0;
    LONGLONG time = 0;
    HRESULT hr = reader_->ReadSample(StreamIndex(stream), 0, &actual, &flags, &time, &result->sample);
    if (FAILED(hr)) return hr;
    if (flags & MF_SOURCE_READERF_ERROR) return E_FAIL;
    if (flags & MF_SOURCE_READERF_ENDOFSTREAM) result->ended = true;
    if (!result->sample) {
        // A gap or a format change gives no sample: nothing to show, and not the end.
        return S_OK;
    }
    // The first time a stream gives is its 0: the decoder's delay, the same after every seek.
    const int index = stream == MediaStream::Video ? 0 : 1;
    LONGLONG& offset = index == 0 ? videoOffset_ : audioOffset_;
    // Fixed by the first sample of each stream and kept for the reader's life. With a first time
    // of 330000, that sample is given as 0 and one at 663666 as 333666.
    if (!offsetsKnown_[index]) {
        offset = time;
        offsetsKnown_[index] = true;
    }
    result->time = time - offset;
    LONGLONG duration = 0;
    if (SUCCEEDED(result->sample->GetSampleDuration(&duration))) result->duration = duration;
    return S_OK;
}

HRESULT MediaReader::Seek(LONGLONG position) {
    PROPVARIANT value;
    PropVariantInit(&value);
    value.vt = VT_I8;
    value.hVal.QuadPart = position;
    // GUID_NULL selects the 100 ns time format, which takes a VT_I8 value. Such a value owns no
    // memory, so it needs no PropVariantClear.
    return reader_->SetCurrentPosition(GUID_NULL, value);
}

// Checks the sample's buffer against the size and stride stored at the open, then leaves the pixel
// work to scaling_. NV12 is converted only with a positive pitch; a negative one gives false.
bool MediaReader::ConvertFrame(IMFSample* sample, uint8_t* out, ptrdiff_t outStride, int outWidth, int outHeight) {
    const int width = facts_.nativeSize.cx;
    const int height = facts_.nativeSize.cy;
    ComPtr<IMFMediaBuffer> buffer;
    if (FAILED(sample->ConvertToContiguousBuffer(&buffer))) return false;
    // The plain lock, never Lock2D: Wine 8 keeps some 4 MB of every buffer locked that way.
    BYTE* data = nullptr;
    DWORD length = 0;
    if (FAILED(buffer->Lock(&data, nullptr, &length))) return false;
    const LONG packed = nv12_ ? width : width * 4;
    // Without a stated stride the rows are taken as packed, with no padding between them.
    const LONG pitch = stride_ != 0 ? stride_ : packed;
    // Sizes in 64 bits, checked against what the buffer holds: a file may claim any size.
    const long long absPitch = pitch < 0 ? -static_cast<long long>(pitch) : pitch;
    const long long rowBytes = nv12_ ? width : 4LL * width;
    // NV12 has a full plane of brightness and then half as many rows of colour, rounded up for odd
    // heights. At 1920x1080 with a pitch of 1920 that is 2073600 + 1036800 = 3110400 bytes.
    const long long needed = nv12_ ? absPitch * height + absPitch * ((height + 1) / 2) : absPitch * height;
    const bool fits = data && absPitch >= rowBytes && needed <= static_cast<long long>(length);
    bool converted = false;
    if (fits && nv12_ && pitch > 0) {
        Nv12Picture picture{data, pitch, data + static_cast<ptrdiff_t>(pitch) * height, pitch, width, height};
        converted = scaling_.ConvertNv12(picture, matrix_, out, outStride, outWidth, outHeight);
    } else if (fits && !nv12_) {
        // A bottom-up picture (negative stride) starts with its last row.
        const BYTE* first = pitch < 0 ? data + (height - 1) * absPitch : data;
        converted = scaling_.PickBgra(first, pitch < 0 ? -absPitch : absPitch, width, height, out, outStride,
                                      outWidth, outHeight);
    }
    // Reached whether or not the picture was converted, so each successful Lock is matched.
    buffer->Unlock();
    return converted;
}
