// The alignment datum pair without a board outline (the Top rectangle
// carried from the Top placement to the Bottom one), its delegation to the
// outline matching, and the activation of a machining side with its view.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "render/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Imports sample layer files into the fixture's project, shifts or relabels them, and checks the
// datum pair that the source service derives from their placements. Tests first call importBoard,
// then edit records through source() or move their root meshes, and ask again through pair(), so
// each answer reflects the project and scene as they stand at that moment. Moves add up within a
// test, and later expectations count on the earlier ones. The derived fixture reuses the import to
// check which coordinate is active and where the camera looks from.
class PcbDatumPair : public PcbProjectFixture
{
protected:
    // Returns void because a fatal assertion needs it. A failed import leaves only this helper,
    // and the test body goes on.
    void importBoard(std::initializer_list<const char*> names)
    {
        QStringList files;
        for (const char* name : names)
            files << copyOf(name, name);
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
    }
    // Finds a record by its file name and returns it by reference, so that edits reach the
    // project. An unknown name records a failure and yields the first record, which requires at
    // least one imported source.
    PCBSourceRecord& source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == name)
                return s;
        ADD_FAILURE() << name;
        return pcb().sources[0];
    }
    // Moves the layer roots of a source in world space.
    void move(const char* name, const glm::mat4& by)
    {
        const QList<Graphics*> layers =
            PCBSourceService::graphicsForSource(project(), source(name));
        for (Mesh* root : PCBSourceService::rootMeshesOfGraphics(layers, scene())) {
            // The world matrix is read on the next line, so the hierarchy is brought up to date
            // first; successive moves then build on each other.
            PCBSourceService::syncMeshHierarchy(root);
            // Multiplying from the left applies the move after the present placement, along the
            // world's axes. From the right it would act along the root's own axes.
            root->setTransform(by * root->worldMatrix, true);
        }
    }
    // The optional flag reports true when the Top rectangle serves both sides and false when
    // outlines were matched.
    PCBAlignmentDatumPair pair(bool* shared = nullptr)
    {
        return PCBSourceService::alignmentDatumPair(project(), scene(), shared);
    }
};

// The same project, for the machining side's activation.
class PcbExecutionSide : public PcbDatumPair
{
};

const QString kNoObjects =
    "Automatic alignment requires PCB objects on both sides. Please align manually.";
const QString kRotation = "Top and Bottom have different rotation or scale. Please align manually.";
const QString kPlacements = "PCB layers on the same side have different placements or no "
                            "original geometry. Please align manually.";

} // namespace

TEST_F(PcbDatumPair, WithoutAnOutlineTheTopRectangleIsCarriedToTheBottomPlacement)
{
    importBoard({"board-top.gtl", "board-bottom.gbl"});
    // Starts as the opposite of the expected value, so the check shows that the call wrote it.
    bool shared = false;
    PCBAlignmentDatumPair equal = pair(&shared);
    EXPECT_TRUE(shared);
    ASSERT_TRUE(equal.matched) << equal.message.toStdString();
    EXPECT_TRUE(equal.message.isEmpty());
    EXPECT_TRUE(equal.top.valid);
    EXPECT_LT(equal.top.minX, equal.top.maxX);
    EXPECT_NEAR(equal.bottom.minX, equal.top.minX, 1e-4);
    EXPECT_NEAR(equal.bottom.maxY, equal.top.maxY, 1e-4);
    EXPECT_FALSE(equal.bottom.inferred);
    // The Bottom rectangle is computed from the Top one and not found in a layer, so it has no
    // source, no graphics and no candidates to count.
    EXPECT_TRUE(equal.bottom.sourceId.isEmpty());
    EXPECT_EQ(equal.bottom.reference.graphicsId, -1);
    EXPECT_EQ(equal.topCandidateCount, 0);

    // Only the difference between the two placements moves the rectangle: both x bounds gain 5,
    // both y bounds lose 3, and the Top bounds stay.
    move("board-bottom.gbl", glm::translate(glm::mat4(1.0f), {5, -3, 0}));
    const PCBAlignmentDatumPair shifted = pair();
    ASSERT_TRUE(shifted.matched);
    EXPECT_NEAR(shifted.top.minX, equal.top.minX, 1e-4) << "the Top rectangle stays";
    EXPECT_NEAR(shifted.bottom.minX, equal.top.minX + 5, 1e-3);
    EXPECT_NEAR(shifted.bottom.maxX, equal.top.maxX + 5, 1e-3);
    EXPECT_NEAR(shifted.bottom.minY, equal.top.minY - 3, 1e-3);
    EXPECT_NEAR(shifted.bottom.maxY, equal.top.maxY - 3, 1e-3);

    // The turn is applied on top of the earlier shift. An axis-aligned rectangle is carried by
    // translation alone, so a difference in rotation ends the matching.
    move("board-bottom.gbl", glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}));
    const PCBAlignmentDatumPair turned = pair();
    EXPECT_FALSE(turned.matched);
    EXPECT_EQ(turned.message.toStdString(), kRotation.toStdString());
    EXPECT_TRUE(turned.top.valid) << "the Top bounds came first";
}

