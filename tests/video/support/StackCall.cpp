#include "StackCall.h"

namespace mfxtest {

StackCallResult CallWithStackArguments(const void* function, const uint32_t* arguments, int count) {
    uint32_t answer;
    uint32_t removed;
    // esi keeps the stack pointer from before the pushes, edi the one the callee was entered with;
    // both survive the call (callee-saved), so the stack is restored whatever the callee popped.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "movl %[count], %%ecx\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl -4(%[arguments],%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl %%esp, %%edi\n\t"
        "call *%[function]\n\t"
        "movl %%esp, %%edx\n\t"
        "subl %%edi, %%edx\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(answer), "=d"(removed)
        : [function] "b"(function), [arguments] "a"(arguments), [count] "d"(count)
        : "ecx", "esi", "edi", "memory", "cc");
    return {answer, removed};
}

}  // namespace mfxtest
