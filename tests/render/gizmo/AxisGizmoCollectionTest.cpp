// The axis gizmo and its corner markers on a real scene, read by the real
// loader from the assembled "axis.obj".
#include "tests/render/gizmo/GizmoSceneFixture.h"

#include "render/core/Camera.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace {

using AxisGizmoCollection = GizmoSceneFixture;

// glm indexes a matrix by column, so 0 to 2 give the images of the local X, Y and Z axes with
// their scale, and 3 the translation. This reads the local matrix, not the world one.
glm::vec3 column(const Mesh* mesh, int i)
{
    return glm::vec3(mesh->localMatrix[i]);
}

} // namespace

// The constructor does the loading, so the checks run right after makeCollection() with no call
// between. The order of the children matters as well: arrow 0 is red, 1 green and 2 blue, and the
// later tests index them as X, Y and Z.
TEST_F(AxisGizmoCollection, LoadsTheArrowTriadIntoTheUnsavedLayerWithItsColours)
{
    auto collection = makeCollection();
    Mesh* gizmo = collection->axisGizmo;
    // A fatal assertion, since the lines below dereference the pointer.
    ASSERT_NE(gizmo, nullptr);
    EXPECT_EQ(gizmo->name, "axis_axis");
    EXPECT_TRUE(holds(scene, "nosave", gizmo));
    EXPECT_TRUE(gizmo->pickable);
    EXPECT_TRUE(gizmo->visibility());
    ASSERT_EQ(gizmo->children.size(), 3u);
    const glm::vec3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Mesh* arrow = gizmo->children[static_cast<std::size_t>(i)];
        ASSERT_NE(arrow->material, nullptr);
        EXPECT_TRUE(arrow->material->useColor) << i;
        expectNear(arrow->material->currentColor, colours[i], "arrow colour");
        // Mirrored once in their own Z when the gizmo joined the scene.
        EXPECT_FLOAT_EQ(arrow->localMatrix[2][2], -1.0f) << i;
    }
    // Nothing is chosen yet: no id, no per-frame scaling.
    EXPECT_EQ(collection->getSelectAxisId(), -1);
    EXPECT_EQ(collection->activeGizmo, nullptr);
}

TEST_F(AxisGizmoCollection, CornerIdsFollowTheSignsAndTheFaceCentres)
{
    struct Case
    {
        glm::vec3 corner;
        int id;
    };
    // The corner ids add up from the signs: 1 for a negative x, 2 for a negative y, 4 for a
    // negative z. So (10, -20, 3) gives 2 and (-10, -20, -3) gives 1 + 2 + 4 = 7. The two face
    // centres stand outside this sum, 8 above and 9 below.
    const Case cases[] = {
        {{10.0f, -20.0f, 3.0f}, 2},
        {{-10.0f, -20.0f, -3.0f}, 7},
        {{0.0f, 0.0f, 5.0f}, 8},
        {{0.0005f, 0.0f, -5.0f}, 9},
        // The centre ids need x and y both near 0.
        {{0.0f, 20.0f, 5.0f}, 0},
        // A negative zero counts as negative.
        {{5.0f, 5.0f, -0.0f}, 4},
        {{-5.0f, 5.0f, 1.0f}, 1},
    };
    // One collection serves all the cases, so a choice must fully replace the one before it,
    // including a change from a centre id back to a corner id.
    auto collection = makeCollection();
    for (const Case& c : cases) {
        collection->selectAxis(c.corner);
        EXPECT_EQ(collection->getSelectAxisId(), c.id)
            << c.corner.x << ", " << c.corner.y << ", " << c.corner.z;
        expectNear(collection->axisGizmo->getPosWorld(), c.corner, "gizmo at the corner");
        expectNear(helper->selectedPosition, c.corner, "axis helper at the corner");
        EXPECT_EQ(collection->activeGizmo, collection->axisGizmo);
    }
}

