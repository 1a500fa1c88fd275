// Whether a path names something, and what.
#pragma once

#include <windows.h>

constexpr HRESULT PATH_PRESENT = 0;
constexpr HRESULT PATH_ABSENT = 1;

// PATH_PRESENT, PATH_ABSENT (also for an empty path), or the HRESULT of the system error that kept
// the path from being examined. isFolder, when given, is set for a present path.
HRESULT GetPathStatus(const char* path, bool* isFolder = nullptr);

// An existing file that is not a folder.
bool IsExistingFile(const char* path);
