// Pick ids drawn into a framebuffer object, read back and decoded by the
// same walk.
#include "tests/scene/GlTestContext.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/PlaneGeometry.h"

#include "render/core/Material.h"
#include "render/core/PickMaterial.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <memory>
#include <tuple>

namespace {

Mesh* square(float cx, float cy, float half)
{
    return new Mesh(new PlaneGeometry({cx - half, cy - half, 0}, {cx - half, cy + half, 0},
                                      {cx + half, cy + half, 0}, {cx + half, cy - half, 0}),
                    new Material(), MeshType::Model);
}

// A STEP face mesh of `faces` side-by-side quads along x in [x0, x0 + width),
// face k (1-based) on quad k.
Mesh* stepStrip(int faces, float x0, float width)
{
    auto* geometry = new Geometry();
    std::vector<glm::vec3> points;
    std::vector<float> ids;
    std::vector<uint32_t> indices;
    const float step = width / static_cast<float>(faces);
    for (int f = 0; f < faces; ++f) {
        const float a = x0 + step * static_cast<float>(f);
        const auto base = static_cast<uint32_t>(points.size());
        for (const glm::vec3& p : {glm::vec3(a, -0.2f, 0), glm::vec3(a + step, -0.2f, 0),
                                   glm::vec3(a + step, 0.2f, 0), glm::vec3(a, 0.2f, 0)}) {
            points.push_back(p);
            ids.push_back(static_cast<float>(f + 1));
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    geometry->position.setData(points);
    geometry->face_id.setData(ids);
    geometry->indices.setData(indices);
    auto* node = new Mesh(geometry, new Material(), MeshType::Model);
    node->kind = MeshType::StepModel;
    node->stepFaceCount = faces;
    return node;
}

int idAt(GlTestContext& gl, float x, float y)
{
    const auto rgba = gl.pixelAt(x, y);
    return PickMaterial::decodeId(rgba[0], rgba[1], rgba[2]);
}

} // namespace

TEST(PickRender, IdsDrawnMatchIdsDecoded)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.valid());
    ASSERT_TRUE(gl.makeCurrent());
    gl.clear();

    Mesh root("root", nullptr, MeshType::Model);
    Mesh* a = square(-0.6f, 0.6f, 0.2f);
    Mesh* b = stepStrip(5, -1.0f, 2.0f);
    Mesh* toolpath = square(0.6f, 0.6f, 0.2f);
    toolpath->kind = MeshType::Toolpath;
    Mesh* underToolpath = square(0.6f, -0.6f, 0.2f);
    toolpath->add(underToolpath);
    root.add(a);
    root.add(b);
    root.add(toolpath);

    PickMaterial pick;
    pick.apply(&gl.camera);
    int nextId = 1;
    root.drawPickMesh(&gl.camera, &pick, nextId);
    EXPECT_EQ(nextId, 8);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(idAt(gl, -0.6f, 0.6f), 1);
    EXPECT_EQ(idAt(gl, 0.6f, 0.6f), 0); // the toolpath takes no id
    EXPECT_EQ(idAt(gl, 0.6f, -0.6f), 7);
    for (int face = 1; face <= 5; ++face) {
        const float x = -1.0f + 0.4f * (static_cast<float>(face) - 0.5f);
        const int id = idAt(gl, x, 0.0f);
        EXPECT_EQ(id, 1 + face) << "face " << face;
        int counter = 1;
        EXPECT_EQ(root.pickMesh(id, counter, false, false), b);
        EXPECT_EQ(b->pickedFace, face);
    }
    int counter = 1;
    EXPECT_EQ(root.pickMesh(idAt(gl, 0.6f, -0.6f), counter, true, false), underToolpath);
}

// A node whose own ids are drawn nowhere still numbers its children as the
// decoding walk does, and a model after an empty-geometry node keeps its id.
TEST(PickRender, UndrawnNodesStillNumberTheirChildren)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.valid());
    ASSERT_TRUE(gl.makeCurrent());
    gl.clear();

    Mesh root("root", nullptr, MeshType::Model);
    auto* empty = new Mesh(new Geometry(), new Material(), MeshType::Model);
    Mesh* emptyChild = square(-0.6f, -0.6f, 0.2f);
    empty->add(emptyChild);
    Mesh* model = square(0.6f, 0.6f, 0.2f);
    root.add(empty);
    root.add(model);

    PickMaterial pick;
    pick.apply(&gl.camera);
    int nextId = 1;
    root.drawPickMesh(&gl.camera, &pick, nextId);
    EXPECT_EQ(nextId, 4);
    for (const auto& [x, y, expected] :
         {std::tuple{-0.6f, -0.6f, emptyChild}, std::tuple{0.6f, 0.6f, model}}) {
        int counter = 1;
        EXPECT_EQ(root.pickMesh(idAt(gl, x, y), counter, true, false), expected);
    }

    // Past the last colour a node is counted but not drawn; its child is
    // still counted after it.
    Mesh high("high", nullptr, MeshType::Model);
    Mesh* parent = square(0.0f, 0.0f, 0.1f);
    parent->add(square(0.5f, 0.0f, 0.1f));
    high.add(parent);
    int highId = 0xFFFFFF;
    high.drawPickMesh(&gl.camera, &pick, highId);
    EXPECT_EQ(highId, 0xFFFFFF + 2);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
