// The ambient-occlusion pass on synthetic G-buffers: a floor with a raised
// block and a strip of background, so each stage can be checked without a
// scene. Expected values come from the inputs (colours, depths, normals).
#include "tests/render/PassTestTextures.h"
#include "tests/scene/GlTestContext.h"

#include "render/FrameBuffer.h"
#include "render/OcclusionReuse.h"
#include "render/PostPassAO.h"
#include "render/SsaoKernel.h"
#include "render/core/GlFunctions.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Side of the test framebuffer and of the uploaded textures. The tests below also use plain 32 as
// its half and 63 as its last column, so they count on a side of 64.
constexpr int kAoSide = GlTestContext::kSize;
constexpr int kBackgroundRows = 8; // rows y < 8 hold no geometry
// The two colours differ in each of red, green and blue, so a background pixel that was painted as
// surface shows up at once.
const std::array<unsigned char, 4> kSceneColour = {200, 150, 100, 255};
const std::array<unsigned char, 4> kBackdrop = {10, 20, 30, 255};

// Depth per pixel: background strip, floor at `floor`, block (x >= 32)
// raised by half a unit towards the camera.
std::vector<float> stepDepth(float floor)
{
    // Zero depth marks background, here and in feed(). A floor of -0.5 would therefore put the
    // block at 0 and turn it into background; callers that keep the block must pick another floor.
    std::vector<float> depth(static_cast<std::size_t>(kAoSide) * kAoSide, 0.0f);
    for (int y = kBackgroundRows; y < kAoSide; ++y)
        for (int x = 0; x < kAoSide; ++x)
            depth[static_cast<std::size_t>(y) * kAoSide + x] = x < 32 ? floor : floor + 0.5f;
    return depth;
}

// A surface pitted finer than the half-resolution grid: pixels with odd x
// and y lie 0.7 deeper than the rest. The occlusion texels sample exactly
// those pit bottoms, and most of their samples land on the rim around them,
// enough to reach the lower bound of the occlusion factor everywhere.
std::vector<float> pittedDepth()
{
    // Only the size and the zero strip of this start image survive: the loop overwrites every
    // texel from row 8 up, including the block, which would lie at depth 0 here.
    std::vector<float> depth = stepDepth(-0.5f);
    for (int y = kBackgroundRows; y < kAoSide; ++y)
        for (int x = 0; x < kAoSide; ++x)
            depth[static_cast<std::size_t>(y) * kAoSide + x] = x % 2 && y % 2 ? -1.2f : -0.5f;
    return depth;
}

// Each test gets a fixture of its own, so camera settings and GL state changed in one test do not
// reach the next.
class AmbientOcclusion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // context without checking it. It must be current before feed() or any other helper makes
        // a GL call.
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
    }

    // Uploads the G-buffer and the colour image and lists them in the pass.
    void feed(PostPassAO& pass, const std::vector<float>& depth, glm::vec3 normal)
    {
        auto* f = gl.gl;
        const glm::vec2 encoded = PassTestTextures::encodeNormal(glm::normalize(normal));
        // One normal for all texels, background included; a pass therefore has to tell background
        // by depth, not by a missing normal.
        std::vector<glm::vec2> normals(depth.size(), encoded);
        // The colour follows the depth image: scene colour where the depth is not zero, backdrop
        // elsewhere, four bytes per pixel in the same row order as the depth.
        std::vector<unsigned char> colour;
        for (float d : depth)
            for (unsigned char c : (d != 0.0f ? kSceneColour : kBackdrop))
                colour.push_back(c);
        pass.textures["gDepth"].name =
            PassTestTextures::upload(f, kAoSide, kAoSide, GL_R32F, GL_RED, GL_FLOAT, depth.data());
        pass.textures["gNormal"].name = PassTestTextures::upload(f, kAoSide, kAoSide, GL_RG16F,
                                                                 GL_RG, GL_FLOAT, normals.data());
        pass.textures["rt_map"].name = PassTestTextures::upload(
            f, kAoSide, kAoSide, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    }

    void drawInto(PostPassAO& pass)
    {
        // Without the clear, pixels the pass leaves alone would still show the previous draw, and
        // a pass that drew nothing could look right.
        gl.clear();
        pass.draw(&gl.camera, kAoSide, kAoSide);
    }

    std::vector<float> occlusion(const PostPassAO& pass)
    {
        // The read size is worked out from the full side, so the last draw of this pass must have
        // used kAoSide; after a draw at another size the texture would not match.
        const auto [w, h] = ssaoHalfSize(kAoSide, kAoSide);
        return PassTestTextures::readRed(gl.gl, pass.aoTexture, w, h);
    }

    // Every pixel of the test framebuffer, rows from the bottom.
    std::vector<std::array<unsigned char, 4>> frame()
    {
        std::vector<std::array<unsigned char, 4>> pixels;
        for (int y = 0; y < kAoSide; ++y)
            for (int x = 0; x < kAoSide; ++x)
                pixels.push_back(gl.pixel(x, y));
        return pixels;
    }

    // Writes `value` into a `side` x `side` block of a texture's texels.
    template <typename Texel>
    void writeBlock(GLuint texture, GLenum format, int x, int y, int side, Texel value)
    {
        // The upload type is fixed to GL_FLOAT, so Texel must hold as many floats as the format
        // has channels: float for GL_RED, glm::vec2 for GL_RG, glm::vec4 for GL_RGBA. The texture
        // keeps its name, only its contents change.
        const std::vector<Texel> block(static_cast<std::size_t>(side) * side, value);
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl.gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.gl->glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, side, side, format, GL_FLOAT, block.data());
        // 4 is GL's default alignment, put back so that later uploads start from the usual state.
        gl.gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Passes are locals of the test bodies and are destroyed before this member, so the context
    // still exists when their destructors run.
    GlTestContext gl;
};

} // namespace

