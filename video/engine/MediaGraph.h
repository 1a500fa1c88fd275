// The media graph of a video object: building it for rvidFileName, wiring it to the player window,
// registering it in the Running Object Table, and tearing it down again.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/VideoRunData.h"

// Result codes of OpenGraph besides S_OK and the negative HRESULTs of the failing step.
constexpr HRESULT OPEN_GRAPH_NOT_RENDERED = 1;  // no filter renders the file, or the filters cannot
                                                // be enumerated: the graph is only partly set up

// Builds the graph for rvidFileName. Negative: the build failed and the caller runs CloseMedia.
// 1 (OPEN_GRAPH_NOT_RENDERED): partly built, not a failure. S_OK: complete. The graph is not run.
HRESULT OpenGraph(VideoRunData& record);

// Sets rvidAudioOnly: 1 when there is no video window to show.
void DetectAudioOnly(VideoRunData& record);

enum class FilterSearch {
    Continue,  // the filters were walked; *field holds the first answer or stays empty
    Stop,      // the filters could not be enumerated
};

// Fills *field with interface `iid` of the first filter of the graph that answers it.
FilterSearch FindFilterInterface(IGraphBuilder* graph, REFIID iid, void** field);

// Adds the graph to the Running Object Table as "!FilterGraph <pointer> pid <process>".
HRESULT RegisterGraph(IUnknown* graph, uint32_t* cookie);
void UnregisterGraph(uint32_t cookie);

// Detaches the video window and the notifications, revokes the registration and releases every
// interface of the record (the graph last). Results of the calls are ignored.
void ReleaseGraph(VideoRunData& record);

// Hides the player window, stops and releases the graph, marks "no media" and shrinks the window.
// Always 0; rvidFileName keeps its text.
int CloseMedia(VideoRunData& record);
