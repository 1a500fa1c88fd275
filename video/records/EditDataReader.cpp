#include "EditDataReader.h"

#include <cstring>

namespace {

// The stored name should end with its NUL inside its 134 bytes, but a damaged or foreign record
// may not: never read beyond the field, and always leave a terminated name.
void CopyFileName(char (&target)[VIDEO_FILE_NAME_SIZE],
                  const char (&source)[VIDEO_EDIT_FILE_NAME_SIZE]) {
    std::size_t length = 0;
    while (length < sizeof(source) && source[length] != '\0') ++length;
    if (length > sizeof(target) - 1) length = sizeof(target) - 1;
    std::memcpy(target, source, length);
    std::memset(target + length, 0, sizeof(target) - length);
}

}  // namespace

void ReadEditData(VideoRunData& record, const VideoEditData& editData) {
    CopyFileName(record.rvidFileName, editData.edFileName);
    record.header.width = editData.edWidth;
    record.header.height = editData.edHeight;
    record.rvidOptions = editData.edOptions;
    record.rvidKeepAspect = (editData.edOptions & VOPT_KEEP_ASPECT) ? 1 : 0;
    record.rvidVisible = (editData.edOptions & VOPT_HIDE_AT_START) ? 0 : 1;
}

DWORD PlayerWindowExStyle(uint16_t options) {
    DWORD style = WS_EX_CONTROLPARENT;
    if (options & VOPT_BORDER_CLIENT) style |= WS_EX_CLIENTEDGE;
    if (options & VOPT_BORDER_STATIC) style |= WS_EX_STATICEDGE;
    if (options & VOPT_BORDER_DIALOG) style |= WS_EX_DLGMODALFRAME;
    return style;
}
