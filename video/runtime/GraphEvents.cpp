/*
 * Drains the filter graph's event queue on a notification and keeps the record's play state and
 * position mark in step with it. For each event the graph's actual state is read first, then the
 * event itself may override it or have the video window refitted or shown again. LastGraphEvent
 * carries the current event from the fetch to the handler.
 */
#include "GraphEvents.h"

#include "events/HostRequests.h"
#include "engine/GraphNotify.h"
#include "engine/Playback.h"
#include "engine/PlayerWindowSizing.h"
#include "common/ModuleState.h"

namespace {

// Stop ends the current drain at once; FetchMore goes on to the next event in the queue.
enum class Next { FetchMore, Stop };

bool FetchEvent(IMediaEventEx* events) {
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // The zero timeout makes an empty queue fail at once instead of waiting, which is how the
    // drain ends.
    if (FAILED(events->GetEvent(&code, &param1, &param2, 0))) return false;
    LastGraphEvent.code = static_cast<int32_t>(code);
    LastGraphEvent.param1 = static_cast<int32_t>(param1);
    LastGraphEvent.param2 = static_cast<int32_t>(param2);
    return true;
}

// Only a state the graph actually delivers is taken: the sentinel survives a failed query.
void FollowGraphState(VideoRunData& r) {
    OAFilterState state = -1;
    r.pMC->GetState(STATE_WAIT_MS, &state);
    switch (state) {
        case State_Stopped:
            r.rvidPosMark = POS_MARK_AT_START;
            r.rvidPlayState = PLAY_STATE_STOPPED;
            break;
        case State_Paused:
            r.rvidPlayState = PLAY_STATE_PAUSED;
            r.rvidPosMark = POS_MARK_MOVING;
            break;
        case State_Running:
            r.rvidPosMark = POS_MARK_MOVING;
            r.rvidPlayState = PLAY_STATE_PLAYING;
            break;
        default:
            break;
    }
}

Next HandleEvent(VideoRunData& r, LPARAM notifyTag) {
    const long code = LastGraphEvent.code;
    if (code == EC_NEED_RESTART) {
        if (r.rvidPlayState == PLAY_STATE_PLAYING) {
            r.pMC->Run();
        } else if (r.rvidPlayState == PLAY_STATE_PAUSED) {
            // A paused graph is run and then paused again, so that it restarts but ends up paused
            // as before.
            r.pMC->Run();
            r.pMC->Pause();
        }
        FitVideoToWindow(r);
        return Next::Stop;
    }
    if (code == EC_PAUSED) {
        FitVideoToWindow(r);
        return Next::Stop;
    }
    if (code == EC_COMPLETE || code == EC_END_OF_SEGMENT) {
        // Overrides what FollowGraphState has just stored: a graph does not stop by itself at the
        // end of the media and still reports running. There is no return here, so the after-seek
        // check below still applies.
        r.rvidPosMark = POS_MARK_AT_END;
        r.rvidPlayState = PLAY_STATE_STOPPED;
    }
    if (code == EC_VIDEOFRAMEREADY || code == EC_SEGMENT_STARTED) {
        if (LastGraphEvent.param1 == 1) r.rvidPlayState = PLAY_STATE_CUED;
        return Next::Stop;
    }
    if ((code == EC_OPENING_FILE || code == EC_BUFFERING_DATA) &&
        r.rvidPosMark == POS_MARK_AT_START) {
        return Next::Stop;
    }
    if (code == EC_DISPLAY_CHANGED || code == EC_REPAINT || code == EC_VIDEO_SIZE_CHANGED ||
        notifyTag == GRAPHNOTIFY_AFTER_SEEK) {
        // Hidden first; RefreshVideoWindow shows it again only while rvidVisible is 1, so a hidden
        // player stays hidden.
        if (r.pVW) r.pVW->put_Visible(OAFALSE);
        RefreshVideoWindow(r);
        RequestRedisplay(r.header);
        return Next::Stop;
    }
    return Next::FetchMore;
}

}  // namespace

void RefreshVideoWindow(VideoRunData& r) {
    if (!r.pVW || r.rvidVisible != 1) return;
    ShowWindow(r.rvidHWnd, SW_SHOW);
    FitVideoToWindow(r);
    r.pVW->put_Visible(OATRUE);
}

void HandleGraphNotify(VideoRunData& r, LPARAM notifyTag) {
    if (!r.pME || !r.pMC) return;
    if (!FetchEvent(r.pME)) return;
    for (;;) {
        // The parameters can be released before the event is handled, because HandleEvent compares
        // only plain numbers and follows no pointer in them.
        r.pME->FreeEventParams(LastGraphEvent.code, LastGraphEvent.param1, LastGraphEvent.param2);
        FollowGraphState(r);
        if (HandleEvent(r, notifyTag) == Next::Stop) return;
        if (!FetchEvent(r.pME)) return;
    }
}
