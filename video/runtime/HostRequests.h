// The few things a video object asks of its host through the run header.
#pragma once

#include <windows.h>

#include "HostRecords.h"
#include "records/VideoRunData.h"

// The host displays the object again; only the host clears the request.
inline void RequestRedisplay(VideoRunData& record) { record.header.redisplayRequest = 1; }

inline RunHeader* RunHeaderOf(VideoRunData& record) { return record.header.runHeader; }

inline HWND FrameWindowOf(VideoRunData& record) {
    RunHeader* rh = record.header.runHeader;
    return rh ? rh->frameWindow : nullptr;
}

// Each callback is optional on the host's side: a missing one is simply not called.
inline void CallHost(HostCallback callback, VideoRunData& record, LPARAM a = 0, LPARAM b = 0) {
    if (callback) callback(&record, a, b);
}

inline void PauseHost(VideoRunData& record) {
    if (RunHeader* rh = record.header.runHeader) CallHost(rh->pauseCallback, record);
}

inline void ContinueHost(VideoRunData& record) {
    if (RunHeader* rh = record.header.runHeader) CallHost(rh->continueCallback, record);
}

inline void RaiseCondition(VideoRunData& record, int code) {
    if (RunHeader* rh = record.header.runHeader) CallHost(rh->eventCallback, record, code, 0);
}

// The object's place in the frame window: its frame coordinates less the display origin.
inline POINT ObjectPlace(VideoRunData& record) {
    POINT p{record.header.x, record.header.y};
    if (RunHeader* rh = record.header.runHeader) {
        p.x -= rh->displayOriginX;
        p.y -= rh->displayOriginY;
    }
    return p;
}
