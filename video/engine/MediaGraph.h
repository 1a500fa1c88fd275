// The media graph of a video object: building it for rvidFileName and taking its interfaces,
// registering it in the Running Object Table, and tearing it down again. Tying it to the player
// window is the open's next step (runtime/MediaOpening).
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/VideoRunData.h"

// Result code of a graph build besides S_OK and the negative HRESULTs of the failing step.
constexpr HRESULT OPEN_GRAPH_NOT_RENDERED = 1;  // no filter renders the file, or the filters cannot
                                                // be enumerated: the graph is only partly set up

// Creates the graph, renders rvidFileName and takes the seven interfaces pMC, pME, pMS, pMP, pVW,
// pBV and pBA, in that order. S_OK; OPEN_GRAPH_NOT_RENDERED with only pGB held; or the negative
// HRESULT of the failing step, whatever was acquired staying in the record for CloseMedia.
// *renderAnswer (when given) is what RenderFile answered: S_OK once it rendered, E_ACCESSDENIED for
// a name kept from the graph.
HRESULT OpenGraph(VideoRunData& record, HRESULT* renderAnswer = nullptr);

// A RenderFile answer that says no filter renders the file (the only one another engine may take
// up): not a file that cannot be read, not a build that failed on the way.
bool NoFilterRenders(HRESULT renderAnswer);

// Sets rvidAudioOnly: 1 when there is no video window to show.
void DetectAudioOnly(VideoRunData& record);

// Adds the graph to the Running Object Table as "!FilterGraph <pointer> pid <process>".
HRESULT RegisterGraph(IUnknown* graph, uint32_t* cookie);
void UnregisterGraph(uint32_t cookie);

// Detaches the video window and the notifications, revokes the registration and releases every
// interface of the record (the graph last). Results of the calls are ignored.
void ReleaseGraph(VideoRunData& record);

// Hides the player window, stops and releases the graph, marks "no media" and shrinks the window.
// Always 0; rvidFileName keeps its text.
int CloseMedia(VideoRunData& record);

// The last step of closing, whichever engine played: "no media" marked and the window shrunk.
void MarkNoMedia(VideoRunData& record);
