// The facade's same-shape search in 2D: box, rectangle and circle groups,
// the single-shape tests, the lookup of one mesh's group, box sizes and
// the detector entry points; then the same-2D group cache of a choosing
// session built on them.
#include "tests/workspace/FeatureScene.h"

#include "workspace/Interaction.h"
#include "workspace/SameShape2D.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

using featurescene::circleRing;
using featurescene::FeatureScene;
using featurescene::lineList;
using featurescene::rectangleRing;

// Hands out the one shared Interaction. Whatever a call leaves in it, such as the same2DGroups
// cache, is still there for the next call, so a test builds or clears the state it reads.
Interaction& facade()
{
    return *Interaction::getInstance();
}

// Drops the sizes and keeps the mesh pointers, so a whole search result compares with == against a
// nested list. The order of the groups and of the meshes in each is kept, and so is part of what
// such a comparison checks.
std::vector<std::vector<Mesh*>> membersOf(const std::vector<SameSizeGroup2D>& groups)
{
    std::vector<std::vector<Mesh*>> members;
    for (const auto& group : groups)
        members.push_back(group.meshes);
    return members;
}

// An outline of the ring with midpoints on its sides, so that its points
// do not all lie on one circle.
std::vector<glm::vec3> withMidpoints(const std::vector<glm::vec3>& ring)
{
    // Each corner is followed by the middle of the side that leaves it, and the modulo makes the
    // last side run back to the first corner. Four corners give eight points: on a 10 by 20
    // rectangle the corners lie about 11.18 from the centre and the midpoints 5 or 10, so no
    // circle fits them. An empty ring skips the loop and gives an empty outline.
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        points.push_back(ring[i]);
        points.push_back((ring[i] + ring[(i + 1) % ring.size()]) / 2.0f);
    }
    return points;
}

TEST(SameShape2D, NothingToSearchGivesEmptyResults)
{
    {
        // No workspace at all.
        resetFacadeState();
        // These calls must cope with a facade that has no workspace to ask, and answer with empty
        // lists. The null mesh in the last call gets the same treatment, although a diameter is
        // passed along with it.
        EXPECT_TRUE(facade().FindSameBox2DFromScene().empty());
        EXPECT_TRUE(facade().FindSameRect2DFromScene().empty());
        EXPECT_TRUE(facade().FindSameCircle2DFromScene().empty());
        EXPECT_TRUE(facade().detectSuitableKniefDiameters(nullptr, {6.0f}, false).empty());
    }
    FeatureScene work;
    work.outline(rectangleRing(10.0f, 20.0f));
    // The layer taken away: the scene no longer owns its nodes.
    const std::vector<Mesh*> systems = work.scene().layers[work.scene().coordinateLayerName];
    // The node pointers were copied out first, because erasing the entry destroys the vector that
    // held them. Without the copy nothing could free the nodes at the end of the test.
    work.scene().layers.erase(work.scene().coordinateLayerName);
    EXPECT_TRUE(facade().FindSameBox2DFromScene().empty());
    EXPECT_TRUE(facade().FindSameRect2DFromScene().empty());
    EXPECT_TRUE(facade().FindSameCircle2DFromScene().empty());
    for (Mesh* system : systems)
        delete system;
}

TEST(SameShape2D, OnlyVisibleOutlinesAreCandidates)
{
    FeatureScene work;
    Mesh* hidden = work.outline(rectangleRing(10.0f, 20.0f));
    // Only the outline's own flag is switched off. The child drawn under it keeps its own and must
    // still be found, so a search may not stop descending at a hidden mesh.
    hidden->show(false);
    Mesh* child =
        work.outline(rectangleRing(10.0f, 20.0f, 0.0f, glm::vec3(40.0f, 0.0f, 0.0f)), hidden);
    // The same rule for a hidden group as parent. The outline under it is 20 by 10 where the other
    // is 10 by 20, and both must land in one group.
    Mesh* parent = work.group();
    parent->show(false);
    Mesh* underHidden =
        work.outline(rectangleRing(20.0f, 10.0f, 0.0f, glm::vec3(80.0f, 0.0f, 0.0f)), parent);

    // One group of two proves both points: the hidden outline is missing, and width is the shorter
    // side whichever axis it lies on, so 20 by 10 is reported as width 10 and length 20.
    const auto boxes = facade().FindSameBox2DFromScene();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].meshes, (std::vector<Mesh*>{child, underHidden}));
    EXPECT_DOUBLE_EQ(boxes[0].width, 10.0);
    EXPECT_DOUBLE_EQ(boxes[0].length, 20.0);
}

