// Media Foundation for the players of this process: its two DLLs loaded on first use (so that the
// library still loads where Windows ships without them, as its N editions do), and MFStartup and
// MFShutdown counted, so that any number of players may come and go.
#pragma once

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>

struct MfFunctions {
    HRESULT(WINAPI* CreateSourceResolver)(IMFSourceResolver**);
    HRESULT(WINAPI* CreateMediaType)(IMFMediaType**);
    HRESULT(WINAPI* CreateMediaSession)(IMFAttributes*, IMFMediaSession**);
    HRESULT(WINAPI* CreateTopology)(IMFTopology**);
    HRESULT(WINAPI* CreateTopologyNode)(MF_TOPOLOGY_TYPE, IMFTopologyNode**);
    HRESULT(WINAPI* CreateSampleGrabberSinkActivate)(IMFMediaType*, IMFSampleGrabberSinkCallback*,
                                                     IMFActivate**);
    HRESULT(WINAPI* CreateAudioRenderer)(IMFAttributes*, IMFMediaSink**);
};

// Takes a share of Media Foundation: the functions, started. Null when it cannot be had, with
// *result saying why (the DLL's load error as an HRESULT, or MFStartup's answer).
const MfFunctions* AcquireMediaFoundation(HRESULT* result);

// Gives a share back; the last one shuts Media Foundation down (never call it from DllMain).
void ReleaseMediaFoundation();
