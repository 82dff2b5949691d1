// Choosing what a 3D pocket works on, by hand in the program's own window:
// a new custom three-axis project, a STEP plate (a bore of diameter 10 cut
// through along its top, a 45 degree chamfer on one edge) added through
// the left menu, a 3D pocket made through "Add Toolpath", and its card's
// choose-objects button: the selection card opens beside the right panel
// and starts a similarity choice, "Select All Curved Surfaces" takes the
// bore's faces, "Select All Inclined Surfaces" the chamfer, and the card's
// confirm writes the plate, the shown count and the face map into the
// operation. Only input events reach the widgets; file dialogs and boxes
// are answered by the modal seam. The window's picture is saved with the
// card open.

#include "app/window/ApplicationStyle.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/ChooseObjectsPlate.h"
#include "tests/app/window/PlateFaces.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObj3DContourDlg.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

namespace {

using plateface::isChamferFace;
using plateface::stepFacesOf;
using testwait::pumpUntil;

std::vector<int> facesWhere(Mesh* mesh, bool (*test)(const StepFaceRecord&))
{
    std::vector<int> ids;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
        if (test(r))
            ids.push_back(r.faceIndex);
    return ids;
}

bool isBoreFace(const StepFaceRecord& r)
{
    return r.surfaceKind == 1 && std::abs(r.axis.y) > 0.99f;
}

bool holdsAll(const std::vector<int32_t>& list, const std::vector<int>& ids)
{
    for (int id : ids)
        if (std::find(list.begin(), list.end(), id) == list.end())
            return false;
    return true;
}

// Two 10 x 10 x 30 boxes 10 apart in one ASCII STL file: taller than the
// plate, so that their tops stand above it wherever the model is placed.
QString writeBoxesStl(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "solid boxes\n";
    for (const float x0 : {0.0f, 20.0f}) {
        const float x1 = x0 + 10, y0 = 0, y1 = 10, z0 = 0, z1 = 30;
        const glm::vec3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        auto vertex = [&](int i) {
            text += "vertex " + QByteArray::number(c[i].x) + " " + QByteArray::number(c[i].y) +
                    " " + QByteArray::number(c[i].z) + "\n";
        };
        for (const auto& q : quads) {
            const glm::vec3 n = glm::normalize(glm::cross(c[q[1]] - c[q[0]], c[q[2]] - c[q[0]]));
            for (int t = 0; t < 2; ++t) {
                text += "facet normal " + QByteArray::number(n.x) + " " + QByteArray::number(n.y) +
                        " " + QByteArray::number(n.z) + "\nouter loop\n";
                vertex(q[0]);
                vertex(q[t + 1]);
                vertex(q[t + 2]);
                text += "endloop\nendfacet\n";
            }
        }
    }
    text += "endsolid boxes\n";
    file.write(text);
    return path;
}

// A click on the kind card named `name` in the operation kind chooser,
// scrolled to first.
testing::AssertionResult addOperation(CutterPathDesignArea* page, const QString& name)
{
    if (!byhand::click(page, QStringLiteral("btnTxtAddPath")))
        return testing::AssertionFailure() << "Add Toolpath cannot be clicked";
    QWidget* kindName = nullptr;
    for (QWidget* widget : byhand::findAll(page, name))
        if (widget->isVisible())
            kindName = widget;
    if (!byhand::scrollTo(kindName) || !roadsteps::clickKindCard(page, name))
        return testing::AssertionFailure()
               << "the kind " << name.toStdString() << " cannot be chosen";
    return testing::AssertionSuccess();
}

class ChooseObjectsRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        resetFacadeState();
    }
};

