#include "runtime/MediaOpening.h"

#include "codecs/CodecSearch.h"
#include "codecs/IndeoControls.h"
#include "common/DebugTrace.h"
#include "engine/AddressRoom.h"
#include "engine/GraphNotify.h"
#include "engine/MediaEngine.h"
#include "engine/MediaGraph.h"
#include "engine/Placement.h"
#include "engine/PlayerEngine.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"
#include "records/VideoEditData.h"
#include "runtime/RunObjectEntries.h"

const OpenOrder OPEN_AT_CREATION = {.stateWhileOpening = PLAY_STATE_CUED,
                                    .displayFirst = true,
                                    .partlyBuiltIsEnough = true,
                                    .timeFormat = TimeFormatChoice::SetIt,
                                    .cueBeforePlacing = true,
                                    .showing = PlayerShowing::WithVideoWindow};
const OpenOrder OPEN_NAMED_FILE = {.stateWhileOpening = PLAY_STATE_STOPPED,
                                   .displayFirst = false,
                                   .partlyBuiltIsEnough = false,
                                   .timeFormat = TimeFormatChoice::AskOnly,
                                   .cueBeforePlacing = false,
                                   .showing = PlayerShowing::AfterStart};
const OpenOrder OPEN_CHOSEN_FILE = {.stateWhileOpening = PLAY_STATE_STOPPED,
                                    .displayFirst = false,
                                    .partlyBuiltIsEnough = false,
                                    .timeFormat = TimeFormatChoice::AskOnly,
                                    .cueBeforePlacing = false,
                                    .showing = PlayerShowing::BeforeStart};

namespace {

GUID OptionTimeFormat(const VideoRunData& r) {
    return (r.rvidOptions & VOPT_FRAME_MODE) ? TIME_FORMAT_FRAME : TIME_FORMAT_MEDIA_TIME;
}

// The graph's video window in the player window, with the decoders found on the way. Only for
// media with video.
HRESULT WireVideoWindow(VideoRunData& r) {
    HRESULT hr = AttachVideoWindow(r);
    if (FAILED(hr)) return hr;
    ResetScreenMode();
    if (!FindCodecInterfaces(r)) return OPEN_GRAPH_NOT_RENDERED;
    hr = ShowVideoAtNativeSize(r);
    return FAILED(hr) ? hr : S_OK;
}

void ShowPlayerWithVideoWindow(VideoRunData& r) {
    MediaEngine& engine = EngineOf(r);
    engine.FitToWindow(r);
    if (r.rvidVisible == 1) {
        engine.SetVideoVisible(r, true);
        ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
        engine.RearmNotification(r);
    } else {
        engine.SetVideoVisible(r, false);
        ShowWindow(r.rvidHWnd, SW_HIDE);
    }
}

void ShowPlayerIfVisible(VideoRunData& r) {
    if (r.rvidVisible == 1) ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
}

// Played or cued as "Play video at start" says; a failure marks where the media stands.
bool StartMedia(VideoRunData& r) {
    const bool play = (r.rvidOptions & VOPT_PLAY_AT_START) != 0;
    MediaEngine& engine = EngineOf(r);
    r.rvidLastError = static_cast<int16_t>(play ? engine.Play(r) : engine.Stop(r));
    if (r.rvidLastError != LAST_ERROR_FAILED) return true;
    r.rvidPosMark = play ? POS_MARK_MOVING : POS_MARK_AT_START;
    return false;
}

}  // namespace

HRESULT BuildMediaGraph(VideoRunData& r, HRESULT* renderAnswer) {
    ResetIndeoBlocks();
    HRESULT hr = OpenGraph(r, renderAnswer);
    if (hr != S_OK) return hr;

    DetectAudioOnly(r);
    if (FAILED(hr = NotifyPlayerWindow(r, 0))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pME->SetNotifyWindow((OAHWND)rdPtr->rvidHWnd, "
                   "WM_GRAPHNOTIFY, 0)\n",
                   hr);
        return hr;
    }
    if (r.rvidAudioOnly == 0) {
        if ((hr = WireVideoWindow(r)) != S_OK) return hr;
    } else {
        InitPlayerWindow(r.rvidHWnd);
    }
    FitVideoToWindow(r);

    // The registration only lets graph tools look at the graph: the video plays without it (the
    // table cannot be had while the system's RPC service is not running).
    hr = RegisterGraph(r.pGB, &r.rvidRotCookie);
    if (FAILED(hr)) {
        r.rvidRotCookie = 0;
        DebugTrace("Failed to register filter graph with ROT!  hr=0x%x", hr);
    }
    SetFocus(r.rvidHWnd);
    return S_OK;
}

OpenOutcome OpenMedia(VideoRunData& r, const OpenOrder& order) {
    r.rvidPlayState = order.stateWhileOpening;
    r.rvidPosMark = POS_MARK_AT_START;
    r.rvidVolume = 0;
    EngineOf(r).Release(r);
    // Checked once the object's own video has let go of its room. A decoder that meets the end of
    // the address space may end the whole process, with no error to answer.
    if (!RoomForAnotherVideo()) {
        CloseMedia(r);
        return OpenOutcome::NoRoom;
    }
    HRESULT renderAnswer = S_OK;
    HRESULT built = BuildMediaGraph(r, &renderAnswer);
    if (built < 0) {
        CloseMedia(r);
        return OpenOutcome::BuildFailed;
    }
    // What no graph renders may still play through Media Foundation, as fully set up as a graph; a
    // file the graph rendered but could not finish setting up, or could not read, is not taken there.
    if (built == OPEN_GRAPH_NOT_RENDERED && NoFilterRenders(renderAnswer) && OpenWithPlayer(r)) built = S_OK;
    MediaEngine& engine = EngineOf(r);

    if (order.displayFirst) {
        // With "Default size" the window must keep the size the build gave it until the placement
        // reads it: displaying now would first force the edit-time size onto it.
        if (!(r.rvidOptions & VOPT_DEFAULT_SIZE)) DisplayRunObject(&r);
        engine.SetBorderColor(r, r.rvidBackColor);
    }
    DetectCodecs(r);
    if (built > 0 && order.partlyBuiltIsEnough) return OpenOutcome::PartlyBuilt;

    // A format that is set and refused only leaves the lengths in it unknown.
    const int formatTaken = engine.ChooseTimeFormat(r, OptionTimeFormat(r), order.timeFormat);
    if (formatTaken < 0 && order.timeFormat == TimeFormatChoice::AskOnly) return OpenOutcome::FormatRefused;
    r.rvidTotalFrames = engine.Length(r, TIME_FORMAT_FRAME);
    r.rvidTotalTime = engine.Length(r, TIME_FORMAT_MEDIA_TIME);
    if (order.cueBeforePlacing) engine.Stop(r);

    if (!PlaceAfterOpen(r)) return OpenOutcome::PlacementFailed;
    if (!order.displayFirst) {
        engine.SetBorderColor(r, r.rvidBackColor);
        DisplayRunObject(&r);
    }

    if (order.showing == PlayerShowing::WithVideoWindow) ShowPlayerWithVideoWindow(r);
    if (order.showing == PlayerShowing::BeforeStart) ShowPlayerIfVisible(r);
    if (!StartMedia(r)) return OpenOutcome::StartFailed;
    if (order.showing == PlayerShowing::AfterStart) ShowPlayerIfVisible(r);
    return OpenOutcome::Started;
}
