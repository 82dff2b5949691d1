// A 3D chamfer by hand in the program's own window, on a STEP block whose
// front top edge is chamfered at 45 degrees: the chamfer's card takes the
// chamfer face clicked in the view, and its cutter, a 60 degree V-bit, is
// refused for a face that only a 90 degree one cuts. The choice opened
// again after the refusal says the chamfer face it holds, takes a click on
// another face and lets it go again, and the 90 degree V-bit then cuts the
// face it kept; a new chamfer card then starts from the kind's depths, not
// from those the last card measured on its face.
// Only input events reach the widgets; boxes and file dialogs are
// answered by the modal seam.

#include "app/window/ApplicationStyle.h"
#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "library/CutterLibraryStore.h"
#include "model/Chamfer3DPath.h"
#include "model/Coordinates.h"
#include "model/Depth.h"
#include "model/PathType.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/ChooseObjectsPlate.h"
#include "tests/app/window/PlateFaces.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObj3DPanel.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

using plateface::isChamferFace;
using plateface::stepFacesOf;
using testwait::pumpUntil;

// The first face record `test` takes.
int faceWhere(Mesh* model, bool (*test)(const StepFaceRecord&))
{
    for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
        if (test(r))
            return r.faceIndex;
    return -1;
}

class ChamferCardAfterRefusal : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        applyApplicationStyle(*qApp);
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "m1", "Hardwood");
        library->cutter(true,
                        {"vbit60", QVariant(QVariant::String), "V-Bit 60", 1, 2, 6.0, 6.0, 60.0});
        library->cutter(true,
                        {"vbit90", QVariant(QVariant::String), "V-Bit 90", 2, 2, 6.0, 6.0, 90.0});
        library->data(true, {"vbit60-m1", "m1", "vbit60"});
        library->data(true, {"vbit90-m1", "m1", "vbit90"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        library.reset();
        resetFacadeState();
    }

    // The library's cutter `name` into the operation panel's tool list,
    // through its button and the library's box.
    testing::AssertionResult panelCutter(BasePathWgt& panel, const QString& name)
    {
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
        auto* list = panel.findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        if (!list)
            return testing::AssertionFailure() << "the panel has no tool list";
        const bool empty = list->isVisible() && list->model()->rowCount() == 0;
        const size_t boxes = script.boxes.size();
        QWidget* button = byhand::findAll(&panel, empty ? QStringLiteral("pushButton_AddTool")
                                                        : QStringLiteral("btnChooseTool"))
                              .value(0);
        if (!byhand::scrollTo(button) || !byhand::click(button))
            return testing::AssertionFailure() << "the tool button cannot be clicked";
        if (script.boxes.size() != boxes + 1)
            return testing::AssertionFailure() << "the library was not asked for";
        script.boxes.pop_back();
        return testing::AssertionSuccess();
    }

    // The card's choose button, until its chamfer panel is on screen.
    ChooseObj3DPanel* openChoice(KnifePathDragWdg& card)
    {
        auto* chooser = card.findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!chooser || !byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return nullptr;
        auto* panel = qobject_cast<ChooseObj3DPanel*>(chooser->popup());
        if (!panel || !pumpUntil("the chamfer's choice", [&] { return byhand::onScreen(panel); }))
            return nullptr;
        return panel;
    }

    std::unique_ptr<cuttertest::CutterLibraryFile> library;
    QTemporaryDir files;
};

