/*
 * Picks the seeking format from the record's options and offers a format to the graph through pMS.
 */
#include "TimeFormat.h"

#include "records/VideoEditData.h"

int UseTimeFormat(VideoRunData& record, GUID format) {
    if (!record.pMS) return -1;
    return record.pMS->SetTimeFormat(&format) == S_OK ? 0 : -1;
}

GUID OptionTimeFormat(const VideoRunData& record) {
    return (record.rvidOptions & VOPT_FRAME_MODE) ? TIME_FORMAT_FRAME : TIME_FORMAT_MEDIA_TIME;
}
