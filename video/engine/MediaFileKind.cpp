#include "engine/MediaFileKind.h"

#include <cstring>

namespace {

enum class NameKind { DoesNotOpen, DiskFile, Other };

NameKind KindOf(const WCHAR* name) {
    // Opening a pipe does not wait for its server, and opening a device reads nothing. The quality
    // of service keeps a pipe's server from acting as this process's user on the strength of it.
    // Backup semantics let a folder open, so that it is told apart from a name that is not there.
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                                  SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Only a name that is not there, or is no file name at all (a URL), is the graph's to try:
        // a busy pipe may be free by the time the graph opens it, and then holds it for ever; a file
        // shared away or denied is refused here as there.
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
            case ERROR_BAD_PATHNAME:
            case ERROR_BAD_NETPATH:
            case ERROR_BAD_NET_NAME:
            case ERROR_INVALID_DRIVE:
                return NameKind::DoesNotOpen;
            default:
                return NameKind::Other;
        }
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool diskFile = GetFileType(file) == FILE_TYPE_DISK &&
                          GetFileInformationByHandle(file, &information) &&
                          !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    return diskFile ? NameKind::DiskFile : NameKind::Other;
}

}  // namespace

bool WideFileName(const char* name, WCHAR (&wide)[VIDEO_FILE_NAME_SIZE]) {
    std::size_t length = strnlen(name, VIDEO_FILE_NAME_SIZE);
    if (length == VIDEO_FILE_NAME_SIZE) return false;
    int converted = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(length) + 1, wide,
                                        static_cast<int>(VIDEO_FILE_NAME_SIZE));
    return converted > 0;
}

bool MayReachGraph(const WCHAR* name) { return KindOf(name) != NameKind::Other; }

bool IsDiskFile(const WCHAR* name) { return KindOf(name) == NameKind::DiskFile; }