TEST(SameShape2D, SizeKeysSplitEqualSidesOfDifferentArea)
{
    // Sides are keyed in tenths and the area in hundredths. 10.04 gives 100.4 and 9.96 gives 99.6,
    // and both round to 100, but the areas 201.2016 and 198.8016 give 20120 and 19880. The area
    // key thus separates sizes that the side keys alone would merge.
    EXPECT_EQ(sameshape::sizeKey(10.04, 20.04).widthKey, 100);
    EXPECT_EQ(sameshape::sizeKey(10.04, 20.04).lengthKey, 200);
    EXPECT_EQ(sameshape::sizeKey(10.04, 20.04).areaKey, 20120);
    EXPECT_EQ(sameshape::sizeKey(9.96, 19.96).widthKey, 100);
    EXPECT_EQ(sameshape::sizeKey(9.96, 19.96).areaKey, 19880);

    FeatureScene work;
    Mesh* larger = work.outline(rectangleRing(10.04f, 20.04f));
    Mesh* smaller = work.outline(rectangleRing(9.96f, 19.96f, 0.0f, glm::vec3(40.0f, 0.0f, 0.0f)));
    // The smaller outline is expected first although it was drawn second, so the groups do not
    // come in drawing order.
    const std::vector<std::vector<Mesh*>> split = {{smaller}, {larger}};
    EXPECT_EQ(membersOf(facade().FindSameBox2DFromScene()), split);
    EXPECT_EQ(membersOf(facade().FindSameRect2DFromScene()), split);
}

TEST(SameShape2D, BoxesAndRectangles)
{
    FeatureScene work;
    Mesh* flat = work.outline(rectangleRing(10.0f, 20.0f));
    Mesh* turned = work.outline(rectangleRing(10.0f, 20.0f, 30.0f, glm::vec3(40.0f, 0.0f, 0.0f)));
    Mesh* upright = work.outline(rectangleRing(20.0f, 10.0f, 0.0f, glm::vec3(80.0f, 0.0f, 0.0f)));
    // Six corners, so no rectangle, with extents of 10 by 15 that no other outline here shares.
    Mesh* ell = work.outline({glm::vec3(0, 40, 0), glm::vec3(10, 40, 0), glm::vec3(10, 45, 0),
                              glm::vec3(5, 45, 0), glm::vec3(5, 55, 0), glm::vec3(0, 55, 0)});
    // A true rectangle in shape; its narrow side of 0.04 alone keeps it out of both searches.
    Mesh* strip = work.outline(rectangleRing(10.0f, 0.04f, 0.0f, glm::vec3(40.0f, 40.0f, 0.0f)));
    work.mesh(MeshType::Vector2D, {glm::vec3(0, 80, 0), glm::vec3(30, 80.05f, 0)}); // a line

    const auto rectangles = facade().FindSameRect2DFromScene();
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].meshes, (std::vector<Mesh*>{flat, turned, upright}));
    EXPECT_NEAR(rectangles[0].width, 10.0, 1e-4);
    EXPECT_NEAR(rectangles[0].length, 20.0, 1e-4);

    // The box search measures axis extents: the turned one differs, the L
    // has a box of its own, the strip and the line are too thin.
    const auto boxes = membersOf(facade().FindSameBox2DFromScene());
    // The groups are looked up with find, so their order is left open while the order of the
    // meshes inside each still counts. Three exact matches among three groups leave no room for
    // one made of the strip or the line.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::vector<Mesh*>{flat, upright}),
              boxes.end());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::vector<Mesh*>{ell}), boxes.end());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::vector<Mesh*>{turned}), boxes.end());
    for (const auto& group : boxes)
        EXPECT_EQ(std::find(group.begin(), group.end(), strip), group.end());
}