// The loaded arrows carry a Z mirror. An upper corner keeps it on arrows 1 and 2 and clears it on
// arrow 0; a lower corner clears it on those two and mirrors arrow 0 in X instead. The matrices
// can be compared exactly because scaling by 1 or -1 rounds nothing.
TEST_F(AxisGizmoCollection, ArrowsFlipForALowerCorner)
{
    auto collection = makeCollection();
    const auto& arrows = collection->axisGizmo->children;
    collection->selectAxis(glm::vec3(10.0f, 10.0f, 5.0f));
    EXPECT_EQ(arrows[0]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, 1)));
    EXPECT_EQ(arrows[1]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)));
    EXPECT_EQ(arrows[2]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)));
    // Choosing the lower corner on the same collection shows that the arrow matrices are set
    // afresh, not multiplied onto those of the upper corner.
    collection->selectAxis(glm::vec3(10.0f, 10.0f, -5.0f));
    EXPECT_EQ(arrows[0]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    EXPECT_EQ(arrows[1]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, 1)));
    EXPECT_EQ(arrows[2]->localMatrix, glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, 1)));
}

TEST_F(AxisGizmoCollection, AResizedStockKeepsTheGizmoAtTheSameCorner)
{
    struct Case
    {
        glm::vec3 chosen;
        glm::vec3 half;
        glm::vec3 expected;
    };
    // The new position takes the sign of each chosen coordinate and the size of the new half
    // extent: (200, -200, 5) with half size (50, 80, 2) becomes (50, -80, 2). A coordinate that
    // counts as 0 stays 0, so a gizmo at the middle of an edge or face remains there.
    const Case cases[] = {
        {{200.0f, -200.0f, 5.0f}, {50.0f, 80.0f, 2.0f}, {50.0f, -80.0f, 2.0f}},
        // Within 0.001 of an axis the coordinate goes to 0.
        {{0.0004f, 100.0f, 5.0f}, {50.0f, 80.0f, 2.0f}, {0.0f, 80.0f, 2.0f}},
        {{-3.0f, 0.0f, -5.0f}, {10.0f, 20.0f, 30.0f}, {-10.0f, 0.0f, -30.0f}},
    };
    auto collection = makeCollection();
    for (const Case& c : cases) {
        // The resize starts from the current choice, so the corner has to be chosen anew for each
        // case; otherwise the signs of the previous case would carry over.
        collection->selectAxis(c.chosen);
        collection->updatePositionWithHalfSize(c.half);
        expectNear(collection->axisGizmo->getPosWorld(), c.expected, "gizmo");
        expectNear(collection->halfSize, c.half, "stored half size");
        // The helper follows with its own dead band of 0.01.
        expectNear(helper->selectedPosition, c.expected, "axis helper");
    }
    // The resize does not add the gizmo a second time.
    EXPECT_EQ(std::count(scene.layers["nosave"].begin(), scene.layers["nosave"].end(),
                         collection->axisGizmo),
              1);
}

TEST_F(AxisGizmoCollection, TheCornerMarkersSitAtTheStockCornersOutOfTheScene)
{
    auto collection = makeCollection();
    collection->updatePositionWithHalfSize(glm::vec3(10.0f, 20.0f, 30.0f));
    ASSERT_EQ(collection->axisMarkers.size(), 10u);
    struct Case
    {
        const char* name;
        glm::vec3 position;
        bool turned;
    };
    // The rows follow the index order of getMesh(), which is not the sign numbering of
    // selectAxis(): row 0 is the corner negative on all three axes, which that numbering calls 7.
    // In the last two names the sign of Z stands in the middle.
    const Case cases[] = {
        {"axis--1--1--1", {-10, -20, -30}, false}, {"axis-1--1--1", {10, -20, -30}, false},
        {"axis--1--1-1", {-10, -20, 30}, false},   {"axis-1--1-1", {10, -20, 30}, false},
        {"axis--1-1--1", {-10, 20, -30}, true},    {"axis-1-1--1", {10, 20, -30}, true},
        {"axis--1-1-1", {-10, 20, 30}, true},      {"axis-1-1-1", {10, 20, 30}, true},
        {"axis-0--1-0", {0, 0, -30}, false},       {"axis-0-1-0", {0, 0, 30}, false},
    };
    // The markers were made for the construction's half size and keep it.
    const glm::vec3 built(200.0f, 200.0f, 5.0f);
    // Dividing a row's position by this leaves just its signs, which are then multiplied by the
    // built half size. For row 0, (-10, -20, -30) becomes (-1, -1, -1) and then (-200, -200, -5).
    const glm::vec3 scale(10.0f, 20.0f, 30.0f);
    for (int i = 0; i < 10; ++i) {
        const Case& c = cases[i];
        const Mesh* marker = collection->getMesh(i);
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->name, c.name);
        expectNear(marker->getPosWorld(), c.position / scale * built, c.name);
        EXPECT_FALSE(marker->pickable) << c.name;
        EXPECT_FALSE(marker->visibility()) << c.name;
        // The first column's length is the marker's scale of 5. A half turn about X leaves that
        // column alone, so this holds for turned and unturned markers alike.
        EXPECT_NEAR(glm::length(column(marker, 0)), 5.0f, 1e-4f) << c.name;
        // Half a turn about X points the marker's Y and Z the other way.
        EXPECT_NEAR(column(marker, 1).y, c.turned ? -5.0f : 5.0f, 1e-4f) << c.name;
        EXPECT_EQ(marker->children.size(), 3u) << c.name;
        // The lookup by name finds nothing because the markers are held by the collection and not
        // added to the scene.
        EXPECT_EQ(scene.getMeshByName(c.name), nullptr) << c.name;
    }
    // An index outside 0 to 9 gives null on both sides, so a caller has to test the result.
    EXPECT_EQ(collection->getMesh(10), nullptr);
    EXPECT_EQ(collection->getMesh(-1), nullptr);
    // Choosing by id hides every marker.
    collection->axisMarkers[3]->show(true);
    // The marker shown just above gives this call something to hide; without it the loop below
    // would pass on markers that were hidden from the start.
    collection->selectAxis(5);
    EXPECT_EQ(collection->getSelectAxisId(), 5);
    for (Mesh* marker : collection->axisMarkers)
        EXPECT_FALSE(marker->visibility());
}

