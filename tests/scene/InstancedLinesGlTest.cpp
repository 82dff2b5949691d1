// Thick instanced lines: one record per segment with running screen
// distances, skipped segments, soft-edge coverage read back from pixels and
// the GL state left as it was found.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/GlNameRelease.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/SharedProgramObjects.h"
#include "scene/AxisGeometry.h"
#include "scene/Line3DGeometry.h"
#include "scene/MeshType.h"

#include <glm/glm.hpp>

#include <limits>
#include <memory>

namespace {

using shading::near;
using shading::Rgba;

class InstancedLines : public shading::ShadingTest
{
};

Geometry* lineList(const std::vector<glm::vec3>& points, const std::vector<uint32_t>& indices)
{
    auto* geometry = new Geometry();
    geometry->position.setData(points);
    if (!indices.empty())
        geometry->indices.setData(indices);
    geometry->drawMode = Geometry::kLines;
    return geometry;
}

} // namespace

TEST_F(InstancedLines, RecordsFollowTheIndexPairsWithRunningDistances)
{
    // Points 8, 16 and 4 pixels apart on the 64-pixel square.
    const std::vector<glm::vec3> points{
        {0, 0, 0}, {0.25f, 0, 0}, {0.25f, 0.5f, 0}, {0.375f, 0.5f, 0}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* label;
        std::vector<glm::vec3> points;
        std::vector<uint32_t> indices;
        std::vector<std::array<float, 2>> distances;
    };
    const Case cases[] = {
        {"indexed polyline", points, {0, 1, 1, 2, 2, 3}, {{0, 8}, {8, 24}, {24, 28}}},
        {"five bare vertices",
         {points[0], points[1], points[2], points[3], {1, 1, 0}},
         {},
         {{0, 8}, {8, 12}}},
        {"a non-finite end is left out",
         {points[0], points[1], {nan, 0, 0}, points[2], points[2], points[3]},
         {},
         {{0, 8}, {8, 12}}},
        {"an index past the vertices is left out", points, {0, 1, 1, 9, 2, 3}, {{0, 8}, {8, 12}}},
    };
    for (const Case& c : cases) {
        MeshInstanceLineMaterial material({1, 1, 1}, "");
        std::unique_ptr<Geometry> geometry(lineList(c.points, c.indices));
        material.updateInstancedLineBuffer(geometry.get(), &gl.camera, glm::mat4(1.0f));
        ASSERT_EQ(material.instances.size(), c.distances.size()) << c.label;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            EXPECT_NEAR(material.instances[i].distance[0], c.distances[i][0], 1e-3) << c.label;
            EXPECT_NEAR(material.instances[i].distance[1], c.distances[i][1], 1e-3) << c.label;
        }
    }
}

TEST_F(InstancedLines, AStrokeOfWidthThreeFadesBetweenOneAndTwoPixels)
{
    // A horizontal stroke along a pixel boundary and one through pixel
    // centres: rows lie 0.5, 1.5 and 2.5 or 1 and 2 pixels from it.
    struct Case
    {
        float y;             // device y of the stroke
        int row;             // a pixel row
        unsigned char level; // white times the coverage there
    };
    const float boundary = 0.0f;
    const float centre = shading::rowCentre(32);
    const Case cases[] = {
        {centre, 32, 255},   {centre, 33, 255},   {centre, 34, 0},   {centre, 30, 0},
        {boundary, 32, 255}, {boundary, 33, 128}, {boundary, 34, 0}, {boundary, 30, 128},
    };
    for (const Case& c : cases) {
        auto* material = new MeshInstanceLineMaterial({1, 1, 1}, "");
        material->lineWidth = 3.0f;
        Mesh line(lineList({{-0.5f, c.y, 0}, {0.5f, c.y, 0}}, {0, 1}), material, MeshType::Model);
        gl.clear();
        line.draw(&gl.camera, false, 0);
        EXPECT_TRUE(near(gl.pixel(32, c.row), {c.level, c.level, c.level, 255}))
            << "y " << c.y << " row " << c.row;
    }
}

