// Toolpath, PBR and outline materials from read-back pixels: the slow-move
// filter of toolpath meshes, Cook-Torrance shading by four lights under the
// stock clip, and the outline mask shifted on screen.
#include "geometry/MathConstants.h"
#include "tests/scene/ShadingFixtures.h"

#include "render/core/GCodeMaterial.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/PBRMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/MeshType.h"
#include "scene/StockBoundaryRenderState.h"

#include <glm/glm.hpp>

#include <cmath>
#include <memory>

namespace {

using shading::near;
using shading::Rgba;
using shading::toRgba;

// Each test draws into a 64-pixel square and compares single pixels with colours worked out on the
// CPU, mostly within two byte steps a channel. The tests keep a pointer to the material, change it
// or the mesh between draws, and clear the square before each redraw. For the lit surface the
// wanted colour comes from a second implementation of the shading, so a change to the shader's
// formula has to be made in cookTorrance too. Black serves both as the background and as the sign
// that a fragment was dropped.
const Rgba kBlack{0, 0, 0, 255};

class SpecialShading : public shading::ShadingTest
{
};

// The colour the PBR shader gives a fragment at world `p` with normal `n`,
// computed here the same way.
glm::vec3 cookTorrance(const PBRMaterial& m, const glm::vec3& p, const glm::vec3& n,
                       const glm::vec3& eye, int lights)
{
    const float pi = Math::kPiF;
    const glm::vec3 N = glm::normalize(n);
    const glm::vec3 V = glm::normalize(eye - p);
    const glm::vec3 albedo = m.currentColor;
    // Reflectance seen head on: 0.04 for a non-metal, moving to the albedo as metallic rises. With
    // metallic 0.2 and a red of 0.8 it is 0.032 + 0.16 = 0.192.
    const glm::vec3 F0 = glm::mix(glm::vec3(0.04f), albedo, m.metallic);
    const float a = m.roughness * m.roughness;
    const float a2 = a * a;
    // For roughness 0.6, a is 0.36, a2 is 0.1296 and k is 1.6 * 1.6 / 8 = 0.32.
    const float k = (m.roughness + 1.0f) * (m.roughness + 1.0f) / 8.0f;
    // Gives 0 at x = 0 and 1 at x = 1; k is above zero, so the divisor is too.
    auto g1 = [k](float x) { return x / (x * (1.0f - k) + k); };
    glm::vec3 Lo(0.0f);
    for (int i = 0; i < lights; ++i) {
        const glm::vec3 toLight = m.lightPositions[i] - p;
        const glm::vec3 L = glm::normalize(toLight);
        const glm::vec3 H = glm::normalize(V + L);
        // Light fades with the distance, not with its square: 5 units away, a fifth of the colour
        // arrives.
        const glm::vec3 radiance = m.lightColors[i] / glm::length(toLight);
        const float NdotH = glm::max(glm::dot(N, H), 0.0f);
        const float d = NdotH * NdotH * (a2 - 1.0f) + 1.0f;
        const float ndf = a2 / (pi * d * d);
        const float NdotV = glm::max(glm::dot(N, V), 0.0f);
        const float NdotL = glm::max(glm::dot(N, L), 0.0f);
        const glm::vec3 F =
            F0 + (1.0f - F0) *
                     std::pow(glm::clamp(1.0f - glm::max(glm::dot(H, V), 0.0f), 0.0f, 1.0f), 5.0f);
        const glm::vec3 kD = (glm::vec3(1.0f) - F) * (1.0f - m.metallic);
        // The 0.001 keeps the divisor above zero when the eye or the light is level with the
        // surface or behind it.
        const glm::vec3 specular =
            ndf * g1(NdotV) * g1(NdotL) * F / (4.0f * NdotV * NdotL + 0.001f);
        Lo += (kD * albedo / pi + specular) * radiance * NdotL;
    }
    glm::vec3 colour = 0.03f * albedo * m.ambientOcclusion + Lo;
    // Brings any brightness below 1 before the gamma step, so the order matters: 1 becomes 0.5,
    // then about 0.73.
    colour = colour / (colour + glm::vec3(1.0f));
    return glm::pow(colour, glm::vec3(1.0f / 2.2f));
}

} // namespace

