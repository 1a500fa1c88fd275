/*
 * Defines the shared names, and the shared values as null or zero.
 */
#include "common/ModuleState.h"

const char PLAYER_WINDOW_CLASS[] = "VidPlayer";
const char PLAYER_DRAIN_PROPERTY[] = "VidPlayerDrain";

HINSTANCE ModuleInstance = nullptr;
int32_t PlayerReady = 0;
GraphEventRecord LastGraphEvent = {};
