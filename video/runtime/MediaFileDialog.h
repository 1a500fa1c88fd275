// The file-open dialog of "New file from selector", titled "Media".
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstddef>

constexpr std::size_t MEDIA_DIALOG_BUFFER_SIZE = 260;

// Opens the dialog with an empty name box. Non-zero when the user chose a file, whose name then
// stands in buffer (MEDIA_DIALOG_BUFFER_SIZE bytes); 0 when cancelled or failed.
BOOL SelectMediaFile(char* buffer, HWND owner);

// The one dialog record of the library, shared by every video object; the first dialog of the
// process starts at the root of the current drive.
const OPENFILENAMEA& MediaDialogRecord();
