// The screen-quad layer in a real context: empty pixels change neither
// colour nor depth, uploads at the stored size keep their textures, a null
// colour image leaves the colour alone, the direct path until the first
// colour upload, and a resample at equal size that reproduces its source.
#include "tests/render/PassTestTextures.h"
#include "tests/scene/GlTestContext.h"

#include "render/ScreenQuad.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The image has the size of the render target, so a texel and the pixel it covers share the same
// coordinates.
constexpr int kQuadSide = GlTestContext::kSize;

class ScreenQuadPass : public ::testing::Test
{
protected:
    // The context must be current before the first GL call, and the quad's init comes before its
    // sized setup. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        // The background depth 0.7 differs from the images' 0.4, 0.3 and 0, so a depth read back
        // tells which of them wrote the pixel.
        clearTo(0.7);
        quad.init();
        quad.initGLStuff(kQuadSide, kQuadSide);
    }

    // Black, with the depth buffer at `depth`.
    void clearTo(double depth)
    {
        gl.gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.gl->glClearDepth(depth);
        // glClear obeys the depth mask, so a draw that left writes off would otherwise keep the
        // old depth.
        gl.gl->glDepthMask(GL_TRUE);
        gl.gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // OpenGL writes no depth while the depth test is disabled. With GL_ALWAYS a fragment that
        // is not discarded replaces the stored depth, so an unchanged value means that no depth
        // was written there.
        gl.gl->glEnable(GL_DEPTH_TEST);
        gl.gl->glDepthFunc(GL_ALWAYS);
    }

    float depthAt(int x, int y)
    {
        // Window depth lies between 0 and 1, so a result of -1 means that the read failed.
        float value = -1.0f;
        gl.gl->glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
        return value;
    }

    // Depth 0.4 on the left half, 0 (empty) on the right.
    static std::vector<float> halfDepth(int side)
    {
        std::vector<float> depth(static_cast<std::size_t>(side) * side, 0.0f);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side / 2; ++x)
                depth[static_cast<std::size_t>(y) * side + x] = 0.4f;
        return depth;
    }

    // A colour image: a gradient, alpha (the window depth) 0.3.
    static std::vector<float> gradient(int side)
    {
        // Rows start at y = 0, with four floats per texel. At side 8 the texel (2, 4) holds 0.25,
        // 0.5, 0.5, 0.3.
        std::vector<float> colour;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                colour.insert(colour.end(), {static_cast<float>(x) / side,
                                             static_cast<float>(y) / side, 0.5f, 0.3f});
        return colour;
    }

    GLuint boundTexture(GLuint texture, GLenum what)
    {
        // Returns a level 0 property of the texture, or the largest GLuint if the query fails. The
        // 2D binding is left at 0, so a caller that needs a bound texture must bind it again.
        GLint value = -1;
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl.gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
        return static_cast<GLuint>(value);
    }

    // Members are destroyed in reverse order, so the context declared first outlives the quad and
    // its GL objects.
    GlTestContext gl;
    ScreenQuad quad;
};

} // namespace

