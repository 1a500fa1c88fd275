// The video object's instance record. The host allocates it with GetRunObjectDataSize bytes, lays out
// its first 672 bytes and zero-fills the rest, and frees it: a plain struct.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"
#include "catalog/VideoStates.h"
#include "../common/CodecInterfaces.h"

class MediaEngine;

constexpr std::size_t VIDEO_FILE_NAME_SIZE = 260;
constexpr std::size_t VIDEO_KEY_TEXT_SIZE = 20;

// rvidLastError, the outcome of the last step that reports one, read by "Last Error(". The play
// states, position marks and click types are the catalogue's (catalog/VideoStates.h).
enum VideoLastError : int16_t {
    LAST_ERROR_NONE = 0,
    LAST_ERROR_FAILED = -1,      // a missing window or interface, or a failed step of "New file"
    LAST_ERROR_NO_FILE = 1,      // "New file": the name is no existing file, or the dialog was cancelled
    LAST_ERROR_NO_ROOM = 2,      // an open: not enough address space for another video
    LAST_ERROR_OPEN_FAILED = 4,  // creation: the media graph could not be built
    LAST_ERROR_NO_WINDOW = 8,    // creation: no player window; "New file %0": no window or no name
    LAST_ERROR_PLACEMENT = 16,   // creation: the record already had a window, or placing it failed
};

struct VideoRunData {
    ObjectHeader header;  // 0 to 671: the host's

    int16_t rvidClickCode;    // the mouse hook's last click type, CLICK_NONE or CLICK_CONSUMED
    int32_t rvidClickLoop;    // the host's event-loop counter when the mouse hook recorded that click
    uint16_t rvidOptions;     // the setup record's option bits, copied at creation
    int16_t rvidVisible;      // 1 when the player window is to be shown: creation, "Hide" and "Show"
    int32_t rvidTotalFrames;  // the length in frames (-1 unknown): each open, each position in frames
    int32_t rvidTotalTime;    // the media's length in milliseconds (-1 unknown), read after each open

    // The window block: the host finds it through ObjectHeader::windowBlockOffset. Creation writes
    // all three; nothing of the object reads the mark or the copy.
    int16_t rvidWindowMark;  // always 1
    HWND rvidHWnd;           // the player window, a child of the frame window, from creation on
    HWND rvidHWndCopy;       // the same window again

    int16_t rvidLastError;  // a VideoLastError, written by every step that reports an outcome

    // The decoders of the current graph, refreshed after each open, and their settings as the
    // decoders last reported them or the actions set them (on the decoder's own scale).
    int16_t rvidIsIndeo;            // 1 while pIndeoOptions is held
    int16_t rvidIsIndio;            // 1 while pIndioKeyText is held
    int16_t rvidIsDivx;             // 1 while pDivx is held
    int32_t rvidIndeoContrast;      // Indeo picture settings
    int32_t rvidIndeoBrightness;
    int32_t rvidIndeoSaturation;
    int32_t rvidDivxContrast;       // DivX settings, recorded only: the decoder is not told
    int32_t rvidDivxBrightness;
    int32_t rvidDivxSaturation;
    int32_t rvidAltLine;            // Indeo alternate-line flag, 0 or 1
    int32_t rvidIndeoKey;           // Indeo numeric access key
    char rvidIndioKey[VIDEO_KEY_TEXT_SIZE];  // the key text, at most 19 characters and a NUL
    int32_t rvidTransFill;          // Indeo transparency fill colour

    int32_t rvidBackColor;                   // border colour around the picture, set by an action
    char rvidFileName[VIDEO_FILE_NAME_SIZE];  // the media file: from the setup record, then "New file"
    int32_t rvidFrameWidth;   // the frame window's client width at creation, for the display's scale
    int32_t rvidFrameHeight;  // and its client height
    int32_t rvidKeepAspect;   // 1 keeps the video's proportions in the window: creation, an action

    // The media graph (all empty while there is none), built by each open and released by
    // ReleaseGraph: first the seven interfaces taken from the graph builder, then the decoder
    // interfaces found among its filters, the builder itself last.
    IGraphBuilder* pGB;    // the filter graph manager
    IMediaControl* pMC;    // run, pause, stop, state
    IMediaEventEx* pME;    // event notification and retrieval
    IMediaPosition* pMP;   // positions and durations in seconds
    IVideoWindow* pVW;     // the graph's video window, a child of rvidHWnd
    IBasicAudio* pBA;      // volume
    IBasicVideo* pBV;      // native video size, time per frame
    IMediaSeeking* pMS;    // time formats, positions in frames
    IIndeoVideoOptions* pIndeoOptions;  // the Indeo decoder's option blocks, or empty
    IIndeoKeyText* pIndioKeyText;       // the key-text interface of an Indio decoder, or empty
    IDivxSettings* pDivx;               // the DivX decoder's settings, or empty

    int32_t rvidAudioOnly;   // 1 when the graph has no video to show (also with no graph at all)
    int32_t rvidVolume;      // 0 (silent) to 100: 0 at each open, then the volume action and read
    uint32_t rvidRotCookie;  // the graph's Running Object Table registration; 0 when not registered
    int32_t rvidPosMark;     // a VideoPosMark
    int32_t rvidPlayState;   // a VideoPlayState
    double rvidFrameRate;    // frames per second, read from the video at each play; 0.0 before

    // Beyond the fields the host and the references know: the Media Foundation engine while it
    // plays a file the graph does not render (then every graph field above is empty), else empty.
    MediaEngine* pMF;
};

static_assert(offsetof(VideoRunData, rvidClickCode) == HOST_OBJECT_PART_SIZE);
static_assert(offsetof(VideoRunData, rvidHWnd) == offsetof(VideoRunData, rvidWindowMark) + 4);
static_assert(offsetof(VideoRunData, rvidHWndCopy) == offsetof(VideoRunData, rvidWindowMark) + 8);
