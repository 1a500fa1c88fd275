// The host's records as the extension objects see them. The host lays them out; every offset that an
// object or the stand-in host relies on is pinned below on the 32-bit build. Plain structs only: the
// host allocates, zero-fills and frees them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#define MFX_CALL __stdcall

struct RunHeader;

// ---- Callbacks -----------------------------------------------------------------------------------

// Run-header callbacks: (object record, a, b), 32-bit answer.
typedef LRESULT(MFX_CALL* HostCallback)(void* record, LPARAM a, LPARAM b);

// The routine an object hands to the subclass callback: (run header, window, message, wParam, lParam).
typedef LRESULT(MFX_CALL* SubclassRoutine)(RunHeader* runHeader, HWND window, UINT message,
                                           WPARAM wParam, LPARAM lParam);

// Routine tables: conditions and actions (record, param1, param2), expressions (record, param1).
typedef LRESULT(MFX_CALL* ConditionRoutine)(void* record, LPARAM param1, LPARAM param2);
typedef LRESULT(MFX_CALL* ActionRoutine)(void* record, LPARAM param1, LPARAM param2);
typedef LRESULT(MFX_CALL* ExpressionRoutine)(void* record, LPARAM param1);

// Editor-side services of the host environment.
typedef DWORD(MFX_CALL* VersionCallback)();
typedef LPARAM(MFX_CALL* CallFunctionCallback)(void* editData, int function, LPARAM a, LPARAM b,
                                               LPARAM c);
struct EditImageRecord;
typedef BOOL(MFX_CALL* EditImageCallback)(void* editData, EditImageRecord* image, HWND parent);

// Numbers of the call-function callback used by the objects.
enum HostFunction : int {
    HOST_FUNCTION_INSERT_PROPERTIES = 1,
    HOST_FUNCTION_REFRESH_PROPERTY = 4,
    HOST_FUNCTION_REALLOC_EDIT_DATA = 5,
    HOST_FUNCTION_REDRAW_OBJECT = 18,
};

// ---- HostEnvironment: first argument of Initialize, Free, GetRunObjectInfos and the editor entries --

struct HostEnvironment {
    uint32_t reserved0;
    uint32_t applicationId;          // 4
    uint32_t reserved8;
    uint32_t editorWindowId;         // 12: a window identifier of the surface library
    uint32_t reserved16;
    HWND displayWindow;              // 20
    uint8_t reserved24[284 - 24];
    EditImageCallback editImage;     // 284
    uint8_t reserved288[336 - 288];
    VersionCallback version;         // 336
    CallFunctionCallback callFunction;  // 340
    uint8_t reserved344[16];
};

// ---- RunObjectInfo: what GetRunObjectInfos hands over --------------------------------------------

#pragma pack(push, 2)
struct RunObjectInfo {
    void* conditions;     // 0: null-terminated tables of routines
    void* actions;        // 4
    void* expressions;    // 8
    int16_t conditionCount;   // 12
    int16_t actionCount;      // 14
    int16_t expressionCount;  // 16
    uint16_t editDataSize;    // 18
    uint32_t flags;           // 20
    uint8_t priority;         // 24
    uint8_t reserved25;
    int16_t preferences;      // 26
    uint32_t identifier;      // 28
    int16_t version;          // 32
    int16_t reserved34;
};
#pragma pack(pop)

// ---- Edit data: the setup record the host stores; its first 20 bytes are the host's ----------------

struct EditDataHeader {
    uint8_t bytes[20];
};

// ---- ObjectHeader: bytes 0 to 671 of every instance record ---------------------------------------

enum ObjectFlags : int16_t {
    OBJECT_FLAG_FLOAT_ANSWER = 0x4000,
    OBJECT_FLAG_TEXT_ANSWER = (int16_t)0x8000,
};

constexpr std::size_t HOST_OBJECT_PART_SIZE = 672;

struct ObjectHeader {
    int16_t number;              // 0: the object's fixed-value index, as the host numbers it
    int16_t reserved2;
    uint32_t reserved4;
    RunHeader* runHeader;        // 8
    uint32_t identifier;         // 12: the stand-in host's own kind word; the interface defines none,
                                 // so the libraries never read it
    uint8_t reserved16[76 - 16];
    int32_t x;                   // 76: frame coordinates
    int32_t reserved80;
    int32_t y;                   // 84
    uint8_t reserved88[96 - 88];
    int32_t width;               // 96
    int32_t height;              // 100
    RECT displayRect;            // 104: left, top, right, bottom in window coordinates
    uint8_t reserved120[124 - 120];
    int16_t flags;               // 124: OBJECT_FLAG_FLOAT_ANSWER, OBJECT_FLAG_TEXT_ANSWER
    int16_t reserved126;
    uint8_t reserved128[176 - 128];
    int32_t windowBlockOffset;   // 176
    uint8_t reserved180[252 - 180];
    int32_t redisplayRequest;    // 252: the objects set 1, only the host clears it
    uint8_t reserved256[HOST_OBJECT_PART_SIZE - 256];
};

// What HandleRunObject answers when the object wants the host to display it again.
constexpr LRESULT HANDLE_ASK_DISPLAY = 2;

// The host displays the object again at its next turn; only the host clears the request.
inline void RequestRedisplay(ObjectHeader& object) { object.redisplayRequest = 1; }

// The overlay object of the host keeps the surface it draws into at byte 360 of its record.
constexpr std::size_t OVERLAY_SURFACE_OFFSET = 360;
// The kind word the stand-in host gives its overlays ("OVRL" in memory order): its own, not the
// interface's.
constexpr uint32_t OVERLAY_IDENTIFIER = 0x4C52564F;

