// MeshSlicer's runs on headless scenes: frames, planes, what each run keeps
// and returns, the printed lines and the preview polylines.

#include "tests/toolpath/slicing/SlicerSceneFixtures.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"
#include "toolpath/slicing/SlicerScene.h"

#include "scene/GCodeGeometry.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace slicingtest;

namespace {

// Adds nothing to SlicerSceneTest. TEST_F reports tests under the fixture's class name, so this
// subclass gives the tests below a suite of their own.
class MeshSlicerRuns : public SlicerSceneTest
{
};

// The uniform plane i of a unit step from 0: one step above the first
// candidate -0.996 (all in single precision as the planes are made).
float planeAt(int i)
{
    // The sum is made in double from the single-precision -0.996f and narrowed only at the end.
    // The order matters because some tests compare planes with EXPECT_EQ. planeAt(0) is 0.004 and
    // planeAt(9) is 9.004.
    return static_cast<float>((i + 1) * 1.0 + static_cast<double>(-0.996f));
}

// Every plane one closed, outer, counter-clockwise rectangle x0..x1, y0..y1
// (in the frame's first two coordinates) at its height.
void expectRectangles(const std::vector<std::vector<struct Contour>>& planes,
                      const std::vector<float>& heights, float x0, float y0, float x1, float y1)
{
    // The loop reads heights[i] and planes[i][0], so both size checks have to be fatal. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(planes.size(), heights.size());
    for (std::size_t i = 0; i < planes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(planes[i].size(), 1u);
        const struct Contour& c = planes[i][0];
        EXPECT_TRUE(c.external);
        EXPECT_FALSE(c.clockwise);
        EXPECT_TRUE(sameRing(corners(c.points), square(x0, y0, x1, y1, true, heights[i])));
    }
}

// The planes of a unit step through an extent of 0 to 10. The next candidate, 10.004, lies outside
// it, which is why the count stops at ten.
std::vector<float> tenPlanes()
{
    std::vector<float> h;
    for (int i = 0; i < 10; ++i)
        h.push_back(planeAt(i));
    return h;
}

} // namespace

TEST_F(MeshSlicerRuns, ProcessSlicesAlongZAtAUniformStep)
{
    MeshSlicer slicer;
    slicer.setMesh(own(boxMesh({0, 0, 0}, {2, 4, 10})));
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(0, 0, 1), 1.0f, false);
    const std::string out = testing::internal::GetCapturedStdout();
    expectRectangles(slicer.getSliceContours(), tenPlanes(), 0, 0, 2, 4);
    ASSERT_EQ(slicer.getSliceTriangles().size(), 10u);
    // Two triangles for each of the four walls. The bottom and top faces lie flat below and above
    // every plane and add none.
    for (const auto& cut : slicer.getSliceTriangles())
        EXPECT_EQ(cut.size(), 8u);
    std::size_t lines = 0;
    // The leading newline ties the match to the start of a line. The first plane is counted too,
    // because other output comes before it in this mode. Runs on given heights print nothing ahead
    // of their first Plane line.
    for (std::size_t at = out.find("\nPlane:"); at != std::string::npos;
         at = out.find("\nPlane:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 10u) << out;
    EXPECT_NE(out.find("\nPlane:1.004\n"), std::string::npos) << out;
    const std::string tail = "Plane:9.004\npolygon size:10\n";
    // Has to be fatal: with a shorter output the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GT(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(slicer.direction, glm::vec3(0, 0, 1));
    EXPECT_TRUE(previews().empty());
}

TEST_F(MeshSlicerRuns, OtherDirectionsSliceInTheirFrame)
{
    // Along x a point (x, y, z) has the frame coordinates (y, z, x).
    MeshSlicer slicer;
    // The 10 long side lies along x here, so the frame coordinates (y, z, x) span 2, 4 and 10. The
    // expected rectangles and heights are therefore the same as for the 2 x 4 x 10 box sliced
    // along z.
    slicer.setMesh(own(boxMesh({0, 0, 0}, {10, 2, 4})));
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(1, 0, 0), 1.0f, false);
    testing::internal::GetCapturedStdout();
    expectRectangles(slicer.getSliceContours(), tenPlanes(), 0, 0, 2, 4);

    // Along -x the helper axis is y as well: (x, y, z) becomes (y, -z, -x),
    // and the centre line runs from high x to low x.
    slicer.setMeshes({slicer.mesh});
    testing::internal::CaptureStdout();
    // In this frame the box reaches from -10 to 0, so plane i lies at -10 + planeAt(i), which is x
    // = 10 - planeAt(i) in the scene: 9.996 for the first, 0.996 for the last. The offset of 10
    // costs some float precision, hence the tolerances.
    const std::vector<glm::vec3> back = slicer.getCenterLine(glm::vec3(-1, 0, 0));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(back.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(back[i].x, 10.0f - planeAt(i), 1e-4f) << i;
        EXPECT_NEAR(back[i].y, 1.0f, 1e-5f);
        EXPECT_NEAR(back[i].z, 2.0f, 1e-5f);
    }
}

