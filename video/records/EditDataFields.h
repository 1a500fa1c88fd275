// The byte-level part of taking over a file name and a setup record's option bits: the one copy of
// a media file name into the record, from the setup record or from "New file", and what the option
// bits mean. Free of Windows headers, so that it also builds natively under the sanitizers and the
// fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VideoOptions.h"

namespace editfields {

// Copies at most sourceSize bytes up to the first NUL and always leaves target terminated and
// zero-filled behind the name: a damaged record may have no NUL inside its field at all.
// Returns the length copied.
inline std::size_t BoundedNameLength(const char* source, std::size_t sourceSize) {
    std::size_t length = 0;
    while (length < sourceSize && source[length] != '\0') ++length;
    return length;
}

inline std::size_t CopyBoundedName(char* target, std::size_t targetSize, const char* source,
                                   std::size_t sourceSize) {
    if (targetSize == 0) return 0;
    std::size_t length = BoundedNameLength(source, sourceSize);
    if (length > targetSize - 1) length = targetSize - 1;
    if (length > 0) std::memcpy(target, source, length);
    std::memset(target + length, 0, targetSize - length);
    return length;
}

// The same copy for a name that must arrive whole: one that does not fit the target with its
// terminator is refused rather than cut, so that the object never opens a file other than the one
// named. false leaves target as it was.
inline bool CopyWholeName(char* target, std::size_t targetSize, const char* source, std::size_t sourceSize) {
    if (BoundedNameLength(source, sourceSize) >= targetSize) return false;
    CopyBoundedName(target, targetSize, source, sourceSize);
    return true;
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
