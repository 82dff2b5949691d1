// From an STL file to nested contours: a plate with a through hole, written
// here, imported through the file loader and sliced at two heights.

#include "tests/import/ImportFiles.h"

#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace slicingtest;

namespace {

using Tri = std::array<float, 9>;

// Two triangles of the quad a-b-c-d (counter-clockwise seen from outside).
void quad(std::vector<Tri>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    out.push_back({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
    // Both triangles start at a and keep the quad's turning direction, so they face the same way.
    out.push_back({a.x, a.y, a.z, c.x, c.y, c.z, d.x, d.y, d.z});
}

// A 40 x 30 x 10 plate with a 10 x 10 hole through it at (15, 10).
std::vector<Tri> holedPlate()
{
    // The hole spans h0 to h1 in x and k0 to k1 in y.
    const float X = 40, Y = 30, Z = 10, h0 = 15, h1 = 25, k0 = 10, k1 = 20;
    std::vector<Tri> t;
    for (float z : {0.0f, Z}) {
        // The ring between the outline and the hole, as four quads; the top
        // faces up, the bottom down.
        const glm::vec3 o[4] = {{0, 0, z}, {X, 0, z}, {X, Y, z}, {0, Y, z}};
        // Hole corners are listed in the same order as the outline's, so quad s joins outline edge
        // s to hole edge s. For s = 0 at the top that is (0, 0), (40, 0), (25, 10), (15, 10).
        const glm::vec3 i[4] = {{h0, k0, z}, {h1, k0, z}, {h1, k1, z}, {h0, k1, z}};
        for (int s = 0; s < 4; ++s) {
            const int n = (s + 1) % 4;
            if (z > 0)
                quad(t, o[s], o[n], i[n], i[s]);
            else
                quad(t, o[s], i[s], i[n], o[n]);
        }
    }
    const glm::vec3 lo[4] = {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}};
    const glm::vec3 hi[4] = {{h0, k0, 0}, {h1, k0, 0}, {h1, k1, 0}, {h0, k1, 0}};
    const glm::vec3 up(0, 0, Z);
    for (int s = 0; s < 4; ++s) {
        const int n = (s + 1) % 4;
        quad(t, lo[s], lo[n], lo[n] + up, lo[s] + up); // outer walls face out
        // The corners run opposite to the outer walls. For s = 0 the wall goes from (25, 10) to
        // (15, 10) and then up, so its normal is +y, into the hole.
        quad(t, hi[n], hi[s], hi[s] + up, hi[n] + up); // hole walls face in
    }
    // Eight ring quads and eight wall quads give 32 triangles, which close the solid.
    return t;
}

class SliceRoad : public importtest::ImportFolder
{
};

} // namespace

TEST_F(SliceRoad, APlateWithAHoleSlicesIntoAnOutlineAndAHoleAtEachHeight)
{
    const std::string file = write("plate.stl", importtest::asciiStl(holedPlate()));
    LoadingManager loader;
    std::vector<Mesh*> loaded = loader.loadBasicMesh2(Utility::utf8ToWstring(file), false, false);
    // This must be fatal, since front() on an empty list is undefined.
    ASSERT_EQ(loaded.size(), 1u);
    Scene scene;
    scene.add("models", loaded.front());
    SceneView view;
    view.mainScene = &scene;
    SceneView::install(&view);

    MeshSlicer slicer;
    slicer.setMeshes(loaded);
    EXPECT_EQ(slicer.box.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(slicer.box.max, glm::vec3(40, 30, 10));
    testing::internal::CaptureStdout();
    // The heights go in descending, while the checks below expect layers and planes in ascending
    // order. Both lie strictly between the plate's faces at 0 and 10, so no cut runs along a face.
    const auto layers = slicer.processMeshes(std::vector<float>{7.5f, 2.5f}, glm::vec3(0, 0, 1));
    testing::internal::GetCapturedStdout();
    // The view is a local object, so it is uninstalled before the first fatal assertion after the
    // slicing. An early return there would otherwise leave a pointer to a dead view installed.
    SceneView::install(nullptr);

    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers.begin()->first, 2.5f);
    EXPECT_EQ(layers.rbegin()->first, 7.5f);
    const auto& planes = slicer.getSliceContours();
    ASSERT_EQ(planes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const float z = i == 0 ? 2.5f : 7.5f;
        ASSERT_EQ(planes[i].size(), 2u);
        const struct Contour* outer = nullptr;
        const struct Contour* hole = nullptr;
        // Each contour lands in one of the two pointers by its external flag. Two contours of the
        // same sort would leave the other pointer null, and the assertion after the loop stops the
        // test before it is followed.
        for (const struct Contour& c : planes[i])
            (c.external ? outer : hole) = &c;
        ASSERT_TRUE(outer && hole);
        EXPECT_FALSE(outer->clockwise);
        EXPECT_TRUE(hole->clockwise);
        // The sign carries the direction: 40 x 30 counter-clockwise is +1200, the 10 x 10 hole
        // clockwise is -100.
        EXPECT_DOUBLE_EQ(signedArea(outer->points), 1200.0);
        EXPECT_DOUBLE_EQ(signedArea(hole->points), -100.0);
        EXPECT_TRUE(sameRing(corners(outer->points), square(0, 0, 40, 30, true, z)));
        EXPECT_TRUE(sameRing(corners(hole->points), square(15, 10, 25, 20, false, z)));
        for (const struct Contour* c : {outer, hole})
            for (const glm::vec3& p : c->points) {
                // x and y must be whole multiples of 1/128. Scaling a float by a power of two is
                // exact here, so plain equality is a fair test; 40 becomes 5120.
                EXPECT_EQ(p.x * 128.0f, std::round(p.x * 128.0f));
                EXPECT_EQ(p.y * 128.0f, std::round(p.y * 128.0f));
                EXPECT_EQ(p.z, z);
            }
    }
}
