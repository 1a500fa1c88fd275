// The rows the object shows in the host's property list.
#pragma once

#include <cstdint>

enum BlurProperty : uint32_t {
    PropBlurX = 0x80001,
    PropBlurY = 0x80002,
    PropMask = 0x80003,
};

// One row: six 32-bit words; the table ends with a row whose identifier is 0.
struct PropertyRow {
    uint32_t identifier;
    uint32_t nameString;
    uint32_t descriptionString;
    uint32_t type;
    uint32_t options;
    const void* creationParameter;
};

constexpr uint32_t PROPERTY_TYPE_BOUNDED_NUMBER = 11;  // bounded by (minimum, maximum)
constexpr uint32_t PROPERTY_TYPE_IMAGE_LIST = 23;      // images of the image bank
constexpr uint32_t PROPERTY_OPTION_CHECK_BOX = 1;

struct NumberBounds {
    int32_t minimum;
    int32_t maximum;
};

extern const PropertyRow BlurPropertyTable[4];

static_assert(sizeof(PropertyRow) == 24);
