// What a video object's "Last Error(" value means after a routine, in the authors' references'
// words, and whether the routine sets it at all: the run-time's report of a failed call names both.
#pragma once

#include <string>

namespace mfx::app {

// True when the routine (an action, condition or expression by its display text, or one of the
// host's calls: "CreateRunObject", "HandleRunObject", "DisplayRunObject") writes the last error
// itself, so a value other than 0 after it is its own failure, however often it repeats.
bool RoutineSetsLastError(const std::string& routine);

// "no such file, a folder, or a name of 260 characters or more" for 1 after "New file %0": the
// routine's own words when its reference row has them, else the references' general list; "" for 0.
std::string LastErrorMeaning(const std::string& routine, int value);

}  // namespace mfx::app
