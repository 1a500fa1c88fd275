#include "engine/MediaFileKind.h"

#include <cstring>

bool WideFileName(const char* name, WCHAR (&wide)[VIDEO_FILE_NAME_SIZE]) {
    std::size_t length = strnlen(name, VIDEO_FILE_NAME_SIZE);
    if (length == VIDEO_FILE_NAME_SIZE) return false;
    int converted = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(length) + 1, wide,
                                        static_cast<int>(VIDEO_FILE_NAME_SIZE));
    return converted > 0;
}

bool IsDiskFile(const WCHAR* name) {
    // Opening a pipe does not wait for its server, and opening a device reads nothing. The quality
    // of service keeps a pipe's server from acting as this process's user on the strength of it.
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT |
                                  SECURITY_ANONYMOUS,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
}