TEST(SameShape2D, BoxesAreMeasuredOnceInTheActiveSystem)
{
    FeatureScene work;
    // Work in a moved system, so that the frame is not the world.
    const std::string moved =
        work.scene().addCoordinate(glm::vec3(30.0f, 40.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                   glm::vec3(0.0f, 0.0f, 1.0f), "");
    ASSERT_TRUE(work.scene().activateCoordinate(moved));
    // The outlines are drawn as children of the moved system, so their place in the world differs
    // from their place in the frame they are measured in.
    Mesh* system = work.scene().getCoordinateById(moved);
    Mesh* drawnLarge = work.outline(rectangleRing(10.0f, 20.0f), system);
    Mesh* scaled =
        work.outline(rectangleRing(5.0f, 10.0f, 0.0f, glm::vec3(20.0f, 0.0f, 0.0f)), system);
    // Drawn 5 by 10 and doubled in X and Y, this one measures 10 by 20 like its neighbour. Were
    // the matrix applied twice it would come out at 20 by 40, and left out at 5 by 10; either way
    // the single group below would split.
    scaled->setTransform(glm::scale(scaled->localMatrix, glm::vec3(2.0f, 2.0f, 1.0f)), false);
    // The box is brought up to date after the matrix changes and before the search runs.
    scaled->updateBoundingBox();

    const auto boxes = facade().FindSameBox2DFromScene();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].meshes, (std::vector<Mesh*>{drawnLarge, scaled}));
    EXPECT_NEAR(boxes[0].width, 10.0, 1e-4);
    EXPECT_NEAR(boxes[0].length, 20.0, 1e-4);
}

TEST(SameShape2D, CirclesByRoundnessClosureAndDiameter)
{
    FeatureScene work;
    // Diameters 10.0, 10.08 and 10.15, found in this order.
    Mesh* a = work.outline(circleRing(5.0f, 64));
    // This differs from the first by 0.08 and joins it. The third is only 0.07 from this one but
    // 0.15 from the first, and must start a group of its own: being close to the latest member is
    // not enough, or a chain of small steps could merge quite different sizes.
    Mesh* b = work.outline(circleRing(5.04f, 64, glm::vec3(20.0f, 0.0f, 0.0f)));
    Mesh* c = work.outline(circleRing(5.075f, 64, glm::vec3(40.0f, 0.0f, 0.0f)));
    // Nineteen vertices on a circle; an arc of five radians.
    work.mesh(MeshType::Vector2D, circleRing(5.0f, 19, glm::vec3(0.0f, 40.0f, 0.0f)));
    // Fifty-one points at steps of 0.1 radian, all exactly on a circle of diameter 10. Number and
    // roundness pass, so only the open gap of about 1.28 radians can keep the arc out.
    std::vector<glm::vec3> arc;
    for (int k = 0; k <= 50; ++k)
        arc.push_back(glm::vec3(5.0f * std::cos(0.1f * k), 5.0f * std::sin(0.1f * k), 0.0f) +
                      glm::vec3(40.0f, 40.0f, 0.0f));
    work.mesh(MeshType::Vector2D, arc);
    work.outline(rectangleRing(10.0f, 10.0f, 0.0f, glm::vec3(80.0f, 0.0f, 0.0f)));

    const auto circles = facade().FindSameCircle2DFromScene();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].meshes, (std::vector<Mesh*>{a, b}));
    EXPECT_EQ(circles[1].meshes, (std::vector<Mesh*>{c}));
    // The group reports the first circle's diameter; a mean of the two members would be 10.04 and
    // fail here.
    EXPECT_NEAR(circles[0].diameter, 10.0, 1e-3);
    EXPECT_NEAR(circles[1].diameter, 10.15, 1e-3);
}

