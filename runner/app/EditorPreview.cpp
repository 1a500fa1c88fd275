/*
 * Draws one blur object as the frame editor would show it and writes the picture as a PNG. The
 * blur library is loaded into a host, its CreateObject fills the edit data, and the application's
 * settings are copied over that. The background and the visible overlays placed earlier are drawn
 * on the editor canvas before EditorDisplay, so the object finds them there. The canvas is read
 * back last, so a failure before that writes no picture.
 */
#include "EditorPreview.h"

#include <cstring>

#include "EditData.h"
#include "EditorHost.h"
#include "FrameCompositor.h"
#include "HostRuntime.h"
#include "HostSurfaces.h"
#include "ObjectCatalog.h"
#include "Picture.h"

namespace mfx::app {

namespace {

using CreateObjectFn = LRESULT(MFX_CALL*)(HostEnvironment* environment, void* placement, void* editData);
using EditorDisplayFn = void(MFX_CALL*)(HostEnvironment* environment, void* objectInfo, void* placement,
                                        void* editData, RECT* rectangle);

}  // namespace

bool RenderEditorPreview(const Application& app, const std::string& objectName, const std::string& pngPath,
                         std::string* error) {
    // The index is also the object's place in the drawing order and bounds the overlay loop below.
    int index = app.FindObject(objectName);
    if (index < 0) {
        *error = app.file + ": no object named \"" + objectName + "\"";
        return false;
    }
    const Object& object = app.objects[index];
    if (object.type != ObjectType::Blur) {
        *error = "\"" + objectName + "\" is a " + ObjectTypeName(object.type) +
                 " object; only the blur object draws an editor preview";
        return false;
    }

    HostRuntimeOptions hostOptions;
    hostOptions.frameWidth = app.frameWidth;
    hostOptions.frameHeight = app.frameHeight;
    hostOptions.title = app.title + " (editor)";
    HostRuntime host(hostOptions);
    ExtensionLibrary* library = host.LoadLibrary(app.blurLibrary, error);
    if (!library) return false;
    // Checked before any export is called, since another object's library may have functions of
    // the same names.
    if (library->info().identifier != KindInfo(ObjectType::Blur).identifier) {
        *error = app.blurLibrary + ": not the blur object's library";
        return false;
    }
    // The lookup cannot check signatures: the aliases above must match the exports in parameters
    // and calling convention.
    auto createObject = library->Get<CreateObjectFn>("CreateObject");
    auto editorDisplay = library->Get<EditorDisplayFn>("EditorDisplay");
    if (!createObject || !editorDisplay) {
        *error = app.blurLibrary + ": the library has no CreateObject or EditorDisplay";
        return false;
    }

    HostSurfacesOptions surfaceOptions;
    surfaceOptions.frameWidth = app.frameWidth;
    surfaceOptions.frameHeight = app.frameHeight;
    // The editor surface is as large as the frame, so frame coordinates serve on it without an
    // offset.
    surfaceOptions.editorWidth = app.frameWidth;
    surfaceOptions.editorHeight = app.frameHeight;
    // Declared after host, so it is destroyed before the host it was built on.
    HostSurfaces surfaces(host, surfaceOptions);
    if (!surfaces.ok()) {
        *error = "cannot register the editor window's surface with MMFS2.dll";
        return false;
    }

    // The editor creates the object with the size the library declares; the object grows it.
    EditorHost editor(host.environment());
    editor.NewEditData(library->info().editDataSize);
    uint8_t placement[64] = {};
    // Narrowed to 32 bits because LRESULT is 64 bits wide in a 64-bit build, where a returned
    // 0xFFFFFFFF would not compare equal to -1.
    if (static_cast<int32_t>(createObject(&host.environment(), placement, editor.editData())) == -1) {
        *error = app.blurLibrary + ": CreateObject refused the object";
        return false;
    }
    // Then the author's settings, as the property list would have stored them.
    std::vector<uint8_t> settings = BlurEditBytes(object, 0);
    // The smaller size bounds the copy on both sides. The size and the pointer are asked for after
    // CreateObject, which may have grown the record.
    std::size_t size = std::min(editor.editDataSize(), settings.size());
    // The header stays as the host and the object left it; only what follows is replaced. The test
    // also keeps the subtraction below from wrapping.
    if (size > sizeof(EditDataHeader)) {
        std::memcpy(static_cast<uint8_t*>(editor.editData()) + sizeof(EditDataHeader),
                    settings.data() + sizeof(EditDataHeader), size - sizeof(EditDataHeader));
    }

    FrameCompositor compositor;
    if (!compositor.Load(app, error)) return false;
    WindowCanvas& canvas = surfaces.editor();
    compositor.DrawBackground(canvas, 0);
    // What lies under the object in the frame: the overlays placed before it.
    for (int i = 0; i < index; ++i) {
        const Object& o = app.objects[i];
        if (o.type != ObjectType::Overlay || !o.visible) continue;
        OverlayObject& overlay = surfaces.AddOverlay(o.x, o.y, o.width, o.height);
        if (!overlay.ok() || !FrameCompositor::FillOverlay(o, overlay, error)) return false;
        overlay.DrawOnto(canvas);
    }

    uint8_t objectInfo[64] = {};
    // Right and bottom lie one past the last pixel: x 10 with width 100 gives a right edge of 110.
    RECT rect{object.x, object.y, object.x + object.width, object.y + object.height};
    editorDisplay(&host.environment(), objectInfo, placement, editor.editData(), &rect);

    std::vector<uint32_t> pixels = canvas.Pixels();
    if (!WritePng(pngPath, canvas.width(), canvas.height(), pixels.data(), canvas.width())) {
        *error = pngPath + ": cannot write the picture";
        return false;
    }
    return true;
}

}  // namespace mfx::app