TEST_F(MeshSlicerRuns, CenterLineAlongXIsInTheActiveCoordinateSystem)
{
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 0}, {10, 2, 4}))});
    testing::internal::CaptureStdout();
    std::vector<glm::vec3> centres = slicer.getCenterLine(glm::vec3(1, 0, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(centres.size(), 10u);
    // Compared exactly: the way from slicing frame to scene and back must not disturb the centre
    // (1, 2) of the y and z extents, nor the plane heights.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(centres[i], glm::vec3(planeAt(i), 1, 2)) << i;
    EXPECT_EQ(out.find("Plane:"), std::string::npos);
    EXPECT_EQ(out.find("polygon size"), std::string::npos);
    // The centre line run prints no Plane lines, yet it replaces the kept contours just as a
    // slicing run does.
    EXPECT_EQ(slicer.getSliceContours().size(), 10u);

    activateCoordinate({0, 0, 5});
    testing::internal::CaptureStdout();
    centres = slicer.getCenterLine(glm::vec3(1, 0, 0));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(centres.size(), 10u);
    // The origin at z = 5 turns the centre's z of 2 into -3. The slicing direction is x, so the
    // plane position 3.004 stays as it was.
    EXPECT_EQ(centres[3], glm::vec3(planeAt(3), 1, -3));
}

TEST_F(MeshSlicerRuns, GivenHeightsComeOutAscendingWhateverTheirOrder)
{
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 0}, {4, 4, 20}))});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last list holds a NaN, which has no place in an ascending order. It has to be dropped
    // before sorting, and it must not leave an empty plane behind: each list ends up with exactly
    // three planes.
    const std::vector<std::vector<float>> orders = {{10, 5, 1}, {5, 10, 1}, {1, nan, 5, 10}};
    for (const auto& heights : orders) {
        testing::internal::CaptureStdout();
        const auto layers = slicer.processMeshes(heights, glm::vec3(0, 0, 1));
        // Given heights are used as they stand. They are not moved to the odd multiples of 0.004
        // on which uniform planes lie, and the four lines about plane spacing are not printed.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Plane:1\nPlane:5\nPlane:10\npolygon size:3\n");
        // Fatal because the iterator below is advanced three times without a check against the
        // end.
        ASSERT_EQ(layers.size(), 3u);
        auto it = layers.begin();
        for (float key : {1.0f, 5.0f, 10.0f}) {
            EXPECT_EQ(it->first, key);
            // Open segment pairs of the section's ring, all at the height.
            EXPECT_EQ(it->second.size() % 2, 0u);
            for (const glm::vec3& p : it->second)
                EXPECT_EQ(p.z, key);
            ++it;
        }
        EXPECT_EQ(slicer.getSliceContours().size(), 3u);
    }
    EXPECT_TRUE(previews().empty());

    // processMesh sorts its heights ascending the same way.
    MeshSlicer single;
    // The mesh has already been passed to own() above, so it is handed over here without a second
    // call.
    single.setMesh(slicer.meshes.front());
    testing::internal::CaptureStdout();
    single.processMesh({1, 10, 5}, glm::vec3(0, 0, 1));
    testing::internal::GetCapturedStdout();
    expectRectangles(single.getSliceContours(), {1, 5, 10}, 0, 0, 4, 4);
}

