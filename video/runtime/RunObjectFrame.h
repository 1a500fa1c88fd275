// The display step's geometry: the object's rectangle, scaled when the frame window's client area
// no longer has the size it had when the object was created.
#pragma once

#include <cstdint>

struct PlayerRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// x and width follow the client width, y and height the client height, each product truncated
// toward zero. An unchanged client size, or a creation size of 0 in a direction, leaves the values
// of that direction as they are.
PlayerRect ScalePlayerRect(PlayerRect rect, int32_t clientWidth, int32_t clientHeight,
                           int32_t creationWidth, int32_t creationHeight);
