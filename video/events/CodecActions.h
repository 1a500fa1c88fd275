// Actions on the decoders: the Indeo settings (fill colour, alternate lines, picture, numeric key),
// the key text, and the recorded DivX settings. Values arrive on the user scale 0 to 256.
#pragma once

#include <windows.h>

#include "HostRecords.h"

LRESULT MFX_CALL ActionIndeoFillColor(void* record, LPARAM param1, LPARAM param2);   // 20
LRESULT MFX_CALL ActionIndeoAltLine(void* record, LPARAM param1, LPARAM param2);     // 21
LRESULT MFX_CALL ActionIndeoContrast(void* record, LPARAM param1, LPARAM param2);    // 22
LRESULT MFX_CALL ActionIndeoBrightness(void* record, LPARAM param1, LPARAM param2);  // 23
LRESULT MFX_CALL ActionIndeoSaturation(void* record, LPARAM param1, LPARAM param2);  // 24
LRESULT MFX_CALL ActionIndeoKey(void* record, LPARAM param1, LPARAM param2);         // 25
LRESULT MFX_CALL ActionIndioKey(void* record, LPARAM param1, LPARAM param2);         // 28: param1 text
LRESULT MFX_CALL ActionDivxContrast(void* record, LPARAM param1, LPARAM param2);     // 30
LRESULT MFX_CALL ActionDivxBrightness(void* record, LPARAM param1, LPARAM param2);   // 31
LRESULT MFX_CALL ActionDivxSaturation(void* record, LPARAM param1, LPARAM param2);   // 32
