// The frame editor's view of one blur object: the object is created as the editor creates it, set up
// from the application, and asked to draw its preview (EditorDisplay) into the editor window's
// surface over the frame's background; the surface is then written as a picture.
#pragma once

#include <string>

#include "AppModel.h"

namespace mfx::app {

// 0 when the picture was written; otherwise the reason in *error.
bool RenderEditorPreview(const Application& app, const std::string& objectName, const std::string& pngPath,
                         std::string* error);

}  // namespace mfx::app
