#include "mediafoundation/MfVolume.h"

#include <cmath>

float LinearLevel(long hundredthsOfDb) {
    // -100 dB is as silent as the scale goes; the amplitude ratio there (1e-5) would still be heard
    // on a loud source, so the floor is taken as silence.
    if (hundredthsOfDb <= MF_VOLUME_SILENT) return 0.0f;
    if (hundredthsOfDb >= MF_VOLUME_FULL) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}
