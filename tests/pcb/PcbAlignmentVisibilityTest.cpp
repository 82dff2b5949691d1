// What each alignment page shows, dims and lets the user pick, the
// selection of one side's objects, and the Bottom layer roots following a
// rigid move of all their selected objects.
#include "tests/pcb/PcbAlignmentFixture.h"

#include <QCheckBox>
#include <QSignalSpy>

#include "render/core/Material.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

// Starts each test from a placed two-sided board with both pages bound and the Top page current.
// The helpers read visibility, picking and colour straight from the meshes, so the tests see what
// the controller left in the scene and not what the pages claim.
class PcbAlignmentVisibility : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        // Placement ends by working out the board mode again, and makePages() hands that mode to
        // both pages, so the import has to come first. The assertion between them stops a test
        // whose board did not come out two-sided.
        importAndPlaceBoard();
        ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
        makePages();
    }
    // Shows the Bottom page with its Top reference switch as given.
    void showBottomPage(bool topReference)
    {
        stack->setCurrentWidget(bottomPage);
        auto* reference = bottomPage->findChild<QCheckBox*>("chkSwitchTopReference");
        // Keeps the switch from reaching the controller by its signal. The state is only prepared
        // here, and the test's own applyVisibility() call is what acts on it. The blocker lasts
        // until the function returns.
        const QSignalBlocker quiet(reference);
        reference->setChecked(topReference);
    }
    static bool allVisible(const QList<Mesh*>& meshes, bool visible)
    {
        // An empty list fails for both values of the argument, so a layer lookup that finds
        // nothing cannot satisfy an expectation that it is hidden.
        if (meshes.isEmpty())
            return false;
        for (Mesh* mesh : meshes)
            if (mesh->visibility() != visible)
                return false;
        return true;
    }
    static bool allPickable(const QList<Mesh*>& meshes, bool pickable)
    {
        for (Mesh* mesh : meshes)
            if (mesh->pickable != pickable)
                return false;
        return !meshes.isEmpty();
    }
    // Drawn in the grey of the dimmed state (or not).
    static bool allDimmed(const QList<Mesh*>& meshes, bool dimmed)
    {
        // Dimming is recognised by the current colour being exactly the material's dim colour. A
        // mesh without a material fails either way, so callers pass drawn nodes and not bare layer
        // roots.
        for (Mesh* mesh : meshes)
            if (!mesh->material ||
                (mesh->material->currentColor == mesh->material->dimColor) != dimmed)
                return false;
        return !meshes.isEmpty();
    }
};

} // namespace

// The drawn nodes of some layer roots.
QList<Mesh*> drawnNodes(const QList<Mesh*>& roots)
{
    // Nodes without geometry only group others and are left out. The returned pointers still
    // belong to the scene.
    QList<Mesh*> nodes;
    for (Mesh* root : roots)
        root->traverse([&nodes](Mesh* node) {
            if (node->geometry)
                nodes.append(node);
        });
    return nodes;
}