TEST(SameShape2D, SingleShapeTests)
{
    FeatureScene work;
    // The four corners of a square lie on one circle; so does a line.
    Mesh* corners = work.mesh(MeshType::Vector2D, rectangleRing(10.0f, 10.0f));
    Mesh* line = work.mesh(MeshType::Vector2D, {glm::vec3(0.0f), glm::vec3(6.0f, 0.0f, 0.0f)});
    Mesh* point = work.mesh(MeshType::Vector2D, {glm::vec3(3.0f)});
    // The midpoints are needed here: bare corners pass the circle test, as the square above does,
    // and would hide the rectangle.
    Mesh* rectangle = work.mesh(MeshType::Vector2D, withMidpoints(rectangleRing(10.0f, 20.0f)));
    Mesh* triangle = work.outline({glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(0, 10, 0)});

    EXPECT_TRUE(facade().IsCircle(corners).isCircle);
    // The radius is half the diagonal, the root of 5 * 5 + 5 * 5, about 7.07. For the line below
    // it is half the length, 3, and for a single point 0.
    EXPECT_NEAR(facade().IsCircle(corners).radius, std::sqrt(50.0), 1e-4);
    EXPECT_TRUE(facade().IsCircle(line).isCircle);
    EXPECT_NEAR(facade().IsCircle(line).radius, 3.0, 1e-6);
    // The codes are 0 for a circle, 1 for a rectangle and 2 for the rest. Lines and points count
    // as circles here, so a caller can't take 0 as proof of a round outline.
    EXPECT_EQ(facade().ClassifyMeshType(line), 0);
    EXPECT_EQ(facade().ClassifyMeshType(point), 0);
    EXPECT_DOUBLE_EQ(facade().IsCircle(point).radius, 0.0);

    const RectangleTest sides = facade().IsRectangle(rectangle);
    EXPECT_TRUE(sides.isRectangle);
    // Which side comes first is left open, hence the min and max.
    EXPECT_NEAR(std::min(sides.sideA, sides.sideB), 10.0, 1e-4);
    EXPECT_NEAR(std::max(sides.sideA, sides.sideB), 20.0, 1e-4);
    EXPECT_EQ(facade().ClassifyMeshType(rectangle), 1);
    EXPECT_EQ(facade().ClassifyMeshType(triangle), 2);
    EXPECT_FALSE(facade().IsRectangle(triangle).isRectangle);

    // The circle search needs twenty points: the corners are in no group.
    EXPECT_TRUE(facade().FindSameCircle2DFromScene().empty());
}

TEST(SameShape2D, OneMeshsGroupByItsOwnKind)
{
    FeatureScene work;
    Mesh* circle = work.outline(circleRing(4.0f, 64));
    Mesh* twin = work.outline(circleRing(4.0f, 64, glm::vec3(20.0f, 0.0f, 0.0f)));
    Mesh* rectangle = work.mesh(
        MeshType::Vector2D, withMidpoints(rectangleRing(10.0f, 20.0f, 0.0f, glm::vec3(0, 40, 0))));
    Mesh* triangle =
        work.outline({glm::vec3(40, 40, 0), glm::vec3(50, 40, 0), glm::vec3(40, 50, 0)});
    // A rectangle to the single test, too thin for the search.
    Mesh* sliver = work.mesh(MeshType::Vector2D,
                             withMidpoints(rectangleRing(10.0f, 0.03f, 0.0f, glm::vec3(0, 80, 0))));
    // Makes sure the sliver really passes the single test; otherwise the -1 expected further down
    // would prove nothing about the search being stricter.
    ASSERT_TRUE(facade().IsRectangle(sliver).isRectangle);

    const SameGeometry2DMatch round = facade().FindSameGeometry2DFromScene(circle);
    EXPECT_EQ(round.kind, 0);
    // For a circle sizeA is the radius, 4, where the group search reports a diameter.
    EXPECT_NEAR(round.sizeA, 4.0, 1e-3);
    EXPECT_EQ(round.meshes, (std::vector<Mesh*>{circle, twin}));
    const SameGeometry2DMatch square = facade().FindSameGeometry2DFromScene(rectangle);
    EXPECT_EQ(square.kind, 1);
    EXPECT_EQ(square.meshes, (std::vector<Mesh*>{rectangle}));
    const SameGeometry2DMatch box = facade().FindSameGeometry2DFromScene(triangle);
    EXPECT_EQ(box.kind, 2);
    EXPECT_EQ(box.meshes, (std::vector<Mesh*>{triangle}));
    // The kind is known but the search has no group holding this mesh, and the answer is then -1,
    // not a group of one. The same -1 stands for a null mesh.
    EXPECT_EQ(facade().FindSameGeometry2DFromScene(sliver).kind, -1);
    EXPECT_EQ(facade().FindSameGeometry2DFromScene(nullptr).kind, -1);
    EXPECT_TRUE(facade().FindSameGeometry2DFromScene(nullptr).meshes.empty());
}

