// The pick id colour code, without a display: a test of this program starts
// no connection to the X server, so nothing of the display can abort it.
#include "render/core/PickMaterial.h"

#include <gtest/gtest.h>

TEST(PickIds, EncodingIsLowByteRed)
{
    const glm::vec3 colour = PickMaterial::encodeId(0x123456);
    EXPECT_FLOAT_EQ(colour.r * 255.0f, 0x56);
    EXPECT_FLOAT_EQ(colour.g * 255.0f, 0x34);
    EXPECT_FLOAT_EQ(colour.b * 255.0f, 0x12);
    EXPECT_EQ(PickMaterial::decodeId(0x56, 0x34, 0x12), 0x123456);
}
