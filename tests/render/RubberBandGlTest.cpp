// The rubber band drawn in a real context: four white lines read back from
// the framebuffer, nothing while idle, and no GL object before the first
// draw or left behind after the band goes.
#include "tests/scene/GlTestContext.h"

#include "render/MouseTrackRect.h"
#include "render/core/GlNameRelease.h"
#include "render/core/MaterialScreen.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <array>
#include <memory>

namespace {

// The normalised coordinate of the centre of pixel `p` of the test target.
float bandPixel(int p)
{
    return (static_cast<float>(p) + 0.5f) / GlTestContext::kSize * 2.0f - 1.0f;
}

const std::array<unsigned char, 4> kWhite = {255, 255, 255, 255};
const std::array<unsigned char, 4> kBlack = {0, 0, 0, 255};

} // namespace

TEST(RubberBandGl, OutlineIsFourWhiteLinesAndOnlyWhileDragging)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.valid() && gl.makeCurrent());
    const std::size_t pendingBefore = GlNameRelease::pending(&gl.context);
    auto band = std::make_unique<MouseTrackRect>();
    gl.clear();
    band->draw(&gl.camera); // idle: nothing drawn, nothing made
    EXPECT_EQ(band->vao, 0u);
    EXPECT_EQ(band->material, nullptr);
    EXPECT_EQ(gl.pixel(10, 10), kBlack);

    // Dragged downward from pixel (50, 40) to (10, 20).
    band->start({bandPixel(50), bandPixel(40), 0.0f});
    band->move({bandPixel(10), bandPixel(20), 0.0f});
    band->draw(&gl.camera);
    EXPECT_NE(band->vao, 0u);
    for (int t : {22, 30, 38}) {
        EXPECT_EQ(gl.pixel(10, t), kWhite) << "left " << t;
        EXPECT_EQ(gl.pixel(50, t), kWhite) << "right " << t;
    }
    for (int t : {12, 30, 48}) {
        EXPECT_EQ(gl.pixel(t, 20), kWhite) << "bottom " << t;
        EXPECT_EQ(gl.pixel(t, 40), kWhite) << "top " << t;
    }
    EXPECT_EQ(gl.pixel(30, 30), kBlack);
    EXPECT_EQ(gl.pixel(5, 30), kBlack);

    band->end({bandPixel(10), bandPixel(20), 0.0f});
    gl.clear();
    band->draw(&gl.camera);
    EXPECT_EQ(gl.pixel(10, 30), kBlack);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Its vertex array, both buffers and its material's program go to the
    // release list.
    band.reset();
    EXPECT_EQ(GlNameRelease::pending(&gl.context), pendingBefore + 4);
}