TEST_F(ChamferCardAfterRefusal, TheCardChoosesAgainAndANewCardTakesTheKindsDepths)
{
    ASSERT_TRUE(showProgramWindow(1600, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;
    ASSERT_TRUE(roadsteps::holdShank(window, 6.0));

    const QString blockFile = files.filePath("block.step");
    ASSERT_TRUE(chooseroad::writeFrontChamferedBlock(blockFile.toStdString()));
    script.answerFile({blockFile});
    ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Add")));
    Mesh* block = nullptr;
    ASSERT_TRUE(pumpUntil("the block's face records", [&] {
        block = stepFacesOf(scene);
        return block && StepFaceSelection::ensureCurrentStepFaceSignatures(block);
    }));
    const int chamferFace = faceWhere(block, isChamferFace);
    ASSERT_GE(chamferFace, 0);
    // In the view's world: the chamfer runs 4 mm in from the front and down
    // from the top.
    const glm::AABB bounds = block->getWorldBounds();
    const glm::vec3 chamferAt(bounds.min.x + 40, bounds.min.y + 2, bounds.max.z - 2);
    const glm::vec3 topAt(bounds.min.x + 30, bounds.min.y + 25, bounds.max.z);
    // The highest level face: the top (the bottom is level too).
    int topFace = -1;
    double topZ = -1e30;
    for (const StepFaceRecord& r : block->stepFaceCache->stepFaceWorldRecords)
        if (r.surfaceKind == 0 && r.worldBoxValid && r.worldBoxMax[2] > topZ &&
            std::abs(r.axis.z) > 0.999f * glm::length(r.axis)) {
            topFace = r.faceIndex;
            topZ = r.worldBoxMax[2];
        }

    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    BasePathWgt* dialog = nullptr;
    Paths* made = nullptr;
    ASSERT_TRUE(roadsteps::openOperation(design, QStringLiteral("3D Chamfer"), dialog, made));
    auto* chamfer = dynamic_cast<Chamfer3DPath*>(made);
    ASSERT_NE(chamfer, nullptr);
    const Depth kindDepth = *chamfer->getDepth();
    ASSERT_TRUE(panelCutter(*dialog, QStringLiteral("V-Bit 60")));
    ASSERT_TRUE(byhand::click(roadsteps::shownNamed(page, QStringLiteral("btnImgReturn"))));
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* card = nullptr;
    ASSERT_TRUE(pumpUntil("the chamfer's card", [&] {
        card = list->cardOf(chamfer->getId());
        return card && byhand::onScreen(card);
    }));
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));

    // The chamfer face clicked in the view and the choice closed.
    ChooseObj3DPanel* choice = openChoice(*card);
    ASSERT_NE(choice, nullptr);
    auto* faces = choice->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
    ASSERT_NE(faces, nullptr);
    ASSERT_TRUE(byhand::click(faces, QStringLiteral("btnChooseObj")));
    ASSERT_TRUE(byhand::hoverAndClickView(*design.view, chamferAt));
    ASSERT_TRUE(pumpUntil("the chamfer face picked", [&] { return faces->getObjCount() > 0; }));
    ASSERT_TRUE(byhand::click(choice, QStringLiteral("btnClose")));
    ASSERT_TRUE(pumpUntil("the choice closed", [&] { return !choice->isVisible(); }));
    ASSERT_TRUE(chamfer->alreadyChamfer);
    ASSERT_FALSE(chamfer->getStepMeshFaceSelectionMap().empty());

    // Generate: the 60 degree V-bit is refused for the 90 degree face.
    const size_t before = script.boxes.size();
    ASSERT_TRUE(byhand::click(card, QStringLiteral("btnApplyPath")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] {
        for (size_t i = before; i < script.boxes.size(); ++i)
            if (script.boxes[i].text.contains(
                    QStringLiteral("lies at %1").arg(QLocale().toString(90.0, 'f', 1))))
                return true;
        return false;
    })) << (script.boxes.size() > before ? script.boxes.back().text.toStdString() : "no box");
    EXPECT_EQ(chamfer->getPathState(), PathState::Failed);

    // The choice opened again says what it holds: the face it took is the
    // chamfer, not a face that gave no contour.
    choice = openChoice(*card);
    ASSERT_NE(choice, nullptr);
    auto* hint = choice->findChild<QLabel*>(QStringLiteral("lblContourHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(byhand::onScreen(hint));
    EXPECT_EQ(hint->text(), QStringLiteral("1 chamfer face chosen: Generate Toolpath cuts it as it "
                                           "lies, with a V-bit of its angle. Press the faces "
                                           "button above to choose other faces."));
    byhand::saveGrab(window, QStringLiteral("chamfer-card-after-refusal"));
    // Another face clicked is taken beside it.
    auto* faces2 = choice->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
    ASSERT_TRUE(byhand::click(faces2, QStringLiteral("btnChooseObj")));
    ASSERT_TRUE(byhand::hoverAndClickView(*design.view, topAt));
    ASSERT_TRUE(pumpUntil("the top face taken",
                          [&] {
                              const auto& picked = block->selectedFaces;
                              return std::find(picked.begin(), picked.end(), topFace) !=
                                     picked.end();
                          }))
        << "faces: " << block->selectedFaces.size() << " picked " << block->pickedFace;
    // A second click lets it go again: the chamfer face stays the choice.
    ASSERT_TRUE(byhand::hoverAndClickView(*design.view, topAt));
    ASSERT_TRUE(
        pumpUntil("the top face let go",
                  [&] { return block->selectedFaces == std::vector<int32_t>{chamferFace}; }))
        << "faces: " << block->selectedFaces.size();
    ASSERT_TRUE(byhand::click(choice, QStringLiteral("btnClose")));
    ASSERT_TRUE(pumpUntil("the choice closed", [&] { return !choice->isVisible(); }));
    const Paths::FaceSelectionMap held = chamfer->getStepMeshFaceSelectionMap();
    ASSERT_EQ(held.count(block->uuid), 1u);
    EXPECT_EQ(std::vector<int32_t>(held.at(block->uuid).begin(), held.at(block->uuid).end()),
              std::vector<int32_t>{chamferFace});

    // The 90 degree V-bit on the card's row, and the face is cut.
    ASSERT_EQ(roadsteps::chooseCutterOnRows(page, script, QStringLiteral("V-Bit 90"), false), 1);
    const size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(byhand::click(card, QStringLiteral("btnApplyPath")));
    ASSERT_TRUE(pumpUntil("the chamfer cut", [&] {
        return chamfer->getPathState() != PathState::None &&
               chamfer->getPathState() != PathState::Failed;
    })) << (script.boxes.size() > boxesBefore ? script.boxes.back().text.toStdString() : "no box");
    EXPECT_FALSE(chamfer->getMapGcodeMeshesUuid().empty());
    EXPECT_NE(chamfer->getDepth()->getStartDepth(), kindDepth.getStartDepth());

    // A new chamfer card starts from the kind's depths, not from the face
    // the last one measured.
    window->activateWindow();
    BasePathWgt* second = nullptr;
    Paths* next = nullptr;
    ASSERT_TRUE(roadsteps::openOperation(design, QStringLiteral("3D Chamfer"), second, next));
    ASSERT_NE(next, chamfer);
    EXPECT_EQ(next->getDepth()->getStartDepth(), kindDepth.getStartDepth());
    EXPECT_EQ(next->getDepth()->getEndDepth(), kindDepth.getEndDepth());
}

} // namespace
