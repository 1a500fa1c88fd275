// Entry points of the frame editor, the event editor and the run-time that this run-time build of
// the library answers with a constant. The host calls each with the number of 32-bit arguments
// written here and relies on the callee removing exactly those; the arguments are not looked at.
#include <windows.h>

#include "HostRecords.h"

extern "C" {

// ---- Answer -1: the frame editor cannot create the object, no menu command maps to a code ----------

LRESULT MFX_CALL CreateObject(void*, void*, void*) { return -1; }
LRESULT MFX_CALL GetConditionCodeFromMenu(void*, LPARAM) { return -1; }
LRESULT MFX_CALL GetActionCodeFromMenu(void*, LPARAM) { return -1; }
LRESULT MFX_CALL GetExpressionCodeFromMenu(void*, LPARAM) { return -1; }

// ---- Answer 0 or no pointer ----------------------------------------------------------------------

LRESULT MFX_CALL IsTransparent(void*, void*, void*, LPARAM, LPARAM) { return 0; }
LRESULT MFX_CALL EditObject(void*, void*, void*, void*) { return 0; }
LRESULT MFX_CALL GetFilters(void*, void*, LPARAM, void*) { return 0; }
LRESULT MFX_CALL LoadObject(void*, void*, void*, LPARAM) { return 0; }
HMENU MFX_CALL GetConditionMenu(void*, void*, void*) { return nullptr; }
HMENU MFX_CALL GetActionMenu(void*, void*, void*) { return nullptr; }
HMENU MFX_CALL GetExpressionMenu(void*, void*, void*) { return nullptr; }
LPARAM MFX_CALL GetPropValue(void*, void*, LPARAM) { return 0; }
LRESULT MFX_CALL GetPropCheck(void*, void*, LPARAM) { return 0; }
LPARAM MFX_CALL GetPropCreateParam(void*, void*, LPARAM) { return 0; }
LRESULT MFX_CALL EditProp(void*, void*, LPARAM) { return 0; }
void* MFX_CALL GetConditionInfos(void*, LPARAM) { return nullptr; }
void* MFX_CALL GetActionInfos(void*, LPARAM) { return nullptr; }
void* MFX_CALL GetExpressionInfos(void*, LPARAM) { return nullptr; }
LRESULT MFX_CALL GetTextCaps(void*, void*) { return 0; }
LRESULT MFX_CALL GetTextAlignment(void*, void*) { return 0; }
COLORREF MFX_CALL GetTextClr(void*, void*) { return 0; }
HGLOBAL MFX_CALL UpdateEditStructure(void*, void*) { return nullptr; }
LRESULT MFX_CALL UsesFile(void*, LPCSTR) { return 0; }
LRESULT MFX_CALL PauseRunObject(void*) { return 0; }
LRESULT MFX_CALL ContinueRunObject(void*) { return 0; }
LPARAM MFX_CALL GetDebugTree(void*) { return 0; }
// These two take no arguments at all, so there is nothing for either side to remove.
LPCSTR* __cdecl GetDependencies() { return nullptr; }
LPCSTR __cdecl GetHelpFileName() { return nullptr; }

// ---- Answer 1: accepted, and nothing to save or restore ------------------------------------------

LRESULT MFX_CALL GetTextFont(void*, void*, void*, LPSTR, LPARAM) { return 1; }
LRESULT MFX_CALL SetEditSize(void*, void*, LPARAM, LPARAM) { return 1; }
LRESULT MFX_CALL SetTextFont(void*, void*, void*, void*) { return 1; }
LRESULT MFX_CALL GetProperties(void*, void*, LPARAM) { return 1; }
LRESULT MFX_CALL IsPropEnabled(void*, void*, LPARAM) { return 1; }
LRESULT MFX_CALL SaveRunObject(void*, HANDLE) { return 1; }
LRESULT MFX_CALL LoadRunObject(void*, HANDLE) { return 1; }

// ---- No answer -----------------------------------------------------------------------------------

void MFX_CALL GetObjInfos(void*, void*, LPSTR, LPSTR, LPSTR, LPSTR, LPSTR) {}
void MFX_CALL EditorDisplay(void*, void*, void*, void*, void*) {}
void MFX_CALL GetConditionTitle(void*, LPARAM, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetActionTitle(void*, LPARAM, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetExpressionParam(void*, LPARAM, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetParameterString(void*, LPARAM, void*, LPSTR, LPARAM) {}
void MFX_CALL PutObject(void*, void*, void*, LPARAM) {}
void MFX_CALL RemoveObject(void*, void*, void*, LPARAM) {}
void MFX_CALL GetObjectRect(void*, RECT*, void*, void*) {}
void MFX_CALL UpdateFileNames(void*, LPSTR, void*, void*) {}
void MFX_CALL GetConditionString(void*, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetActionString(void*, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetExpressionString(void*, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL GetExpressionTitle(void*, LPARAM, LPSTR, LPARAM) {}
void MFX_CALL SetPropValue(void*, void*, LPARAM, void*) {}
void MFX_CALL SetPropCheck(void*, void*, LPARAM, LPARAM) {}
void MFX_CALL ReleasePropCreateParam(void*, void*, LPARAM, LPARAM) {}
void MFX_CALL UnloadObject(void*, void*, LPARAM) {}
void MFX_CALL PrepareToWriteObject(void*, void*, void*) {}
void MFX_CALL CreateFromFile(void*, LPSTR, void*) {}
void MFX_CALL DuplicateObject(void*, void*, void*) {}
void MFX_CALL SetTextAlignment(void*, void*, LPARAM) {}
void MFX_CALL SetTextClr(void*, void*, COLORREF) {}
void MFX_CALL InitParameter(void*, LPARAM, void*) {}
void MFX_CALL EditParameter(void*, LPARAM, void*) {}
void MFX_CALL ReleaseProperties(void*, void*, LPARAM) {}
void MFX_CALL StartFrame(void*, void*, LPARAM) {}
void MFX_CALL EndFrame(void*, void*, LPARAM) {}
void MFX_CALL GetDebugItem(LPSTR, void*, LPARAM) {}
void MFX_CALL StartApp(void*, void*) {}
void MFX_CALL EndApp(void*, void*) {}
void MFX_CALL EditDebugItem(void*, LPARAM) {}

}  // extern "C"
