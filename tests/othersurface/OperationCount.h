// How many operations of the class and free functions the library has been asked, whoever asked, so
// that a test can tell how much work a caller made it do.
#pragma once

#include <cstdint>

namespace othersurface {

inline uint32_t g_operationsAsked = 0;

inline void CountOperation() { ++g_operationsAsked; }

}  // namespace othersurface
