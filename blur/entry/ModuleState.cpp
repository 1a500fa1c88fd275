#include "ModuleState.h"

// Set by DllMain when the library is attached to the process.
HINSTANCE BlurModule = nullptr;
