// A fault that nothing handles (in a library, in the platform's media code) ends mfxrun with one line
// on standard error naming the exception, the module and offset where it happened and, for an access
// violation, the address touched; the exit code is the exception's code. Without it, Wine hands the
// process to its debugger, which here can wait for ever, and the run just hangs.
#pragma once

namespace mfx {

void ReportUnhandledFaults();

}  // namespace mfx
