#include "EditData.h"

#include <cstring>

#include "VideoEditData.h"

namespace mfx::app {

namespace {

template <class T>
void Put(std::vector<uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace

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
    std::vector<uint8_t> bytes(BLUR_EDIT_DATA_SIZE, 0);
    Put<int16_t>(bytes, 20, static_cast<int16_t>(object.width));
    Put<int16_t>(bytes, 22, static_cast<int16_t>(object.height));
    Put<uint8_t>(bytes, 24, object.maskEnabled ? 1 : 0);
    Put<uint16_t>(bytes, 26, maskImage);
    Put<int32_t>(bytes, 28, object.blurX);
    Put<int32_t>(bytes, 32, object.blurY);
    Put<int32_t>(bytes, 36, 4);  // reserved: what the editor's CreateObject leaves there
    return bytes;
}

}  // namespace mfx::app
