// How the media graph signals its events to the player window.
#pragma once

#include <windows.h>

// The graph posts this to the player window whenever events wait to be fetched.
constexpr UINT WM_GRAPHNOTIFY = WM_USER + 13;  // 0x040D

// The instance value (the message's lParam) after a seek or a show: the window procedure then
// refreshes the video window on every event. Arming with 0 drops the tag.
constexpr LONG_PTR GRAPHNOTIFY_AFTER_SEEK = 0x8000;

static_assert(WM_GRAPHNOTIFY == 0x040D);
