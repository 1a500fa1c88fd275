// An extension library that takes the blur object's place and runs like one that does nothing, but
// whose DestroyRunObject never returns: what mfxrun does when a library's teardown stalls (a media
// graph whose release waits for ever).
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// The host's identification record as far as the host reads it (host/HostRecords.h lays it out).
#pragma pack(push, 1)
struct Identification {
    void* conditions;
    void* actions;
    void* expressions;
    int16_t conditionCount;
    int16_t actionCount;
    int16_t expressionCount;
    uint16_t editDataSize;
    uint32_t flags;
    uint8_t priority;
    uint8_t reserved25;
    int16_t preferences;
    uint32_t identifier;
    int16_t version;
    int16_t reserved34;
};
#pragma pack(pop)

void* EmptyTable[] = {nullptr};
constexpr uint32_t BLUR_IDENTIFIER = 0x426C7552u;  // the blur object's, which mfxrun checks
constexpr DWORD RECORD_SIZE = 1024;                // the host's 672 bytes and room to spare

}  // namespace

extern "C" {

__declspec(dllexport) DWORD __stdcall GetInfos(int) { return 0x300; }

__declspec(dllexport) int __stdcall GetRunObjectInfos(void*, Identification* info) {
    std::memset(info, 0, sizeof *info);
    info->conditions = info->actions = info->expressions = EmptyTable;
    info->editDataSize = 40;
    info->identifier = BLUR_IDENTIFIER;
    return 1;
}

__declspec(dllexport) DWORD __stdcall GetRunObjectDataSize(void*, void*) { return RECORD_SIZE; }
__declspec(dllexport) int __stdcall CreateRunObject(void*, void*, void*) { return 0; }
__declspec(dllexport) int __stdcall HandleRunObject(void*) { return 0; }
__declspec(dllexport) int __stdcall DisplayRunObject(void*) { return 0; }

__declspec(dllexport) int __stdcall DestroyRunObject(void*, long) {
    Sleep(INFINITE);
    return 0;
}

}
