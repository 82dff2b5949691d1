// The selection halo: the window rectangle it works in (headless), and in a
// real context the band it blends outside the mask, the cases that must
// touch nothing, and the state it puts back.
#include "tests/render/PassTestTextures.h"
#include "tests/scene/GlTestContext.h"
#include "tests/scene/SceneDrawFixtures.h"

#include "render/FrameBuffer.h"
#include "render/OutlineScreenRect.h"
#include "render/SelectedOutlineHelper.h"
#include "render/core/Geometry.h"
#include "render/core/LineBatch.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/SharedLineLooks.h"
#include "scene/AxisGeometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using OutlineScreenRect::PixelRect;

namespace {

// World x and y -1..1 fill a 100 by 100 viewport.
const glm::mat4 kFlatView = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -10.0f, 10.0f);

// A square from (x0, y0) to (x1, y1) at z 0.
Mesh* haloSquare(float x0, float y0, float x1, float y1, int kind = MeshType::Model)
{
    auto* mesh =
        new Mesh(new PlaneGeometry({x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}),
                 new Material(), kind);
    return mesh;
}

} // namespace

TEST(HaloPassRect, ProjectedBoundsWithTheMarginClampedToTheViewport)
{
    struct Case
    {
        const char* what;
        std::array<float, 4> box;
        std::optional<PixelRect> expected;
    };
    const Case cases[] = {
        {"wholly right of the viewport", {1.2f, -0.2f, 1.5f, 0.2f}, std::nullopt},
        {"wholly below the viewport", {-0.2f, -1.5f, 0.2f, -1.1f}, std::nullopt},
        // floor(2) is below the margin: x0 clamps to 0.
        {"at the left edge", {-0.96f, -0.25f, -0.5f, 0.25f}, PixelRect{0, 29, 33, 71}},
        {"over the right edge", {0.5f, -0.25f, 1.4f, 0.25f}, PixelRect{67, 29, 100, 71}},
        {"in the middle", {-0.125f, -0.125f, 0.125f, 0.125f}, PixelRect{35, 35, 65, 65}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> mesh(haloSquare(c.box[0], c.box[1], c.box[2], c.box[3]));
        EXPECT_EQ(OutlineScreenRect::screenRect(kFlatView, {mesh.get()}, 100, 100), c.expected)
            << c.what;
    }
}

TEST(HaloPassRect, TwoDGraphicsAndHiddenSubtreesAddNothingAndACrossingBoxTakesTheViewport)
{
    std::unique_ptr<Mesh> graphic(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f, MeshType::Vector2D));
    EXPECT_FALSE(OutlineScreenRect::anyEligible({graphic.get(), nullptr}));
    EXPECT_EQ(OutlineScreenRect::screenRect(kFlatView, {graphic.get()}, 100, 100), std::nullopt);

    // A hidden parent hides its visible child.
    Mesh parent("group", nullptr, MeshType::Model);
    parent.add(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f));
    parent.show(false);
    EXPECT_EQ(OutlineScreenRect::screenRect(kFlatView, {&parent}, 100, 100), std::nullopt);
    parent.show(true);
    EXPECT_EQ(OutlineScreenRect::screenRect(kFlatView, {&parent}, 100, 100),
              (PixelRect{17, 17, 83, 83}));

    // Seen in perspective from z = 5, a box reaching z = 8 lies partly
    // behind the camera.
    const glm::mat4 perspective =
        glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 100.0f) *
        glm::lookAt(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    std::unique_ptr<Mesh> crossing(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f));
    glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1.0f, 0.0f, 0.0f});
    turned[3] = glm::vec4(0.0f, 0.0f, 5.0f, 1.0f);
    crossing->localMatrix = turned;
    crossing->syncTransform();
    EXPECT_EQ(OutlineScreenRect::screenRect(perspective, {crossing.get()}, 100, 80),
              (PixelRect{0, 0, 100, 80}));
}

