#include "EditData.h"

#include <cstring>

#include "BlurEditData.h"
#include "VideoEditData.h"

namespace mfx::app {

std::vector<uint8_t> VideoEditBytes(const Object& object) {
    VideoEditData data{};
    data.edWidth = static_cast<int16_t>(object.width);
    data.edHeight = static_cast<int16_t>(object.height);
    data.edOptions = object.options;
    // The object hands the name to the media services as it stands: give it Windows separators.
    std::size_t n = 0;
    for (; n < object.file.size() && n + 1 < sizeof(data.edFileName); ++n) {
        data.edFileName[n] = object.file[n] == '/' ? '\\' : object.file[n];
    }
    data.edFileName[n] = 0;
    std::vector<uint8_t> bytes(sizeof(data));
    std::memcpy(bytes.data(), &data, sizeof(data));
    return bytes;
}

std::vector<uint8_t> BlurEditBytes(const Object& object, uint16_t maskImage) {
    BlurEditData data{};
    data.width = static_cast<int16_t>(object.width);
    data.height = static_cast<int16_t>(object.height);
    data.maskEnabled = object.maskEnabled ? 1 : 0;
    data.maskImage = maskImage;
    data.blurX = object.blurX;
    data.blurY = object.blurY;
    data.reserved = 4;  // what the editor's CreateObject leaves there
    std::vector<uint8_t> bytes(sizeof(data));
    std::memcpy(bytes.data(), &data, sizeof(data));
    return bytes;
}

}  // namespace mfx::app
