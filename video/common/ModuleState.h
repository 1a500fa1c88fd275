// Module-wide values of the video library that the layers below its entry points need, shared by
// every video object of the application: the module handle, the player window class, whether a
// creation has finished, and the graph event last fetched.
#pragma once

#include <windows.h>

#include <cstdint>

struct GraphEventRecord {
    int32_t code;
    int32_t param1;
    int32_t param2;
};

extern const char PLAYER_WINDOW_CLASS[];  // "VidPlayer"
// The property of a full-screen window of the player class that names the player window its mouse
// and keyboard messages go to, as a video window's message drain: the full-screen window has no
// record of its own and reaches the object only through that player window.
extern const char PLAYER_DRAIN_PROPERTY[];

// Set by DllMain when the library is attached to the process.
extern HINSTANCE ModuleInstance;
// 0 while an instance is being created (and after a failed creation), 1 after a successful one.
extern int32_t PlayerReady;
// Written by the window procedure as it fetches each event of a graph.
extern GraphEventRecord LastGraphEvent;
