// A host with nothing extra. The host's interface names a few fields of its records; the real host
// fills every other byte with values of its own, which an extension object must not rely on. In this
// mode the stand-in host puts a pattern into every byte of the object header, the run header, the
// object list and the host environment that the interface does not name (and the runner does not
// need), and fills no kind identifier (object header byte 12) and no list count (run header byte
// 4732). The pattern reads as a non-zero flag, a negative count and a pointer into nowhere, so a
// library that reads such a byte goes wrong in its tests.
//
// Switched on by HostRuntimeOptions::bareHost, or for a whole test program by the environment
// variable MFX_BARE_HOST set to anything but "" or "0".
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"

namespace mfx {

// In memory order: ED A5 B1 EE, over and over.
constexpr uint32_t BARE_HOST_PATTERN = 0xEEB1A5EDu;

bool BareHostRequested();

// Each puts the pattern into the bytes of its record that the interface does not name, leaving the
// named fields as they are.
void FillUnnamedObjectHeader(ObjectHeader& header);
void FillUnnamedRunHeader(RunHeader& runHeader);
void FillUnnamedEnvironment(HostEnvironment& environment);
void FillUnnamedListEntry(ObjectListEntry& entry);
// A record of one of the host's own objects (the overlay): its header as above and all of its bytes
// after the header but the surface pointer at byte 360; records shorter than a header keep only
// their run header.
void FillUnnamedBuiltinRecord(uint8_t* record, std::size_t size);

}  // namespace mfx