TEST_F(ChooseObjectsRoad, APocketsFacesChosenThroughItsSelectionCard)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1600, 900));

    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;

    // The plate through the left menu's Add.
    const QString plateFile = files.filePath("plate.step");
    ASSERT_TRUE(chooseroad::writePlate(plateFile.toStdString()));
    script.answerFile({plateFile});
    ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Add")));
    Mesh* plate = nullptr;
    ASSERT_TRUE(pumpUntil("the plate in the scene", [&] { return (plate = stepFacesOf(scene)); }));
    // The face data arrives after the triangles.
    ASSERT_TRUE(pumpUntil("the plate's face records", [&] {
        plate = stepFacesOf(scene);
        return plate && StepFaceSelection::ensureCurrentStepFaceSignatures(plate);
    }));
    const std::vector<int> bore = facesWhere(plate, isBoreFace);
    const std::vector<int> chamfer = facesWhere(plate, isChamferFace);
    ASSERT_FALSE(bore.empty());
    ASSERT_FALSE(chamfer.empty()); // the bore splits it in two

    // A 3D pocket through "Add Toolpath", then back to its card.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
    // The 3D kinds lie below the 2D ones: the user scrolls down to them.
    ASSERT_TRUE(addOperation(page, QStringLiteral("3D Pocket")));
    ASSERT_TRUE(pumpUntil("the pocket", [&] { return system->getPath().size() == 1; }));
    Paths* pocket = system->getPath().first();
    ASSERT_EQ(pocket->getType(), PathType::Pocket3D);
    ASSERT_TRUE(pumpUntil("the dialog's return", [&] {
        return roadsteps::shownNamed(page, QStringLiteral("btnImgReturn"));
    }));
    ASSERT_TRUE(byhand::click(roadsteps::shownNamed(page, QStringLiteral("btnImgReturn"))));
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* card = nullptr;
    ASSERT_TRUE(pumpUntil("the pocket's card", [&] {
        card = list->cardOf(pocket->getId());
        return card && byhand::onScreen(card);
    }));
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(chooser, nullptr);

    // The operation's dialog took the keyboard with it; the window takes it
    // back as a window manager would give it.
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));

    // Its choose-objects button opens the selection card beside the right
    // panel and starts a similarity choice.
    ASSERT_TRUE(byhand::click(chooser, QStringLiteral("btnChooseObj")));
    auto* selection = qobject_cast<SelectObject3DCard*>(chooser->popup());
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(pumpUntil("the selection card", [&] { return byhand::onScreen(selection); }));
    EXPECT_EQ(selection->parentWidget(), window);
    EXPECT_EQ(selection->pos(), QPoint(window->width() - selection->width() - 362, 86));
    EXPECT_EQ(selection->cardType(), Card3DPocketCustom);
    EXPECT_EQ(StepFaceSelection::stepFaceChooseState().chooseSessionKind,
              StepFaceSelection::StepFaceChooseSessionKind::Similarity);
    ChooseObjBtnWgt* executor = selection->chooseObjBtn();
    EXPECT_EQ(page->currentChooseWidget(), executor);

    ASSERT_TRUE(byhand::click(selection, QStringLiteral("Select All Curved Surfaces")));
    EXPECT_TRUE(holdsAll(plate->selectedFaces, bore));
    EXPECT_FALSE(holdsAll(plate->selectedFaces, chamfer));
    ASSERT_TRUE(byhand::click(selection, QStringLiteral("Select All Inclined Surfaces")));
    EXPECT_TRUE(holdsAll(plate->selectedFaces, bore));
    EXPECT_TRUE(holdsAll(plate->selectedFaces, chamfer));
    // The live count on the card's button.
    const int shown = executor->getObjCount();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(byhand::shownText(executor->findChild<QPushButton*>(QStringLiteral("btnChooseObj"))),
              shown == 1 ? QStringLiteral("1 Object")
                         : QString::number(shown) + QStringLiteral(" Objects"));
    byhand::saveGrab(window, QStringLiteral("choose-objects-card"));

    // The card's confirm writes the choice into the pocket.
    ASSERT_TRUE(byhand::click(executor, QStringLiteral("btnImgOkObj")));
    ASSERT_TRUE(pumpUntil("the card closed", [&] { return !selection->isVisible(); }));
    EXPECT_EQ(pocket->getSelectedMeshesUuid(), std::vector<std::string>{plate->uuid});
    EXPECT_EQ(pocket->getSelectObjCount(), shown);
    const Paths::FaceSelectionMap faces = pocket->getStepMeshFaceSelectionMap();
    ASSERT_EQ(faces.count(plate->uuid), 1u);
    EXPECT_TRUE(holdsAll(
        std::vector<int32_t>(faces.at(plate->uuid).begin(), faces.at(plate->uuid).end()), bore));
    EXPECT_TRUE(holdsAll(
        std::vector<int32_t>(faces.at(plate->uuid).begin(), faces.at(plate->uuid).end()), chamfer));
    EXPECT_EQ(ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(executor, pocket),
              StepFaceSelection::StepFaceDisplayCountMode::Pocket3DUnits);
    EXPECT_EQ(chooser->getObjCount(), shown);
    EXPECT_TRUE(chooser->getIsEndChoose());

    // A box beside the plate, and a 3D contour's panel for it.
    script.answerFile({writeBoxesStl(files.filePath("boxes.stl"))});
    ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Add")));
    Mesh* box = nullptr;
    ASSERT_TRUE(pumpUntil("the box in the scene", [&] {
        for (auto& layer : scene.layers)
            for (Mesh* root : layer.second)
                if (root)
                    root->traverse([&](Mesh* node) {
                        if (!box && node->kind == MeshType::Model && node->geometry &&
                            node->name.find("box") != std::string::npos)
                            box = node;
                    });
        return box != nullptr;
    }));
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(addOperation(page, QStringLiteral("3D Contour")));
    ASSERT_TRUE(pumpUntil("the contour", [&] { return system->getPath().size() == 2; }));
    auto* contour = dynamic_cast<Contour3DPath*>(system->getPath().last());
    ASSERT_NE(contour, nullptr);
    ASSERT_TRUE(pumpUntil("the dialog's return", [&] {
        return roadsteps::shownNamed(page, QStringLiteral("btnImgReturn"));
    }));
    ASSERT_TRUE(byhand::click(roadsteps::shownNamed(page, QStringLiteral("btnImgReturn"))));
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    KnifePathDragWdg* contourCard = nullptr;
    ASSERT_TRUE(pumpUntil("the contour's card", [&] {
        contourCard = list->cardOf(contour->getId());
        return contourCard && byhand::onScreen(contourCard);
    }));
    auto* contourChooser = contourCard->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(contourChooser, nullptr);
    ASSERT_TRUE(byhand::click(contourChooser, QStringLiteral("btnChooseObj")));
    auto* panel = qobject_cast<ChooseObj3DContourDlg*>(contourChooser->popup());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(pumpUntil("the contour panel", [&] { return byhand::onScreen(panel); }));
    EXPECT_EQ(panel->pos(), QPoint(window->width() - panel->width() - 362, 60));
    auto* objects = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
    auto* contours = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
    ASSERT_TRUE(byhand::click(objects, QStringLiteral("btnChooseObj")));
    EXPECT_EQ(page->currentChooseWidget(), objects);

    // A click on the first box's top in the view picks the model.
    const glm::AABB boxBounds = box->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(
        *design.view, glm::vec3(boxBounds.min.x + 5, boxBounds.min.y + 5, boxBounds.max.z)));
    ASSERT_TRUE(pumpUntil("the box picked", [&] { return objects->getObjCount() > 0; }));
    std::vector<std::string> boxIds{box->uuid};
    for (Mesh* up = box->parent; up; up = up->parent)
        boxIds.push_back(up->uuid);
    const std::vector<std::string> pickedModels = objects->getObjectIDList();
    ASSERT_EQ(pickedModels.size(), 1u);
    EXPECT_NE(std::find(boxIds.begin(), boxIds.end(), pickedModels.front()), boxIds.end())
        << "the click picked another model";
    // The confirm ends the object phase and generates the contours; the
    // contour phase starts once the event loop turns.
    ASSERT_TRUE(byhand::click(objects, QStringLiteral("btnImgOkObj")));
    ASSERT_FALSE(contour->getContourMeshList().empty()) << "no contour generated";
    EXPECT_TRUE(contours->getIsEndChoose());
    ASSERT_TRUE(pumpUntil("the contour phase", [&] { return !contours->getIsEndChoose(); }));
    EXPECT_EQ(page->currentChooseWidget(), contours);

    // Clicks on the generated contours pick them.
    std::vector<std::string> picked;
    for (const std::string& id : contour->getContourMeshList()) {
        if (picked.size() == 2)
            break;
        Mesh* line = scene.getMeshById(id);
        if (!line || !line->geometry || line->geometry->position.data.size() < 2)
            continue;
        // A corner of the outline.
        const glm::vec3 at =
            glm::vec3(line->worldMatrix * glm::vec4(line->geometry->position.data.front(), 1.0f));
        ASSERT_TRUE(byhand::clickView(*design.view, at));
        picked.push_back(id);
        ASSERT_TRUE(pumpUntil("the contour picked",
                              [&] { return contours->getObjCount() >= int(picked.size()); }))
            << contours->getObjCount() << " picked";
    }
    EXPECT_EQ(picked.size(), 2u) << contour->getContourMeshList().size() << " contours";
    ASSERT_TRUE(pumpUntil("the contours picked",
                          [&] { return contours->getObjCount() >= int(picked.size()); }))
        << contours->getObjCount() << " picked, " << scene.selectedMeshes.size() << " selected";
    byhand::saveGrab(window, QStringLiteral("choose-objects-contours"));
    ASSERT_TRUE(byhand::click(contours, QStringLiteral("btnImgOkObj")));
    ASSERT_TRUE(pumpUntil("the panel closed", [&] { return !panel->isVisible(); }));
    EXPECT_EQ(contour->getSelectedMeshesUuid(), contours->getObjectIDList());
    EXPECT_EQ(contour->getSelectObjCount(), contours->getObjCount());
    EXPECT_EQ(contourChooser->getObjectIDList(), contours->getObjectIDList());
}

} // namespace

