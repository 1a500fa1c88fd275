// How the media graph signals its events to the player window.
#pragma once

#include <windows.h>

#include "records/VideoRunData.h"

// The graph posts this to the player window whenever events wait to be fetched.
constexpr UINT WM_GRAPHNOTIFY = WM_USER + 13;  // 0x040D

// The instance value (the message's lParam) after a seek or a show: the window procedure then
// refreshes the video window on every event. Arming with 0 drops the tag.
constexpr LONG_PTR GRAPHNOTIFY_AFTER_SEEK = 0x8000;

static_assert(WM_GRAPHNOTIFY == 0x040D);

// The Media Foundation player posts this to the player window whenever its events wait: its
// threads reach the object only through the window's messages, as the graph's do.
constexpr UINT WM_PLAYERNOTIFY = WM_USER + 14;

// Points the graph's notifications at the player window with this instance value. Needs pME.
inline HRESULT NotifyPlayerWindow(VideoRunData& record, LONG_PTR tag) {
    return record.pME->SetNotifyWindow(reinterpret_cast<OAHWND>(record.rvidHWnd), WM_GRAPHNOTIFY, tag);
}

// From now on every graph event refreshes the video window; nothing without a graph.
inline void RearmNotification(VideoRunData& record) {
    if (record.pME) NotifyPlayerWindow(record, GRAPHNOTIFY_AFTER_SEEK);
}