TEST(AmbientOcclusionKernel, SixteenHemisphereSamplesWithinTheirScaleAndTheSameOnEveryRun)
{
    const std::vector<glm::vec3> kernel = makeSsaoKernel();
    ASSERT_EQ(kernel.size(), 16u);
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        // The allowed length grows with the square of the index: 0.1 for sample 0, 0.325 for
        // sample 8 and about 0.891 for sample 15. The small addend only absorbs rounding.
        const float t = static_cast<float>(i) / 16.0f;
        EXPECT_LE(glm::length(kernel[i]), 0.1f + 0.9f * t * t + 1e-6f) << i;
        EXPECT_GE(kernel[i].z, 0.0f) << i;
    }
    // These tests use no fixture, so the passes are built without a context from it. Exact
    // equality of both kernels with the free function's rules out a seed that differs per pass.
    const PostPassAO first, second;
    EXPECT_EQ(first.kernel, kernel);
    EXPECT_EQ(second.kernel, kernel);
}

TEST(AmbientOcclusionKernel, HalfSizeRoundsDownAndNeverDropsBelowOne)
{
    struct Case
    {
        int width, height, halfWidth, halfHeight;
    };
    // 1281 halves to 640.5 and gives 640, 3 gives 1 and 65 gives 32. A side of 1 would give 0,
    // which is no usable texture size, and is lifted to 1.
    for (const Case& c :
         {Case{1281, 1024, 640, 512}, Case{1, 1, 1, 1}, Case{2, 3, 1, 1}, Case{64, 65, 32, 32}}) {
        const auto [w, h] = ssaoHalfSize(c.width, c.height);
        EXPECT_EQ(w, c.halfWidth) << c.width;
        EXPECT_EQ(h, c.halfHeight) << c.height;
    }
}

