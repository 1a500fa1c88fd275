// Contrast, brightness and saturation of the DivX decoder, on the user scale (decoder value + 128).
#pragma once

#include "records/VideoRunData.h"

// Refreshes rvidDivxBrightness, rvidDivxContrast and rvidDivxSaturation from the decoder. Nothing
// without pMC or pDivx or with rvidIsDivx clear; a refused read leaves the fields as they were.
void ReadDivxSettings(VideoRunData& record);

// The decoder has no settled way to take the values: the actions store them and nothing is sent.
void ApplyDivxSettings(VideoRunData& record);
