/*
 * Overwrites every byte of a host record that is not listed as named, using a repeating four-byte
 * pattern. Each public fill function pairs a record with its table of named byte ranges and hands
 * both to FillUnnamed, which walks the record byte by byte. Named bytes are skipped, so they may
 * be set before or after the fill, but a value kept in an unlisted byte is lost unless it is
 * written afterwards. A field newly treated as named therefore needs an entry in its table.
 */
#include "BareHost.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace mfx {

namespace {

// A byte range within a record: it covers offset up to, but not including, offset + size.
struct Named {
    std::size_t offset, size;
};

// The named fields of the host's records, as the interface gives them.
constexpr Named OBJECT_HEADER_FIELDS[] = {
    {offsetof(ObjectHeader, runHeader), 4},   {offsetof(ObjectHeader, x), 4},
    {offsetof(ObjectHeader, y), 4},           {offsetof(ObjectHeader, width), 4},
    {offsetof(ObjectHeader, height), 4},      {offsetof(ObjectHeader, displayRect), sizeof(RECT)},
    {offsetof(ObjectHeader, flags), 2},       {offsetof(ObjectHeader, windowBlockOffset), 4},
    {offsetof(ObjectHeader, redisplayRequest), 4},
};

constexpr Named RUN_HEADER_FIELDS[] = {
    {offsetof(RunHeader, displayWindowId), 4},  {offsetof(RunHeader, applicationId), 4},
    {offsetof(RunHeader, frameWindow), 4},      {offsetof(RunHeader, displayOriginX), 4},
    {offsetof(RunHeader, displayOriginY), 4},   {offsetof(RunHeader, hookBlock), 4},
    {offsetof(RunHeader, eventCallback), 4},    {offsetof(RunHeader, pauseCallback), 4},
    {offsetof(RunHeader, continueCallback), 4}, {offsetof(RunHeader, subclassCallback), 4},
    {offsetof(RunHeader, redrawCallback), 4},   {offsetof(RunHeader, getParameterCallback), 4},
    {offsetof(RunHeader, eventLoopCounter), 4}, {offsetof(RunHeader, windowPropertyName), 4},
    {offsetof(RunHeader, objectList), 4},
};

constexpr Named ENVIRONMENT_FIELDS[] = {
    {offsetof(HostEnvironment, applicationId), 4}, {offsetof(HostEnvironment, editorWindowId), 4},
    {offsetof(HostEnvironment, displayWindow), 4}, {offsetof(HostEnvironment, editImage), 4},
    {offsetof(HostEnvironment, version), 4},       {offsetof(HostEnvironment, callFunction), 4},
};

constexpr Named LIST_ENTRY_FIELDS[] = {{offsetof(ObjectListEntry, record), 4}};

// Takes the pattern's bytes from the lowest up, by position in the record: offset 6 gives 6 % 4 =
// 2, a shift of 16 and so 0xB1.
uint8_t PatternByte(std::size_t offset) {
    return static_cast<uint8_t>(BARE_HOST_PATTERN >> (8 * (offset % 4)));
}

// The table's length is deduced from the array; more adds ranges that only one kind of record has.
template <std::size_t N>
void FillUnnamed(uint8_t* bytes, std::size_t size, const Named (&named)[N],
                 std::initializer_list<Named> more = {}) {
    auto isNamed = [&](std::size_t i) {
        for (const Named& f : named)
            if (i >= f.offset && i < f.offset + f.size) return true;
        for (const Named& f : more)
            if (i >= f.offset && i < f.offset + f.size) return true;
        return false;
    };
    for (std::size_t i = 0; i < size; ++i)
        if (!isNamed(i)) bytes[i] = PatternByte(i);
}

}  // namespace

// Unset, empty and exactly "0" mean off. Any other text switches the mode on, even "false" or
// "00".
bool BareHostRequested() {
    const char* value = std::getenv("MFX_BARE_HOST");
    return value && *value && std::strcmp(value, "0") != 0;
}

void FillUnnamedObjectHeader(ObjectHeader& header) {
    FillUnnamed(reinterpret_cast<uint8_t*>(&header), sizeof(header), OBJECT_HEADER_FIELDS);
}

void FillUnnamedRunHeader(RunHeader& runHeader) {
    FillUnnamed(reinterpret_cast<uint8_t*>(&runHeader), sizeof(runHeader), RUN_HEADER_FIELDS);
}

void FillUnnamedEnvironment(HostEnvironment& environment) {
    FillUnnamed(reinterpret_cast<uint8_t*>(&environment), sizeof(environment), ENVIRONMENT_FIELDS);
}

void FillUnnamedListEntry(ObjectListEntry& entry) {
    FillUnnamed(reinterpret_cast<uint8_t*>(&entry), sizeof(entry), LIST_ENTRY_FIELDS);
}

void FillUnnamedBuiltinRecord(uint8_t* record, std::size_t size) {
    // A record this short cannot hold the whole header, so only the run header field is spared;
    // other header fields that would fall within its size are overwritten too.
    if (size < HOST_OBJECT_PART_SIZE) {
        FillUnnamed(record, size, {Named{offsetof(ObjectHeader, runHeader), 4}});
        return;
    }
    // The surface pointer lies beyond the header, so the shared header table does not list it and
    // it is added here.
    FillUnnamed(record, size, OBJECT_HEADER_FIELDS, {Named{OVERLAY_SURFACE_OFFSET, 4}});
}

}  // namespace mfx
