// What both libraries answer to GetInfos: the interface version and the host's other questions
// are the same for each; only the host build they need differs.
#pragma once

#include <windows.h>

inline DWORD ExtensionInfo(int which, DWORD hostBuild) {
    switch (which) {
        case 0: return 0x300;  // interface version
        case 2: return 0x100;
        case 6: return 2;
        case 7: return hostBuild;
        default: return 0;
    }
}
