// --check: the application file read and checked, nothing run; then what runs but may not be what
// its author meant, each as a warning (a "New file %0" naming a file that is not there, a
// "Goto time %0" past the end of the object's file where its length can be read).
#pragma once

#include "AppModel.h"

namespace mfx {

// Prints the verdict and the warnings; the exit code (0: the file is sound, warnings or not).
int CheckApplication(const app::Application& app);

}  // namespace mfx