TEST_F(InstancedLines, TheDrawLeavesTheGlStateAsItFoundIt)
{
    MeshInstanceLineMaterial material({1, 0, 0}, "");
    std::unique_ptr<Geometry> geometry(lineList({{-0.5f, 0, 0}, {0.5f, 0, 0}}, {0, 1}));
    ASSERT_TRUE(geometry->bindVertexArray());
    GLuint texture = 0, buffer = 0;
    gl.gl->glGenTextures(1, &texture);
    gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl.gl->glActiveTexture(GL_TEXTURE3);
    gl.gl->glGenBuffers(1, &buffer);
    gl.gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.gl->glDisable(GL_BLEND);
    gl.gl->glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ZERO, GL_ONE);
    gl.gl->glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    gl.gl->glDepthMask(GL_TRUE);
    auto state = [&] {
        std::vector<GLint> values;
        for (GLenum name : {GL_CURRENT_PROGRAM, GL_VERTEX_ARRAY_BINDING, GL_ARRAY_BUFFER_BINDING,
                            GL_ACTIVE_TEXTURE, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB,
                            GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA}) {
            GLint value = -1;
            gl.gl->glGetIntegerv(name, &value);
            values.push_back(value);
        }
        GLboolean flags[6] = {};
        gl.gl->glGetBooleanv(GL_COLOR_WRITEMASK, flags);
        gl.gl->glGetBooleanv(GL_DEPTH_WRITEMASK, flags + 4);
        flags[5] = gl.gl->glIsEnabled(GL_BLEND);
        for (GLboolean flag : flags)
            values.push_back(flag);
        gl.gl->glActiveTexture(GL_TEXTURE0);
        GLint unit0 = -1;
        gl.gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit0);
        values.push_back(unit0);
        gl.gl->glActiveTexture(static_cast<GLenum>(values[3]));
        return values;
    };
    const std::vector<GLint> before = state();
    EXPECT_TRUE(material.drawInstancedLines(geometry.get(), &gl.camera, glm::mat4(1.0f)));
    EXPECT_EQ(state(), before);
    gl.gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.gl->glDeleteBuffers(1, &buffer);
    gl.gl->glDeleteTextures(1, &texture);
    gl.gl->glActiveTexture(GL_TEXTURE0);
}

// An outline's normals, uvs and colours are one value for every vertex and
// held as that value: the buffers the draw binds hold every vertex's.
TEST_F(InstancedLines, ArraysOfOneValueUploadEveryVertex)
{
    const glm::vec3 colour(0.25f, 0.5f, 1.0f);
    AxisGeometry outline({{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}}, colour);
    ASSERT_TRUE(outline.bindVertexArray());
    const auto uploaded = [&](uint32_t buffer, std::size_t floats) {
        std::vector<float> values(floats, -1.0f);
        gl.gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floats * sizeof(float)),
                                  values.data());
        gl.gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        return values;
    };
    std::vector<float> normals, uvs, colours;
    for (int k = 0; k < 4; ++k) {
        normals.insert(normals.end(), {0, 1, 0});
        uvs.insert(uvs.end(), {0, 0});
        colours.insert(colours.end(), {colour.r, colour.g, colour.b});
    }
    ASSERT_NE(outline.normal.buffer, 0u);
    EXPECT_EQ(uploaded(outline.normal.buffer, 12), normals);
    EXPECT_EQ(uploaded(outline.uv.buffer, 8), uvs);
    EXPECT_EQ(uploaded(outline.color.buffer, 12), colours);
    EXPECT_TRUE(outline.normal.data.isRepeated());
    EXPECT_TRUE(outline.color.data.isRepeated());

    // Indices 0, 1, 2, 3 are held as their count; the index buffer holds them.
    ASSERT_NE(outline.indexBuffer, 0u);
    std::vector<uint32_t> order(4, 99);
    gl.gl->glBindBuffer(GL_ARRAY_BUFFER, outline.indexBuffer);
    gl.gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(4 * sizeof(uint32_t)), order.data());
    gl.gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(outline.indices.data.isSequence());
}

