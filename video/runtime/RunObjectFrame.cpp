// Per-turn handling and display of a video instance. Not written yet: nothing to raise or show.
#include <windows.h>

#include "HostRecords.h"
#include "records/VideoRunData.h"

extern "C" {

LRESULT MFX_CALL HandleRunObject(VideoRunData*) { return 0; }
LRESULT MFX_CALL DisplayRunObject(VideoRunData*) { return 0; }

}  // extern "C"
