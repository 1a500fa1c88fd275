/*
 * Fills one static dialog record afresh for each call and runs the ANSI open dialog on it, with
 * the caller's buffer receiving the path. The record keeps pointing at that buffer after the call,
 * so lpstrFile is valid only while the buffer lives.
 */
#include "MediaFileDialog.h"

namespace {

// Pairs of description and pattern, each NUL-terminated, the list ending with an empty text.
const char MEDIA_FILTERS[] =
    "Video Files (*.avi; *.qt; *.mov; *.mpg; *.mpeg; *.m1v; *.dat)\0"
    "*.avi; *.qt; *.mov; *.mpg; *.mpeg; *.m1v; *.dat\0"
    "Audio files (*.wav; *.mpa; *.mp2; *.mp3; *.au; *.aif; *.aiff; *.snd)\0"
    "*.wav; *.mpa; *.mp2; *.mp3; *.au; *.aif; *.aiff; *.snd\0"
    "WMT Files (*.asf; *.wma; *.wmv)\0"
    "*.asf; *.wma; *.wmv\0"
    "MIDI Files (*.mid, *.midi, *.rmi)\0"
    "*.mid; *.midi; *.rmi\0"
    "Image Files (*.jpg, *.bmp, *.gif, *.tga)\0"
    "*.jpg; *.bmp; *.gif; *.tga\0"
    "All Files (*.*)\0"
    "*.*;\0";

OPENFILENAMEA DialogRecord{};
bool InitialFolderOffered = false;

// 88 bytes is the structure's size in a 32-bit build; a 64-bit build stops here.
static_assert(sizeof(OPENFILENAMEA) == 88);

}  // namespace

BOOL SelectMediaFile(char* buffer, HWND owner) {
    buffer[0] = '\0';
    DialogRecord.lStructSize = sizeof(OPENFILENAMEA);
    DialogRecord.hwndOwner = owner;
    DialogRecord.lpstrFilter = MEDIA_FILTERS;
    DialogRecord.lpstrCustomFilter = nullptr;
    // Set anew each time, since the dialog writes the user's filter choice back here.
    DialogRecord.nFilterIndex = 1;
    DialogRecord.lpstrFile = buffer;
    DialogRecord.nMaxFile = MEDIA_DIALOG_BUFFER_SIZE;
    DialogRecord.lpstrFileTitle = nullptr;
    DialogRecord.lpstrTitle = "Media";
    DialogRecord.lpstrDefExt = "*";
    DialogRecord.Flags = OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // Later dialogs start wherever the dialog itself chooses (usually the last folder used).
    DialogRecord.lpstrInitialDir = InitialFolderOffered ? nullptr : "\\";
    // Set before the dialog runs, so a cancelled first dialog counts too.
    InitialFolderOffered = true;
    return GetOpenFileNameA(&DialogRecord);
}

const OPENFILENAMEA& MediaDialogRecord() { return DialogRecord; }
