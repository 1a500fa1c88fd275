/*
 * Describes two counts that share the bounds 0 to 16 and a mask with a check box, ended by an
 * all-zero row.
 */
#include "PropertyTable.h"

namespace {
const NumberBounds kBlurBounds{0, 16};
}

const PropertyRow BlurPropertyTable[4] = {
    {PropBlurX, 8000, 9000, PROPERTY_TYPE_BOUNDED_NUMBER, 4, &kBlurBounds},
    {PropBlurY, 8001, 9001, PROPERTY_TYPE_BOUNDED_NUMBER, 4, &kBlurBounds},
    {PropMask, 25002, 25003, PROPERTY_TYPE_IMAGE_LIST, PROPERTY_OPTION_CHECK_BOX, nullptr},
    {0, 0, 0, 0, 0, nullptr},
};
