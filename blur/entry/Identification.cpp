// What the host asks first: the interface version, the identification record, the object's texts.
#include <windows.h>

#include "ExtensionInfo.h"
#include "HostRecords.h"
#include "ModuleState.h"
#include "records/BlurEditData.h"
#include "entry/ActionTable.h"
#include "runtime/Actions.h"

namespace {

constexpr uint32_t BLUR_IDENTIFIER = 0x426C7552;  // "RulB" in memory order
constexpr uint32_t BLUR_OBJECT_FLAGS = 0x0B14;
constexpr int16_t BLUR_PREFERENCES = 0x01D3;
constexpr DWORD BLUR_HOST_BUILD = 247;  // the host build the object needs

// The empty condition and expression tables: only their end marker.
void* const kNoRoutines[1] = {nullptr};

}  // namespace

extern "C" {

DWORD MFX_CALL GetInfos(int which) { return ExtensionInfo(which, BLUR_HOST_BUILD); }

int16_t MFX_CALL GetRunObjectInfos(HostEnvironment*, RunObjectInfo* info) {
    if (!info) return 0;
    info->conditions = const_cast<void**>(kNoRoutines);
    info->actions = BlurActionRoutines();
    info->expressions = const_cast<void**>(kNoRoutines);
    info->conditionCount = 0;
    info->actionCount = BLUR_ACTION_COUNT;
    info->expressionCount = 0;
    info->editDataSize = BLUR_EDIT_DATA_DECLARED_SIZE;
    info->flags = BLUR_OBJECT_FLAGS;
    info->priority = 100;
    info->preferences = BLUR_PREFERENCES;
    info->identifier = BLUR_IDENTIFIER;
    info->version = 1;
    return 1;
}

void MFX_CALL GetObjInfos(HostEnvironment*, void*, LPSTR name, LPSTR author, LPSTR legal,
                          LPSTR comment, LPSTR web) {
    if (name) LoadStringA(BlurModule, 128, name, 255);
    if (author) LoadStringA(BlurModule, 129, author, 255);
    if (legal) LoadStringA(BlurModule, 130, legal, 255);
    if (comment) LoadStringA(BlurModule, 131, comment, 1024);
    if (web) LoadStringA(BlurModule, 132, web, 255);
}

}  // extern "C"
