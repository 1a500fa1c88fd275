#include "MediaOpening.h"

#include "engine/MediaGraph.h"

int OpenMedia(VideoRunData& record) {
    record.rvidPlayState = PLAY_STATE_STOPPED;
    record.rvidPosMark = POS_MARK_AT_START;
    record.rvidVolume = 0;
    ReleaseGraph(record);
    if (OpenGraph(record) < 0) {
        CloseMedia(record);
        return -1;
    }
    return 0;
}
