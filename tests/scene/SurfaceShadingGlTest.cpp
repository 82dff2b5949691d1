// The lit surface materials from read-back pixels: STEP face highlighting,
// the stock clip modes of the box and the cylinder, the matcap highlight
// states and the per-vertex ambient occlusion of the AO matcap.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/AOEnhancedMatcapMaterial.h"
#include "render/core/MatcapMaterial.h"
#include "scene/MeshType.h"
#include "scene/StockBoundaryRenderState.h"

#include <glm/glm.hpp>

#include <memory>
#include <numeric>

namespace {

using shading::near;
using shading::QuadSpec;
using shading::Rgba;
using shading::toRgba;

using shading::flatMatcap;

// Adds nothing to its base class; it gives the tests their suite name, and they draw through the
// inherited gl context.
class SurfaceShading : public shading::ShadingTest
{
};

} // namespace

// Draws two quads with different face ids side by side, one id at entry 512 of the selection and
// the other at entry 513, and reads one pixel from each.
TEST_F(SurfaceShading, OnlyTheFirst512SelectedFacesAreHighlighted)
{
    const glm::vec3 red(1, 0, 0);
    const Rgba highlight = toRgba({0.471f, 0.722f, 0.996f});
    std::vector<int32_t> ascending(600);
    std::iota(ascending.begin(), ascending.end(), 1);
    // Entry n of the reversed list holds 601 - n, so entry 512 is face 89 and entry 513 is face
    // 88. This shows that the limit goes by place in the list and not by the size of the id.
    const std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
    struct Case
    {
        const char* label;
        const std::vector<int32_t>* selected;
        float leftFace, rightFace; // left is within the first 512 entries
    };
    const Case cases[] = {{"ascending", &ascending, 512, 513}, {"descending", &descending, 89, 88}};
    for (const Case& c : cases) {
        // The left quad covers x from -1 to 0 and the right one 0 to 1, so the samples at -0.5 and
        // 0.5 fall in the middle of each.
        Mesh mesh(shading::quads({{-1, -1, 0, 1, 0}, {0, -1, 1, 1, 0}}, {0, 0, 1},
                                 {c.leftFace, c.rightFace}),
                  flatMatcap(red), MeshType::StepModel);
        mesh.selectedFaces = *c.selected;
        gl.clear();
        mesh.draw(&gl.camera, false, 0);
        EXPECT_TRUE(near(gl.pixelAt(-0.5f, 0), highlight)) << c.label;
        EXPECT_TRUE(near(gl.pixelAt(0.5f, 0), toRgba(red))) << c.label;
    }

    // Without face ids (constant 0) nothing is highlighted, whatever is picked.
    Mesh plain(shading::quads({{-1, -1, 1, 1, 0}}), flatMatcap(red), MeshType::StepModel);
    // The selection starts at 1, and the picked and hovered faces are 1 too, so no entry equals
    // the id 0 that this mesh draws with.
    plain.selectedFaces = ascending;
    plain.pickedFace = 1;
    plain.hoverFace = 1;
    gl.clear();
    plain.draw(&gl.camera, false, 0);
    EXPECT_TRUE(near(gl.pixelAt(0, 0), toRgba(red)));
}

// Each case draws a quad that fills the view in the plane z = 0, so whether a pixel shows the quad
// or the background depends on the stock clip alone.
TEST_F(SurfaceShading, StockClipModesOfBoxAndCylinder)
{
    const glm::vec3 green(0, 1, 0);
    StockBoundaryRenderState stock;
    stock.active = true;
    stock.halfSize = {0.5f, 0.5f, 0.5f};
    stock.radius = 0.5f;
    stock.outsideOpacity = 0.25f;
    Mesh::setActiveStockBoundaryState(&stock);
    const Rgba background{0, 0, 0, 255};
    const Rgba full = toRgba(green);
    // Over the black background an opacity of 0.25 leaves a quarter of the colour: green falls
    // from 255 to about 64.
    const Rgba faint = toRgba(green * 0.25f);
    struct Case
    {
        const char* label;
        int shape;
        int pass; // 4 keeps the inside, 5 the outside at its opacity
        float x, y;
        Rgba want;
    };
    // The cylinder's axis runs along x: its half length is the box's x, and
    // y and z are tested against the radius.
    const Case cases[] = {
        {"box inside, mode 1", StockBoundaryShape::Box, 4, 0.0f, 0.0f, full},
        {"box outside in x, mode 1", StockBoundaryShape::Box, 4, 0.75f, 0.0f, background},
        {"box outside in y, mode 1", StockBoundaryShape::Box, 4, 0.0f, 0.75f, background},
        {"box inside, mode 2", StockBoundaryShape::Box, 5, 0.0f, 0.0f, background},
        {"box outside, mode 2", StockBoundaryShape::Box, 5, 0.75f, 0.0f, faint},
        {"cylinder inside, mode 1", StockBoundaryShape::Cylinder, 4, 0.3f, 0.3f, full},
        {"cylinder beyond its radius, mode 1", StockBoundaryShape::Cylinder, 4, 0.0f, 0.6f,
         background},
        {"cylinder beyond its length, mode 1", StockBoundaryShape::Cylinder, 4, 0.6f, 0.0f,
         background},
        {"cylinder inside, mode 2", StockBoundaryShape::Cylinder, 5, 0.3f, 0.3f, background},
        {"cylinder outside, mode 2", StockBoundaryShape::Cylinder, 5, 0.0f, 0.6f, faint},
    };
    for (const Case& c : cases) {
        stock.shape = c.shape;
        Mesh mesh(shading::quads({{-1, -1, 1, 1, 0}}), flatMatcap(green), MeshType::Model);
        mesh.stockBoundaryEffect = true;
        gl.clear();
        mesh.draw(&gl.camera, false, c.pass);
        // glClear leaves the depth buffer untouched while depth writes are off. They are switched
        // on here, whatever the pass left set, so that the next case starts from a cleared depth
        // buffer.
        gl.gl->glDepthMask(GL_TRUE);
        EXPECT_TRUE(near(gl.pixelAt(c.x, c.y), c.want)) << c.label;
    }
}

