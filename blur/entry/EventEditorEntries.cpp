// The event editor's view of the object: menus, menu commands to codes, display texts, parameter
// titles and the entries' words. With no conditions and no expressions, their entry points walk
// empty tables and answer none.
#include <windows.h>

#include "HostRecords.h"
#include "ModuleState.h"
#include "entry/ActionTable.h"
#include "entry/HostVersion.h"
#include "entry/MenuCopy.h"

namespace {

HMENU Menu(HostEnvironment* environment, const InfoTable& table) {
    // A host that fails the version test gets null, just as when the menu cannot be built.
    if (!HostVersionPasses(environment)) return nullptr;
    return BuildPopupMenu(BlurModule, table.menuResource);
}

void ClearText(LPSTR buffer, int length) {
    if (buffer && length > 0) buffer[0] = 0;
}

void DisplayText(HostEnvironment* environment, const InfoTable& table, int code, LPSTR buffer,
                 int length) {
    // A failed version test leaves the buffer as it was, whereas an unknown code empties it.
    if (!HostVersionPasses(environment) || !buffer || length <= 0) return;
    const int16_t* entry = FindInfoByCode(table, code);
    if (!entry) return ClearText(buffer, length);
    // The table stores string numbers as signed words. The cast restores large ones: 40000 is
    // stored as -25536 and would otherwise be passed on as a negative number.
    if (LoadStringA(BlurModule, static_cast<uint16_t>(entry[INFO_TEXT]), buffer, length) == 0)
        ClearText(buffer, length);
}

// A parameter's title string; an entry without a title there gives the text of its menu item.
void Title(const InfoTable& table, int code, int index, LPSTR buffer, int length) {
    if (!buffer || length <= 0) return;
    // Emptied first, so an unknown code or a failed load leaves an empty text. Unlike DisplayText,
    // this path makes no version test.
    ClearText(buffer, length);
    const int16_t* entry = FindInfoByCode(table, code);
    if (!entry) return;
    // The answer is also 0 for an index outside the entry's parameters, so such an index gets the
    // menu item's text too.
    int title = ParameterTitle(entry, index);
    if (title != 0) {
        LoadStringA(BlurModule, static_cast<uint16_t>(title), buffer, length);
    } else {
        MenuItemText(BlurModule, table.menuResource, static_cast<uint16_t>(entry[INFO_MENU]), buffer, length);
    }
}

const int16_t* CodeWord(const InfoTable& table, int code) {
    const int16_t* entry = FindInfoByCode(table, code);
    // The result points at the code word, not at the entry's start. From there the flags are at 1,
    // the parameter count at 2 and the types from 3; the menu command and text string lie before
    // it, at -2 and -1.
    return entry ? entry + INFO_CODE : nullptr;
}

}  // namespace

extern "C" {

// The pop-up comes from the table's menu resource, not from its entries, so even an empty table
// needs that resource for a menu to appear.
HMENU MFX_CALL GetConditionMenu(HostEnvironment* env, void*, void*) { return Menu(env, ConditionInfoTable()); }
HMENU MFX_CALL GetActionMenu(HostEnvironment* env, void*, void*) { return Menu(env, ActionInfoTable()); }
HMENU MFX_CALL GetExpressionMenu(HostEnvironment* env, void*, void*) { return Menu(env, ExpressionInfoTable()); }

// The same answer FindCodeByMenu gives for an empty table.
int16_t MFX_CALL GetConditionCodeFromMenu(HostEnvironment*, int) { return -1; }
int16_t MFX_CALL GetExpressionCodeFromMenu(HostEnvironment*, int) { return -1; }
int16_t MFX_CALL GetActionCodeFromMenu(HostEnvironment*, int command) {
    return static_cast<int16_t>(FindCodeByMenu(ActionInfoTable(), command));
}

void MFX_CALL GetConditionString(HostEnvironment* env, int code, LPSTR buffer, int length) {
    DisplayText(env, ConditionInfoTable(), code, buffer, length);
}
void MFX_CALL GetActionString(HostEnvironment* env, int code, LPSTR buffer, int length) {
    DisplayText(env, ActionInfoTable(), code, buffer, length);
}
void MFX_CALL GetExpressionString(HostEnvironment* env, int code, LPSTR buffer, int length) {
    DisplayText(env, ExpressionInfoTable(), code, buffer, length);
}

void MFX_CALL GetConditionTitle(HostEnvironment*, int code, int index, LPSTR buffer, int length) {
    Title(ConditionInfoTable(), code, index, buffer, length);
}
void MFX_CALL GetActionTitle(HostEnvironment*, int code, int index, LPSTR buffer, int length) {
    Title(ActionInfoTable(), code, index, buffer, length);
}
void MFX_CALL GetExpressionTitle(HostEnvironment*, int code, LPSTR buffer, int length) {
    // This entry point receives no parameter index, so the first title is asked for.
    Title(ExpressionInfoTable(), code, 0, buffer, length);
}

void MFX_CALL GetExpressionParam(HostEnvironment*, int code, int index, LPSTR buffer, int length) {
    if (!buffer || length <= 0) return;
    ClearText(buffer, length);
    // ParameterTitle accepts a null entry and answers 0, so an unknown code needs no test of its
    // own. There is no fallback to the menu text here, unlike in Title.
    int title = ParameterTitle(FindInfoByCode(ExpressionInfoTable(), code), index);
    if (title != 0) LoadStringA(BlurModule, static_cast<uint16_t>(title), buffer, length);
}

const int16_t* MFX_CALL GetConditionInfos(HostEnvironment*, int code) { return CodeWord(ConditionInfoTable(), code); }
// The pointer leads into the library's constant table: the caller must not free it, and it stays
// valid while the library is loaded.
const int16_t* MFX_CALL GetActionInfos(HostEnvironment*, int code) { return CodeWord(ActionInfoTable(), code); }
const int16_t* MFX_CALL GetExpressionInfos(HostEnvironment*, int code) { return CodeWord(ExpressionInfoTable(), code); }

}  // extern "C"