TEST_F(AmbientOcclusion, MissingInputsDrawNothingAndOnlyANullCameraSaysSo)
{
    for (const char* absent : {"rt_map", "gDepth", "gNormal"}) {
        PostPassAO pass;
        feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
        pass.textures.erase(absent);
        // The pass must leave this clear colour standing. Pixel (40, 40) lies on the block, where
        // a composite would have shown the scene colour instead of black.
        gl.clear();
        testing::internal::CaptureStdout();
        pass.draw(&gl.camera, kAoSide, kAoSide);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << absent;
        // A null target shows that the inputs are checked before any target is created.
        EXPECT_EQ(pass.aoTarget, nullptr) << absent;
        EXPECT_EQ(gl.pixel(40, 40), (std::array<unsigned char, 4>{0, 0, 0, 255})) << absent;
    }
    PostPassAO pass;
    feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    // A null camera and a zero width take the same way out: each prints the message, with no line
    // break at its end. drawInto() can't be used here because it passes the fixture's camera and
    // the full side.
    for (const auto& [camera, width] :
         {std::pair<Camera*, int>{nullptr, kAoSide}, std::pair<Camera*, int>{&gl.camera, 0}}) {
        testing::internal::CaptureStdout();
        pass.draw(camera, width, kAoSide);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "POSTPass AO shader not ready");
    }
    EXPECT_EQ(pass.aoTarget, nullptr);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AmbientOcclusion, OcclusionTargetsAreHalfTheDrawingSize)
{
    PostPassAO pass;
    feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    // One pass draws at both sizes, so the second round also covers replacing targets that already
    // exist: 1 stays 1, then 63 gives 31. The G-buffer keeps its full size throughout.
    for (const auto& [size, half] : {std::pair<int, int>{1, 1}, std::pair<int, int>{63, 31}}) {
        pass.draw(&gl.camera, size, size);
        ASSERT_NE(pass.aoTarget, nullptr);
        EXPECT_EQ(pass.aoTarget->width, half);
        EXPECT_EQ(pass.blurTarget->height, half);
        // The published texture name has to follow the target when the size changes, or readers
        // would be left with the name from the earlier size.
        EXPECT_EQ(pass.aoTexture, pass.aoTarget->attachments[0].first);
    }
}

TEST_F(AmbientOcclusion, BackgroundPixelsAreUntouchedInEveryStageAndView)
{
    PostPassAO pass;
    feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    const std::array<std::array<unsigned char, 4>, 5> expected = {{
        kBackdrop,            // composite: the colour as it was
        {255, 255, 255, 255}, // occlusion view: none
        {0, 0, 0, 255},       // coverage, depth and normal views: black
        {0, 0, 0, 255},
        {0, 0, 0, 255},
    }};
    // A single pass goes through all the views, so a view must not depend on what the one before
    // it left. Row 2 lies in the background strip, and the columns fall on both sides of the
    // block's edge at 32.
    for (int view = 0; view < 5; ++view) {
        pass.debugView = view;
        drawInto(pass);
        for (int x : {0, 20, 40, 63})
            EXPECT_EQ(gl.pixel(x, 2), expected[static_cast<std::size_t>(view)])
                << "view " << view << " x " << x;
        // Both blur stages leave background texels unoccluded.
        const std::vector<float> ao = occlusion(pass);
        // The eight background rows become half-resolution rows 0 to 3. The checks read row 0 of
        // the occlusion and, by the offset of 32, row 1 of the blur target.
        const std::vector<float> blurred =
            PassTestTextures::readRed(gl.gl, pass.blurTarget->attachments[0].first, 32, 32);
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(ao[static_cast<std::size_t>(x)], 1.0f) << x;
            EXPECT_EQ(blurred[static_cast<std::size_t>(32 + x)], 1.0f) << x;
        }
    }
}

TEST_F(AmbientOcclusion, StrengthZeroKeepsTheColourAndFullStrengthNeverGoesBelowTheFloor)
{
    PostPassAO pass;
    feed(pass, pittedDepth(), {0.0f, 0.0f, 1.0f});
    pass.aoStrength = 0.0f;
    drawInto(pass);
    // A step of three saves pixel reads and still visits odd and even rows (8, 11, 14 and so on),
    // so pits and rims are both covered.
    for (int y = kBackgroundRows; y < kAoSide; y += 3)
        for (int x = 0; x < kAoSide; ++x)
            ASSERT_EQ(gl.pixel(x, y), kSceneColour) << x << ", " << y;

    pass.aoStrength = 1.0f;
    drawInto(pass);
    int darkened = 0;
    for (int y = kBackgroundRows; y < kAoSide; y += 3) {
        for (int x = 0; x < kAoSide; ++x) {
            const auto p = gl.pixel(x, y);
            // At the bound of 0.35 the channels become 70, 52 and 35. The added 1 allows one step
            // of 8-bit rounding, so a red of 69 still passes. Alpha is left out.
            for (int c = 0; c < 3; ++c)
                ASSERT_GE(p[c] + 1, static_cast<int>(0.35f * kSceneColour[c])) << x << ", " << y;
            // Counts pixels whose red falls below 190, which is 95 percent of 200. Without this
            // count the lower bound above would also hold for a pass that darkens nothing.
            darkened += p[0] < 0.95f * kSceneColour[0] ? 1 : 0;
        }
    }
    // The pits are occluded down to the bound.
    EXPECT_GT(darkened, 0);
    const std::vector<float> ao = occlusion(pass);
    EXPECT_NEAR(*std::min_element(ao.begin(), ao.end()), 0.35f, 2e-3f);
}

