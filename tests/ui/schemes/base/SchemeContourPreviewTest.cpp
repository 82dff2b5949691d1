// The contour previews of the guided schemes over a headless workspace:
// which rings of the chosen models become preview outlines, their line look,
// and the selection that follows one event-loop turn later unless the
// scheme pages' preview state is cleared first.

#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/WaitFor.h"
#include "tests/toolpath/engine/MeshFixtures.h"

#include "ui/schemes/base/ContourNestingParity.h"
#include "ui/schemes/base/SchemeContourLineMaterial.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"

#include "model/Contour3DPath.h"
#include "render/core/ShaderProgram.h"
#include "scene/AxisNodeMesh.h"
#include "scene/SceneView.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using SchemeContourPreviewScene::generateSchemeContourPreview;
using SchemeContourPreviewScene::getSceneMeshesByUUID;

const glm::vec3 kPreviewColour(1.0f, 0.0f, 217.0f / 255.0f);

// A headless workspace with the Interaction singleton set to work on it. Tests add models to the
// scene, run the preview on an operation that names them by uuid, and then look at the contours
// that appear below the coordinate node.
class SchemeContourPreview : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Drops what an earlier test left in the singleton. The facade fetched next is only
        // borrowed from it and is not valid after another reset.
        Interaction::resetInstance();
        facade = &facadeWorkingWith(*Interaction::getInstance(), &workspace);
    }
    // TearDown runs before the members are destroyed, so the singleton is reset while the
    // workspace it works on still exists.
    void TearDown() override { Interaction::resetInstance(); }

    Mesh* addModel(Mesh* mesh)
    {
        workspace.mainScene->add(mesh);
        return mesh;
    }
    // An object of two separate boxes below one group node.
    Mesh* addTwoBodies()
    {
        auto* group = new Mesh(std::string("two bodies"), nullptr, MeshType::Model);
        // The boxes end at x 10 and begin at x 30, so their outlines cannot merge. Each covers 10
        // x 10 = 100.
        group->add(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
        group->add(meshfixture::boxMesh({30, 0, 0}, {40, 10, 5}));
        return addModel(group);
    }

    std::unique_ptr<Contour3DPath> operation(const std::vector<Mesh*>& models, bool outer)
    {
        auto path = std::make_unique<Contour3DPath>();
        std::vector<std::string> ids;
        // The operation refers to its models by uuid only, so the meshes have to be in the scene
        // as well for an id to lead anywhere.
        for (const Mesh* model : models)
            ids.push_back(model->uuid);
        path->setModelMeshList(ids);
        path->outerContourOnly = outer;
        return path;
    }

    // The areas of the contours' bounding boxes, sorted.
    static std::vector<float> boxAreas(const std::vector<Mesh*>& contours)
    {
        std::vector<float> areas;
        for (Mesh* contour : contours) {
            // The bounds are refreshed first, as they need not match the current points. The areas
            // are then rounded and sorted, so the comparison is exact and independent of the order
            // in which contours are made.
            contour->geometry->updateBoundingBox();
            const glm::vec3 size = contour->geometry->bounds.getDiagonal();
            areas.push_back(std::round(size.x * size.y));
        }
        std::sort(areas.begin(), areas.end());
        return areas;
    }

    std::size_t contoursInScene()
    {
        const Mesh* node = workspace.mainScene->getCoordinateById(workspace.coordinateId);
        return static_cast<std::size_t>(
            std::count_if(node->children.begin(), node->children.end(), [](const Mesh* child) {
                // rfind with position 0 can match only at the start, so this is a prefix test.
                // Only direct children of the coordinate node are counted.
                return child->name.rfind("project_contour", 0) == 0;
            }));
    }

    HeadlessWorkspace workspace;
    Interaction* facade = nullptr;
};

