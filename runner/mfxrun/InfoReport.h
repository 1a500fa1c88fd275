// mfxrun --info: what an extension library tells the host about itself.
#pragma once

#include <string>

namespace mfx {

// Loads the library as the host does and prints its answers. Returns the process exit code.
int PrintLibraryInfo(const std::string& path);

}  // namespace mfx
