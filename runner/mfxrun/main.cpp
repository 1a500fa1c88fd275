// mfxrun: the stand-in host.
#include <cstdio>
#include <cstring>
#include <string>

#include "InfoReport.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  mfxrun --info LIBRARY       what an extension library reports to the host\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--info") == 0) return mfx::PrintLibraryInfo(argv[2]);
    Usage();
    return 2;
}