TEST_F(AmbientOcclusion, DebugViewsShowCoverageDepthAndTheDecodedNormal)
{
    PostPassAO pass;
    feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    pass.debugView = 2;
    drawInto(pass);
    // The three pixels are on the floor, on the block and in the background strip, so coverage
    // must not depend on which surface was hit.
    EXPECT_EQ(gl.pixel(10, 30), (std::array<unsigned char, 4>{255, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(50, 30), (std::array<unsigned char, 4>{255, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(50, 3), (std::array<unsigned char, 4>{0, 0, 0, 255}));

    // Facing the camera, and turned away from it (the octahedral fold).
    for (const glm::vec3 normal :
         {glm::vec3(0.48f, -0.6f, 0.64f), glm::vec3(0.6f, 0.64f, -0.48f)}) {
        PostPassAO flat;
        // The depth is -500 everywhere, with no background and no step, so the pixel read below
        // does not depend on its position.
        feed(flat, std::vector<float>(static_cast<std::size_t>(kAoSide) * kAoSide, -500.0f),
             normal);
        flat.debugView = 3;
        drawInto(flat);
        // The exponent is -1, so the grey is 1 - 0.368 = 0.632, or about 161 of 255.
        const float grey = 1.0f - std::exp(-0.002f * 500.0f); // about 0.63
        EXPECT_NEAR(gl.pixel(30, 30)[0], grey * 255.0f, 1.5f);
        flat.debugView = 4;
        drawInto(flat);
        const auto p = gl.pixel(30, 30);
        // Components from -1 to 1 are shown as 0 to 255: 0.48 becomes about 189 and -0.48 about
        // 66. The tolerance covers the half-float encoding and the 8-bit output.
        const glm::vec3 n = glm::normalize(normal);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], (n[c] * 0.5f + 0.5f) * 255.0f, 2.0f) << c;
    }
}

TEST_F(AmbientOcclusion, OrthographicFootprintDoesNotDependOnDepth)
{
    // Each call builds a new pass, so no occlusion kept from another depth can enter the
    // comparison. The camera keeps the projection set last.
    const auto occlusionAt = [this](float floor, bool perspective) {
        gl.camera.perspective = perspective;
        PostPassAO pass;
        feed(pass, stepDepth(floor), {0.0f, 0.0f, 1.0f});
        drawInto(pass);
        return occlusion(pass);
    };
    const std::vector<float> near = occlusionAt(-1.0f, false);
    // The step between floor and block is still 0.5; only the distance differs. Floats near 301
    // are much coarser than near 1, hence a tolerance instead of equality below.
    const std::vector<float> far = occlusionAt(-301.0f, false);
    ASSERT_EQ(near.size(), far.size());
    // Two images without any occlusion would match as well, so the lowest value must show that the
    // block's edge does darken something.
    float lowest = 1.0f;
    for (std::size_t i = 0; i < near.size(); ++i) {
        EXPECT_NEAR(near[i], far[i], 2e-3f) << i;
        lowest = std::min(lowest, near[i]);
    }
    EXPECT_LT(lowest, 0.95f);
    // In perspective the footprint grows with the depth, and so does the
    // occluded band.
    EXPECT_NE(occlusionAt(-1.0f, true), occlusionAt(-301.0f, true));
}

TEST_F(AmbientOcclusion, PutsBackTheStateItChanges)
{
    PostPassAO pass;
    feed(pass, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    auto* f = gl.gl;
    // Both settings are needed: a pass that simply left everything enabled, or everything
    // disabled, would get through one of the two rounds.
    for (const bool on : {true, false}) {
        const auto set = [f, on](GLenum cap) { on ? f->glEnable(cap) : f->glDisable(cap); };
        set(GL_DEPTH_TEST);
        set(GL_BLEND);
        set(GL_CULL_FACE);
        f->glDepthMask(on ? GL_TRUE : GL_FALSE);
        f->glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        // Called directly, without the clear in drawInto(), so that only the pass stands between
        // setting the state and reading it back.
        pass.draw(&gl.camera, kAoSide, kAoSide);
        EXPECT_EQ(f->glIsEnabled(GL_DEPTH_TEST), on);
        EXPECT_EQ(f->glIsEnabled(GL_BLEND), on);
        EXPECT_EQ(f->glIsEnabled(GL_CULL_FACE), on);
        // Starts as the opposite of the expected value, so a query that wrote nothing would fail
        // the check.
        GLboolean mask = !on;
        f->glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, on);
        GLfloat clearColour[4] = {};
        f->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        EXPECT_EQ(clearColour[1], 0.5f);
        GLint viewport[4] = {};
        f->glGetIntegerv(GL_VIEWPORT, viewport);
        // The occlusion is drawn at half size, so a viewport that was not set back would read 32
        // here.
        EXPECT_EQ(viewport[2], kAoSide);
    }
    EXPECT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A view that stands keeps the occlusion and the composite it has; each
// change of what they read must give, frame for frame, what a pass that never drew
// before gives on the same inputs.
TEST_F(AmbientOcclusion, ASettledViewShowsWhatAFreshPassDrawsAfterEveryChange)
{
    PostPassAO settled;
    feed(settled, stepDepth(-1.0f), {0.0f, 0.0f, 1.0f});
    // The scene colour unsized, as the workspace's colour target is.
    {
        // The same grey for surface and background; it replaces the colour image that feed()
        // listed.
        const std::vector<unsigned char> colour(4 * kAoSide * kAoSide, 90);
        settled.textures["rt_map"].name = PassTestTextures::upload(
            gl.gl, kAoSide, kAoSide, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    }
    // The changes below write into these same textures. Their names stay equal while the contents
    // differ, so comparing names alone would miss the change.
    const GLuint depth = settled.textures["gDepth"].name;
    const GLuint normal = settled.textures["gNormal"].name;
    const glm::vec2 tilted =
        PassTestTextures::encodeNormal(glm::normalize(glm::vec3(0.6f, 0.0f, 0.8f)));
    // changesOcclusion tells whether the occlusion texture itself must differ from the step
    // before; strength, scene colour and view affect only what is composed from it.
    struct Change
    {
        const char* what;
        std::function<void(PostPassAO&)> apply;
        bool changesOcclusion;
    };
    // The order matters, because changes pile up: the radius stays at 10 and the strength at 1 for
    // all later steps. The view goes to 1 and back to 0 so that the composite is also checked
    // after another view was shown.
    const std::vector<Change> changes = {
        {"nothing", [](PostPassAO&) {}, false},
        {"nothing again", [](PostPassAO&) {}, false},
        {"a raised block of depth",
         [&](PostPassAO&) { writeBlock(depth, GL_RED, 12, 20, 4, -0.4f); }, true},
        {"a tilted block of normals",
         [&](PostPassAO&) { writeBlock(normal, GL_RG, 40, 40, 4, tilted); }, true},
        {"the radius", [](PostPassAO& pass) { pass.radiusPixels = 10.0f; }, true},
        {"the projection", [this](PostPassAO&) { gl.camera.orthoRight = 1.5f; }, true},
        {"the strength alone", [](PostPassAO& pass) { pass.aoStrength = 1.0f; }, false},
        {"a block of scene colour",
         [&](PostPassAO& pass) {
             writeBlock(pass.textures["rt_map"].name, GL_RGBA, 30, 30, 4,
                        glm::vec4(0.2f, 0.9f, 0.3f, 1.0f));
         },
         false},
        {"the occlusion view", [](PostPassAO& pass) { pass.debugView = 1; }, false},
        {"the composite again", [](PostPassAO& pass) { pass.debugView = 0; }, false},
    };
    // Gives the first change something to keep; without this draw, "nothing" would be an ordinary
    // first draw.
    drawInto(settled);
    std::vector<float> before = occlusion(settled);
    for (const Change& change : changes) {
        change.apply(settled);
        drawInto(settled);
        // The frame must be read before the fresh pass draws, since both use the same framebuffer
        // and drawInto() clears it.
        const std::vector<std::array<unsigned char, 4>> shown = frame();
        const std::vector<float> kept = occlusion(settled);
        PostPassAO fresh;
        // The fresh pass reads the same textures and camera, and the settings are copied one by
        // one. A new change that touches another setting needs its copy here too, or the two
        // passes would differ for that reason alone.
        fresh.textures = settled.textures;
        fresh.radiusPixels = settled.radiusPixels;
        fresh.aoStrength = settled.aoStrength;
        fresh.debugView = settled.debugView;
        drawInto(fresh);
        EXPECT_EQ(shown, frame()) << change.what;
        EXPECT_EQ(kept, occlusion(fresh)) << change.what;
        // Checks both directions: the occlusion must change when flagged and must stay exactly
        // equal when not, so a change too weak to show would also fail.
        EXPECT_EQ(kept != before, change.changesOcclusion) << change.what;
        before = kept;
    }
}

// Where the reuse takes part (a software rasteriser, as under Xvfb), one
// bit of either texture, or any setting, is a change.
TEST_F(AmbientOcclusion, TheKeptGBufferIsComparedBitForBit)
{
    if (!RenderGl::softwareRasteriser())
        GTEST_SKIP() << "the occlusion is kept on a software rasteriser only";
    std::vector<float> depthTexels = stepDepth(-1.0f);
    // Raw texel values, not an encoded normal. 0.5 and the 0.75 written later are exact in half
    // floats, so the upload does not round them.
    std::vector<glm::vec2> normalTexels(depthTexels.size(), glm::vec2(0.5f, 0.5f));
    const GLuint depth = PassTestTextures::upload(gl.gl, kAoSide, kAoSide, GL_R32F, GL_RED,
                                                  GL_FLOAT, depthTexels.data());
    const GLuint normal = PassTestTextures::upload(gl.gl, kAoSide, kAoSide, GL_RG16F, GL_RG,
                                                   GL_FLOAT, normalTexels.data());
    const std::vector<unsigned char> bytes(4 * depthTexels.size(), 7);
    const GLuint colour = PassTestTextures::upload(gl.gl, kAoSide, kAoSide, GL_RGBA8, GL_RGBA,
                                                   GL_UNSIGNED_BYTE, bytes.data());
    OcclusionReuse reuse;
    OcclusionReuse::Settings settings;
    settings.width = settings.height = kAoSide;
    settings.kernel = makeSsaoKernel();
    // The call both compares and stores: a miss keeps the new inputs, which is why the same call
    // then returns true.
    EXPECT_FALSE(reuse.sameAsLast(settings, depth, normal)) << "nothing kept yet";
    EXPECT_TRUE(reuse.sameAsLast(settings, depth, normal));
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    // The last texel belongs to the block and holds -0.5; the next float towards zero is about
    // -0.49999997. Together with the first normal, this covers both ends of the textures.
    const float lastDepth = depthTexels.back();
    const std::vector<Change> changes = {
        {"the last depth by one step",
         [&] {
             writeBlock(depth, GL_RED, kAoSide - 1, kAoSide - 1, 1,
                        std::nextafter(lastDepth, 0.0f));
         }},
        {"the first normal", [&] { writeBlock(normal, GL_RG, 0, 0, 1, glm::vec2(0.5f, 0.75f)); }},
        {"the power", [&] { settings.aoPower = 2.0f; }},
        {"a kernel sample", [&] { settings.kernel[3].x += 0.125f; }},
        {"the occlusion target", [&] { settings.occlusionTarget = 99; }},
    };
    // The changes add up, so each is compared with the state kept one step earlier. The second
    // call shows that the changed inputs were stored, not just rejected.
    for (const Change& change : changes) {
        change.apply();
        EXPECT_FALSE(reuse.sameAsLast(settings, depth, normal)) << change.what;
        EXPECT_TRUE(reuse.sameAsLast(settings, depth, normal)) << change.what << ", kept";
    }
    // Textures of other formats take no part: nothing is kept for them.
    EXPECT_FALSE(reuse.sameAsLast(settings, colour, normal));
    // With a usable format this repeated call would return true. The call after it uses inputs
    // that had matched before, so its false shows that the unsuitable texture also dropped what
    // was kept.
    EXPECT_FALSE(reuse.sameAsLast(settings, colour, normal));
    EXPECT_FALSE(reuse.sameAsLast(settings, depth, normal)) << "forgotten";
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const GLuint textures[3] = {depth, normal, colour};
    gl.gl->glDeleteTextures(3, textures);
}
