// A video object made as the host makes one, for the benchmarks that measure it playing.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "BenchTimer.h"
#include "HostRuntime.h"
#include "records/VideoEditData.h"
#include "records/VideoOptions.h"

namespace mfxbench {

// A clip of tests/media, as a Windows name.
inline std::string TestMediaPath(const std::string& file) {
    std::string path = std::string("Z:") + MFX_SOURCE_DIR + "/tests/media/" + file;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The object on path, width x height at the frame's corner, playing from its creation; null when
// it could not be made.
inline mfx::Instance* CreatePlayingVideo(mfx::HostRuntime& host, mfx::ExtensionLibrary& library,
                                         const std::string& path, int width, int height) {
    VideoEditData setup{};
    setup.edWidth = static_cast<int16_t>(width);
    setup.edHeight = static_cast<int16_t>(height);
    setup.edOptions = VOPT_PLAY_AT_START;
    std::strncpy(setup.edFileName, path.c_str(), sizeof(setup.edFileName) - 1);
    return host.CreateObject(library, &setup, sizeof setup, 0, 0);
}

}  // namespace mfxbench
