#pragma once
// Helpers for the material tests that read drawn pixels back: quads and
// lines made in code, colours as the framebuffer stores them, and a fixture
// that checks the GL error state after every test.

#include "tests/scene/GlTestContext.h"

#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace shading {

using Rgba = std::array<unsigned char, 4>;

inline unsigned char toByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    return static_cast<unsigned char>(std::lround(clamped * 255.0f));
}

inline Rgba toRgba(const glm::vec3& colour, float alpha = 1.0f)
{
    return {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(alpha)};
}

// Whether every channel of `got` is within `tolerance` of `want` (alpha
// compared only when `withAlpha`).
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 2,
                                       bool withAlpha = false)
{
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i)
        if (std::abs(int(got[i]) - int(want[i])) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2]) << ", "
                   << int(got[3]) << ") want (" << int(want[0]) << ", " << int(want[1]) << ", "
                   << int(want[2]) << ", " << int(want[3]) << ")";
    return ::testing::AssertionSuccess();
}

// Quads facing +z (x0..x1, y0..y1 at height z), one per entry, with normals
// along `normal`, uv 0..1 across each quad and, when `faceIds` is not empty,
// one face id per quad.
struct QuadSpec
{
    float x0, y0, x1, y1, z;
};

inline Geometry* quads(const std::vector<QuadSpec>& specs, glm::vec3 normal = {0, 0, 1},
                       const std::vector<float>& faceIds = {},
                       const std::vector<float>& aoValues = {})
{
    auto* geometry = new Geometry();
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<float> faces, ao;
    std::vector<uint32_t> indices;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const QuadSpec& q = specs[i];
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(
            positions.end(),
            {{q.x0, q.y0, q.z}, {q.x1, q.y0, q.z}, {q.x1, q.y1, q.z}, {q.x0, q.y1, q.z}});
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        normals.insert(normals.end(), 4, normal);
        if (!faceIds.empty())
            faces.insert(faces.end(), 4, faceIds[i]);
        if (!aoValues.empty())
            ao.insert(ao.end(), 4, aoValues[i]);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    geometry->position.setData(positions);
    geometry->normal.setData(normals);
    geometry->uv.setData(uvs);
    geometry->indices.setData(indices);
    if (!faces.empty())
        geometry->face_id.setData(faces);
    if (!ao.empty())
        geometry->ao.edit().setData(ao);
    return geometry;
}

// A matcap material in flat colour: no matcap image, so the fragments carry
// the colour and the stock multiplier alone.
inline MatcapMaterial* flatMatcap(const glm::vec3& colour)
{
    auto* material = new MatcapMaterial();
    material->matcapTexture = nullptr;
    material->setColor(colour);
    material->setHighlightState(0);
    return material;
}

// y of the centre of pixel row `row` in the test square.
inline float rowCentre(int row)
{
    return (static_cast<float>(row) + 0.5f) / GlTestContext::kSize * 2.0f - 1.0f;
}

class ShadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }
    void TearDown() override
    {
        Mesh::setActiveStockBoundaryState(nullptr);
        // Without a context SetUp has failed already; there are no GL
        // functions to ask (the offscreen platform has none).
        if (gl.valid()) {
            EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    GlTestContext gl;
};

} // namespace shading
