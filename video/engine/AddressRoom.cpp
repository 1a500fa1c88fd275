/*
 * Walks the process's address space region by region and compares the free total with one video's
 * need.
 */
#include "engine/AddressRoom.h"

#include <windows.h>

unsigned long long FreeAddressSpace() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const auto* at = static_cast<const char*>(system.lpMinimumApplicationAddress);
    const auto* end = static_cast<const char*>(system.lpMaximumApplicationAddress);
    constexpr SIZE_T USEFUL = 1u << 20;
    unsigned long long free = 0;
    MEMORY_BASIC_INFORMATION region{};
    while (at < end && VirtualQuery(at, &region, sizeof(region)) == sizeof(region)) {
        // Adds up separate holes: free regions of 3 MB and 512 KB count as 3 MB.
        if (region.State == MEM_FREE && region.RegionSize >= USEFUL) free += region.RegionSize;
        const auto* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        // Ends the walk if the address fails to advance.
        if (next <= at) break;
        at = next;
    }
    return free;
}

bool RoomForAnotherVideo() { return FreeAddressSpace() >= VIDEO_ADDRESS_NEED; }
