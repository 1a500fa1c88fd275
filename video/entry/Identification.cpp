// What the host asks first of the library: the interface answers, the identification record with
// the routine tables, and the size of an instance record.
#include <windows.h>

#include "ExtensionInfo.h"
#include "HostRecords.h"
#include "RoutineTables.h"
#include "records/VideoEditData.h"
#include "records/VideoRunData.h"

namespace {

constexpr uint32_t VIDEO_IDENTIFIER = 0x56494432;  // "2DIV" in memory order
constexpr uint32_t VIDEO_OBJECT_FLAGS = 0x0315;
constexpr uint8_t VIDEO_PRIORITY = 100;
constexpr int16_t VIDEO_PREFERENCES = 0x01C3;
constexpr int16_t VIDEO_VERSION = 1;
constexpr DWORD VIDEO_HOST_BUILD = 243;

}  // namespace

extern "C" {

DWORD MFX_CALL GetInfos(int which) { return ExtensionInfo(which, VIDEO_HOST_BUILD); }

LRESULT MFX_CALL GetRunObjectInfos(HostEnvironment*, RunObjectInfo* info) {
    info->conditions = ConditionRoutines.slots;
    info->actions = ActionRoutines.slots;
    info->expressions = ExpressionRoutines.slots;
    info->conditionCount = VIDEO_CONDITION_COUNT;
    info->actionCount = VIDEO_ACTION_COUNT;
    info->expressionCount = VIDEO_EXPRESSION_COUNT;
    info->editDataSize = sizeof(VideoEditData);
    info->flags = VIDEO_OBJECT_FLAGS;
    info->priority = VIDEO_PRIORITY;
    info->preferences = VIDEO_PREFERENCES;
    info->identifier = VIDEO_IDENTIFIER;
    info->version = VIDEO_VERSION;
    return 1;
}

DWORD MFX_CALL GetRunObjectDataSize(RunHeader*, void*) { return sizeof(VideoRunData); }

}  // extern "C"