TEST(SameShape2D, BoxSizeUnderAMatrix)
{
    FeatureScene work;
    Mesh* rectangle = work.outline(rectangleRing(10.0f, 20.0f));
    const BoxSize2D plain = facade().GetBoundingBoxSize(glm::mat4(1.0f), rectangle);
    EXPECT_TRUE(plain.valid);
    EXPECT_NEAR(plain.width, 10.0, 1e-5);
    EXPECT_NEAR(plain.height, 20.0, 1e-5);
    const BoxSize2D mirrored = facade().GetBoundingBoxSize(
        glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)), rectangle);
    // A mirrored box is refused as a whole: the height is zeroed too, although the mirroring
    // leaves Y alone. Zero sizes therefore mean something only together with the valid flag.
    EXPECT_FALSE(mirrored.valid);
    EXPECT_EQ(mirrored.width, 0.0);
    EXPECT_EQ(mirrored.height, 0.0);
}

TEST(SameShape2D, DetectorsAnswerThroughTheFacade)
{
    // Mind the differing "nothing found" values: -1 from most of these detectors, but 0.1 from the
    // 3D corner one, which could pass for a radius. The diameters passed to the last call are not
    // simply echoed: 3.0 is absent from the answer, and 6.0 stands once in a list running from
    // largest to smallest.
    FeatureScene work;
    Mesh* circle = work.outline(circleRing(4.0f, 64));
    EXPECT_EQ(facade().detectRoundCorner_2D({}, false), -1.0f);
    EXPECT_EQ(facade().detectRoundCorner_2D({circle}, true), -1.0f);
    EXPECT_NEAR(facade().detectRoundCorner_2D({circle}, false), 4.0f, 0.01f);
    EXPECT_EQ(facade().detectNarrowDist_2D({}, false), -1.0f);
    // No triangles: the surface measure's "nothing found".
    EXPECT_EQ(facade().detectRoundCorner_3D({circle}), 0.1f);
    EXPECT_EQ(facade().detectVerticalRounderCorner({circle}, 3.2f, false), -1.0f);
    // A drawing has no slices, so no standard diameter is ruled out.
    EXPECT_EQ(facade().detectSuitableKniefDiameters(circle, {6.0f, 3.0f}, false),
              (std::vector<float>{6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f}));
}

// --- the group cache ---

class SameGroupCache : public ::testing::Test
{
protected:
    // Three equal circles, a larger one and a rectangle.
    void SetUp() override
    {
        // Drawn in this order along X, which is also the order the group lookups are compared
        // against. The spacing of 20 keeps circles of diameter 6 apart.
        for (int i = 0; i < 3; ++i)
            circles.push_back(work.outline(circleRing(3.0f, 64, glm::vec3(20.0f * i, 0.0f, 0.0f))));
        larger = work.outline(circleRing(6.0f, 64, glm::vec3(0.0f, 40.0f, 0.0f)));
        rectangle = work.outline(rectangleRing(10.0f, 20.0f, 0.0f, glm::vec3(40.0f, 40.0f, 0.0f)));
    }

    // Declared ahead of the pointers below, which refer to meshes in its scene and do not own
    // them.
    FeatureScene work;
    std::vector<Mesh*> circles;
    Mesh* larger = nullptr;
    Mesh* rectangle = nullptr;
};

TEST_F(SameGroupCache, CircleModeGroupsEqualCircles)
{
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    EXPECT_EQ(facade().getSameGroupMeshes(circles[1]), circles);
    // A mesh in no cached group stands for itself, so a click on it still picks something; null
    // gives an empty list instead.
    EXPECT_EQ(facade().getSameGroupMeshes(rectangle), std::vector<Mesh*>{rectangle});
    EXPECT_TRUE(facade().getSameGroupMeshes(nullptr).empty());
    // Stops the test before the indexing below can run past the end.
    ASSERT_EQ(facade().same2DCircleGroups.size(), 2u);
    EXPECT_NEAR(facade().same2DCircleGroups[0].diameter, 6.0, 1e-3);
    EXPECT_NEAR(facade().same2DCircleGroups[1].diameter, 12.0, 1e-3);
    EXPECT_EQ(facade().same2DGroups.size(), 2u);
}