// ---- RunHeader: the host's run-time state, shared by all objects of the application --------------

struct ObjectListEntry {
    void* record;     // the instance record, or null for a free slot
    uint32_t reserved;
};

struct RunHeader {
    uint32_t displayWindowId;     // 0: window identifier of the surface library
    uint32_t reserved4;
    uint32_t applicationId;       // 8
    HWND frameWindow;             // 12
    uint8_t reserved16[176 - 16];
    int32_t displayOriginX;       // 176: scroll offsets of the frame
    int32_t displayOriginY;       // 180
    uint8_t reserved184[376 - 184];
    int32_t hookBlock;            // 376: non-zero while the host blocks mouse hooks
    uint8_t reserved380[864 - 380];
    HostCallback eventCallback;   // 864
    uint8_t reserved868[888 - 868];
    HostCallback pauseCallback;   // 888
    HostCallback continueCallback;  // 892
    uint8_t reserved896[904 - 896];
    HostCallback subclassCallback;  // 904
    HostCallback redrawCallback;    // 908
    uint8_t reserved912[928 - 912];
    HostCallback getParameterCallback;  // 928
    uint8_t reserved932[1248 - 932];
    int32_t eventLoopCounter;     // 1248
    uint8_t reserved1252[1312 - 1252];
    const char* windowPropertyName;  // 1312: name of the window property that holds an object's record
    uint8_t reserved1316[4728 - 1316];
    ObjectListEntry* objectList;  // 4728: index = fixed value & 0xFFFF
    int32_t objectListCount;      // 4732: the stand-in host's own; the interface gives no count
    uint8_t reserved4736[64];
};

// ---- Editor records ------------------------------------------------------------------------------

struct EditImageRecord {
    int32_t size;          // 24
    const char* title;     // null: the host's default title
    int32_t image;         // image handle in and out
    int32_t options;
    int32_t defaultWidth;
    int32_t defaultHeight;
};

struct ImageInfoRecord {
    uint8_t reserved0[12];
    int16_t width;         // 12
    int16_t height;        // 14
    uint8_t reserved16[16];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(HostEnvironment, applicationId) == 4);
static_assert(offsetof(HostEnvironment, editorWindowId) == 12);
static_assert(offsetof(HostEnvironment, displayWindow) == 20);
static_assert(offsetof(HostEnvironment, editImage) == 284);
static_assert(offsetof(HostEnvironment, version) == 336);
static_assert(offsetof(HostEnvironment, callFunction) == 340);

static_assert(offsetof(RunObjectInfo, conditions) == 0);
static_assert(offsetof(RunObjectInfo, actions) == 4);
static_assert(offsetof(RunObjectInfo, expressions) == 8);
static_assert(offsetof(RunObjectInfo, conditionCount) == 12);
static_assert(offsetof(RunObjectInfo, actionCount) == 14);
static_assert(offsetof(RunObjectInfo, expressionCount) == 16);
static_assert(offsetof(RunObjectInfo, editDataSize) == 18);
static_assert(offsetof(RunObjectInfo, flags) == 20);
static_assert(offsetof(RunObjectInfo, priority) == 24);
static_assert(offsetof(RunObjectInfo, preferences) == 26);
static_assert(offsetof(RunObjectInfo, identifier) == 28);
static_assert(offsetof(RunObjectInfo, version) == 32);

static_assert(sizeof(EditDataHeader) == 20);

static_assert(offsetof(ObjectHeader, runHeader) == 8);
static_assert(offsetof(ObjectHeader, identifier) == 12);
static_assert(offsetof(ObjectHeader, x) == 76);
static_assert(offsetof(ObjectHeader, y) == 84);
static_assert(offsetof(ObjectHeader, width) == 96);
static_assert(offsetof(ObjectHeader, height) == 100);
static_assert(offsetof(ObjectHeader, displayRect) == 104);
static_assert(offsetof(ObjectHeader, flags) == 124);
static_assert(offsetof(ObjectHeader, windowBlockOffset) == 176);
static_assert(offsetof(ObjectHeader, redisplayRequest) == 252);
static_assert(sizeof(ObjectHeader) == HOST_OBJECT_PART_SIZE);

static_assert(offsetof(RunHeader, displayWindowId) == 0);
static_assert(offsetof(RunHeader, applicationId) == 8);
static_assert(offsetof(RunHeader, frameWindow) == 12);
static_assert(offsetof(RunHeader, displayOriginX) == 176);
static_assert(offsetof(RunHeader, displayOriginY) == 180);
static_assert(offsetof(RunHeader, hookBlock) == 376);
static_assert(offsetof(RunHeader, eventCallback) == 864);
static_assert(offsetof(RunHeader, pauseCallback) == 888);
static_assert(offsetof(RunHeader, continueCallback) == 892);
static_assert(offsetof(RunHeader, subclassCallback) == 904);
static_assert(offsetof(RunHeader, redrawCallback) == 908);
static_assert(offsetof(RunHeader, getParameterCallback) == 928);
static_assert(offsetof(RunHeader, eventLoopCounter) == 1248);
static_assert(offsetof(RunHeader, windowPropertyName) == 1312);
static_assert(offsetof(RunHeader, objectList) == 4728);
static_assert(sizeof(ObjectListEntry) == 8);

static_assert(sizeof(EditImageRecord) == 24);
static_assert(offsetof(ImageInfoRecord, width) == 12);
static_assert(offsetof(ImageInfoRecord, height) == 14);
#endif
