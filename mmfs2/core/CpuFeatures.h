// What the processor (and the system, for the register state) offers the kernel sets.
#pragma once

namespace mmfs2 {

// AVX2 instructions exist and the system saves the 256-bit registers across thread switches.
bool CpuHasAvx2();

}  // namespace mmfs2
