/*
 * Redirects a loaded module's calls to one function by overwriting the pointer it calls through.
 * The constructor finds that slot by walking the import directory in memory, keeps the pointer it
 * held and writes the replacement; the destructor writes the kept pointer back. If no slot is
 * found, both leave the module alone.
 */
#include "ImportReplacement.h"

#include <cstring>

namespace enginetest {

namespace {

// The import table slot through which `module` calls `function` of `dll`, or null.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
    if (!module) return nullptr;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
        const DWORD lookup = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + lookup);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        // The two arrays run in parallel: the third name belongs to the third slot.
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name, so its value must not be followed as an offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void WriteSlot(void** slot, void* value) {
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportReplacement::ImportReplacement(HMODULE module, const char* dll, const char* function,
                                     void* replacement)
    : slot_(ImportSlot(module, dll, function)) {
    if (!slot_) return;
    original_ = *slot_;
    WriteSlot(slot_, replacement);
}

ImportReplacement::~ImportReplacement() {
    // Two replacements of the same slot must go in reverse order, since the later one kept the
    // earlier one's function as its original.
    if (slot_) WriteSlot(slot_, original_);
}

}  // namespace enginetest
