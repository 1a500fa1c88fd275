// The few things a video object asks of its host through the run header.
#pragma once

#include <windows.h>

#include "HostRecords.h"
#include "records/VideoRunData.h"

inline RunHeader* RunHeaderOf(VideoRunData& record) { return record.header.runHeader; }

inline HWND FrameWindowOf(VideoRunData& record) {
    RunHeader* rh = record.header.runHeader;
    return rh ? rh->frameWindow : nullptr;
}

// The host draws the object again; the answer of its callback means nothing to the object.
inline void RequestRedraw(VideoRunData& record) {
    RunHeader* rh = record.header.runHeader;
    if (rh && rh->redrawCallback) rh->redrawCallback(&record, 0, 0);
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
