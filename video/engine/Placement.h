// Where the player window goes once a file has been opened.
#pragma once

#include "records/VideoRunData.h"

// Puts the player window at the object's place (object X, Y minus the frame's display origin).
// Without "Default size" it takes the object's size and the video is fitted to it; with it the
// window keeps the size the open gave it ("X2" doubling it), and the object takes the window's
// outer size plus one pixel each way. false when moving the window fails.
bool PlaceAfterOpen(VideoRunData& record);
