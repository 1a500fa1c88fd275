// Paths into the source tree as a Windows program under Wine sees them.
#pragma once

#include <string>

namespace mfxtest {

// "Z:\...\tests\media\NAME": Wine maps the Unix root to drive Z.
std::string MediaPath(const std::string& name);
std::string SourcePath(const std::string& relative);
// The folder of the running test program (where the built libraries are).
std::string ProgramDir();

}  // namespace mfxtest
