// The video object's instance record. The host allocates it with GetRunObjectDataSize bytes, lays out
// its first 672 bytes and zero-fills the rest, and frees it: a plain struct.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"
#include "catalog/VideoStates.h"
#include "../codecs/CodecInterfaces.h"

constexpr std::size_t VIDEO_FILE_NAME_SIZE = 260;
constexpr std::size_t VIDEO_KEY_TEXT_SIZE = 20;

struct VideoRunData {
    ObjectHeader header;  // 0 to 671: the host's

    int16_t rvidClickCode;
    int32_t rvidClickLoop;
    uint16_t rvidOptions;
    int16_t rvidVisible;
    int32_t rvidTotalFrames;
    int32_t rvidTotalTime;

    // The window block: the host finds it through ObjectHeader::windowBlockOffset.
    int16_t rvidWindowMark;
    HWND rvidHWnd;
    HWND rvidHWndCopy;

    int16_t rvidLastError;
    int16_t rvidIsIndeo;
    int16_t rvidIsIndio;
    int16_t rvidIsDivx;
    int32_t rvidIndeoContrast;
    int32_t rvidIndeoBrightness;
    int32_t rvidIndeoSaturation;
    int32_t rvidDivxContrast;
    int32_t rvidDivxBrightness;
    int32_t rvidDivxSaturation;
    int32_t rvidAltLine;
    int32_t rvidIndeoKey;
    char rvidIndioKey[VIDEO_KEY_TEXT_SIZE];
    int32_t rvidTransFill;
    int32_t rvidBackColor;
    char rvidFileName[VIDEO_FILE_NAME_SIZE];
    int32_t rvidFrameWidth;
    int32_t rvidFrameHeight;
    int32_t rvidKeepAspect;

    IGraphBuilder* pGB;
    IMediaControl* pMC;
    IMediaEventEx* pME;
    IMediaPosition* pMP;
    IVideoWindow* pVW;
    IBasicAudio* pBA;
    IBasicVideo* pBV;
    IMediaSeeking* pMS;
    IIndeoVideoOptions* pIndeo;
    IIndeoKeyText* pIndio;
    IDivxSettings* pDivx;

    int32_t rvidAudioOnly;
    int32_t rvidVolume;
    uint32_t rvidRotCookie;
    int32_t rvidPosMark;
    int32_t rvidPlayState;
    double rvidFrameRate;
};

static_assert(offsetof(VideoRunData, rvidClickCode) == HOST_OBJECT_PART_SIZE);
static_assert(offsetof(VideoRunData, rvidHWnd) == offsetof(VideoRunData, rvidWindowMark) + 4);
static_assert(offsetof(VideoRunData, rvidHWndCopy) == offsetof(VideoRunData, rvidWindowMark) + 8);
