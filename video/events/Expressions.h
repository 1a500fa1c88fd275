// The expression routines of the video object, codes 0 to 16 of its expression table. Each takes
// the record and an unused param1; floats come back as their single-precision bits and texts as an
// address inside the record, with the matching flag set in the object header.
#pragma once

#include <windows.h>

#include "HostRecords.h"

LRESULT MFX_CALL ExpressionFrame(void* record, LPARAM param1);              //  0
LRESULT MFX_CALL ExpressionTotalFrames(void* record, LPARAM param1);        //  1
LRESULT MFX_CALL ExpressionTime(void* record, LPARAM param1);               //  2 float, seconds
LRESULT MFX_CALL ExpressionTotalTime(void* record, LPARAM param1);          //  3 whole seconds
LRESULT MFX_CALL ExpressionWidth(void* record, LPARAM param1);              //  4
LRESULT MFX_CALL ExpressionHeight(void* record, LPARAM param1);             //  5
LRESULT MFX_CALL ExpressionLastError(void* record, LPARAM param1);          //  6
LRESULT MFX_CALL ExpressionIndeoKey(void* record, LPARAM param1);           //  7
LRESULT MFX_CALL ExpressionIndeoContrast(void* record, LPARAM param1);      //  8
LRESULT MFX_CALL ExpressionIndeoBrightness(void* record, LPARAM param1);    //  9
LRESULT MFX_CALL ExpressionIndeoSaturation(void* record, LPARAM param1);    // 10
LRESULT MFX_CALL ExpressionDivxContrast(void* record, LPARAM param1);       // 11
LRESULT MFX_CALL ExpressionDivxBrightness(void* record, LPARAM param1);     // 12
LRESULT MFX_CALL ExpressionDivxSaturation(void* record, LPARAM param1);     // 13
LRESULT MFX_CALL ExpressionIndioKey(void* record, LPARAM param1);           // 14 text
LRESULT MFX_CALL ExpressionVolume(void* record, LPARAM param1);             // 15
LRESULT MFX_CALL ExpressionFrameRate(void* record, LPARAM param1);          // 16 float