// Line materials (a copper layer makes one per outline) share one program
// object per context. Each draw still sets its own colour and width, one
// material's end leaves the object to the others, another context builds
// its own, and a context that goes takes its object with it: a material
// drawn there builds afresh in the next context.
TEST_F(InstancedLines, LineMaterialsShareOneProgramObjectPerContext)
{
    const float top = shading::rowCentre(48), bottom = shading::rowCentre(16);
    const auto line = [](float y) { return lineList({{-0.5f, y, 0}, {0.5f, y, 0}}, {0, 1}); };
    auto red = std::make_unique<Mesh>(line(top), new MeshInstanceLineMaterial({1, 0, 0}, ""),
                                      MeshType::Model);
    auto* greenLook = new MeshInstanceLineMaterial({0, 1, 0}, "");
    greenLook->lineWidth = 5.0f;
    Mesh green(line(bottom), greenLook, MeshType::Model);
    red->draw(&gl.camera, false, 0);
    green.draw(&gl.camera, false, 0);
    ShaderProgram* program = greenLook->program;
    const ShaderSources* texts = &program->sourceTexts();
    ASSERT_TRUE(program->isBuilt());
    EXPECT_EQ(red->material->program->id, program->id);
    EXPECT_EQ(SharedProgramObjects::holders(&gl.context, texts), 2u);
    EXPECT_TRUE(near(gl.pixel(32, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(near(gl.pixel(32, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(near(gl.pixel(32, 16), {0, 255, 0, 255}));
    EXPECT_TRUE(near(gl.pixel(32, 18), {0, 255, 0, 255}));

    const GLuint id = program->id;
    red.reset();
    GlNameRelease::drainCurrent();
    EXPECT_TRUE(gl.gl->glIsProgram(id));
    EXPECT_EQ(SharedProgramObjects::holders(&gl.context, texts), 1u);
    gl.clear();
    green.draw(&gl.camera, false, 0);
    EXPECT_TRUE(near(gl.pixel(32, 16), {0, 255, 0, 255}));

    // `kept` outlives the first other context and is used first in the
    // second, which may even take the first one's address.
    auto kept = std::make_unique<MeshInstanceLineMaterial>(glm::vec3(0, 0, 1), "");
    for (int round = 0; round < 2; ++round) {
        GlTestContext other;
        ASSERT_TRUE(other.valid() && other.makeCurrent());
        other.clear();
        ASSERT_TRUE(kept->program->use()) << "round " << round;
        EXPECT_TRUE(other.gl->glIsProgram(kept->program->id)) << "round " << round;
        EXPECT_EQ(SharedProgramObjects::holders(&other.context, texts), 1u) << "round " << round;
        Mesh blue(line(top), new MeshInstanceLineMaterial({0, 0, 1}, ""), MeshType::Model);
        blue.draw(&other.camera, false, 0);
        EXPECT_EQ(blue.material->program->id, kept->program->id) << "round " << round;
        EXPECT_TRUE(near(other.pixel(32, 48), {0, 0, 255, 255})) << "round " << round;
        EXPECT_EQ(other.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "round " << round;
    }
    ASSERT_TRUE(gl.makeCurrent());
    EXPECT_EQ(SharedProgramObjects::holders(&gl.context, texts), 1u);
    gl.clear();
    green.draw(&gl.camera, false, 0);
    EXPECT_TRUE(near(gl.pixel(32, 16), {0, 255, 0, 255}));
}

TEST_F(InstancedLines, ALineMaterialOutlivingItsContextMakesItsNamesAnewInTheNext)
{
    // The mesh draws in one context, which goes; the next (which may take
    // the dead one's address) gets a vertex array and buffers of its own.
    const float top = shading::rowCentre(48);
    Mesh wanderer(lineList({{-0.5f, top, 0}, {0.5f, top, 0}}, {0, 1}),
                  new MeshInstanceLineMaterial({0, 0, 1}, ""), MeshType::Model);
    auto* look = static_cast<MeshInstanceLineMaterial*>(wanderer.material.get());
    for (int round = 0; round < 3; ++round) {
        GlTestContext other;
        ASSERT_TRUE(other.valid() && other.makeCurrent());
        other.clear();
        wanderer.draw(&other.camera, false, 0);
        EXPECT_TRUE(near(other.pixel(32, 48), {0, 0, 255, 255})) << "round " << round;
        EXPECT_EQ(other.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "round " << round;
        EXPECT_TRUE(other.gl->glIsBuffer(look->quadBuffer)) << "round " << round;
        EXPECT_TRUE(other.gl->glIsVertexArray(look->lineVao)) << "round " << round;
        EXPECT_TRUE(GlNameRelease::sameContext(&other.context, look->bufferContextSerial));
    }
    ASSERT_TRUE(gl.makeCurrent());
}