TEST_F(MeshSlicerRuns, PlanesWithAnEqualKeyLeaveTheLaterPlanesPoints)
{
    // A flat strip at z = 1 cut across x: each plane gives one segment whose
    // points all have z = 1, so both planes share the key 1.
    MeshSlicer slicer;
    // Two triangles that share the diagonal from (0, 0) to (10, 2). The strip has no extent in z,
    // the coordinate the layers are keyed by, although the cut runs along x.
    slicer.setMeshes(
        {own(soupMesh({{0, 0, 1}, {10, 0, 1}, {10, 2, 1}, {0, 0, 1}, {10, 2, 1}, {0, 2, 1}}))});
    testing::internal::CaptureStdout();
    // The heights are sorted to 2.5, 7.5 before cutting, so 7.5 is the later plane although it is
    // listed first. Its points replace those of 2.5 under the shared key 1; they are not appended
    // to them.
    const auto layers = slicer.processMeshes({7.5f, 2.5f}, glm::vec3(1, 0, 0));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers.begin()->first, 1.0f);
    // The cut crosses the strip's diagonal: two segment pairs.
    ASSERT_EQ(layers.begin()->second.size(), 4u);
    for (const glm::vec3& p : layers.begin()->second)
        EXPECT_FLOAT_EQ(p.x, 7.5f);
}

TEST_F(MeshSlicerRuns, ProcessMeshesAtAStepDrawsTheWhitePreviewInTheWorkFrame)
{
    activateCoordinate({0, 0, 5});
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 5}, {3, 3, 8}))});
    // The bounds are already relative to the active origin: z 5..8 becomes 0..3. The coordinate
    // system has to be activated before setMeshes for this.
    EXPECT_EQ(slicer.box.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(slicer.box.max, glm::vec3(3, 3, 3));
    testing::internal::CaptureStdout();
    const auto layers = slicer.processMeshes(1.0, glm::vec3(0, 0, 1));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(layers.size(), 3u);
    // The keys are heights in the work frame too, so the first is 0.004 and not 5.004.
    EXPECT_EQ(layers.begin()->first, planeAt(0));
    const std::vector<Mesh*> drawn = previews();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->kind, MeshType::Toolpath);
    const auto& colours = drawn[0]->geometry->color.data;
    // Without this check an empty preview would pass the colour loop unnoticed.
    ASSERT_FALSE(colours.empty());
    for (const glm::vec3& c : colours)
        EXPECT_EQ(c, glm::vec3(1, 1, 1));
}

TEST_F(MeshSlicerRuns, PreviewsOfProcessAndSinglePointContours)
{
    MeshSlicer slicer;
    slicer.setMesh(own(boxMesh({0, 0, 0}, {1, 1, 3})));
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(0, 0, 1), 1.0f, true);
    testing::internal::GetCapturedStdout();
    std::vector<Mesh*> drawn = previews();
    ASSERT_EQ(drawn.size(), 2u); // red sections, then the height contours
    std::size_t closed = 0, open = 0;
    for (const auto& plane : slicer.getSliceContours())
        for (const auto& c : plane) {
            // A contour of n points gives n segments when closed and n - 1 when left open, with
            // two positions each: 9 points give 18 and 16. The size is unsigned, so the open count
            // relies on every contour having at least one point.
            closed += 2 * c.points.size();
            open += 2 * (c.points.size() - 1);
        }
    EXPECT_EQ(drawn[0]->geometry->position.data.size(), closed);
    for (const glm::vec3& c : drawn[0]->geometry->color.data)
        EXPECT_EQ(c, glm::vec3(1, 0, 0));
    EXPECT_EQ(drawn[1]->geometry->position.data.size(), open);

    // A single point: one zero-length closed segment, no open one.
    std::vector<glm::vec3> positions, colours;
    std::vector<struct Contour> single = {contour({{2, 3, 4}})};
    SlicerScene::appendClosedSegments(single, glm::vec3(1, 1, 0), positions, colours);
    EXPECT_EQ(positions, std::vector<glm::vec3>({{2, 3, 4}, {2, 3, 4}}));
    EXPECT_TRUE(SlicerScene::openSegments(single).empty());
    slicer.sliceContours = {single};
    // With no open segment to draw, this adds no mesh, so the two previews of the earlier run are
    // still the only ones.
    slicer.extractHeightContour();
    EXPECT_EQ(previews().size(), 2u);
}

