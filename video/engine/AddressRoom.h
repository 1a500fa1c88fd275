// Whether the process has the address space another open video takes. Opening a file is when a
// video takes nearly all its room (its decoder, its threads' stacks, its frame buffers): measured
// under Wine on H.264 files, some 14 MB and 18 bytes a pixel, 51 MB at 1920 x 1080, and nothing more
// while it plays. The picture's size is known only once the file is open, so the room asked for is
// that of a 1920 x 1080 video, with a margin.
#pragma once

#include <cstdint>

constexpr unsigned long long VIDEO_ADDRESS_NEED = 64ULL << 20;

// The free address space of the process in pieces of 1 MB or more (smaller ones take no frame).
unsigned long long FreeAddressSpace();

// FreeAddressSpace() >= VIDEO_ADDRESS_NEED.
bool RoomForAnotherVideo();
