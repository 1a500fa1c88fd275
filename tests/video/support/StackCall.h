// Calls an exported function the way the host does, with a given number of 32-bit stack arguments,
// and reports how many bytes the callee removed: a wrong argument count in an export shows here
// instead of as a corrupted stack somewhere later in the host.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace mfxtest {

struct StackCallResult {
    uint32_t answer;        // eax
    uint32_t bytesRemoved;  // stack bytes the callee popped on return
};

// Pushes the arguments right to left (the first ends up nearest the return address).
StackCallResult CallWithStackArguments(const void* function, const uint32_t* arguments, int count);

inline StackCallResult CallWithStackArguments(const void* function,
                                              std::initializer_list<uint32_t> arguments) {
    return CallWithStackArguments(function, arguments.begin(), static_cast<int>(arguments.size()));
}

}  // namespace mfxtest