TEST(HaloPassRect, HalfResolutionTakesTheLargerHalfAndRoundsOutwards)
{
    for (const auto& [side, half] : {std::pair<int, int>{1281, 641}, {1, 1}, {64, 32}})
        EXPECT_EQ(OutlineScreenRect::halfSide(side), half) << side;
    EXPECT_EQ(OutlineScreenRect::halfRect(PixelRect{0, 32, 33, 68}, 100, 100),
              (PixelRect{0, 16, 17, 34}));
    EXPECT_EQ(OutlineScreenRect::halfRect(PixelRect{3, 3, 101, 101}, 101, 101),
              (PixelRect{1, 1, 51, 51}));
}

namespace {

class HaloPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }

    // The frame after `outline` drew the halo of `selected` over black.
    std::vector<std::array<unsigned char, 4>> haloOf(Utility::SelectedOutlineHelper& outline,
                                                     const std::vector<Mesh*>& selected)
    {
        gl.clear();
        outline.draw(&gl.camera, &material, selected);
        std::vector<std::array<unsigned char, 4>> pixels;
        for (int y = 0; y < GlTestContext::kSize; ++y)
            for (int x = 0; x < GlTestContext::kSize; ++x)
                pixels.push_back(gl.pixel(x, y));
        return pixels;
    }

    // The mask of a layer of `pieces` segments a side at `lift` drawn from
    // its batch against the same layer's outlines drawn one by one.
    void batchMaskMatchesOneByOne(int pieces, float lift);

    GlTestContext gl;
    MeshOutlineMaterial material;
    Utility::SelectedOutlineHelper halo;
};

// A board layer: a grid of small L-shaped outlines of one look (enough to
// be drawn as one batch), one outline of another look that draws itself,
// and one hidden outline; each side of an L in `pieces` segments, all at
// height `lift`.
std::unique_ptr<Mesh> haloLayer(int pieces = 1, float lift = 0.0f)
{
    auto group = std::make_unique<Mesh>("layer", nullptr, MeshType::ModelLayer);
    constexpr int kSide = 12;
    for (int k = 0; k < kSide * kSide + 2; ++k) {
        const float x = -0.9f + 0.15f * float(k % kSide);
        const float y =
            -0.9f + 0.15f * float((k / kSide) % kSide) + (k >= kSide * kSide ? 0.07f : 0.0f);
        const glm::vec2 corners[3] = {{x, y}, {x + 0.1f, y}, {x + 0.1f, y + 0.05f}};
        std::vector<glm::vec3> ends;
        for (int side = 0; side < 2; ++side)
            for (int piece = 0; piece < pieces; ++piece)
                for (int end = 0; end < 2; ++end)
                    ends.emplace_back(glm::mix(corners[side], corners[side + 1],
                                               float(piece + end) / float(pieces)),
                                      lift);
        auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
        outline->geometry = new AxisGeometry(ends, glm::vec3(1.0f, 0.0f, 0.0f));
        outline->material = SharedLineLooks::plain(
            k == kSide * kSide ? glm::vec3(0.2f, 0.9f, 0.2f) : glm::vec3(0.9f, 0.5f, 0.2f));
        outline->show(k != kSide * kSide + 1);
        group->add(outline);
    }
    return group;
}

int uploadedOutlines(const Mesh& group)
{
    int count = 0;
    for (const Mesh* child : group.children)
        count += child->geometry->vao != 0;
    return count;
}

// The weight of the widened mask at a distance of `texels` outside it.
float bandWeight(int texels)
{
    return texels <= 0 ? 1.0f : std::max(0.0f, 1.0f - static_cast<float>(texels) / 4.0f);
}

} // namespace