TEST_F(PcbAlignmentVisibility, TheBottomPageHidesOrDimsTheTopLayersByItsSwitch)
{
    // The shared outline executed on Top: it stays plain on the Bottom page.
    sourceNamed("board-outline.gko")->executionSide = PCBExecutionSide::Top;
    const QList<Mesh*> topCopper = meshesOf("board-top.gtl", PCBExecutionSide::Top);
    const QList<Mesh*> bottomCopper = meshesOf("board-bottom.gbl", PCBExecutionSide::Bottom);
    const QList<Mesh*> bottomOutline = meshesOf("board-outline.gko", PCBExecutionSide::Bottom);
    const QList<Mesh*> topOutline = meshesOf("board-outline.gko", PCBExecutionSide::Top);

    showBottomPage(false);
    controller->applyVisibility(PCBExecutionSide::Bottom);
    EXPECT_TRUE(allVisible(topCopper, false));
    // The test has not called applyPickability() yet: hiding the Top copper is enough to make it
    // unpickable.
    EXPECT_TRUE(allPickable(topCopper, false));
    EXPECT_TRUE(allVisible(bottomCopper, true));
    EXPECT_TRUE(allPickable(bottomCopper, true));
    EXPECT_TRUE(allDimmed(drawnNodes(bottomCopper), false));
    EXPECT_TRUE(allVisible(bottomOutline, true));
    EXPECT_TRUE(allDimmed(drawnNodes(bottomOutline), false));
    // The outline has meshes on both sides. Those of the Bottom stay plain although the source is
    // executed on Top, while those of the Top disappear with the other Top layers.
    EXPECT_TRUE(allVisible(topOutline, false));

    showBottomPage(true);
    controller->applyVisibility(PCBExecutionSide::Bottom);
    EXPECT_TRUE(allVisible(topCopper, true));
    EXPECT_TRUE(allDimmed(drawnNodes(topCopper), true));
    EXPECT_TRUE(allDimmed(drawnNodes(bottomCopper), false));
    controller->applyPickability(PCBExecutionSide::Bottom);
    EXPECT_TRUE(allPickable(topCopper, false));
    EXPECT_TRUE(allPickable(bottomCopper, true));
    // A second pass saves nothing twice; Top only gives the flags back.
    controller->applyPickability(PCBExecutionSide::Bottom);
    // If the second Bottom pass had saved the flags again, it would have stored the false values
    // set by the first one, and this call would give back false instead of true.
    controller->applyPickability(PCBExecutionSide::Top);
    EXPECT_TRUE(allPickable(topCopper, true));

    controller->restoreGraphicsVisibility();
    EXPECT_TRUE(allVisible(topCopper, true));
    // Restoring also takes away the grey, not only the hiding.
    EXPECT_TRUE(allDimmed(drawnNodes(topCopper), false));
}

TEST_F(PcbAlignmentVisibility, TheSwitchActsOnlyOnTheCurrentBottomPage)
{
    const QList<Mesh*> topCopper = meshesOf("board-top.gtl", PCBExecutionSide::Top);
    // Counts the repaints the controller asks for, which tells a switch that was ignored from one
    // that was acted on.
    QSignalSpy repaints(controller.get(), &PCBAlignmentController::sigViewUpdateRequested);
    auto* reference = bottomPage->findChild<QCheckBox*>("chkSwitchTopReference");
    reference->setChecked(false); // the Top page is current
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_TRUE(allVisible(topCopper, true));

    stack->setCurrentWidget(bottomPage);
    reference->setChecked(true);
    // The switch was left off above, so each of these two calls is a real change and sends one
    // signal. It ends off, which is why the copper is hidden.
    reference->setChecked(false);
    EXPECT_EQ(repaints.count(), 2);
    EXPECT_TRUE(allVisible(topCopper, false));
}

TEST_F(PcbAlignmentVisibility, TheTopPageShowsThePinsOfATwoSidedBoardOnly)
{
    // The refresh creates the two previews, so it has to run before their meshes can be collected.
    controller->refreshWidgets(true);
    const QList<Mesh*> pins = registrationPinPreviewMeshes(scene());
    ASSERT_EQ(pins.size(), 2);
    controller->applyVisibility(PCBExecutionSide::Top);
    EXPECT_TRUE(allVisible(pins, true));
    EXPECT_TRUE(allVisible(meshesOf("board-top.gtl", PCBExecutionSide::Top), true));
    EXPECT_TRUE(allVisible(meshesOf("board-bottom.gbl", PCBExecutionSide::Bottom), false));

    // Only the mode changes, with no refresh in between, so applyVisibility() must consult the
    // board mode itself to hide pins that still exist.
    pcb().boardMode = PCBBoardMode::SingleTop;
    controller->applyVisibility(PCBExecutionSide::Top);
    EXPECT_TRUE(allVisible(pins, false));
}

TEST_F(PcbAlignmentVisibility, ALayerTheUserHidStaysHidden)
{
    PCBSourceRecord* record = sourceNamed("board-top.gtl");
    ASSERT_NE(record, nullptr);
    // The show state belongs to the layer and stands for the user's choice. It is cleared before
    // the controller is asked to show anything.
    for (Graphics* layer :
         PCBSourceService::graphicsForSourceSide(project(), *record, PCBExecutionSide::Top))
        layer->setShowState(false);
    const QList<Mesh*> topCopper = meshesOf("board-top.gtl", PCBExecutionSide::Top);
    controller->applyVisibility(PCBExecutionSide::Top);
    EXPECT_TRUE(allVisible(topCopper, false));
    // With the reference on, Top layers are normally shown dimmed, which makes this the case most
    // likely to bring a hidden layer back.
    showBottomPage(true);
    controller->applyVisibility(PCBExecutionSide::Bottom);
    EXPECT_TRUE(allVisible(topCopper, false));
    controller->restoreGraphicsVisibility();
    EXPECT_TRUE(allVisible(topCopper, false));
    // The Bottom copper, which the user did not hide, returns, so restoring does tell the two
    // apart.
    EXPECT_TRUE(allVisible(meshesOf("board-bottom.gbl", PCBExecutionSide::Bottom), true));
}

