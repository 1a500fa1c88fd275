// Creation and destruction of a video instance. Not written yet: creation refuses every instance
// with the "no player window" last error, destruction has nothing to release.
#include <windows.h>

#include "HostRecords.h"
#include "records/VideoEditData.h"
#include "records/VideoRunData.h"

extern "C" {

LRESULT MFX_CALL CreateRunObject(VideoRunData* record, VideoEditData*, void*) {
    record->rvidLastError = 8;
    return -1;
}

LRESULT MFX_CALL DestroyRunObject(VideoRunData*, LPARAM) { return 0; }

}  // extern "C"