TEST_F(HaloPass, BandFadesOverThreeHalfTexelsOutsideTheMaskInTheHaloColour)
{
    // The square covers pixels 16..47 of the 64-pixel target, half texels
    // 8..23.
    std::unique_ptr<Mesh> square(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f));
    halo.draw(&gl.camera, &material, {square.get()});
    ASSERT_NE(halo.dilateTarget, nullptr);
    EXPECT_EQ(halo.dilateTarget->width, 32);

    // The horizontal stage: 1 over the mask, then 0.75, 0.5, 0.25, then 0.
    const std::vector<float> across =
        PassTestTextures::readRed(gl.gl, halo.dilateTarget->attachments[0].first, 32, 32);
    for (int texel = 20; texel < 30; ++texel)
        EXPECT_NEAR(across[16 * 32 + texel], bandWeight(texel - 23), 1.0f / 255.0f) << texel;

    // The composite samples that stage linearly at pixel centres; pixels
    // over the mask keep the frame's black.
    const float colour[3] = {255.0f, 183.0f, 77.0f};
    for (int x = 40; x < 64; ++x) {
        const auto p = gl.pixel(x, 32);
        float alpha = 0.0f;
        if (x >= 48) {
            const float c = (static_cast<float>(x) + 0.5f) / 2.0f - 0.5f;
            const int i = static_cast<int>(std::floor(c));
            const float f = c - static_cast<float>(i);
            alpha = (1.0f - f) * bandWeight(i - 23) + f * bandWeight(i + 1 - 23);
        }
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(p[static_cast<std::size_t>(ch)], colour[ch] * alpha, 3.0f)
                << "x " << x << " channel " << ch;
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HaloPass, NothingToOutlineTouchesNoStateAndMakesNothing)
{
    std::unique_ptr<Mesh> outside(haloSquare(1.2f, -0.2f, 1.5f, 0.2f));
    std::unique_ptr<Mesh> graphic(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f, MeshType::Vector2D));
    std::unique_ptr<Mesh> hidden(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f));
    hidden->show(false);
    gl.gl->glEnable(GL_SCISSOR_TEST);
    gl.gl->glScissor(1, 2, 3, 4);
    for (Mesh* mesh : {outside.get(), graphic.get(), hidden.get()}) {
        halo.draw(&gl.camera, &material, {mesh});
        EXPECT_EQ(halo.maskTarget, nullptr);
        EXPECT_EQ(material.outlineColor, glm::vec3(1.0f, 0.0f, 0.0f));
        GLint box[4] = {};
        gl.gl->glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(box[2], 3);
    }
    halo.draw(&gl.camera, nullptr, {hidden.get()});
    halo.draw(nullptr, &material, {hidden.get()});
    gl.gl->glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(gl.pixel(60, 32), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HaloPass, PutsBackTheStateItChanges)
{
    std::unique_ptr<Mesh> square(haloSquare(-0.5f, -0.5f, 0.5f, 0.5f));
    auto* f = gl.gl;
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_GREATER);
    f->glDepthMask(GL_FALSE);
    f->glEnable(GL_CULL_FACE);
    f->glDisable(GL_BLEND);
    f->glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    f->glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    f->glEnable(GL_SCISSOR_TEST);
    f->glScissor(0, 0, 64, 64);
    f->glActiveTexture(GL_TEXTURE3);
    halo.draw(&gl.camera, &material, {square.get()});
    ASSERT_NE(halo.maskTarget, nullptr);
    const auto integer = [f](GLenum what) {
        GLint value = -1;
        f->glGetIntegerv(what, &value);
        return value;
    };
    EXPECT_TRUE(f->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(f->glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(f->glIsEnabled(GL_BLEND));
    EXPECT_TRUE(f->glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GREATER);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_SRC_ALPHA), GL_ZERO);
    EXPECT_EQ(integer(GL_POLYGON_MODE), GL_LINE);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    GLboolean mask[4] = {};
    f->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_TRUE);
    GLint viewport[4] = {};
    f->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GlTestContext::kSize);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HaloPass, ALayerDrawnAsOneBatchGivesTheMaskOfItsOutlinesDrawnOneByOne)
{
    // A small batch, and one large enough for tiles (which keeps a plane's
    // points as (x, y)) lifted off z = 0 and seen at a slant, where its
    // height moves it on screen.
    batchMaskMatchesOneByOne(1, 0.0f);
    gl.camera.eye = {0.0f, -4.0f, 10.0f};
    batchMaskMatchesOneByOne(460, 0.3f);
}