TEST_F(AxisGizmoCollection, ShowAxisWithThreeAxesSetsTheFrameWithoutChoosing)
{
    auto collection = makeCollection();
    // A right-handed frame turned a quarter about Z. Its x and y differ from the world axes, so
    // swapped or ignored arguments would show in the columns.
    const glm::vec3 x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1), origin(3, 4, 5);
    collection->showAxis(origin, x, y, z);
    const auto& arrows = collection->axisGizmo->children;
    expectNear(column(arrows[0], 0), x, "first x");
    expectNear(column(arrows[0], 2), z, "first z");
    // Arrows 1 and 2 keep their Z mirror in a user frame too, so their third column is -z while
    // arrow 0 gets z itself. The origin goes to the parent gizmo, which is why the arrows have no
    // translation.
    for (int i : {1, 2}) {
        expectNear(column(arrows[static_cast<std::size_t>(i)], 1), y, "y");
        expectNear(column(arrows[static_cast<std::size_t>(i)], 2), -z, "negated z");
        expectNear(glm::vec3(arrows[static_cast<std::size_t>(i)]->localMatrix[3]), glm::vec3(0),
                   "no translation");
    }
    expectNear(collection->axisGizmo->getPosWorld(), origin, "origin");
    EXPECT_EQ(collection->activeGizmo, nullptr);
    EXPECT_EQ(collection->getSelectAxisId(), -1);
}

