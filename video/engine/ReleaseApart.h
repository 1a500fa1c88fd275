// A last reference let go on a thread of its own, so that a release that never returns (Wine's
// system clock, below) cannot hold the host's thread.
#pragma once

#include <windows.h>
#include <strmif.h>

// Takes over the reference: releases it on a new thread, or here when no thread can be had.
void ReleaseApart(IUnknown* object);

// The graph's reference clock with a reference of the caller's, or null when the graph has none
// (it never ran) or is no filter graph.
IReferenceClock* TakeGraphClock(IUnknown* graph);