void HaloPass::batchMaskMatchesOneByOne(int pieces, float lift)
{
    SCOPED_TRACE(pieces);
    const auto picture = [this](Mesh& layer) { return haloOf(halo, {&layer}); };
    // Made with no context current, as an import makes a layer: nothing
    // is uploaded before it is drawn.
    gl.context.doneCurrent();
    std::unique_ptr<Mesh> alone = haloLayer(pieces, lift);
    std::unique_ptr<Mesh> drawn = haloLayer(pieces, lift);
    ASSERT_TRUE(gl.makeCurrent());
    // Never drawn: the mask takes each visible outline on its own.
    const auto oneByOne = picture(*alone);
    EXPECT_EQ(uploadedOutlines(*alone), int(alone->children.size()) - 1);
    // Drawn in a frame first, as a selected layer is: the mask takes its
    // batch, and only the outline of the other look draws (and uploads)
    // itself.
    drawn->draw(&gl.camera, false, 1);
    ASSERT_NE(drawn->lineBatch(), nullptr);
    EXPECT_EQ(drawn->lineBatch()->segmentCount(), 2u * std::size_t(pieces) * 144u);
    const auto batched = picture(*drawn);
    EXPECT_EQ(uploadedOutlines(*drawn), 1);
    EXPECT_EQ(batched, oneByOne);
    std::size_t lit = 0;
    for (const auto& p : batched)
        lit += p[0] > 0;
    EXPECT_GT(lit, std::size_t(GlTestContext::kSize * GlTestContext::kSize / 4));
    // An outline moved since the frame: the batch no longer holds and the
    // mask shows the outline where it is now.
    Mesh* moved = drawn->children[5];
    moved->localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.04f, 0.0f));
    moved->syncTransform();
    alone->children[5]->localMatrix = moved->localMatrix.matrix();
    alone->children[5]->syncTransform();
    EXPECT_EQ(picture(*drawn), picture(*alone));
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HaloPass, AnUnchangedViewKeepsTheMaskAndAnEditOrAMoveDrawsItAgain)
{
    gl.context.doneCurrent();
    std::unique_ptr<Mesh> layer = haloLayer();
    std::unique_ptr<Mesh> square(haloSquare(0.3f, 0.3f, 0.6f, 0.6f));
    ASSERT_TRUE(gl.makeCurrent());
    layer->draw(&gl.camera, false, 1);
    std::vector<Mesh*> selected{layer.get()};
    const auto first = haloOf(halo, selected);
    EXPECT_FALSE(halo.maskWasKept());
    EXPECT_EQ(haloOf(halo, selected), first);
    EXPECT_TRUE(halo.maskWasKept());

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    Mesh& outline = *layer->children[7];
    const Change changes[] = {
        {"an outline moved",
         [&] {
             outline.localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.05f, 0.0f, 0.0f));
             outline.syncTransform();
         }},
        {"an outline hidden", [&] { layer->children[9]->show(false); }},
        {"an outline's points refilled",
         [&] {
             auto& points = outline.geometry->position.data.mutableElements();
             points[1] = points[0] + glm::vec3(0.0f, 0.12f, 0.0f);
             outline.geometry->generate(true, false);
         }},
        {"an outline recoloured", [&] { outline.setColor(glm::vec3(0.1f, 0.2f, 0.9f), true); }},
        {"the view moved",
         [&] {
             gl.camera.eye.x += 0.1f;
             gl.camera.target.x += 0.1f;
         }},
        {"another mesh selected too", [&] { selected.push_back(square.get()); }},
    };
    for (const Change& change : changes) {
        change.make();
        // A layer's frame between the edit and the halo, as the view draws.
        layer->draw(&gl.camera, false, 1);
        Utility::SelectedOutlineHelper fresh;
        const auto expected = haloOf(fresh, selected);
        EXPECT_EQ(haloOf(halo, selected), expected) << change.what;
        EXPECT_FALSE(halo.maskWasKept()) << change.what;
        EXPECT_EQ(haloOf(halo, selected), expected) << change.what;
        EXPECT_TRUE(halo.maskWasKept()) << change.what;
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