TEST_F(PcbAlignmentVisibility, MovingEverySelectedBottomObjectCarriesTheLayerRoots)
{
    // The Shared drill file lies on the Top, where it is drilled from.
    const QList<Mesh*> roots = meshesOf("board-bottom.gbl", PCBExecutionSide::Bottom);
    controller->selectGraphics(PCBExecutionSide::Top);
    EXPECT_EQ(controller->capturedPlacementCount(), 0);
    controller->selectGraphics(PCBExecutionSide::Bottom);
    ASSERT_GE(controller->capturedPlacementCount(), 1);
    std::vector<Mesh*> selected = scene()->selectedMeshes;
    ASSERT_FALSE(selected.empty());

    // Transforms are synchronised before reading, so the matrices include moves that have not yet
    // been carried through.
    auto worlds = [](const QList<Mesh*>& meshes) {
        std::vector<glm::mat4> out;
        for (Mesh* mesh : meshes) {
            mesh->syncTransform();
            out.push_back(mesh->worldMatrix);
        }
        return out;
    };
    const QList<Mesh*> nodes = drawnNodes(roots);
    const std::vector<glm::mat4> rootsBefore = worlds(roots);
    // The gizmo's move: 5 mm in X on every selected object.
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f));
    // The move is multiplied on the left of the world matrix, so it runs along the world's X
    // whatever the object's own orientation. The layer roots are not touched here.
    for (Mesh* mesh : selected)
        mesh->setTransform(move * mesh->worldMatrix, true);
    const std::vector<glm::mat4> nodesMoved = worlds(nodes);
    // Each root now catches up by 5 mm while its objects stay where the gizmo put them. An object
    // dragged from x to x + 5 must not end at x + 10 because its parent moved too.
    controller->synchronizeBottomSelectionPlacement();
    const std::vector<glm::mat4> rootsAfter = worlds(roots);
    const std::vector<glm::mat4> nodesAfter = worlds(nodes);
    for (std::size_t i = 0; i < rootsAfter.size(); ++i)
        EXPECT_NEAR(rootsAfter[i][3][0] - rootsBefore[i][3][0], 5.0f, 1e-4) << i;
    for (std::size_t i = 0; i < nodesAfter.size(); ++i)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(nodesAfter[i][c][r], nodesMoved[i][c][r], 1e-4);

    // Nothing moved since: the second pass changes nothing.
    controller->synchronizeBottomSelectionPlacement();
    // Compared exactly and without a tolerance: a repeated pass may not add even a rounding error.
    const std::vector<glm::mat4> rootsAgain = worlds(roots);
    for (std::size_t i = 0; i < rootsAfter.size(); ++i)
        EXPECT_EQ(rootsAgain[i], rootsAfter[i]) << i;

    // One captured object left out of the selection: its layer's root stays.
    selected = scene()->selectedMeshes;
    // Looks for a selected object that is a child or grandchild of the first root. The last match
    // is kept, and any one would do.
    Mesh* left = nullptr;
    for (Mesh* mesh : selected)
        if (mesh->parent == roots.first() ||
            (mesh->parent && mesh->parent->parent == roots.first()))
            left = mesh;
    ASSERT_NE(left, nullptr);
    // The object leaves the selection but stays in the scene, unmoved, while the rest go another 5
    // mm.
    scene()->selectedMeshes.erase(
        std::remove(scene()->selectedMeshes.begin(), scene()->selectedMeshes.end(), left),
        scene()->selectedMeshes.end());
    for (Mesh* mesh : scene()->selectedMeshes)
        mesh->setTransform(move * mesh->worldMatrix, true);
    controller->synchronizeBottomSelectionPlacement();
    // Moving the root would drag the object that stayed behind, so it must keep exactly the place
    // of the first synchronisation.
    EXPECT_EQ(worlds({roots.first()}).front(), rootsAfter.front());
}
