// The built Flickbox.mfx, loaded once per test program as the host loads it: by file name from the
// program's folder, its exports looked up by name.
#pragma once

#include <windows.h>

#include <string>

namespace mfxtest {

HMODULE FlickboxModule();
// The export's address; the test fails (and answers null) when the library lacks it.
FARPROC FlickboxExport(const char* name);

template <class F>
F FlickboxEntry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(FlickboxExport(name)));
}

}  // namespace mfxtest
