// The video object's play states, position marks and click types: the values its conditions test
// and its engine and window procedure write.
#pragma once

#include <cstdint>

enum VideoPlayState : int32_t {
    PLAY_STATE_STOPPED = 0,
    PLAY_STATE_PAUSED = 1,
    PLAY_STATE_PLAYING = 2,
    PLAY_STATE_CUED = 3,  // opened or rewound, not yet played
};

enum VideoPosMark : int32_t {
    POS_MARK_MOVING = 2,
    POS_MARK_NO_MEDIA = 3,
    POS_MARK_AT_END = 4,
    POS_MARK_AT_START = 5,
};

// The parameter of "User %0 within %o" and the click the player window recorded.
enum VideoClickType : int16_t {
    CLICK_NONE = -4,      // no click since creation or the last file opened
    CLICK_CONSUMED = -1,  // an event has taken the click
    CLICK_LEFT = 0,
    CLICK_MIDDLE = 1,
    CLICK_RIGHT = 2,
    CLICK_LEFT_DOUBLE = 256,
    CLICK_MIDDLE_DOUBLE = 257,
    CLICK_RIGHT_DOUBLE = 258,
};
