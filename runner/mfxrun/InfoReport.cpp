/*
 * Loads one extension library through the host runtime and prints what it reports, without
 * creating an object from it. The raw GetInfos answers come first, then the fields of the info
 * record, with each declared routine count set beside the count found in its table so that a
 * mismatch shows. The last line asks the library for the size of its run-time record.
 */
#include "InfoReport.h"

#include <cstdio>

#include "HostRuntime.h"

namespace mfx {

namespace {

// Reads the four bytes from the lowest up, so 0x44434241 gives "ABCD". Bytes outside printable
// ASCII become dots, which keeps the text four characters long.
std::string IdentifierText(uint32_t identifier) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((identifier >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    return text;
}

// Counts entries up to the first null, but never reads past limit. Callers pass the declared count
// plus one: for a declared 3, a table with an empty third slot gives 2, and one with no null after
// its third entry gives 4. A null table counts as 0.
int CountRoutines(void* table, int limit) {
    if (!table) return 0;
    auto** entries = static_cast<void**>(table);
    int n = 0;
    while (n < limit && entries[n]) ++n;
    return n;
}

}  // namespace

int PrintLibraryInfo(const std::string& path) {
    HostRuntime host;
    std::string error;
    ExtensionLibrary* library = host.LoadLibrary(path, &error);
    if (!library) {
        // The reason goes to standard error, so standard output holds only a library's answers.
        std::fprintf(stderr, "mfxrun: %s\n", error.c_str());
        return 2;
    }
    auto getInfos = library->Get<GetInfosFn>("GetInfos");
    std::printf("library: %s\n", path.c_str());
    std::printf("GetInfos:");
    for (int which = 0; which <= 8; ++which) {
        std::printf(" %d=0x%lx", which, static_cast<unsigned long>(getInfos(which)));
    }
    std::printf("\n");
    const RunObjectInfo& info = library->info();
    std::printf("identifier: 0x%08lx \"%s\"\n", static_cast<unsigned long>(info.identifier),
                IdentifierText(info.identifier).c_str());
    std::printf("version: %d\n", info.version);
    // The cast to 16 bits stops sign extension: a value of -1 prints as 0xffff, not 0xffffffff.
    std::printf("flags: 0x%04lx  priority: %u  preferences: 0x%04x\n",
                static_cast<unsigned long>(info.flags), info.priority,
                static_cast<unsigned>(static_cast<uint16_t>(info.preferences)));
    std::printf("edit data size: %u bytes\n", info.editDataSize);
    // The tables end with a null entry; a slot not yet filled shows as a shorter table.
    std::printf("conditions: %d (table holds %d)\n", info.conditionCount,
                CountRoutines(info.conditions, info.conditionCount + 1));
    std::printf("actions: %d (table holds %d)\n", info.actionCount,
                CountRoutines(info.actions, info.actionCount + 1));
    std::printf("expressions: %d (table holds %d)\n", info.expressionCount,
                CountRoutines(info.expressions, info.expressionCount + 1));
    // No object exists here, so the library is handed a zeroed block as edit data; the size
    // printed is its answer for that block.
    uint8_t editData[512] = {};
    std::printf("run-time record: %lu bytes\n",
                static_cast<unsigned long>(library->getRunObjectDataSize(&host.runHeader(), editData)));
    return 0;
}

}  // namespace mfx
