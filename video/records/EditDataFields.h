// The byte-level part of taking over a setup record: the bounded copy of its file name and what its
// option bits mean. Free of Windows headers, so that it also builds natively under the sanitizers
// and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VideoOptions.h"

namespace editfields {

// Copies at most sourceSize bytes up to the first NUL and always leaves target terminated and
// zero-filled behind the name: a damaged record may have no NUL inside its field at all.
// Returns the length copied.
inline std::size_t CopyBoundedName(char* target, std::size_t targetSize, const char* source,
                                   std::size_t sourceSize) {
    if (targetSize == 0) return 0;
    std::size_t length = 0;
    while (length < sourceSize && source[length] != '\0') ++length;
    if (length > targetSize - 1) length = targetSize - 1;
    if (length > 0) std::memcpy(target, source, length);
    std::memset(target + length, 0, targetSize - length);
    return length;
}

struct OptionFlags {
    bool keepAspect;
    bool visible;
};

// Bits this version does not know are kept in the options as they stand and change nothing here.
inline OptionFlags ReadOptionFlags(uint16_t options) {
    return OptionFlags{(options & VOPT_KEEP_ASPECT) != 0, (options & VOPT_HIDE_AT_START) == 0};
}

}  // namespace editfields
