// The second engine: files that no media graph renders, played by the Media Foundation player and
// drawn by the object into the player window itself (GDI, on the host's thread).
#pragma once

#include "records/VideoRunData.h"

// After a graph ended with "no filter renders the file": opens rvidFileName with the player and
// lets the partial graph go. true with the player in pMF, rvidAudioOnly set and the player window
// sized to the video (or made 32 by 32 without one), as a complete graph build leaves it; false
// with the partial graph untouched, also for any name that is not a file on a disk.
bool OpenWithPlayer(VideoRunData& record);
