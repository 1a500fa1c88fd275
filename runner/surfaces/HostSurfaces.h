// Everything of the host's surfaces that a run needs, attached to one HostRuntime:
// - the frame window's canvas, its identifier in RunHeader::displayWindowId;
// - the editor window's canvas (an off-screen window surface), its identifier in
//   HostEnvironment::editorWindowId;
// - the application's image bank (application identifier = RunHeader::applicationId);
// - overlay objects.
// Create it after the HostRuntime and destroy it before.
#pragma once

#include <memory>
#include <vector>

#include "EditorHost.h"
#include "HostRuntime.h"
#include "ImageBank.h"
#include "OverlayObject.h"
#include "WindowCanvas.h"

namespace mfx {

struct HostSurfacesOptions {
    int frameWidth = 0;   // 0: the frame window's client size
    int frameHeight = 0;
    int depth = 32;       // 32 or 24, of both canvases
    int editorWidth = 640;
    int editorHeight = 480;
};

class HostSurfaces {
public:
    explicit HostSurfaces(HostRuntime& host, const HostSurfacesOptions& options = {});
    ~HostSurfaces();
    HostSurfaces(const HostSurfaces&) = delete;
    HostSurfaces& operator=(const HostSurfaces&) = delete;

    bool ok() const { return frame_->ok() && editor_->ok(); }
    WindowCanvas& frame() { return *frame_; }
    WindowCanvas& editor() { return *editor_; }
    ImageBank& bank() { return bank_; }

    // An overlay object owned by this; it leaves the object list when this goes (or RemoveOverlay).
    OverlayObject& AddOverlay(int x, int y, int width, int height, int depth = 32);
    void RemoveOverlay(OverlayObject& overlay);
    const std::vector<std::unique_ptr<OverlayObject>>& overlays() const { return overlays_; }

private:
    HostRuntime& host_;
    std::unique_ptr<WindowCanvas> frame_;
    std::unique_ptr<WindowCanvas> editor_;
    ImageBank bank_;
    std::vector<std::unique_ptr<OverlayObject>> overlays_;
};

}  // namespace mfx