TEST_F(SchemeContourPreview, NothingToProjectChangesNothing)
{
    Mesh* box = addModel(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    auto path = operation({box}, false);
    path->setContourMeshList({"earlier"});
    std::vector<std::string> ids;
    // Each call lacks one input: the meshes, the facade, the operation. All three have to return
    // before writing, so the list set to "earlier" and the empty ids stay as they are.
    EXPECT_FALSE(generateSchemeContourPreview(path.get(), facade, {}, ids));
    EXPECT_FALSE(generateSchemeContourPreview(path.get(), nullptr, {box}, ids));
    EXPECT_FALSE(generateSchemeContourPreview(nullptr, facade, {box}, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(path->getContourMeshList(), (std::vector<std::string>{"earlier"}));
    EXPECT_EQ(contoursInScene(), 0u);
}

// Plates of 10 x 10 cells seen from above (NaN: no cell).
Mesh* ringWithTwoHoles()
{
    const float o = std::nanf("");
    // The first two lists are the cell borders in x and y, the rows below them the cell heights.
    // The outline spans 50 x 30 = 1500, and each hole is one cell of 100.
    return meshfixture::cellPlate({0, 10, 20, 30, 40, 50}, {0, 10, 20, 30},
                                  {{2, 2, 2, 2, 2}, {2, o, 2, o, 2}, {2, 2, 2, 2, 2}});
}

Mesh* frameWithIslandInItsHole()
{
    const float o = std::nanf("");
    // This makes three nested rings: the outline with a box of 2500, the hole with 900 and the
    // island in its middle with 100.
    return meshfixture::cellPlate(
        {0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40, 50},
        {{2, 2, 2, 2, 2}, {2, o, o, o, 2}, {2, o, 2, o, 2}, {2, o, o, o, 2}, {2, 2, 2, 2, 2}});
}

// A ring's depth is the number of rings around it. For the frame, the outline has depth 0, the
// hole 1 and the island 2, so 2500 and 100 stay and 900 goes.
TEST_F(SchemeContourPreview, OuterModeKeepsEvenNestingDepthsPerRootObject)
{
    struct Case
    {
        const char* what;
        // A function and not a mesh, because each case builds its model anew in the running
        // fixture and deletes it at the end.
        std::function<Mesh*(SchemeContourPreview&)> make;
        bool outer;
        // Listed in ascending order to match the sorted result of boxAreas.
        std::vector<float> areas; // of the kept contours' boxes
    };
    const std::vector<Case> cases = {
        {"a ring with two holes keeps the ring",
         [](SchemeContourPreview& t) { return t.addModel(ringWithTwoHoles()); },
         true,
         {1500}},
        {"every ring without the outer flag",
         [](SchemeContourPreview& t) { return t.addModel(ringWithTwoHoles()); },
         false,
         {100, 100, 1500}},
        {"an island in a hole stays",
         [](SchemeContourPreview& t) { return t.addModel(frameWithIslandInItsHole()); },
         true,
         {100, 2500}},
        {"two bodies of one object give one contour each",
         [](SchemeContourPreview& t) { return t.addTwoBodies(); },
         true,
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh* model = c.make(*this);
        auto path = operation({model}, c.outer);
        // The entry put in beforehand shows that new ids are appended. It names no mesh, so it is
        // taken out before the ids are looked up.
        std::vector<std::string> ids{"already listed"};
        ASSERT_TRUE(generateSchemeContourPreview(path.get(), facade, {model}, ids));
        ASSERT_EQ(ids.front(), "already listed");
        ids.erase(ids.begin());
        const std::vector<Mesh*> contours = getSceneMeshesByUUID(ids);
        // Every id has to lead to a mesh that is in the scene; an id left behind for a removed
        // hole would make the counts differ.
        ASSERT_EQ(contours.size(), ids.size());
        EXPECT_EQ(boxAreas(contours), c.areas);
        // The holes' rings left the scene; the kept ones are the operation's.
        EXPECT_EQ(contoursInScene(), c.areas.size());
        // The operation receives the whole list including the entry that was there before, hence
        // one more than the contours. Its object count follows the same list.
        EXPECT_EQ(path->getContourMeshList().size(), c.areas.size() + 1);
        EXPECT_EQ(path->getSelectObjCount(), static_cast<int>(c.areas.size() + 1));
        for (const Mesh* contour : contours) {
            const auto* look =
                dynamic_cast<const SchemeContourLineMaterial*>(contour->material.get());
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->color, kPreviewColour);
        }
        // The cases share one workspace, so contours left here would be counted in the next one.
        // Taking the model out of the scene does not free it, so it is deleted afterwards.
        facade->deleteToolPathMeshes(ids);
        workspace.mainScene->remove(model);
        delete model;
    }
}

TEST_F(SchemeContourPreview, ThroughHoleModesWinOverTheOuterMode)
{
    // A closed box has no through hole: the hole builders find nothing where
    // the outer mode would have found the box's outline.
    Mesh* box = addModel(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small);
        // The outer flag is set together with the inner one, so a result here would mean that the
        // outer mode had been used.
        auto path = operation({box}, true);
        path->innerContourOnly = true;
        path->smallHoleInnerContourOnly = small;
        // Missing input leaves the operation's list alone, but a run that goes ahead and finds no
        // ring does replace it. A leftover entry makes the difference visible.
        path->setContourMeshList({"stale"});
        std::vector<std::string> ids;
        EXPECT_FALSE(generateSchemeContourPreview(path.get(), facade, {box}, ids));
        EXPECT_TRUE(path->getContourMeshList().empty()) << "the stale list is replaced";
        EXPECT_EQ(contoursInScene(), 0u);
    }
}

TEST_F(SchemeContourPreview, AStepObjectOfTwoBodiesGivesOneContourPerBody)
{
    // A STEP model of two separate solids, the smaller standing on the
    // larger: seen from above their union is one outline, but each body
    // gets its own.
    SceneView view;
    // The installed view is this local object, so it is taken out again at the end of the test,
    // before it goes out of scope.
    view.mainScene = workspace.mainScene.get();
    SceneView::install(&view);
    meshfixture::Corners corners = meshfixture::boxCorners({0, 0, 0}, {20, 20, 5});
    // Points before this count belong to the larger box, the rest to the smaller one; the loop
    // below uses it to give each body its own face number.
    const std::size_t firstBody = corners.size();
    const meshfixture::Corners upper = meshfixture::boxCorners({5, 5, 5}, {15, 15, 10});
    corners.insert(corners.end(), upper.begin(), upper.end());
    auto* geometry = new Geometry();
    geometry->position.setData(corners);
    std::vector<uint32_t> order(corners.size());
    std::vector<float> faces(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The corners are already listed triangle by triangle, so each index is just its own
        // position.
        order[i] = static_cast<uint32_t>(i);
        faces[i] = i < firstBody ? 1.0f : 2.0f;
    }
    geometry->indices.setData(order);
    geometry->face_id.setData(faces);
    geometry->updateBoundingBox();
    auto* model = new Mesh(geometry, nullptr, MeshType::StepModel);
    model->kind = MeshType::StepModel;
    model->stepFaceCount = 2;
    // The entry at position 0 belongs to face 1. With no neighbours the two faces are not
    // connected and count as two bodies.
    model->stepFaceCache->stepFaceNeighbours = {{}, {}};
    addModel(model);

    auto path = operation({model}, true);
    std::vector<std::string> ids;
    ASSERT_TRUE(generateSchemeContourPreview(path.get(), facade, {model}, ids));
    // The smaller body measures 10 x 10 and the larger 20 x 20, so its own contour appears
    // although it lies inside the other's outline.
    EXPECT_EQ(boxAreas(getSceneMeshesByUUID(ids)), (std::vector<float>{100, 400}));

    // Not split into bodies: the outline of the whole.
    facade->deleteToolPathMeshes(ids);
    // Now each face names the other as its neighbour, which joins them into one body. The 10 x 10
    // part lies within the 20 x 20 one, so only the outline of 400 is left.
    model->stepFaceCache->stepFaceNeighbours = {{2}, {1}};
    ids.clear();
    ASSERT_TRUE(generateSchemeContourPreview(path.get(), facade, {model}, ids));
    EXPECT_EQ(boxAreas(getSceneMeshesByUUID(ids)), std::vector<float>{400});
    SceneView::install(nullptr);
}

TEST(ContourNestingParity, KeepsEvenDepthsAndRejectsAnswersItCannotTrust)
{
    struct Case
    {
        const char* what;
        // Entry i is the index of the ring directly around ring i, or -1 for none. In {2, -1, 1}
        // ring 0 lies in ring 2 and that one in ring 1, which gives the depths 2, 0, 1 and so
        // keeps the first two.
        std::vector<int> containers;
        std::size_t rings;
        bool accepted;
        // Stays empty when the answer is rejected, so a caller cannot take a partial result for a
        // complete one.
        std::vector<bool> keep;
    };
    const std::vector<Case> cases = {
        {"separate rings", {-1, -1}, 2, true, {true, true}},
        {"outer, two holes", {-1, 0, 0}, 3, true, {true, false, false}},
        {"island in a hole", {-1, 0, 1}, 3, true, {true, false, true}},
        {"any order", {2, -1, 1}, 3, true, {true, true, false}},
        {"a containment loop", {1, 0}, 2, false, {}},
        {"a ring inside itself", {0}, 1, false, {}},
        {"a loop behind a sound chain", {-1, 2, 3, 2}, 4, false, {}},
        {"an index out of range", {-1, 2}, 2, false, {}},
        {"a short answer", {-1}, 2, false, {}},
        {"no answer (crossing rings)", {}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The walk from ring to container has to end even for {-1, 2, 3, 2}, where ring 1 leads
        // into a circle of 2 and 3 that never reaches -1.
        const ContourNestingParity parity = classifyByNestingParity(c.containers, c.rings);
        EXPECT_EQ(parity.accepted, c.accepted);
        EXPECT_EQ(parity.keep, c.keep);
    }
}

TEST_F(SchemeContourPreview, SelectionFollowsOneTurnLaterUnlessClearedFirst)
{
    // Both rounds make the same preview. The first shows that the selection does arrive, without
    // which its absence in the second would prove nothing.
    for (const bool clearFirst : {false, true}) {
        SCOPED_TRACE(clearFirst);
        Mesh* model = addModel(ringWithTwoHoles());
        auto path = operation({model}, true);
        std::vector<std::string> ids;
        ASSERT_TRUE(generateSchemeContourPreview(path.get(), facade, {model}, ids));
        ASSERT_EQ(ids.size(), 1u);
        Mesh* contour = getSceneMeshesByUUID(ids).front();
        EXPECT_FALSE(contour->selected) << "not before the current event is handled";
        if (clearFirst) {
            // The pages widget is empty: the clearing has to work without any scheme page in it.
            QStackedWidget pages;
            QList<Mesh*> sameGroup{model};
            bool choosing = true;
            bool selecting = true;
            // The list and both flags are passed by reference and reset by the call. It also has
            // to stop the selection that is already waiting in the event loop.
            SchemeContourPreviewScene::clearSchemePagePreviewState(&pages, facade, sameGroup,
                                                                   choosing, selecting);
            EXPECT_TRUE(sameGroup.isEmpty());
            EXPECT_FALSE(choosing);
            EXPECT_FALSE(selecting);
            // Two turns of the loop: both deferred selections have had theirs.
            bool turned = false;
            QTimer::singleShot(0,
                               [&turned] { QTimer::singleShot(0, [&turned] { turned = true; }); });
            ASSERT_TRUE(testwait::pumpUntil("two event-loop turns", [&] { return turned; }));
            // The contour itself is still in the scene; only its selection was called off.
            EXPECT_FALSE(contour->selected);
        } else {
            ASSERT_TRUE(
                testwait::pumpUntil("the preview selected", [&] { return contour->selected; }));
            const auto* look =
                dynamic_cast<const SchemeContourLineMaterial*>(contour->material.get());
            ASSERT_NE(look, nullptr);
            EXPECT_TRUE(look->dotted) << "selected contours are dashed";
        }
        // The selection is dropped before the meshes are deleted, so it does not keep pointers to
        // contours that no longer exist.
        facade->unSelectedMeshes();
        facade->deleteToolPathMeshes(ids);
        workspace.mainScene->remove(model);
        delete model;
    }
}

TEST_F(SchemeContourPreview, EachStyledMeshGetsAMaterialOfItsOwn)
{
    Mesh* first = addModel(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    Mesh* second = addModel(meshfixture::boxMesh({20, 0, 0}, {30, 10, 5}));
    // The null between the two meshes has to be skipped without ending the loop, or the second
    // mesh would keep its old material.
    SchemeContourPreviewScene::applySchemeContourLineStyle({first, nullptr, second});
    const auto* a = dynamic_cast<const SchemeContourLineMaterial*>(first->material.get());
    const auto* b = dynamic_cast<const SchemeContourLineMaterial*>(second->material.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // With a shared material, highlighting one contour would change the dashes, width and colour
    // of the others too. The programs are separate for the same reason, since uniforms belong to a
    // program.
    EXPECT_NE(a, b);
    EXPECT_NE(a->program, b->program);
    EXPECT_EQ(a->currentColor, kPreviewColour);
}

TEST(SchemeContourLineMaterialState, StylesClonesAndDiesWithoutAContext)
{
    SchemeContourLineMaterial look(kPreviewColour);
    EXPECT_EQ(look.name, "SchemeContourLineMaterial");
    EXPECT_EQ(look.lineWidth, 2.0f);
    EXPECT_TRUE(look.dotted);
    ASSERT_NE(look.program, nullptr);
    // There is no GL context in this test, so building the program in the constructor could not
    // work. The sources just wait in it.
    EXPECT_TRUE(look.program->hasPendingSources()) << "built at the first draw, not before";
    EXPECT_FALSE(look.program->isBuilt());

    struct State
    {
        int state;
        float width;
        bool dotted;
        float dash;
        bool dim;
    };
    // The states run in order on one material, so each row also shows that the one before leaves
    // nothing behind: after 4 the dash goes from 15 back to 5, and after -1 the colour is the full
    // one again. State 5 looks like 0.
    for (const State& s : std::vector<State>{{-1, 2, false, 5, true},
                                             {0, 2, false, 5, false},
                                             {1, 3, false, 5, false},
                                             {2, 2, true, 5, false},
                                             {3, 3, true, 5, false},
                                             {4, 4, true, 15, false},
                                             {5, 2, false, 5, false}}) {
        SCOPED_TRACE(s.state);
        look.setHighlightState(s.state);
        EXPECT_EQ(look.lineWidth, s.width);
        EXPECT_EQ(look.dotted, s.dotted);
        EXPECT_EQ(look.dashSize, s.dash);
        EXPECT_EQ(look.gapSize, 5.0f);
        EXPECT_EQ(look.currentColor, s.dim ? look.dimColor : kPreviewColour);
    }

    // State 4 differs from a new material in both width and dash length, 4 and 15 against 2 and 5,
    // so the checks on the clone show that the current look was copied.
    look.setHighlightState(4);
    look.apply(nullptr); // no camera: nothing, and no crash
    // clone hands back a plain pointer that the caller has to free, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<Material> copy(look.clone());
    auto* same = dynamic_cast<SchemeContourLineMaterial*>(copy.get());
    ASSERT_NE(same, nullptr);
    // The copy has a program of its own, so either material can be destroyed without affecting the
    // other.
    EXPECT_NE(same->program, look.program);
    EXPECT_EQ(same->color, kPreviewColour);
    EXPECT_EQ(same->lineWidth, 4.0f);
    EXPECT_EQ(same->dashSize, 15.0f);
    EXPECT_TRUE(same->dotted);
}

} // namespace