TEST_F(MeshSlicerRuns, APreviewOfNoPlanesIsAnEmptyMesh)
{
    MeshSlicer slicer;
    // A flat triangle has equal lowest and highest z, and uniform planes must lie strictly between
    // the two, so there are none.
    slicer.setMesh(own(soupMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})));
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(0, 0, 1), 1.0f, true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("polygon size:0\n"), std::string::npos);
    EXPECT_TRUE(slicer.getSliceContours().empty());
    const std::vector<Mesh*> drawn = previews();
    // A box gives two previews. Here the section preview is still added, with no positions, while
    // the height contours are left out.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0]->geometry->position.data.empty());
}

TEST_F(MeshSlicerRuns, CenterLineTestJoinsAllButTheLastCentre)
{
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 0}, {2, 2, 10}))});
    testing::internal::CaptureStdout();
    slicer.processMeshesTest({}, glm::vec3(0, 0, 1));
    testing::internal::GetCapturedStdout();
    const std::vector<Mesh*> drawn = previews();
    ASSERT_EQ(drawn.size(), 1u);
    std::size_t magenta = 0;
    for (const glm::vec3& c : drawn[0]->geometry->color.data)
        magenta += c == glm::vec3(1, 0, 1);
    // Eight segments with two positions each join nine centres in a row, one fewer than the ten
    // planes a unit step puts through a height of 10. Only magenta entries are counted, so other
    // colours in the same mesh do not matter.
    EXPECT_EQ(magenta, 2u * 8u);
}

TEST_F(MeshSlicerRuns, MeshesSizeIsAboveTheActiveOrigin)
{
    activateCoordinate({0, 0, 5});
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 0}, {1, 1, 20}))});
    double top = 0, bottom = 0;
    slicer.getMeshesSize(top, bottom);
    EXPECT_EQ(top, 15.0);
    EXPECT_EQ(bottom, -5.0);
    // The box is left in scene coordinates by this call, while top and bottom have the origin's 5
    // taken off: 20 against 15. The two must not be mixed.
    EXPECT_EQ(slicer.box.max.z, 20.0f);
}

TEST_F(MeshSlicerRuns, HeightsAboveTheOriginEachSlicedAlone)
{
    activateCoordinate({0, 0, 5});
    MeshSlicer slicer;
    slicer.setMeshes({own(boxMesh({0, 0, 0}, {1, 1, 4}))});
    std::vector<std::string> names;
    std::vector<ContourParam> params;
    PathGenerator generator(&scene);
    std::vector<std::vector<struct Contour>> all, byHeight;
    testing::internal::CaptureStdout();
    const auto result =
        slicer.processMeshesNew3(0.0, {-3.0f, 9.0f}, glm::vec3(0, 0, 1), names, params,
                                 ContourParam(), 0.0, generator, all, byHeight);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(result.empty());
    // A step of 0.5 is rounded to 0.504, so the last plane is 0.004 + 7 * 0.504 = 3.532; the next,
    // 4.036, would lie above the box.
    EXPECT_EQ(all.size(), 8u); // planes 0.004 .. 3.532 half a unit apart
    // Every given height has its entry, even one that misses the model, so the indices match the
    // list of heights.
    ASSERT_EQ(byHeight.size(), 2u);
    ASSERT_EQ(byHeight[0].size(), 1u); // z 2 cuts the box
    EXPECT_EQ(byHeight[0][0].points.front().z, 2.0f);
    EXPECT_TRUE(byHeight[1].empty()); // z 14 misses it
    // The single-height cuts go only to byHeight; the slicer keeps the contours of the full pass.
    EXPECT_EQ(slicer.getSliceContours().size(), 8u);
}