TEST_F(ScreenQuadPass, EmptyPixelsChangeNeitherColourNorDepth)
{
    const std::vector<float> depth = halfDepth(kQuadSide);
    quad.sync(kQuadSide, kQuadSide, depth.data());
    quad.draw(&gl.camera, 0.0f);
    // The left half is shaded and takes the image's depth.
    EXPECT_GT(gl.pixel(10, 30)[0], 0);
    EXPECT_NEAR(depthAt(10, 30), 0.4f, 1e-3f);
    for (int x : {40, 50, 63}) {
        EXPECT_EQ(gl.pixel(x, 30), (std::array<unsigned char, 4>{0, 0, 0, 255})) << x;
        // A depth of 0 marks an empty texel. Had it been written as an ordinary depth, 0 would
        // have replaced 0.7 here.
        EXPECT_NEAR(depthAt(x, 30), 0.7f, 1e-3f) << x;
    }

    // The eye-dome composite, both paths, with an empty image.
    const std::vector<float> empty(static_cast<std::size_t>(kQuadSide) * kQuadSide, 0.0f);
    // The colour image is not black at the pixel tested, so a black result shows that the empty
    // depth suppressed the colour, and its alpha of 0.3 must not reach the depth buffer either.
    const std::vector<float> colour = gradient(kQuadSide);
    for (const bool offscreen : {false, true}) {
        clearTo(0.7);
        quad.syncTexture(kQuadSide, kQuadSide, empty.data(), colour.data());
        quad.offscreenEnabled = offscreen;
        quad.texturedraw(&gl.camera, nullptr, 0.0f);
        EXPECT_EQ(gl.pixel(20, 20), (std::array<unsigned char, 4>{0, 0, 0, 255})) << offscreen;
        EXPECT_NEAR(depthAt(20, 20), 0.7f, 1e-3f) << offscreen;
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenQuadPass, UploadsAtTheStoredSizeKeepTheirTextures)
{
    std::vector<float> depth = halfDepth(8);
    quad.sync(8, 8, depth.data());
    const GLuint depthName = quad.depthTexture;
    // The changed texel proves that the second upload reached the texture. An unchanged name alone
    // would also fit an upload that was skipped.
    depth[0] = 0.9f;
    quad.sync(8, 8, depth.data());
    EXPECT_EQ(quad.depthTexture, depthName);
    EXPECT_FLOAT_EQ(PassTestTextures::readRed(gl.gl, quad.depthTexture, 8, 8)[0], 0.9f);
    quad.sync(8, 8, nullptr); // no data: nothing happens
    EXPECT_EQ(quad.depthTexture, depthName);
    // A new size needs new storage. The width is checked instead of the name because OpenGL may
    // hand out a freed name again. The call needs 4 x 8 = 32 values, and the vector holds 64.
    quad.sync(4, 8, depth.data());
    EXPECT_EQ(boundTexture(quad.depthTexture, GL_TEXTURE_WIDTH), 4u);

    // The stored size was 4 by 8, so this call may replace objects. The names are taken after it,
    // and the repeat at equal size must keep all five.
    quad.syncTexture(8, 8);
    const std::array<uint32_t, 5> names = {quad.depthTexture, quad.colorTexture,
                                           quad.offscreenTexture, quad.depthPixelBuffer,
                                           quad.colorPixelBuffer};
    quad.syncTexture(8, 8);
    EXPECT_EQ((std::array<uint32_t, 5>{quad.depthTexture, quad.colorTexture, quad.offscreenTexture,
                                       quad.depthPixelBuffer, quad.colorPixelBuffer}),
              names);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenQuadPass, ANullColourImageUpdatesOnlyTheDepth)
{
    const std::vector<float> colour = gradient(8);
    std::vector<float> depth = halfDepth(8);
    quad.syncTexture(8, 8, depth.data(), colour.data());
    // 0.25 is exact in binary, so the whole image can be compared for equality below.
    depth.assign(depth.size(), 0.25f);
    quad.syncTexture(8, 8, depth.data(), nullptr);
    EXPECT_EQ(PassTestTextures::readRed(gl.gl, quad.depthTexture, 8, 8), depth);
    std::vector<float> stored(colour.size(), -1.0f);
    gl.gl->glBindTexture(GL_TEXTURE_2D, quad.colorTexture);
    gl.gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, stored.data());
    gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
    // Exact equality needs full 32-bit float storage: 0.3 would come back slightly changed from a
    // 16-bit float texture.
    EXPECT_EQ(stored, colour);
}

TEST_F(ScreenQuadPass, DirectUntilTheFirstColourUploadThenAnEqualSizeResampleReproducesIt)
{
    // Offscreen drawing is asked for, but sync brings depth alone, so the draw below must take the
    // direct path without making a framebuffer.
    quad.offscreenEnabled = true;
    const std::vector<float> depth = halfDepth(kQuadSide);
    quad.sync(kQuadSide, kQuadSide, depth.data());
    GLint before = 0, after = 0;
    // The draw must restore the binding it found. That need not be 0, since the test target may
    // itself be a framebuffer object.
    gl.gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    quad.texturedraw(&gl.camera, nullptr, 0.0f);
    gl.gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(quad.offscreenFramebuffer, 0u) << "no image-sized target yet";
    EXPECT_EQ(after, before);

    const std::vector<float> colour = gradient(kQuadSide);
    quad.syncTexture(kQuadSide, kQuadSide, depth.data(), colour.data());
    // Without this target the second draw would also be direct, and the comparison would prove
    // nothing.
    ASSERT_NE(quad.offscreenFramebuffer, 0u);
    const auto frame = [this] {
        // Four bytes per pixel keep the rows aligned to OpenGL's default packing of 4, so no
        // padding enters the buffer.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kQuadSide) * kQuadSide * 4);
        gl.gl->glReadPixels(0, 0, kQuadSide, kQuadSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    clearTo(1.0);
    quad.offscreenEnabled = false;
    quad.texturedraw(&gl.camera, nullptr, 0.0f);
    const std::vector<unsigned char> direct = frame();
    clearTo(1.0);
    quad.offscreenEnabled = true;
    // Both frames start from the same clear. With sharpness at 0 the resample must give back its
    // source, apart from rounding by one step in a byte.
    quad.sharpness = 0.0f;
    quad.texturedraw(&gl.camera, nullptr, 0.0f);
    const std::vector<unsigned char> resampled = frame();
    int drawn = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) {
        EXPECT_LE(std::abs(direct[i] - resampled[i]), 1) << "byte " << i;
        // Counts the pixels with some red in the direct frame, because two blank frames would also
        // match.
        drawn += (i % 4 == 0 && direct[i] > 0) ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
    // The depth image holds 0.4 at this pixel, so 0.3 can only have come from the colour image.
    EXPECT_NEAR(depthAt(10, 10), 0.3f, 1e-3f) << "the colour image's alpha is the depth";
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
