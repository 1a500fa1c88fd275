// Finding the decoder interfaces among the filters of a freshly rendered graph.
#pragma once

#include <windows.h>
#include <dshow.h>

#include "records/VideoRunData.h"

enum class FilterSearch {
    Continue,  // the filters were walked; *field holds the first answer or stays empty
    Stop,      // the filters could not be enumerated
};

// Fills *field with interface `iid` of the first filter of the graph that answers it.
FilterSearch FindFilterInterface(IGraphBuilder* graph, REFIID iid, void** field);

// Fills pIndioKeyText, pIndeoOptions and pDivx, in that order, each from the first filter that
// answers it. false when the filters could not be enumerated: the search stops there.
bool FindCodecInterfaces(VideoRunData& record);
