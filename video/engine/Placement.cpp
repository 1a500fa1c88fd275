/*
 * Settles position and size between the object and its player window after an open: either the
 * object's size rules and the engine refits the picture, or the window's size is written back into
 * the object.
 */
#include "engine/Placement.h"

#include "engine/MediaEngine.h"
#include "records/VideoEditData.h"

bool PlaceAfterOpen(VideoRunData& record) {
    ObjectHeader& object = record.header;
    int x = object.x;
    int y = object.y;
    if (object.runHeader) {
        x -= object.runHeader->displayOriginX;
        y -= object.runHeader->displayOriginY;
    }

    if (!(record.rvidOptions & VOPT_DEFAULT_SIZE)) {
        if (!SetWindowPos(record.rvidHWnd, nullptr, x, y, object.width, object.height, SWP_NOZORDER))
            return false;
        EngineOf(record).FitToWindow(record);
        return true;
    }

    // Default size: the window keeps what the open gave it (native size and edges, or 32 by 32).
    if (!SetWindowPos(record.rvidHWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER)) return false;
    // Doubling precedes the measurement below, so the object takes the doubled size.
    if (record.rvidOptions & VOPT_X2) EngineOf(record).SizeToVideo(record, 2, 1);
    RECT window{};
    GetWindowRect(record.rvidHWnd, &window);
    // Edges at 100 and 420 give a width of 321.
    object.width = window.right - window.left + 1;
    object.height = window.bottom - window.top + 1;
    return true;
}
