// Event-editor pop-up menus, built from the library's menu resources.
#pragma once

#include <windows.h>

// A new pop-up holding a copy of the first sub-menu of menu resource `resource`; null when the
// resource or its sub-menu is missing. The new menu belongs to the caller.
HMENU BuildPopupMenu(HINSTANCE module, int resource);

// Appends every item of source to target, sub-menus included. Texts longer than 79 characters
// are cut.
void CopyMenuItems(HMENU source, HMENU target);

// The text of the item with that command in menu resource `resource` (searched through its
// sub-menus); an empty text when there is none.
void MenuItemText(HINSTANCE module, int resource, UINT command, char* buffer, int length);