TEST_F(PcbDatumPair, AReadyOutlineDelegatesToTheMatching)
{
    importBoard({"board-top.gtl", "board-bottom.gbl", "board-outline.gko"});
    PCBSourceRecord& outline = source("board-outline.gko");
    // The layer type comes from the import; if it were not an outline, the delegation below would
    // not be exercised.
    ASSERT_EQ(outline.layerType, PCBLayerType::Outline);
    outline.sourceSide = PCBSourceSide::Top;
    outline.status = PCBParseStatus::Ready;
    bool shared = true;
    const PCBAlignmentDatumPair delegated = pair(&shared);
    EXPECT_FALSE(shared);
    // Compared with a direct call rather than a fixed text, so the test checks the delegation and
    // not the matching's own verdict.
    EXPECT_EQ(delegated.message.toStdString(),
              PCBOutlineSelectionService::resolveAlignmentDatumPair(scene(), pcb().sources)
                  .message.toStdString());
    EXPECT_GE(delegated.topCandidateCount, 1);
}

TEST_F(PcbDatumPair, SidesWithoutObjectsOrOnePlacement)
{
    importBoard({"board-top.gtl", "board-top.gts", "board-bottom.gbl"});
    // Within 1e-4 per element the Top layers still share one placement.
    move("board-top.gts", glm::translate(glm::mat4(1.0f), {5e-5f, 0, 0}));
    EXPECT_TRUE(pair().matched);
    // Added to the earlier 5e-5 this makes 1.05e-3, above the tolerance. Moving back by 1e-3 below
    // leaves 5e-5 again, which passes.
    move("board-top.gts", glm::translate(glm::mat4(1.0f), {1e-3f, 0, 0}));
    EXPECT_EQ(pair().message.toStdString(), kPlacements.toStdString());

    // A Bottom given only as a shared layer has no objects.
    move("board-top.gts", glm::translate(glm::mat4(1.0f), {-1e-3f, 0, 0}));
    ASSERT_TRUE(pair().matched);
    source("board-bottom.gbl").sourceSide = PCBSourceSide::SharedMechanical;
    const PCBAlignmentDatumPair none = pair();
    EXPECT_FALSE(none.matched);
    EXPECT_EQ(none.message.toStdString(), kNoObjects.toStdString());
}

TEST_F(PcbExecutionSide, ActivationAndView)
{
    importBoard({"board-top.gtl", "board-bottom.gbl"});
    // Creates the side coordinates that activation switches between: key 0 for Top and key 1 for
    // Bottom.
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene));
    ASSERT_NE(project().lstCoordinate.value(1, nullptr), nullptr);
    // A third, active coordinate shows that activating a side also switches off coordinates that
    // belong to neither side.
    auto* user = new Coordinates();
    user->setId(5);
    user->setActiveState(true);
    project().lstCoordinate.insert(5, user);

    // Starting from 1 makes a wrongly accepted Top visible, since that would set the angle to 0.
    project().emCurMachiningAngle = 1;
    EXPECT_FALSE(PCBSourceService::activateExecutionSide(projectRecord(),
                                                         PCBExecutionSide::Unassigned, &pcbScene));
    EXPECT_FALSE(
        PCBSourceService::activateExecutionSide(projectRecord(), PCBExecutionSide::Top, nullptr));
    EXPECT_EQ(project().emCurMachiningAngle, 1) << "nothing changed";
    EXPECT_TRUE(user->getActiveState());

    ASSERT_TRUE(
        PCBSourceService::activateExecutionSide(projectRecord(), PCBExecutionSide::Top, &pcbScene));
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    EXPECT_TRUE(project().lstCoordinate.value(0)->getActiveState());
    EXPECT_FALSE(project().lstCoordinate.value(1)->getActiveState());
    EXPECT_FALSE(user->getActiveState());
    Camera* camera = app.camera.get();
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->eye.z, camera->target.z);
    EXPECT_TRUE(camera->viewFromAbove);

    ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(), PCBExecutionSide::Bottom,
                                                        &pcbScene));
    EXPECT_EQ(project().emCurMachiningAngle, 1);
    EXPECT_TRUE(project().lstCoordinate.value(1)->getActiveState());
    EXPECT_FALSE(project().lstCoordinate.value(0)->getActiveState());
    EXPECT_LT(camera->eye.z, camera->target.z) << "the eye below the target";
    EXPECT_FALSE(camera->viewFromAbove);

    // Changes the view without going through activation; the camera returns above the target.
    PCBSourceService::applyExecutionView(PCBExecutionSide::Top, &pcbScene);
    EXPECT_GT(camera->eye.z, camera->target.z);
    PCBSourceService::applyExecutionView(PCBExecutionSide::Unassigned, &pcbScene);
    EXPECT_TRUE(camera->viewFromAbove);

    // A shared outline that cannot be resolved stops Bottom before any
    // coordinate is touched.
    PCBSourceRecord broken;
    broken.sourceId = "broken";
    broken.sourceSide = PCBSourceSide::SharedMechanical;
    broken.layerType = PCBLayerType::Outline;
    broken.status = PCBParseStatus::Ready;
    broken.objectReference.graphicsId = 9999;
    pcb().sources.append(broken);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    // Puts the project into a known Top state, so that the refused Bottom call can be seen to
    // leave both the angle and the active coordinate alone.
    PCBSourceService::activateExecutionSide(projectRecord(), PCBExecutionSide::Top, &pcbScene);
    EXPECT_FALSE(PCBSourceService::activateExecutionSide(projectRecord(), PCBExecutionSide::Bottom,
                                                         &pcbScene));
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    EXPECT_TRUE(project().lstCoordinate.value(0)->getActiveState());
}
