// Replacing the media of a running object with the file rvidFileName names.
#pragma once

#include "records/VideoRunData.h"

// Releases the old graph and builds one for rvidFileName (which must not be empty). 0 when a graph
// was built (also one no filter renders), -1 when the build failed and everything was closed.
int OpenMedia(VideoRunData& record);