TEST_F(MeshSlicerRuns, NothingToSliceChangesNothing)
{
    MeshSlicer slicer;
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(0, 0, 1), 1.0f, true);
    slicer.processMesh({1.0f}, glm::vec3(0, 1, 0));
    EXPECT_TRUE(slicer.processMeshes(1.0, glm::vec3(0, 0, 1)).empty());
    EXPECT_TRUE(slicer.getCenterLine(glm::vec3(0, 0, 1)).empty());
    // Values that no real result would produce by chance show that the outputs are left unwritten
    // when there are no meshes.
    double top = 7, bottom = 8;
    slicer.getMeshesSize(top, bottom);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(top, 7);
    EXPECT_EQ(bottom, 8);
    // Two runs above were given other directions, so a run with nothing to slice has to return
    // before it stores its direction.
    EXPECT_EQ(slicer.direction, glm::vec3(1, 0, 0));
    EXPECT_TRUE(previews().empty());

    // A mesh without geometry is passed over; the others still slice.
    auto* bare = own(new Mesh("bare", nullptr, MeshType::Model));
    slicer.setMeshes({bare, own(boxMesh({0, 0, 0}, {1, 1, 2}))});
    testing::internal::CaptureStdout();
    // The vector is spelled out because a lone {1.0f} would convert to a plain number and select
    // the overload that takes a step.
    EXPECT_EQ(slicer.processMeshes(std::vector<float>{1.0f}, glm::vec3(0, 0, 1)).size(), 1u);
    testing::internal::GetCapturedStdout();
}

TEST_F(MeshSlicerRuns, AZeroDirectionCutsNothing)
{
    // Without a length the direction gives no slicing frame: every point
    // is not a number, and such triangles are left out.
    MeshSlicer slicer;
    slicer.setMesh(own(boxMesh({0, 0, 0}, {2, 2, 2})));
    // Both are set because process works on the single mesh, while getCenterLine and processMeshes
    // work on the list.
    slicer.setMeshes({slicer.mesh});
    testing::internal::CaptureStdout();
    slicer.process(glm::vec3(0.0f), 0.5f, true);
    // Holds for any number of planes, including none; only the absence of contours matters here.
    for (const auto& plane : slicer.getSliceContours())
        EXPECT_TRUE(plane.empty());
    EXPECT_TRUE(slicer.getCenterLine(glm::vec3(0.0f)).empty());
    for (const auto& layer : slicer.processMeshes(std::vector<float>{0.5f, 1.0f}, glm::vec3(0.0f)))
        EXPECT_TRUE(layer.second.empty());
    testing::internal::GetCapturedStdout();
}

TEST(MeshSlicerRunsWithoutView, SameContoursAndNoPreview)
{
    Scene scene;
    Mesh* mesh = boxMesh({0, 0, 0}, {2, 4, 10});
    scene.add("models", mesh);
    MeshSlicer alone;
    alone.setMesh(mesh);
    testing::internal::CaptureStdout();
    alone.process(glm::vec3(0, 0, 1), 1.0f, true);
    testing::internal::GetCapturedStdout();
    expectRectangles(alone.getSliceContours(), tenPlanes(), 0, 0, 2, 4);
    // A preview was asked for with the last argument above, but without a view nothing is drawn
    // and only the contours are kept.
    EXPECT_TRUE(scene.layers["_unnamed_"].empty());
}

