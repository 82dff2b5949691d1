// The flat materials from read-back pixels: screen-space dashes of the
// highlight states, alpha blending without depth writes, and texels whose
// alpha is (almost) zero discarded.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "scene/Line3DGeometry.h"
#include "scene/MeshType.h"

#include <memory>

namespace {

using shading::near;
using shading::Rgba;
using shading::toRgba;

const Rgba kBackground{0, 0, 0, 255};

class FlatShading : public shading::ShadingTest
{
};

} // namespace

TEST_F(FlatShading, HighlightStatesDashALineInScreenPixels)
{
    // A line across the whole square through the centres of row 32: its
    // pixel i lies i + 0.5 pixels along the line.
    const float y = shading::rowCentre(32);
    const glm::vec3 white(1, 1, 1);
    struct Case
    {
        int state;
        int dash, gap;
    };
    for (const Case& c : {Case{4, 15, 5}, Case{2, 5, 5}}) {
        auto* material = new MeshBasicMaterial(white, "");
        material->setHighlightState(c.state);
        ASSERT_TRUE(material->dotted);
        Mesh line(new Line3DGeometry({{-1, y, 0}, {1, y, 0}}), material, MeshType::Model);
        gl.clear();
        line.draw(&gl.camera, false, 0);
        const int period = c.dash + c.gap;
        for (int x = 0; x < GlTestContext::kSize; ++x) {
            const int along = x % period;
            // The pixels next to a dash end are left to rounding.
            if (along == 0 || along == c.dash - 1 || along == c.dash || along == period - 1)
                continue;
            const Rgba want = along < c.dash ? toRgba(white) : kBackground;
            EXPECT_TRUE(near(gl.pixel(x, 32), want)) << "state " << c.state << " pixel " << x;
        }
    }
}

TEST_F(FlatShading, HalfAlphaBlendsAndLeavesDepthAlone)
{
    struct Case
    {
        float alpha;
        Rgba front;     // the quad over black
        bool seeBehind; // a later quad behind it still shows
    };
    for (const Case& c : {Case{0.5f, {128, 0, 0, 0}, true}, Case{0.999f, {255, 0, 0, 0}, false}}) {
        auto* material = new MeshBasicMaterial({1, 0, 0}, "");
        material->alpha = c.alpha;
        Mesh front(shading::quads({{-1, -1, 1, 1, 0.5f}}), material, MeshType::Model);
        Mesh behind(shading::quads({{-1, -1, 1, 1, 0.0f}}), new MeshBasicMaterial({0, 1, 0}, ""),
                    MeshType::Model);
        gl.clear();
        front.draw(&gl.camera, false, 0);
        EXPECT_TRUE(near(gl.pixelAt(0, 0), c.front)) << c.alpha;
        GLboolean depthWrites = GL_TRUE;
        gl.gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites == GL_FALSE, c.seeBehind) << c.alpha;
        behind.draw(&gl.camera, false, 0);
        EXPECT_EQ(gl.pixelAt(0, 0)[1] == 255, c.seeBehind) << c.alpha;
    }
}

TEST_F(FlatShading, TexelsWithoutAlphaAreDiscardedEvenWithoutBlending)
{
    // Left texel white and fully transparent, right texel white and opaque;
    // the record claims no alpha, so blending stays off and only the discard
    // keeps the left texel off the screen.
    const unsigned char pixels[8] = {255, 255, 255, 0, 255, 255, 255, 255};
    TextureItem* texture = TextureManager::get()->creatTexture(pixels, 2, 1, 4);
    ASSERT_NE(texture, nullptr);
    texture->hasAlpha = false;
    auto* material = new MeshBasicMaterial({1, 1, 1}, "");
    // The material holds the record and frees it with itself.
    material->texture = texture;
    Mesh quad(shading::quads({{-1, -1, 1, 1, 0}}), material, MeshType::Model);
    quad.draw(&gl.camera, false, 0);
    GLboolean blending = GL_TRUE;
    gl.gl->glGetBooleanv(GL_BLEND, &blending);
    EXPECT_EQ(blending, GL_FALSE);
    EXPECT_TRUE(near(gl.pixelAt(-0.9f, 0), kBackground));
    EXPECT_TRUE(near(gl.pixelAt(0.9f, 0), {255, 255, 255, 255}));
}
