/*
 * Copies the setup record's name, size and options into the instance record, and turns its border
 * bits into window styles. The 134-byte name field always fits the 260-byte target, so no name is
 * cut.
 */
#include "EditDataReader.h"

#include "EditDataFields.h"

void ReadEditData(VideoRunData& record, const VideoEditData& editData) {
    editfields::CopyBoundedName(record.rvidFileName, sizeof(record.rvidFileName), editData.edFileName,
                                sizeof(editData.edFileName));
    record.header.width = editData.edWidth;
    record.header.height = editData.edHeight;
    record.rvidOptions = editData.edOptions;
    const editfields::OptionFlags flags = editfields::ReadOptionFlags(editData.edOptions);
    record.rvidKeepAspect = flags.keepAspect ? 1 : 0;
    record.rvidVisible = flags.visible ? 1 : 0;
}

// The bits combine: 0x0300 gives both the static and the client edge.
DWORD PlayerWindowExStyle(uint16_t options) {
    DWORD style = WS_EX_CONTROLPARENT;
    if (options & VOPT_BORDER_CLIENT) style |= WS_EX_CLIENTEDGE;
    if (options & VOPT_BORDER_STATIC) style |= WS_EX_STATICEDGE;
    if (options & VOPT_BORDER_DIALOG) style |= WS_EX_DLGMODALFRAME;
    return style;
}
