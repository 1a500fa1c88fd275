// The vector paths of the conversion, one row at a time. Each converts the longest run from the
// row's start that its vectors cover and returns its length; the caller finishes the row.
#pragma once

#include <cstdint>

#include "mediafoundation/Nv12Coefficients.h"

int ConvertRowSse2(const uint8_t* luma, const uint8_t* chroma, uint8_t* out, int width, const YuvCoefficients& k);
int ConvertRowAvx2(const uint8_t* luma, const uint8_t* chroma, uint8_t* out, int width, const YuvCoefficients& k);
