/*
 * Builds the canvases and image bank for a run and publishes the identifiers in the run header and
 * environment, then withdraws the two window identifiers at the end. Overlays are owned here
 * through unique_ptr, so a reference from AddOverlay stays valid when the vector grows, until that
 * overlay is removed.
 */
#include "HostSurfaces.h"

#include <algorithm>

namespace mfx {

namespace {

SIZE FrameSize(HostRuntime& host, const HostSurfacesOptions& options) {
    SIZE size{options.frameWidth, options.frameHeight};
    RECT client{};
    // One missing side replaces both: 800 x 0 with a 320 x 200 client area gives 320 x 200.
    if ((size.cx <= 0 || size.cy <= 0) && host.frameWindow() && GetClientRect(host.frameWindow(), &client)) {
        size.cx = client.right - client.left;
        size.cy = client.bottom - client.top;
    }
    if (size.cx <= 0) size.cx = 640;
    if (size.cy <= 0) size.cy = 480;
    return size;
}

}  // namespace

HostSurfaces::HostSurfaces(HostRuntime& host, const HostSurfacesOptions& options)
    : host_(host), bank_(host.runHeader().applicationId) {
    SIZE size = FrameSize(host, options);
    frame_ = std::make_unique<WindowCanvas>(host.frameWindow(), size.cx, size.cy, options.depth);
    editor_ = std::make_unique<WindowCanvas>(nullptr, options.editorWidth, options.editorHeight,
                                             options.depth);
    host.runHeader().displayWindowId = frame_->id();
    host.environment().editorWindowId = editor_->id();
    host.environment().applicationId = host.runHeader().applicationId;
}

HostSurfaces::~HostSurfaces() {
    overlays_.clear();
    // The canvases unregister after this body, as members, so the identifiers are cleared first.
    host_.runHeader().displayWindowId = 0;
    host_.environment().editorWindowId = 0;
}

OverlayObject& HostSurfaces::AddOverlay(int x, int y, int width, int height, int depth) {
    overlays_.push_back(std::make_unique<OverlayObject>(host_, x, y, width, height, depth));
    return *overlays_.back();
}

void HostSurfaces::RemoveOverlay(OverlayObject& overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [&](const auto& o) { return o.get() == &overlay; }),
                    overlays_.end());
}

}  // namespace mfx
