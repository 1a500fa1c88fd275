/*
 * Tests build and version separately: 0x030000F6 fails because its build is 246.
 */
#include "HostVersion.h"

bool HostVersionPasses(const HostEnvironment* environment) {
    if (!environment || !environment->version) return false;
    DWORD value = environment->version();
    return (value & 0xFFF) >= 247 && (value >> 16) >= 0x0200;
}