TEST_F(SameGroupCache, ShapeModeLeavesTheBoxesWhatTheOthersDidNotTake)
{
    // A triangle and a sixteen-point polygon, neither a circle nor a
    // rectangle to the searches, with equal boxes.
    Mesh* triangle = work.outline({glm::vec3(0, 80, 0), glm::vec3(10, 80, 0), glm::vec3(5, 90, 0)});
    // Sixteen points are under the twenty the circle search asks for. The outline spans 10 by 10,
    // just as the triangle does with its base and height of 10, so both meet in one box group.
    Mesh* polygon = work.mesh(MeshType::Vector2D, circleRing(5.0f, 16, glm::vec3(30, 85, 0)));

    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameShape);
    EXPECT_EQ(facade().getSameGroupMeshes(circles[0]), circles);
    EXPECT_EQ(facade().getSameGroupMeshes(rectangle), std::vector<Mesh*>{rectangle});
    EXPECT_EQ(facade().getSameGroupMeshes(triangle), (std::vector<Mesh*>{triangle, polygon}));
    // Two circle groups, one rectangle group, one box group: the boxes of
    // the circles and the rectangle were all taken.
    EXPECT_EQ(facade().same2DGroups.size(), 4u);
    // The separate circle list stays empty in this mode, although the circles are grouped in
    // same2DGroups.
    EXPECT_TRUE(facade().same2DCircleGroups.empty());
}

TEST_F(SameGroupCache, ClicksToggleWholeGroups)
{
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    // The current choice is passed in and the new one returned, so the result of this click is
    // handed to the next. With nothing chosen the whole group is added; with all of it chosen the
    // second click takes it all out.
    const std::vector<Mesh*> all = facade().applySame2DGroupPick({circles[0]}, {}, true);
    EXPECT_EQ(all, circles);
    EXPECT_TRUE(facade().applySame2DGroupPick({circles[2]}, all, true).empty());
    // One member chosen already: the click takes it out and adds nothing.
    EXPECT_EQ(facade().applySame2DGroupPick({circles[1]}, {rectangle, circles[2]}, true),
              std::vector<Mesh*>{rectangle});
    // Without toggling the group itself, whatever is chosen.
    EXPECT_EQ(facade().applySame2DGroupPick({circles[1]}, {rectangle}, false), circles);
    // An empty pick changes nothing; a null pick stands for itself.
    EXPECT_EQ(facade().applySame2DGroupPick({}, {rectangle}, true), std::vector<Mesh*>{rectangle});
    EXPECT_EQ(facade().applySame2DGroupPick({nullptr}, {rectangle}, false),
              std::vector<Mesh*>{nullptr});
}

TEST_F(SameGroupCache, AMemberListedTwiceIsAddedOnce)
{
    // Calls the pick rule directly with a hand-made group, so no cache is involved. The null is
    // dropped, the repeated circle is added once, and new members go behind what was already
    // chosen.
    EXPECT_EQ(same2dcache::applyPick({circles[0], circles[0], nullptr}, {rectangle}, true),
              (std::vector<Mesh*>{rectangle, circles[0]}));
    // Removal takes out every copy of a member from the choice, not just the first, and leaves the
    // rectangle.
    EXPECT_EQ(
        same2dcache::applyPick({circles[0], circles[0]}, {circles[0], rectangle, circles[0]}, true),
        (std::vector<Mesh*>{rectangle}));
}

TEST_F(SameGroupCache, ClearedOrNoneModeCacheHoldsNothing)
{
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    facade().clearSame2DGroupCache();
    // With the cache cleared the lookup falls back to the mesh alone, though its two twins are
    // still in the scene.
    EXPECT_EQ(facade().getSameGroupMeshes(circles[0]), std::vector<Mesh*>{circles[0]});
    EXPECT_TRUE(facade().same2DCircleGroups.empty());

    // Filled first, so that building with None has something to empty: it must drop the groups and
    // the index left by the earlier build.
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameShape);
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::None);
    EXPECT_TRUE(facade().same2DGroups.empty());
    EXPECT_TRUE(facade().same2DGroupIndex.empty());
    EXPECT_EQ(facade().getSameGroupMeshes(circles[0]), std::vector<Mesh*>{circles[0]});
}

TEST_F(SameGroupCache, AMemberRemovedFromTheSceneIsNeverHandedOut)
{
    facade().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    Mesh* gone = circles[1];
    // Removed from the scene before it is deleted, so the scene never holds a freed pointer. The
    // cache is deliberately not rebuilt, so it may still hold the old address.
    work.scene().remove(gone);
    delete gone;
    const std::vector<Mesh*> left = {circles[0], circles[2]};
    // The lookup has to leave out the deleted mesh without reading through its pointer, and keep
    // the other two in order. The pick below must obey the same rule.
    EXPECT_EQ(facade().getSameGroupMeshes(circles[0]), left);
    EXPECT_EQ(facade().applySame2DGroupPick({circles[2]}, {}, true), left);
}

} // namespace
