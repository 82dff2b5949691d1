// From scene meshes to the outer shell the slicer cuts: a box and a
// mushroom made in code, once as ordinary meshes (the draft-angled shell
// fills the mushroom's undercut) and once as STEP model meshes with one
// face id per face (the visible faces kept, the cap's rim walled to the
// floor). The heights are worked out by hand from the solids.

#include "toolpath/slicing/MeshSlicer.h"

#include "tests/toolpath/slicing/ShellMeshFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace shellmesh;

namespace {

using OwnedMesh = std::unique_ptr<Mesh>;

OwnedMesh shellOf(const std::vector<Face>& faces, int kind)
{
    OwnedMesh solid(meshOfFaces(faces, kind));
    MeshSlicer slicer;
    testing::internal::CaptureStdout(); // the timing line
    OwnedMesh shell(slicer.processOriMeshs({solid.get()}));
    testing::internal::GetCapturedStdout();
    return shell;
}

// Ray positions on a 1 mm grid offset by 0.5 mm over [from, to].
std::vector<float> offsetGrid(float from, float to)
{
    std::vector<float> values;
    for (float v = from + 0.5f; v < to; v += 1.0f)
        values.push_back(v);
    return values;
}

// Every vertical ray inside [x0, x1] x [y0, y1] meets the shell first at
// `top`; none 1 mm or more outside it meets anything.
void expectTopOver(const Mesh& shell, float x0, float y0, float x1, float y1, float top)
{
    for (float x : offsetGrid(x0 - 3, x1 + 3))
        for (float y : offsetGrid(y0 - 3, y1 + 3)) {
            const std::optional<float> h = heightAt(shell, x, y);
            if (x > x0 && x < x1 && y > y0 && y < y1) {
                ASSERT_TRUE(h.has_value()) << x << " " << y;
                EXPECT_NEAR(*h, top, 1e-3f) << x << " " << y;
            } else if (x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1) {
                EXPECT_FALSE(h.has_value()) << x << " " << y;
            }
        }
}

std::size_t triangleCount(const Mesh& shell)
{
    return shell.geometry->indices.data.size() / 3;
}

} // namespace

TEST(ShellRoad, OrdinaryMeshesGetAShellSeenFromAboveWithTheUndercutFilled)
{
    const OwnedMesh box = shellOf(boxFaces({0, 0, 0}, {20, 10, 6}), MeshType::Model);
    ASSERT_NE(box, nullptr);
    expectTopOver(*box, 0, 0, 20, 10, 6.0f);

    const OwnedMesh mushroom = shellOf(mushroomFaces(), MeshType::Model);
    ASSERT_NE(mushroom, nullptr);
    expectTopOver(*mushroom, 0, 0, 12, 12, 8.0f);
    // Under the cap, between its rim and the stem, the shell stands as a
    // wall from the floor: a ray coming in sideways at mid-stem height
    // meets it at the cap's edge, not at the stem.
    const std::optional<float> t = firstHit(*mushroom, {-5, 6, 3}, {1, 0, 0});
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, 5.0f, 0.06f);
}

TEST(ShellRoad, StepMeshesKeepTheirVisibleFacesAndWallTheCapToTheFloor)
{
    // The box: its top and four sides, no bottom and no wall.
    const OwnedMesh box = shellOf(boxFaces({0, 0, 0}, {20, 10, 6}), MeshType::StepModel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(triangleCount(*box), 5u * 2u);
    expectTopOver(*box, 0, 0, 20, 10, 6.0f);
    for (const glm::vec3& n : box->geometry->normal.data)
        EXPECT_GT(n.z, -0.3f) << "nothing of the bottom is kept";

    // The mushroom: the cap's top and four sides, and a wall under each
    // edge of the cap down to the floor; the stem and the undersides go.
    const OwnedMesh mushroom = shellOf(mushroomFaces(), MeshType::StepModel);
    ASSERT_NE(mushroom, nullptr);
    EXPECT_EQ(triangleCount(*mushroom), 2u + 4u * 2u + 4u * 2u);
    expectTopOver(*mushroom, 0, 0, 12, 12, 8.0f);
    for (float z : {0.5f, 3.0f, 5.5f}) {
        // From each side at mid-edge: the wall stands at the cap's edge.
        const struct
        {
            glm::vec3 origin, direction;
        } rays[] = {{{-5, 6, z}, {1, 0, 0}},
                    {{17, 6, z}, {-1, 0, 0}},
                    {{6, -5, z}, {0, 1, 0}},
                    {{6, 17, z}, {0, -1, 0}}};
        for (const auto& ray : rays) {
            const std::optional<float> t = firstHit(*mushroom, ray.origin, ray.direction);
            ASSERT_TRUE(t.has_value()) << z;
            EXPECT_NEAR(*t, 5.0f, 1e-4f) << z;
        }
    }
    // From below, inside the rim, a ray meets nothing until the cap's top:
    // the underside and the stem are gone.
    const std::optional<float> up = firstHit(*mushroom, {2, 2, -10}, {0, 0, 1});
    ASSERT_TRUE(up.has_value());
    EXPECT_NEAR(*up, 18.0f, 1e-4f);
}