TEST_F(SpecialShading, TheSlowMoveFilterKeepsOnlyBlueMoves)
{
    // Three moves across the square, each on its own pixel row.
    const float rows[3] = {shading::rowCentre(16), shading::rowCentre(32), shading::rowCentre(48)};
    // The first two blues, bytes 254 and 250, lie on either side of the filter's limit, so nearly
    // pure blue is not enough to pass.
    const glm::vec3 colours[3] = {{0, 0, 0.995f}, {0, 0, 0.98f}, {1, 0, 0}};
    std::vector<glm::vec3> points, pointColours;
    for (int i = 0; i < 3; ++i) {
        points.insert(points.end(), {{-1, rows[i], 0}, {1, rows[i], 0}});
        pointColours.insert(pointColours.end(), 2, colours[i]);
    }
    auto* material = new GCodeMaterial();
    Mesh toolpath(new GCodeGeometry(points, pointColours), material, MeshType::Toolpath);
    struct Case
    {
        const char* label;
        bool slowOnly;
        int state;
        Rgba want[3];
    };
    const Rgba dim = toRgba(material->dimColor);
    // The last case leaves the filter on yet wants all three rows dim: in state -1 no move is
    // dropped.
    const Case cases[] = {
        {"all moves", false, 0, {toRgba(colours[0]), toRgba(colours[1]), toRgba(colours[2])}},
        {"slow moves only", true, 0, {toRgba(colours[0]), kBlack, kBlack}},
        {"inactive", true, -1, {dim, dim, dim}},
    };
    for (const Case& c : cases) {
        // Both settings are written for every case because the cases share one material.
        material->showOnlySlowMove = c.slowOnly;
        material->setHighlightState(c.state);
        gl.clear();
        toolpath.draw(&gl.camera, false, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(gl.pixel(30, 16 * (i + 1)), c.want[i])) << c.label << " move " << i;
    }
}

TEST_F(SpecialShading, PbrSurfacesAreLitByFourLightsAndClippedByTheStock)
{
    auto* material = new PBRMaterial();
    material->setCurrentColor({0.8f, 0.5f, 0.3f});
    material->roughness = 0.6f;
    material->metallic = 0.2f;
    material->ambientOcclusion = 1.0f;
    material->lightPositions = {{-3, 0, 4}, {3, 0, 4}, {0, 3, 4}, {0, -3, 4}};
    material->lightColors = {{2, 2, 2}, {1, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {1, 1, 2}};
    Mesh surface(shading::quads({{-1, -1, 1, 1, 0}}), material, MeshType::Model);
    surface.draw(&gl.camera, false, 0);

    const int px = 40, py = 24;
    // The pixel's centre in world units, as the square spans -1..1: pixel (40, 24) is at
    // (0.265625, -0.234375).
    const glm::vec3 p((px + 0.5f) / 32.0f - 1.0f, (py + 0.5f) / 32.0f - 1.0f, 0.0f);
    const glm::vec3 want = cookTorrance(*material, p, {0, 0, 1}, gl.camera.eye, 4);
    EXPECT_TRUE(near(gl.pixel(px, py), toRgba(want)));
    // The fourth light shows: three alone give another colour.
    const Rgba withoutFourth = toRgba(cookTorrance(*material, p, {0, 0, 1}, gl.camera.eye, 3));
    // A wider tolerance makes this check stricter: some channel must differ by more than 4.
    EXPECT_FALSE(near(gl.pixel(px, py), withoutFourth, 4));

    StockBoundaryRenderState stock;
    stock.active = true;
    stock.halfSize = {0.5f, 0.5f, 0.5f};
    stock.outsideOpacity = 0.5f;
    Mesh::setActiveStockBoundaryState(&stock);
    surface.stockBoundaryEffect = true;
    gl.clear();
    surface.draw(&gl.camera, false, 5);
    // Clearing depth obeys this mask, so writes are turned back on after the clipped draw.
    gl.gl->glDepthMask(GL_TRUE);
    EXPECT_TRUE(near(gl.pixelAt(0, 0), kBlack));
    // x = 0.75 falls in column 56, whose centre is 0.765625, beyond the stock's half size of 0.5.
    const glm::vec3 outside(0.75f + 0.5f / 32.0f, 0.5f / 32.0f, 0.0f);
    // Blending at opacity 0.5 over black halves the finished colour, so the factor comes after the
    // gamma step.
    EXPECT_TRUE(near(gl.pixelAt(0.75f, 0),
                     toRgba(cookTorrance(*material, outside, {0, 0, 1}, gl.camera.eye, 4) * 0.5f)));
}

TEST_F(SpecialShading, TheOutlineMaskMovesByItsScreenOffset)
{
    auto* material = new MeshOutlineMaterial();
    material->outlineColor = {0, 1, 0};
    Mesh quad(shading::quads({{-0.5f, -0.5f, 0.5f, 0.5f, 0}}), material, MeshType::Model);
    // 0.25 of normalised device space is 8 pixels of the 64.
    for (const float offset : {0.0f, 0.25f}) {
        material->screenOffset = {offset, 0.0f};
        gl.clear();
        quad.draw(&gl.camera, false, 0);
        // The quad covers columns 16 to 47; an offset of 0.25 moves it to 24 to 55. Testing both
        // sides of both edges catches a change of width as well as a wrong shift.
        const int shift = static_cast<int>(offset * 32.0f);
        EXPECT_TRUE(near(gl.pixel(16 + shift, 32), {0, 255, 0, 255})) << offset;
        EXPECT_TRUE(near(gl.pixel(15 + shift, 32), kBlack)) << offset;
        EXPECT_TRUE(near(gl.pixel(47 + shift, 32), {0, 255, 0, 255})) << offset;
        EXPECT_TRUE(near(gl.pixel(48 + shift, 32), kBlack)) << offset;
    }
}