namespace {

// The STEP plate picked in the view, then "3D Relief" added with it: its
// panel says it works on its one chosen object, before and after
// Calculate, though the part's faces and edges are meshes of their own.
TEST_F(ChooseObjectsRoad, OneStepSolidIsOneObject)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1600, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    Scene& scene = *design.scene;
    const QString plateFile = files.filePath("plate.step");
    ASSERT_TRUE(chooseroad::writePlate(plateFile.toStdString()));
    script.answerFile({plateFile});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    Mesh* plate = nullptr;
    ASSERT_TRUE(pumpUntil("the plate in the scene", [&] { return (plate = stepFacesOf(scene)); }));
    ASSERT_TRUE(byhand::framesPainted(*design.view, 1));
    plate->updateBoundingBox();
    const glm::AABB bounds = plate->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(
        *design.view, glm::vec3(bounds.getCenter().x, bounds.min.y + 3.0f, bounds.max.z)));
    ASSERT_TRUE(pumpUntil("the plate selected", [&] { return !scene.selectedMeshes.empty(); }));

    BasePathWgt* panel = nullptr;
    Paths* relief = nullptr;
    ASSERT_TRUE(roadsteps::openOperation(design, QStringLiteral("3D Relief"), panel, relief));
    auto* line = qobject_cast<QLabel*>(
        roadsteps::shownNamed(design.page, QStringLiteral("lblOperationObjects")));
    ASSERT_NE(line, nullptr);
    EXPECT_GT(relief->getSelectedMeshesUuid().size(), 1u);
    EXPECT_EQ(line->text(), "Works on its 1 chosen object.");
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the plate its own",
                          [&] {
                              return !relief->getSelectedMeshesUuid().empty() &&
                                     line->text() == "Works on its 1 chosen object.";
                          }))
        << line->text().toStdString() << ", " << relief->getSelectedMeshesUuid().size()
        << " meshes";
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("one-step-solid")).isEmpty());
}

} // namespace