// This overload builds the frame from an axis n and an angle, and gives all three arrows the same
// matrix. The first column is n made unit length, the second is u cos + v sin, the third v cos - u
// sin. For X at 180 degrees, u = Z and v = -Y give -Z and then Y.
TEST_F(AxisGizmoCollection, ShowAxisTurnedAboutAnAxisNeverDegenerates)
{
    struct Case
    {
        glm::vec3 axis;
        float degrees;
        glm::vec3 first, second, third;
    };
    const Case cases[] = {
        // 0.001 degrees or less: the identity whatever the axis.
        {{0.3f, 0.5f, 0.8f}, 0.001f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0.0f, 0.0f, 2.0f}, 0.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Near X the reference is Y: u = n x Y = Z, v = n x u = -Y.
        {{1.0f, 0.0f, 0.0f}, 90.0f, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{3.0f, 0.0f, 0.0f}, 180.0f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        // Otherwise X: u = Z x X = Y, v = Z x Y = -X.
        {{0.0f, 0.0f, 1.0f}, 90.0f, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
    };
    auto collection = makeCollection();
    for (const Case& c : cases) {
        collection->showAxis(glm::vec3(1, 2, 3), c.axis, c.degrees);
        expectNear(collection->axisGizmo->getPosWorld(), glm::vec3(1, 2, 3), "origin");
        for (const Mesh* arrow : collection->axisGizmo->children) {
            expectNear(column(arrow, 0), c.first, "first column");
            expectNear(column(arrow, 1), c.second, "second column");
            expectNear(column(arrow, 2), c.third, "third column");
        }
    }
}

TEST_F(AxisGizmoCollection, TheChosenGizmoScalesWithTheViewWidth)
{
    auto collection = makeCollection();
    Camera camera(800.0f, 600.0f);
    // The two sides are unequal on purpose: the width is 350 - (-250) = 600, which neither side
    // alone nor a doubled side would give.
    camera.orthoLeft = -250.0f;
    camera.orthoRight = 350.0f;
    const glm::mat4 before = collection->axisGizmo->localMatrix;
    collection->update(&camera);
    EXPECT_EQ(collection->axisGizmo->localMatrix, before) << "nothing chosen yet";

    // The choice makes the gizmo active, and from then on update() scales it. Just above, the same
    // call left the matrix untouched.
    collection->selectAxis(glm::vec3(-10.0f, 20.0f, 5.0f));
    collection->update(&camera);
    const Mesh* gizmo = collection->axisGizmo;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(column(gizmo, i)), 600.0f, 1e-2f) << i;
    expectNear(gizmo->getPosWorld(), glm::vec3(-10.0f, 20.0f, 5.0f), "translation kept");
    EXPECT_TRUE(gizmo->visibility());
}

TEST_F(AxisGizmoCollection, ARayMeetsTheBoardRelativeToTheGizmo)
{
    auto collection = makeCollection();
    const glm::ray down{{5.0f, 10.0f, 7.0f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_EQ(collection->getPointOnBoardPosition(down), glm::vec3(0.0f)) << "nothing chosen";

    const glm::vec3 gizmo(10.0f, -20.0f, 3.0f);
    collection->selectAxis(gizmo);
    struct Case
    {
        glm::ray ray;
        glm::vec3 expected;
    };
    // The board is the plane y = 0. The downward ray meets it at (5, 0, 7), and less the gizmo at
    // (10, -20, 3) that is (-5, 20, 4). A ray that misses counts as meeting it at the origin, so
    // the result is (-10, 20, -3) and not an error value.
    const Case cases[] = {
        {down, glm::vec3(5.0f, 0.0f, 7.0f) - gizmo},
        // Parallel to the plane, or pointing away: minus the gizmo.
        {{{5.0f, 10.0f, 7.0f}, {1.0f, 0.0f, 0.0f}}, -gizmo},
        {{{5.0f, 10.0f, 7.0f}, {0.0f, 1.0f, 0.0f}}, -gizmo},
    };
    for (const Case& c : cases)
        expectNear(collection->getPointOnBoardPosition(c.ray), c.expected, "board point");
}

TEST_F(AxisGizmoCollection, AMissingModelSkipsEveryStepAndIsTriedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The host points at an empty folder, so the load in the constructor fails and leaves the
    // gizmo null and the marker list empty. The calls below must all cope with that state.
    GizmoCollection collection(nullptr, hostOn(&scene, folder.path().toStdWString()));
    EXPECT_EQ(collection.axisGizmo, nullptr);
    EXPECT_TRUE(collection.axisMarkers.empty());
    collection.selectAxis(glm::vec3(10.0f, -20.0f, 3.0f));
    EXPECT_EQ(collection.getSelectAxisId(), 2) << "the id is still recorded";
    EXPECT_EQ(collection.activeGizmo, nullptr);
    expectNear(helper->selectedPosition, glm::vec3(10.0f, -20.0f, 3.0f), "helper still moves");
    collection.showAxis(glm::vec3(1.0f), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
                        glm::vec3(0, 0, 1));
    collection.showAxis(glm::vec3(1.0f), glm::vec3(0, 0, 1), 45.0f);
    // A resize is what tries the load again. The folder is still empty here, so this attempt has
    // to fail quietly as well.
    collection.updatePositionWithHalfSize(glm::vec3(5.0f));
    EXPECT_EQ(scene.getMeshByName("axis_axis"), nullptr);

    // The model arrives: the next resize reads it.
    const QString source = QString::fromStdWString(programFolder()) + "/data/predefines/";
    const QString target = folder.path() + "/data/predefines/";
    // QFile::copy does not create folders, so the path must exist before the files are copied.
    ASSERT_TRUE(QDir().mkpath(target));
    for (const char* file : {"axis.obj", "axis.mtl"})
        ASSERT_TRUE(QFile::copy(source + file, target + file)) << file;
    collection.updatePositionWithHalfSize(glm::vec3(50.0f, 30.0f, 10.0f));
    ASSERT_NE(collection.axisGizmo, nullptr);
    EXPECT_EQ(collection.axisMarkers.size(), 10u);
    EXPECT_EQ(scene.getMeshByName("axis_axis"), collection.axisGizmo);
    // After the late load a choice places the gizmo as usual; the earlier failure leaves nothing
    // behind that blocks it.
    collection.selectAxis(glm::vec3(-50.0f, 30.0f, 10.0f));
    expectNear(collection.axisGizmo->getPosWorld(), glm::vec3(-50.0f, 30.0f, 10.0f), "placed");
}

TEST_F(AxisGizmoCollection, EachCollectionAddsItsOwnGizmo)
{
    // A workspace made again gets a fresh collection, on a fresh scene or on
    // the same one: each shows its gizmo.
    Scene second;
    // Two of the three collections share the fixture's scene, with one on another scene made
    // between them. A model kept and mirrored again for a later collection would show +1 in the
    // check below instead of -1.
    auto first = makeCollection();
    GizmoCollection other(nullptr, hostOn(&second));
    auto again = makeCollection();
    const std::pair<GizmoCollection*, Scene*> made[] = {
        {first.get(), &scene}, {&other, &second}, {again.get(), &scene}};
    for (auto [collection, target] : made) {
        ASSERT_NE(collection->axisGizmo, nullptr);
        EXPECT_TRUE(holds(*target, "nosave", collection->axisGizmo));
        // Mirrored once each.
        for (const Mesh* arrow : collection->axisGizmo->children)
            EXPECT_FLOAT_EQ(arrow->localMatrix[2][2], -1.0f);
    }
    EXPECT_NE(first->axisGizmo, again->axisGizmo);
    // The gizmo stays with the scene when its collection goes.
    Mesh* kept = first->axisGizmo;
    // The pointer is copied out first because reset() empties the owner. The gizmo must then still
    // be in the scene's layer.
    first.reset();
    EXPECT_TRUE(holds(scene, "nosave", kept));
}

TEST_F(AxisGizmoCollection, WithoutAWorkspaceNothingIsLoadedOrLookedUp)
{
    // An empty host offers no scene and no helper. The id is worked out from the coordinates
    // alone, so it is still recorded, while the helper stays at its start instead of moving to (0,
    // 0, -5).
    GizmoCollection collection(nullptr, GizmoHost());
    EXPECT_EQ(collection.axisGizmo, nullptr);
    EXPECT_TRUE(collection.axisMarkers.empty());
    collection.selectAxis(glm::vec3(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(collection.getSelectAxisId(), 9);
    collection.updateRulerMesh(glm::vec4(0, 10, 0, 10), 1.0f);
    EXPECT_EQ(helper->selectedPosition, glm::vec3(0.0f));
}

TEST_F(AxisGizmoCollection, TheRulerIsRebuiltForTheNewArea)
{
    auto collection = makeCollection();
    // The cast checks the kind of geometry, and the pointer stays in use below to watch the same
    // object after each update.
    auto* lines = dynamic_cast<RulerGeomertry*>(ruler->geometry.get());
    ASSERT_NE(lines, nullptr);
    const std::size_t before = lines->position.data.size();
    collection->updateRulerMesh(glm::vec4(0.0f, 300.0f, 0.0f, 200.0f), 4.0f);
    // The height is stored with its sign reversed: 4 becomes -4.
    EXPECT_FLOAT_EQ(lines->planeHeight, -4.0f);
    EXPECT_NE(lines->position.data.size(), before);

    // A ruler of another kind is left alone.
    ruler->name = "old ruler";
    // The real ruler was renamed just above, so the name now leads to this mesh, which has no
    // ruler geometry. Had the update reached the old ruler, its height would read -1 instead of
    // -4.
    Mesh* plain = new Mesh("ruler", nullptr, MeshType::Model);
    scene.addNoSave(plain);
    collection->updateRulerMesh(glm::vec4(0.0f, 10.0f, 0.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(lines->planeHeight, -4.0f);
}

namespace {

// Where the arrow's tip points from the gizmo's origin, in world space: the
// direction to its vertex farthest from the origin.
glm::vec3 tipDirection(const Mesh* gizmo, const Mesh* arrow)
{
    const glm::vec3 origin(gizmo->worldMatrix[3]);
    // Starting at the origin means a distance of 0, so the first vertex away from it takes over.
    // An arrow with no such vertex would leave a zero vector, which cannot be normalized.
    glm::vec3 tip = origin;
    for (const glm::vec3& p : arrow->geometry->position.data) {
        // With w = 1 the translation applies, so the vertex and the origin are both in world
        // space. The caller must have brought the world matrices up to date.
        const glm::vec3 world(arrow->worldMatrix * glm::vec4(p, 1.0f));
        if (glm::length(world - origin) > glm::length(tip - origin))
            tip = world;
    }
    return glm::normalize(tip - origin);
}

using OriginArrowUp = GizmoSceneFixture;

} // namespace

// The work origin's arrows point as its axes do: +Z up wherever the origin
// is shown on the top of the stock or as a user coordinate system. At a
// bottom corner the whole triad is shown turned over (X and Z reversed).
TEST_F(OriginArrowUp, TheZArrowPointsAsTheWorkZDoes)
{
    struct Case
    {
        const char* what;
        std::function<void(GizmoCollection&)> show;
        glm::vec3 x, y, z;
    };
    const Case cases[] = {
        {"as loaded", [](GizmoCollection&) {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"a top corner",
         [](GizmoCollection& c) { c.selectAxis(glm::vec3(-10, 20, 30)); },
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
        {"the top face's centre",
         [](GizmoCollection& c) { c.selectAxis(glm::vec3(0, 0, 30)); },
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
        {"the stock's centre",
         [](GizmoCollection& c) { c.selectAxis(glm::vec3(0)); },
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
        {"a bottom corner",
         [](GizmoCollection& c) { c.selectAxis(glm::vec3(10, -20, -30)); },
         {-1, 0, 0},
         {0, 1, 0},
         {0, 0, -1}},
        {"a user system",
         [](GizmoCollection& c) {
             c.showAxis(glm::vec3(3, 4, 5), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
                        glm::vec3(0, 0, 1));
         },
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
        {"a user system turned a quarter about Z",
         [](GizmoCollection& c) {
             // The quarter turn takes x to +Y and y to -X, so the red arrow must point along +Y
             // and the green one along -X, with Z unchanged.
             c.showAxis(glm::vec3(3, 4, 5), glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0),
                        glm::vec3(0, 0, 1));
         },
         {0, 1, 0},
         {-1, 0, 0},
         {0, 0, 1}},
        {"a user system upside down",
         [](GizmoCollection& c) {
             // Here the frame is turned over about X, so Y and Z reverse. A bottom corner turns
             // the triad about Y instead, which reverses X and Z; both frames stay right-handed.
             c.showAxis(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, -1));
         },
         {1, 0, 0},
         {0, -1, 0},
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A new collection for each case keeps the arrow matrices of one case out of the next, and
        // "as loaded" really sees the loaded state.
        auto collection = makeCollection();
        Mesh* gizmo = collection->axisGizmo;
        ASSERT_NE(gizmo, nullptr) << c.what;
        ASSERT_EQ(gizmo->children.size(), 3u);
        c.show(*collection);
        // tipDirection() reads world matrices, while show() changes local ones, so they are synced
        // in between. The gizmo goes first because the arrows' world matrices build on their
        // parent's.
        gizmo->syncTransform();
        for (Mesh* arrow : gizmo->children)
            arrow->syncTransform();
        const glm::vec3 expected[] = {c.x, c.y, c.z};
        const char* names[] = {"X", "Y", "Z"};
        for (std::size_t i = 0; i < 3; ++i) {
            // The text is kept in a named string so that the pointer from c_str() stays valid
            // through the check.
            const std::string what = std::string(c.what) + ": the " + names[i] + " arrow";
            expectNear(tipDirection(gizmo, gizmo->children[i]), expected[i], what.c_str());
        }
    }
}
