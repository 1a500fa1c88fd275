// The DirectShow volume scale (hundredths of a decibel, 0 full, -10000 silent) on the linear level
// Media Foundation takes.
#pragma once

constexpr long MF_VOLUME_SILENT = -10000;
constexpr long MF_VOLUME_FULL = 0;

float LinearLevel(long hundredthsOfDb);
