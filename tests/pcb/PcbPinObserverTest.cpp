// Operations that machine the editable registration pins, in the custom
// view: rewritten, emptied and refreshed when the pins change, left alone
// when they use no pin, following a pin that goes and comes back, keeping
// a user's new selection, and forgotten on the guided page.
#include "tests/pcb/PcbAlignmentFixture.h"

#include "model/Paths.h"
#include "pcb/workflow/alignment/PCBEditablePinObserver.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Sets up a board with two editable pins and two finished operations: drill selects the first pin
// and the board mesh, contour just the board. SetUp lets the observer look once, so later looks
// have a known state to compare with. A test then changes the scene, a selection or a project
// flag, calls onAboutToBlock, and reads the effect from the operations, the ids in refreshed and
// the observer's base selections.
class PcbPinObserver : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        makePages();
        ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
        ASSERT_TRUE(PCBSourceService::hasEditableRegistrationPins(project()));
        // The observer keeps its maps only while this flag is off, as the last test shows, so it
        // must be cleared before the first look.
        project().bCurSchemeWidget = false;
        observer = controller->editablePinObserver();
        ASSERT_NE(observer, nullptr);
        observer->setPathCardRefresh([this](const QString& id) { refreshed << id; });
        // The first look reads the fresh pins back: no operation yet.
        observer->onAboutToBlock();
        pinIds.clear();
        for (const PCBPointInfo& point : pcb().registrationPins.positions)
            pinIds.push_back(point.geometryReference.meshUuids.value(0).toStdString());
        ASSERT_EQ(pinIds.size(), 2u);
        board = new Mesh("board", nullptr, MeshType::Vector2D);
        scene()->addNoSave(board);
        drilling = addOperation("drill", {pinIds[0], board->uuid});
        contour = addOperation("contour", {board->uuid});
    }
    Paths* addOperation(const char* id, const std::vector<std::string>& selection)
    {
        auto* operation = new Paths();
        operation->setId(id);
        operation->setSelectedMeshesUuid(selection);
        operation->setPathState(PathState::Success);
        // A made-up toolpath entry beside the Success state, so that discarding the result can be
        // seen in both.
        operation->setMapGcodeMeshesUuid({{0, {"toolpath-" + std::string(id)}}});
        QList<Paths*> operations = top->getPath();
        operations.append(operation);
        // The operation was appended to a local list, so the list has to be set back.
        top->setPath(operations);
        return operation;
    }
    Mesh* pin(int i) { return scene()->getMeshById(pinIds[i]); }
    void movePin(int i, float dx)
    {
        Mesh* mesh = pin(i);
        ASSERT_NE(mesh, nullptr);
        // Runs before worldMatrix is read, since the new transform is built on it. The translation
        // is multiplied from the left, so dx is a shift along the world x axis.
        mesh->syncTransform();
        mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(dx, 0, 0)) * mesh->worldMatrix,
                           true);
    }

    PCBEditablePinObserver* observer = nullptr;
    std::vector<std::string> pinIds;
    Mesh* board = nullptr;
    Paths* drilling = nullptr;
    Paths* contour = nullptr;
    QStringList refreshed;
};

} // namespace

TEST_F(PcbPinObserver, AMovedPinDiscardsTheToolpathOfItsOperationOnly)
{
    observer->onAboutToBlock(); // nothing changed yet
    EXPECT_EQ(drilling->getPathState(), PathState::Success);
    EXPECT_TRUE(refreshed.isEmpty());

    movePin(0, 3.0f);
    observer->onAboutToBlock();
    EXPECT_EQ(drilling->getSelectedMeshesUuid(),
              (std::vector<std::string>{pinIds[0], board->uuid}));
    EXPECT_EQ(drilling->getPathState(), PathState::None);
    EXPECT_TRUE(drilling->getMapGcodeMeshesUuid().empty());
    EXPECT_EQ(refreshed, QStringList{"drill"});
    // The operation that machines no pin is not touched.
    EXPECT_EQ(contour->getPathState(), PathState::Success);
    EXPECT_FALSE(contour->getMapGcodeMeshesUuid().empty());
    EXPECT_EQ(observer->baseSelectionMap().count("contour"), 0u);
}

TEST_F(PcbPinObserver, APinThatGoesAndComesBackIsSelectedAgain)
{
    Mesh* missing = pin(0);
    // The parent must be read while the pin is still in the scene; it is needed to put the pin
    // back.
    Mesh* group = missing->parent;
    ASSERT_NE(group, nullptr);
    scene()->remove(missing);
    observer->onAboutToBlock();
    EXPECT_EQ(drilling->getSelectedMeshesUuid(), std::vector<std::string>{board->uuid});

    group->add(missing);
    observer->onAboutToBlock();
    // The pin returns to its old place ahead of the board, so the order of the selection is
    // restored as well.
    EXPECT_EQ(drilling->getSelectedMeshesUuid(),
              (std::vector<std::string>{pinIds[0], board->uuid}));
}

TEST_F(PcbPinObserver, AUsersNewSelectionBecomesTheBase)
{
    movePin(1, 2.0f);
    // The look above ran with the first pin and the board selected. If that older selection were
    // still the base, the next look would bring it back.
    observer->onAboutToBlock();
    // The user chooses the other pin instead.
    drilling->setSelectedMeshesUuid({pinIds[1]});
    movePin(1, 2.0f);
    observer->onAboutToBlock();
    EXPECT_EQ(drilling->getSelectedMeshesUuid(), std::vector<std::string>{pinIds[1]});
    EXPECT_EQ(observer->baseSelectionMap().at("drill"), std::vector<std::string>{pinIds[1]});
}

TEST_F(PcbPinObserver, TheGuidedPageOrARead_onlyPartEmptiesTheMaps)
{
    for (int c = 0; c < 2; ++c) {
        movePin(0, 1.0f);
        observer->onAboutToBlock();
        // Guards the check below, which would pass for nothing if the map were empty already.
        ASSERT_FALSE(observer->baseSelectionMap().empty());
        if (c == 0)
            project().bCurSchemeWidget = true;
        else
            pcb().bReadOnly = true;
        observer->onAboutToBlock();
        EXPECT_TRUE(observer->baseSelectionMap().empty()) << c;
        // Both flags go back, so the second round starts in the custom view with a writable part.
        project().bCurSchemeWidget = false;
        pcb().bReadOnly = false;
    }
}
