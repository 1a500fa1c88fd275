// Whether a media name is a file on a disk, asked before the graph reads it: a device or a pipe
// behind the name would hold the graph's first read, and the host's thread with it, for ever.
#pragma once

#include <windows.h>

#include "records/VideoRunData.h"

// The name as wide text; false when it has no terminator within its field or does not convert.
bool WideFileName(const char* name, WCHAR (&wide)[VIDEO_FILE_NAME_SIZE]);

// True for a file on a disk that opens for reading as the graph's file reader opens it. Devices
// (serial ports, the console, NUL), pipes, folders and names that do not open answer false, at
// once: opening waits for nothing, and nothing is read.
bool IsDiskFile(const WCHAR* name);
