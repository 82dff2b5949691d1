// Mirrored copies: the nine planes, the list form about the stock pivot or
// the loader's content box, and the copies' names.
#include "import/LoadingManager.h"
#include "scene/CubeLineGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include "render/core/MeshBasicMaterial.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace {

// A node whose local bounds run from (0, 0, 0) to (20, 40, 60): centre
// (10, 20, 30).
std::unique_ptr<Mesh> source(const glm::mat4& local = glm::mat4(1.0f))
{
    // The box is off the origin on purpose: its centre differs on each axis, so a mirror about the
    // wrong point or axis gives a different number.
    auto node =
        std::make_unique<Mesh>(new CubeLineGeometry({0, 0, 0}, {20, 40, 60}),
                               new MeshBasicMaterial({1, 1, 1}, std::string()), MeshType::Model);
    node->name = "part.step";
    node->localMatrix = local;
    return node;
}

glm::vec3 apply(const glm::mat4& m, const glm::vec3& p)
{
    // The w of 1 makes the translation count, and a mirror about a plane away from the origin
    // depends on it.
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

void expectMatrix(const glm::mat4& actual, const glm::vec3& diagonal, const glm::vec3& translation)
{
    // Off-diagonal elements must be zero, so any rotation or shear fails. glm indexes the column
    // first, which is why the translation is read from actual[3].
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_FLOAT_EQ(actual[c][r], c == r ? diagonal[c] : 0.0f) << c << "," << r;
    for (int r = 0; r < 3; ++r)
        EXPECT_FLOAT_EQ(actual[3][r], translation[r]) << "translation " << r;
}

class MirrorClone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callbacks read the fixture's members when they are called, so a test can change the
        // stock or the content box later and the next mirror uses the new value.
        MeshHelper::setStockBoxSource([this] { return stock; });
        // As the workspace owner wires its file loader.
        MeshHelper::setContentBoxSource([this] { return loader.contentBox; });
    }
    void TearDown() override
    {
        // The sources are held outside the fixture and capture it. Left in place, they would point
        // to a destroyed object in the tests that follow.
        MeshHelper::setStockBoxSource(nullptr);
        MeshHelper::setContentBoxSource(nullptr);
    }

    glm::AABB stock{glm::vec3(0, 0, 0), glm::vec3(100, 60, 40)};
    LoadingManager loader;
};

} // namespace

TEST_F(MirrorClone, NineModesOnOneNode)
{
    const glm::vec3 p(3, 5, 7);
    struct Case
    {
        MirrorMode mode;
        glm::vec3 image;
    };
    // Self mirrors about the node's centre (10, 20, 30): x = 2 * 10 - 3 = 17. Axis negates the
    // coordinate. Content uses the stock extent: x = 100 - 3 = 97 and y = 60 - 5 = 55, but z
    // mirrors about 0 and gives -7, not 40 - 7 = 33.
    const Case cases[] = {
        {MirrorSelfX, {17, 5, 7}},    {MirrorSelfY, {3, 35, 7}},    {MirrorSelfZ, {3, 5, 53}},
        {MirrorAxisX, {-3, 5, 7}},    {MirrorAxisY, {3, -5, 7}},    {MirrorAxisZ, {3, 5, -7}},
        {MirrorContentX, {97, 5, 7}}, {MirrorContentY, {3, 55, 7}}, {MirrorContentZ, {3, 5, -7}},
    };
    auto node = source();
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> copy(MeshHelper::mirrorClone(node.get(), c.mode));
        const glm::vec3 image = apply(copy->localMatrix, p);
        EXPECT_FLOAT_EQ(image.x, c.image.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(image.y, c.image.y) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(image.z, c.image.z) << "mode " << c.mode;
        // One point cannot tell a reflection from a rotation. The negative determinant can, since
        // only a reflection reverses handedness.
        EXPECT_LT(glm::determinant(copy->localMatrix), 0.0f);
        // This form appends the suffix to the whole name, whereas makeMirrorCloneName puts it
        // before the extension.
        EXPECT_EQ(copy->name, "part.step_clone");
        // The points are copied unchanged; the mirroring lies in the matrix alone.
        EXPECT_EQ(copy->geometry->position.data, node->geometry->position.data);
    }
    EXPECT_EQ(node->localMatrix, glm::mat4(1.0f)) << "the source keeps its matrix";

    // A value outside the nine modes still yields a copy, with the source's matrix unreflected.
    std::unique_ptr<Mesh> unknown(MeshHelper::mirrorClone(node.get(), static_cast<MirrorMode>(9)));
    EXPECT_EQ(unknown->localMatrix, glm::mat4(1.0f));
}

