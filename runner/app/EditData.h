// The setup records (edit data) that the host's frame editor would have stored for each object.
#pragma once

#include <cstdint>
#include <vector>

#include "AppModel.h"

namespace mfx::app {

// The video object's 272-byte VideoEditData: size, option bits, the media file's name.
std::vector<uint8_t> VideoEditBytes(const Object& object);

// The blur object's 40-byte BlurEditData: size, mask switch and picture, blur counts.
std::vector<uint8_t> BlurEditBytes(const Object& object, uint16_t maskImage);

}  // namespace mfx::app