namespace {

// A box 0..4 x 0..4 x 0..top whose four walls are split into rows one unit
// high, with its top and bottom faces: every plane at a whole height runs
// through a row of vertices.
std::vector<glm::vec3> rowWallBox(int top)
{
    const glm::vec2 c[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    std::vector<glm::vec3> soup;
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 a = c[side], b = c[(side + 1) % 4];
        for (int z = 0; z < top; ++z) {
            const glm::vec3 a0(a, z), b0(b, z), a1(a, z + 1), b1(b, z + 1);
            // Both triangles wind counter-clockwise seen from outside: for the wall from (0, 0) to
            // (4, 0) the normal points to -y. Each row adds eight triangles around the box.
            soup.insert(soup.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
    for (float z : {0.0f, static_cast<float>(top)})
        soup.insert(soup.end(), {{0, 0, z}, {4, 4, z}, {4, 0, z}, {0, 0, z}, {0, 4, z}, {4, 4, z}});
    return soup;
}

// A box 0..4 x 0..4 x 0..2 with a box 1..3 x 1..3 x 2..4 standing on it.
std::vector<glm::vec3> steppedBlock()
{
    std::vector<glm::vec3> soup = boxSoup({0, 0, 0}, {4, 4, 2});
    // The upper box's bottom face lies in the plane of the lower box's top face. The two are not
    // merged, so a plane at z = 2 meets faces of both.
    const std::vector<glm::vec3> boss = boxSoup({1, 1, 2}, {3, 3, 4});
    soup.insert(soup.end(), boss.begin(), boss.end());
    return soup;
}

// An octahedron with its tips at z 0 and 2 and its four middle corners
// (+-1, 0, 1), (0, +-1, 1).
std::vector<glm::vec3> octahedron()
{
    const glm::vec3 low(0, 0, 0), high(0, 0, 2);
    const glm::vec3 ring[4] = {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}};
    std::vector<glm::vec3> soup;
    for (int i = 0; i < 4; ++i) {
        soup.insert(soup.end(), {ring[i], ring[(i + 1) % 4], high});
        // The ring corners are swapped against the upper triangle so that the lower faces also
        // point outwards.
        soup.insert(soup.end(), {ring[(i + 1) % 4], ring[i], low});
    }
    return soup;
}

// The contours of processMesh at one height.
std::vector<struct Contour> sliceOnce(MeshSlicer& slicer, float height)
{
    testing::internal::CaptureStdout();
    slicer.processMesh({height}, glm::vec3(0, 0, 1));
    testing::internal::GetCapturedStdout();
    // Returned by value, so a second call on the same slicer does not change an earlier result. An
    // uncut height still has its empty entry, which at(0) relies on.
    return slicer.getSliceContours().at(0);
}

// Sets z to 0 so that outlines from two slightly different heights can be compared by x and y
// alone.
std::vector<glm::vec3> flattened(std::vector<glm::vec3> points)
{
    for (glm::vec3& p : points)
        p.z = 0.0f;
    return points;
}

} // namespace

TEST_F(MeshSlicerRuns, PlanesThroughVerticesGiveTheSectionJustBelowThem)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec3> soup;
        float height;
        std::vector<glm::vec3> ring; // corners from the first, counter-clockwise; empty: no contour
    };
    const std::vector<glm::vec3> diamond = ring({{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}});
    // A vertex on the plane counts as above it. At a row height the row below is cut along its top
    // edges and the row above not at all, which gives one outline instead of two. At the step only
    // the lower box is cut. A bottom face or lower tip has nothing below it, and an upper tip
    // touches the plane in a single point, so these give no contour.
    const std::vector<Case> cases = {
        {"row height", rowWallBox(3), 1.0f, square(0, 0, 4, 4, true, 1.0f)},
        {"next row height", rowWallBox(3), 2.0f, square(0, 0, 4, 4, true, 2.0f)},
        {"between rows", rowWallBox(3), 1.5f, square(0, 0, 4, 4, true, 1.5f)},
        {"top face", rowWallBox(3), 3.0f, square(0, 0, 4, 4, true, 3.0f)},
        {"bottom face", rowWallBox(3), 0.0f, {}},
        {"step face", steppedBlock(), 2.0f, square(0, 0, 4, 4, true, 2.0f)},
        {"boss top face", steppedBlock(), 4.0f, square(1, 1, 3, 3, true, 4.0f)},
        {"middle corners", octahedron(), 1.0f, diamond},
        {"upper tip", octahedron(), 2.0f, {}},
        {"lower tip", octahedron(), 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshSlicer slicer;
        slicer.setMesh(own(soupMesh(c.soup)));
        const std::vector<struct Contour> at = sliceOnce(slicer, c.height);
        if (c.ring.empty()) {
            EXPECT_TRUE(at.empty());
            continue;
        }
        ASSERT_EQ(at.size(), 1u);
        EXPECT_TRUE(at[0].external);
        EXPECT_FALSE(at[0].clockwise);
        EXPECT_TRUE(sameRing(corners(at[0].points), c.ring));
        // The same outline as a plane a hair lower.
        const std::vector<struct Contour> below =
            sliceOnce(slicer, std::nextafter(c.height, -1e9f));
        ASSERT_EQ(below.size(), 1u);
        EXPECT_TRUE(sameRing(flattened(corners(below[0].points)), flattened(c.ring)));
    }
}