TEST_F(MirrorClone, ProductsWithMovedAndScaledNodes)
{
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), {1, 2, 3});
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), {2, 3, 4});
    auto mirrored = [](const glm::mat4& local, MirrorMode mode) {
        auto node = source(local);
        std::unique_ptr<Mesh> copy(MeshHelper::mirrorClone(node.get(), mode));
        return copy->localMatrix;
    };
    // The centre moves with the node to x = 11, so x maps to 22 - (x + 1) = 21 - x.
    expectMatrix(mirrored(t, MirrorSelfX), {-1, 1, 1}, {21, 2, 3});
    // The scale acts about the local centre together with the reflection: x maps to 10 - 2(x - 10)
    // = 30 - 2x, and y to 20 + 3(y - 20) = 3y - 40.
    expectMatrix(mirrored(s, MirrorSelfX), {-2, 3, 4}, {30, -40, -90});
    // An axis mirror comes after the whole local matrix, so it negates the translation too: -(2x +
    // 1) = -2x - 1.
    expectMatrix(mirrored(t * s, MirrorAxisX), {-2, 3, 4}, {-1, 2, 3});
    expectMatrix(mirrored(t * s, MirrorAxisZ), {2, 3, -4}, {1, 2, -3});

    // Only the stock box's extent counts for the pivot.
    stock = glm::AABB(glm::vec3(10, 10, 0), glm::vec3(110, 70, 40));
    // The extent is 110 - 10 = 100, so 3 maps to 97. The box's true centre, 60, would give 117.
    EXPECT_FLOAT_EQ(apply(mirrored(glm::mat4(1.0f), MirrorContentX), {3, 0, 0}).x, 97.0f);
    // Without a stock box the pivot is the origin.
    MeshHelper::setStockBoxSource(nullptr);
    EXPECT_FLOAT_EQ(apply(mirrored(glm::mat4(1.0f), MirrorContentX), {3, 0, 0}).x, -3.0f);

    // Without a source the main scene's stock box node "grid" counts.
    Scene scene;
    auto* grid = static_cast<GridMesh*>(
        MeshHelper::createGridCube2({-200, -200, -5}, {200, 200, 5}, {1, 1, 1}));
    grid->changeTo({0, 0, 0}, {100, 60, 40});
    // The scene owns the meshes it holds, so the grid is not deleted here.
    scene.addNoSave(grid);
    SceneView view;
    view.mainScene = &scene;
    SceneView::install(&view);
    EXPECT_FLOAT_EQ(apply(mirrored(glm::mat4(1.0f), MirrorContentY), {0, 5, 0}).y, 55.0f);
    // The installed view is a local that points to a local scene, so it must be withdrawn before
    // both go out of scope.
    SceneView::install(nullptr);
}

TEST_F(MirrorClone, ListFormAboutStockOrContentBox)
{
    auto a = source();
    auto b = source(glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    auto xOf = [](const std::vector<Mesh*>& copies, std::size_t i, const glm::vec3& p) {
        return apply(copies[i]->localMatrix, p);
    };
    auto run = [&](MirrorMode mode, bool useContent) {
        return MeshHelper::mirrorClone({a.get(), b.get()}, mode, useContent);
    };

    EXPECT_TRUE(loader.contentBox.isEmpty()) << "a new loader has no content";
    // Unlike the stock, the content box counts with its real centre, (20, 40, 40). The first
    // node's x = 3 maps to 40 - 3 = 37, the second's to 40 - (3 + 5) = 32, and in y 3 maps to 80 -
    // 3 = 77.
    loader.contentBox = glm::AABB(glm::vec3(10, 20, 30), glm::vec3(30, 60, 50));
    std::vector<Mesh*> copies = run(MirrorContentX, true);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FLOAT_EQ(xOf(copies, 0, {3, 0, 0}).x, 37.0f);
    EXPECT_FLOAT_EQ(xOf(copies, 1, {3, 0, 0}).x, 32.0f) << "second node, moved by 5";
    // The list holds owning raw pointers, so each batch is deleted before the next run overwrites
    // it.
    for (Mesh* copy : copies)
        delete copy;

    copies = run(MirrorContentY, true);
    EXPECT_FLOAT_EQ(xOf(copies, 0, {0, 3, 0}).y, 77.0f);
    for (Mesh* copy : copies)
        delete copy;

    copies = run(MirrorContentX, false);
    EXPECT_FLOAT_EQ(xOf(copies, 0, {3, 0, 0}).x, 97.0f) << "flag clear: stock pivot";
    for (Mesh* copy : copies)
        delete copy;

    loader.contentBox = glm::AABB();
    copies = run(MirrorContentX, true);
    EXPECT_FLOAT_EQ(xOf(copies, 0, {3, 0, 0}).x, 97.0f) << "empty content box: stock pivot";
    for (Mesh* copy : copies)
        delete copy;

    // The list form serves only the content modes. The other six return an empty list, so there is
    // nothing to delete.
    for (MirrorMode mode :
         {MirrorSelfX, MirrorSelfY, MirrorSelfZ, MirrorAxisX, MirrorAxisY, MirrorAxisZ})
        EXPECT_TRUE(run(mode, true).empty());
}

TEST(MirrorName, SuffixGoesBeforeTheExtensionOfTheLastPart)
{
    // Only a dot inside the last path part, and not at its start, begins an extension. So
    // "dir.old/part" and ".hidden" take the suffix at the end, and "a.b.c" splits at its last dot.
    // Both slash kinds separate parts.
    const std::pair<const char*, const char*> cases[] = {
        {"part.step", "part_clone.step"},
        {"dir/part.step", "dir/part_clone.step"},
        {"a.b.c", "a.b_clone.c"},
        {"x.", "x_clone."},
        {"C:\\a\\b.c", "C:\\a\\b_clone.c"},
        {"dir.old/part", "dir.old/part_clone"},
        {".hidden", ".hidden_clone"},
        {"dir/.hidden", "dir/.hidden_clone"},
        {"a", "a_clone"},
        {"", "_clone"},
        {"dir/", "dir/_clone"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(MeshHelper::makeMirrorCloneName(name), expected) << name;
}
