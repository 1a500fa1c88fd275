// Whether a media name may be handed to the graph, asked before the graph reads it: a device or a
// pipe behind the name would hold the graph's first read, and the host's thread with it, for ever.
#pragma once

#include <windows.h>

#include "records/VideoRunData.h"

// The name as wide text; false when it has no terminator within its field or does not convert.
bool WideFileName(const char* name, WCHAR (&wide)[VIDEO_FILE_NAME_SIZE]);

// False for a name that opens as something other than a file on a disk: a device (serial ports,
// the console, NUL), a pipe, a folder; and for one that does not open for another reason than not
// being there (a busy pipe, a file shared away or denied). True for a disk file, and for a name that
// is not there or is no file name (a URL, a missing file), which the graph answers for itself.
// Opening waits for nothing, and nothing is read.
bool MayReachGraph(const WCHAR* name);

// Only a name that opens here as a file on a disk, as MayReachGraph tells it.
bool IsDiskFile(const WCHAR* name);
