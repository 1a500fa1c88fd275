/*
 * Rebuilds the first sub-menu of a menu resource as a free-standing pop-up, treating separators,
 * sub-menus and commands differently. The loaded menu serves only as a source and is destroyed
 * once the copy or the text has been taken.
 */
#include "MenuCopy.h"

namespace {

constexpr int ITEM_TEXT_BUFFER = 80;

void CopyItems(HMENU source, HMENU target, char* text) {
    int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        UINT command = GetMenuItemID(source, i);
        // Separators report the identifier 0, so an item with command 0 is copied as one.
        if (command == 0) {
            AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        GetMenuStringA(source, i, text, ITEM_TEXT_BUFFER, MF_BYPOSITION);
        // GetMenuItemID answers -1 for an item that opens a sub-menu.
        if (command == static_cast<UINT>(-1)) {
            HMENU sub = GetSubMenu(source, i);
            HMENU popup = CreatePopupMenu();
            if (!popup) continue;
            // Appended before the recursion, because the deeper items overwrite the shared text
            // buffer. Once attached, the pop-up is destroyed along with its parent.
            AppendMenuA(target, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text);
            if (sub) CopyItems(sub, popup, text);
            continue;
        }
        // The state's check, grey and similar bits double as append flags.
        UINT state = GetMenuState(source, i, MF_BYPOSITION) & 0xFF & ~(MF_POPUP | MF_SEPARATOR);
        AppendMenuA(target, MF_STRING | state, command, text);
    }
}

}  // namespace

void CopyMenuItems(HMENU source, HMENU target) {
    char text[ITEM_TEXT_BUFFER] = {};
    CopyItems(source, target, text);
}

HMENU BuildPopupMenu(HINSTANCE module, int resource) {
    HMENU loaded = LoadMenuA(module, MAKEINTRESOURCEA(resource));
    if (!loaded) return nullptr;
    HMENU popup = nullptr;
    if (HMENU first = GetSubMenu(loaded, 0)) {
        popup = CreatePopupMenu();
        if (popup) CopyMenuItems(first, popup);
    }
    // This also destroys the sub-menu held in first, which is why the caller gets a copy.
    DestroyMenu(loaded);
    return popup;
}

void MenuItemText(HINSTANCE module, int resource, UINT command, char* buffer, int length) {
    if (!buffer || length <= 0) return;
    buffer[0] = 0;
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(resource));
    if (!menu) return;
    GetMenuStringA(menu, command, buffer, length, MF_BYCOMMAND);
    DestroyMenu(menu);
}
