/*
 * Asks the file system for a path's attributes and sorts the answer into present, absent or error.
 */
#include "PathStatus.h"

HRESULT GetPathStatus(const char* path, bool* isFolder) {
    if (!path || path[0] == '\0') return PATH_ABSENT;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (isFolder) *isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return PATH_PRESENT;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return PATH_ABSENT;
    if (error == 0) {
        if (isFolder) *isFolder = false;
        return PATH_PRESENT;
    }
    // Access denied (5), for one, comes back as 0x80070005, which IsExistingFile takes as no file.
    return HRESULT_FROM_WIN32(error);
}

bool IsExistingFile(const char* path) {
    bool isFolder = false;
    return GetPathStatus(path, &isFolder) == PATH_PRESENT && !isFolder;
}