TEST_F(SurfaceShading, MatcapHighlightStatesPickTheirColours)
{
    auto* material = flatMatcap({1, 0, 0});
    Mesh mesh(shading::quads({{-1, -1, 1, 1, 0}}), material, MeshType::Model);
    // The colours are copied into the table before any state is set, so the expected values cannot
    // shift with the material. State 0 comes last, after the dimmed one, and so also shows that
    // the plain colour returns.
    const std::pair<int, glm::vec3> states[] = {
        {4, material->color},       {1, material->hoverColor}, {3, material->hoverColor},
        {2, material->selectColor}, {-1, material->dimColor},  {0, material->color},
    };
    for (const auto& [state, colour] : states) {
        material->setHighlightState(state);
        gl.clear();
        mesh.draw(&gl.camera, false, 0);
        EXPECT_TRUE(near(gl.pixelAt(0, 0), toRgba(colour))) << state;
    }
}

// Checks the AO matcap at full and at half strength against the lighting formula worked out on the
// CPU for the very pixels that are read.
TEST_F(SurfaceShading, AmbientOcclusionOfOneTurnsTheAoMatcapBlack)
{
    auto* material = new AOEnhancedMatcapMaterial();
    material->matcapTexture = nullptr;
    material->useColor = true;
    const glm::vec3 base(0.4f, 0.3f, 0.2f);
    material->setColor(base);
    material->setCurrentColor(base);
    // Left quad fully occluded, right quad open.
    Mesh mesh(shading::quads({{-1, -1, 0, 1, 0}, {0, -1, 1, 1, 0}}, {0, 0, 1}, {}, {1.0f, 0.0f}),
              material, MeshType::Model);
    mesh.draw(&gl.camera, false, 0);
    EXPECT_TRUE(near(gl.pixelAt(-0.5f, 0.0f), {0, 0, 0, 255}));

    // The open quad is lit from the eye: base x (0.60 + 0.75 n.l), with l
    // towards the eye from the fragment's view-space position.
    const int px = 48, py = 32;
    // The view is 32 pixels to the unit, and a fragment is shaded at its pixel centre: column 48
    // gives 48.5 / 32 - 1 = 0.515625. The eye is 10 units in front of the quad.
    const glm::vec3 viewPos((px + 0.5f) / 32.0f - 1.0f, (py + 0.5f) / 32.0f - 1.0f, -10.0f);
    // Here n.l is about 0.9987, which makes the factor about 1.349; red becomes 0.4 x 1.349 =
    // 0.54, so no channel is cut off at 1.
    const float nl = glm::max(glm::dot(glm::vec3(0, 0, 1), glm::normalize(-viewPos)), 0.0f);
    EXPECT_TRUE(near(gl.pixel(px, py), toRgba(base * (0.60f + 0.75f * nl))));

    // With occlusion 1, strength 0.5 removes half of the light, hence the final factor 0.5 below.
    // The vertex data stays the same; only the material changes between the two draws.
    material->aoStrength = 0.5f;
    gl.clear();
    mesh.draw(&gl.camera, false, 0);
    // The sample at (-0.5, 0) lands on a pixel whose centre lies half a pixel further right and
    // up, and the lighting has to be computed for that centre.
    const glm::vec3 leftPos(-0.5f + 0.5f / 32.0f, 0.5f / 32.0f, -10.0f);
    const float leftNl = glm::dot(glm::vec3(0, 0, 1), glm::normalize(-leftPos));
    EXPECT_TRUE(near(gl.pixelAt(-0.5f, 0.0f), toRgba(base * (0.60f + 0.75f * leftNl) * 0.5f)));
}
