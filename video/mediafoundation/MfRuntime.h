// Media Foundation for the players of this library: its DLLs loaded on first use (so that the
// library still loads where Windows ships without them, as its N editions do), started once and
// shut down by the library's Free, once no player is left to use it.
#pragma once

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

struct MfFunctions {
    HRESULT(WINAPI* CreateSourceReaderFromURL)(LPCWSTR, IMFAttributes*, IMFSourceReader**);
    HRESULT(WINAPI* CreateAttributes)(IMFAttributes**, UINT32);
    HRESULT(WINAPI* CreateMediaType)(IMFMediaType**);
};

// The functions, Media Foundation started; null when it cannot be had, with *result saying why
// (the DLL's load error as an HRESULT, or MFStartup's answer).
const MfFunctions* StartMediaFoundation(HRESULT* result);

// Players count themselves in and out (their threads may outlive the object that made them).
void CountPlayerIn();
void CountPlayerOut();

// Shuts Media Foundation down if it was started and no player is left; never from DllMain.
void ShutDownMediaFoundation();
