// Entry points that answer a constant. The host calls each with the number of 32-bit arguments
// written here and relies on the callee removing exactly those; the arguments are not looked at.
#include <windows.h>

#include "HostRecords.h"

extern "C" {

// ---- Answer 0 or no pointer ----------------------------------------------------------------------

LRESULT MFX_CALL Free(void*) { return 0; }
LRESULT MFX_CALL Initialize(void*, LPARAM) { return 0; }
LRESULT MFX_CALL GetTextCaps(void*, void*) { return 0; }
COLORREF MFX_CALL GetTextClr(void*, void*) { return 0; }
HGLOBAL MFX_CALL UpdateEditStructure(void*, void*) { return nullptr; }  // no older edit data to convert
LRESULT MFX_CALL UsesFile(void*, LPCSTR) { return 0; }
LRESULT MFX_CALL GetTextAlignment(void*, void*) { return 0; }
LRESULT MFX_CALL LoadObject(void*, LPCSTR, void*, LPARAM) { return 0; }
LRESULT MFX_CALL GetFilters(void*, void*, LPARAM, void*) { return 0; }
LPARAM MFX_CALL GetPropCreateParam(void*, void*, LPARAM) { return 0; }
LPCSTR MFX_CALL GetDependencies() { return nullptr; }

// ---- Answer 1 ------------------------------------------------------------------------------------

LRESULT MFX_CALL GetTextFont(void*, void*, void*, LPSTR, LPARAM) { return 1; }
LRESULT MFX_CALL SetTextFont(void*, void*, void*, LPCSTR) { return 1; }
LRESULT MFX_CALL IsPropEnabled(void*, void*, LPARAM) { return 1; }  // every property is enabled

// ---- No answer -----------------------------------------------------------------------------------

void MFX_CALL UnloadObject(void*, void*, LPARAM) {}
void MFX_CALL PrepareToWriteObject(void*, void*, void*) {}
void MFX_CALL CreateFromFile(void*, LPCSTR, void*) {}
void MFX_CALL DuplicateObject(void*, void*, void*) {}
void MFX_CALL SetTextClr(void*, void*, COLORREF) {}
void MFX_CALL InitParameter(void*, LPARAM, void*) {}
void MFX_CALL EditParameter(void*, LPARAM, void*) {}
void MFX_CALL ReleaseProperties(void*, void*, LPARAM) {}
void MFX_CALL GetDebugItem(LPSTR, void*, LPARAM) {}
void MFX_CALL PutObject(void*, void*, void*, LPARAM) {}
void MFX_CALL RemoveObject(void*, void*, void*, LPARAM) {}
void MFX_CALL UpdateFileNames(void*, LPSTR, void*, void*) {}
void MFX_CALL ReleasePropCreateParam(void*, void*, LPARAM, LPARAM) {}
void MFX_CALL SetTextAlignment(void*, void*, LPARAM) {}
void MFX_CALL GetParameterString(void*, LPARAM, void*, LPSTR, LPARAM) {}
void MFX_CALL EditDebugItem(void*, LPARAM) {}

LPCSTR MFX_CALL GetHelpFileName() { return "?"; }

}  // extern "C"
