// The chamfer dialogs on a headless workspace with the real facade: their
// kind titles; the 3D dialog's scene while it is open (models ghosted for
// edges not yet chamfered, the chosen meshes shown and selected) and after
// it closes (models back, meshes chosen by face hidden, contour meshes
// hidden, whole-model picking); its refusal of tool values the panel
// rejects before any number is committed; its mark of an operation handed
// back from a successful apply until the user leaves; and the depths it
// takes from the meshes the view reports.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Chamfer3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "ui/operations/dialogs/ChamferMeshDepths.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"

#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace panelkit;

// The feed is what the cases vary: 1000 gets through the panel's check, while 0 is turned away
// with "Input data error."
Tool* namedCutter(int number, int feed)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("V 90"));
    tool->setToolNumber(number);
    tool->setFeedrate(feed);
    return tool;
}

// Members are built in the order declared and destroyed in reverse, so the dialog goes before the
// operation it points to, and both go before the workspace with the scene.
class ChamferDialogs : public testing::Test
{
protected:
    // A mesh of `kind` in the work coordinate system spanning low to high.
    Mesh* sceneMesh(const std::string& uuid, int kind, glm::vec3 low = glm::vec3(0.0f),
                    glm::vec3 high = glm::vec3(1.0f))
    {
        // Two opposite corners are enough, because the tests depend on the extent of the mesh and
        // not on its shape; as a line mesh the pair is one segment.
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {low, high};
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), kind);
        mesh->kind = kind;
        mesh->uuid = uuid;
        workspace.mainScene->addToCoordinate(mesh);
        // The points were written straight into the geometry, so the box has to be computed here;
        // the depth cases rest on its low and high z.
        mesh->updateBoundingBox();
        return mesh;
    }

    // Compares pointers rather than ids, so it tells whether this very mesh is in the scene's
    // selection.
    bool selected(const Mesh* mesh) const
    {
        const std::vector<Mesh*>& now = workspace.mainScene->selectedMeshes;
        return std::find(now.begin(), now.end(), mesh) != now.end();
    }

    // Loads a 3D chamfer whose cutter has the given feed and counts applies.
    void load(int feed, int answer)
    {
        // Type, name and tool are set before the operation is handed over, because setPathInfo is
        // what fills the panels from it.
        chamfer.setType(PathType::Chamfer3D);
        chamfer.setPathName(QStringLiteral("[T2]Rim"));
        chamfer.appendTool(namedCutter(2, feed));
        dialog.setPathInfo(&chamfer);
        // The handler stands in for the computation: its return value is the signal's result, 0
        // for an accepted apply and -1 for a refused one.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this, answer](Paths*) {
            ++applies;
            return answer;
        });
        showSettled(&dialog);
    }

    // What a depth field shows: "-" or its value.
    QString shown(const char* name)
    {
        // Unset is asked first, since a number alone could not tell the dash from a value. The g
        // format drops trailing zeros, so a field at 8.000 reads "8" here.
        const UnitDoubleSpinBox* box = field(dialog.depthPanel(), name);
        return box->isNotSet() ? QStringLiteral("-") : QString::number(box->getValue(), 'g', 6);
    }
    QString startText() { return shown("lineEditStartDepth"); }
    QString endText() { return shown("lineEditEndDepth"); }

    HeadlessWorkspace workspace;
    FreshFacadeState facadeState; // ahead of the dialogs handed the facade
    ModalScript script;
    Chamfer3DPath chamfer;
    Chamfer3DPathWgt dialog{dialogFacade()};
    int applies = 0;
};

TEST_F(ChamferDialogs, KindTitlesBeforeAnyOperation)
{
    Chamfer2DPathWgt flat;
    EXPECT_EQ(child<PathTitleWidget>(&flat, "widget_pathTitle")->getTitle(), "2D Chamfer");
    EXPECT_EQ(child<PathTitleWidget>(&dialog, "widget_pathTitle")->getTitle(), "3D Chamfer");
    EXPECT_EQ(flat.getPathType(), PathType::Chamfer2D);
    EXPECT_EQ(dialog.getPathType(), PathType::Chamfer3D);
}

TEST_F(ChamferDialogs, EdgesNotYetChamferedGhostTheModelsWhileOpen)
{
    // Both passes share one dialog and one scene, hence a model id of its own for each.
    for (const bool already : {true, false}) {
        SCOPED_TRACE(already);
        resetHistoryAndProject();
        Mesh* model = sceneMesh(already ? "model-a" : "model-b", MeshType::StepModel);
        Chamfer3DPath edge;
        edge.setType(PathType::Chamfer3D);
        edge.alreadyChamfer = already;
        edge.setModelMeshList({model->uuid});
        edge.setSelectedMeshesUuid({model->uuid});
        // The previous pass can leave its model selected; with an empty selection here, the check
        // below proves that setPathInfo selected this one.
        workspace.mainScene->unselectMeshes();

        dialog.setPathInfo(&edge);
        EXPECT_EQ(model->pickable, already); // ghosted models take no picks
        EXPECT_TRUE(selected(model));
        // Showing the dialog must not undo the ghosting done on loading, so the same expectation
        // is repeated afterwards.
        showSettled(&dialog);
        EXPECT_EQ(model->pickable, already);

        click(child<QPushButton>(&dialog, "pushButton_cancel_2"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(model->pickable);
        EXPECT_TRUE(model->visible); // chosen as a whole model: it stays
        // The operation lives for one pass, so the dialog has to let go of it before it is
        // destroyed.
        dialog.setPathInfo(nullptr);
    }
}

TEST_F(ChamferDialogs, ClosingHidesContoursAndMeshesChosenByFace)
{
    // Choose type 0 leaves the selected mesh visible after closing and 1 hides it; the contour
    // mesh is hidden in both cases.
    for (const int chooseType : {0, 1}) {
        SCOPED_TRACE(chooseType);
        resetHistoryAndProject();
        const std::string suffix = std::to_string(chooseType);
        Mesh* face = sceneMesh("face-" + suffix, MeshType::Toolpath);
        Mesh* contour = sceneMesh("contour-" + suffix, MeshType::Toolpath);
        Chamfer3DPath edge;
        edge.setType(PathType::Chamfer3D);
        edge.setChooseType(chooseType);
        edge.setSelectedMeshesUuid({face->uuid});
        edge.setContourMeshList({contour->uuid});
        // The mesh is hidden and whole-model picking switched off beforehand, the opposite of what
        // is expected later, so the checks cannot pass by default.
        face->show(false);
        workspace.mainScene->stepSelectAll = false;

        dialog.setPathInfo(&edge);
        EXPECT_TRUE(face->visible); // shown for the dialog
        showSettled(&dialog);
        dialog.Quit();
        EXPECT_EQ(face->visible, chooseType == 0);
        EXPECT_FALSE(contour->visible);
        EXPECT_TRUE(workspace.mainScene->stepSelectAll);
        dialog.setPathInfo(nullptr);
    }
}

// The kind's defaults are the operation last saved as such: they fill the
// panels of a new dialog, but its meshes belong to that other operation.
TEST_F(ChamferDialogs, TheKindsDefaultsTouchNoMeshOfTheScene)
{
    // Saving the defaults writes to the user's folders, so home points to a temporary directory
    // and Qt's standard paths are in test mode before anything is saved.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    Mesh* model = sceneMesh("saved-model", MeshType::StepModel);
    Mesh* contour = sceneMesh("saved-contour", MeshType::Toolpath);
    Mesh* picked = sceneMesh("picked", MeshType::Toolpath);
    Chamfer3DPath saved;
    saved.setType(PathType::Chamfer3D);
    saved.setPathName(QStringLiteral("[T3]Saved"));
    // Each of these settings would leave a trace if acted on: not yet chamfered ghosts the model,
    // while choose type 1 and the contour list hide meshes on closing.
    saved.alreadyChamfer = false;
    saved.setChooseType(1);
    saved.setModelMeshList({model->uuid});
    saved.setSelectedMeshesUuid({model->uuid});
    saved.setContourMeshList({contour->uuid});
    saved.save_file(saved.toJson(), QString());
    // The selected mesh is one the saved operation does not name, so a dialog that replaced the
    // selection would be noticed.
    workspace.mainScene->selectMesh(picked, true);
    {
        // No setPathInfo is called: the constructor itself loads the defaults. The block ends the
        // dialog's life before the paths are switched back.
        Chamfer3DPathWgt fresh(dialogFacade());
        ASSERT_NE(fresh.getPathInfo(), nullptr);
        EXPECT_EQ(fresh.titlePanel()->getTitle(), "Saved");
        EXPECT_TRUE(model->pickable);
        EXPECT_TRUE(selected(picked));
        EXPECT_FALSE(selected(model));
        // Closing is where meshes would be hidden, so visibility is checked after it.
        fresh.close();
        EXPECT_TRUE(model->visible);
        EXPECT_TRUE(contour->visible);
    }
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", previousHome);
}

TEST_F(ChamferDialogs, AnApplyShowsAndSelectsTheChosenMeshesAgain)
{
    Mesh* model = sceneMesh("model", MeshType::StepModel);
    chamfer.setSelectedMeshesUuid({model->uuid});
    chamfer.setModelMeshList({model->uuid});
    // This connects a first handler. Qt runs slots in the order of connection and returns the last
    // one's result, so the handler below gives the answer; both say -1.
    load(1000, -1);
    // The computation hides and deselects what it worked on.
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&](Paths*) {
        workspace.mainScene->unselectMeshes();
        model->show(false);
        return -1;
    });
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    // The apply was refused and the view is still restored, so restoring does not hang on an
    // answer of 0.
    EXPECT_TRUE(model->visible);
    EXPECT_TRUE(selected(model));
    EXPECT_FALSE(chamfer.isReturnedToList); // refused
}

TEST_F(ChamferDialogs, RejectedToolValuesStopBeforeAnyCommit)
{
    load(0, 0);
    // The flag is cleared after loading and just before the click, so that a set flag afterwards
    // would come from the apply.
    ProjectManager::getInstance().setIsProjectChanged(false);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().title, "Tips");
    EXPECT_EQ(script.boxes.front().text, "Input data error.");
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(chamfer.getPathName(), "[T2]Rim");
    EXPECT_EQ(chamfer.getTools().at(0)->getFeedrate(), 0);
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(ChamferDialogs, HandedBackFromASuccessfulApplyUntilClose)
{
    load(1000, 0);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(chamfer.isReturnedToList);
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays open
    // The mark outlasts the apply and is taken back by leaving the dialog.
    click(child<QPushButton>(&dialog, "pushButton_cancel_2"));
    EXPECT_FALSE(chamfer.isReturnedToList);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ChamferDialogs, ARefusedApplyLeavesTheMarkClear)
{
    load(1000, -1);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(chamfer.isReturnedToList);
}

TEST_F(ChamferDialogs, ViewedMeshesGiveTheDepthTexts)
{
    // The coordinate system sits 10 above the world origin.
    const glm::mat4 raised = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 10.0f));
    // Start is how far the low side lies below the coordinate system, 10 - 2 = 8; end is the
    // model's height, 7 - 2 = 5.
    Mesh* step = sceneMesh("step", MeshType::StepModel, {0, 0, 2}, {1, 1, 7});
    // Shifted in x and y with the same z range: this still counts as alike, so heights decide.
    Mesh* sameLow = sceneMesh("same", MeshType::StepModel, {5, 5, 2}, {6, 6, 7});
    // Gives 10 - 1 = 9 and 9 - 1 = 8 against the first model's 8 and 5, so both fields turn to the
    // dash.
    Mesh* deeper = sceneMesh("deeper", MeshType::StepModel, {0, 0, 1}, {1, 1, 9});
    // 10 - 1.23456789 is 8.76543 to six digits, and the field's three decimals make it 8.765.
    Mesh* plain = sceneMesh("plain", MeshType::Toolpath, {0, 0, 1.23456789f}, {1, 1, 3});
    const struct
    {
        const char* name;
        bool already;
        std::vector<Mesh*> meshes;
        const char* start;
        const char* end;
    } cases[] = {
        {"one STEP model, chamfered", true, {step}, "8", "5"},
        {"one STEP model, not chamfered", false, {step}, "8", "1.5"},
        {"a plain mesh has no height", true, {plain}, "8.765", "1.5"},
        {"two alike", true, {step, sameLow}, "8", "5"},
        {"two that differ", true, {step, deeper}, "-", "-"},
        {"nothing selected", true, {}, "0.5", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chamfer3DPath edge;
        edge.setType(PathType::Chamfer3D);
        edge.alreadyChamfer = c.already;
        // Known values to fall back on: a field the view does not write still shows 0.5 or 1.5, as
        // the end does for a plain mesh.
        edge.setDepth(Depth(0.5, 1.5));
        dialog.setPathInfo(&edge);
        dialog.receiveMouseMoveMain(c.meshes, raised);
        EXPECT_EQ(startText(), c.start);
        EXPECT_EQ(endText(), c.end);
    }
    // Without an operation nothing is written.
    dialog.setPathInfo(nullptr);
    // This mesh would give a start of 9, so the 0.5 left from the last case shows that the call
    // wrote nothing.
    dialog.receiveMouseMoveMain({deeper}, raised);
    EXPECT_EQ(startText(), "0.5");
}

TEST_F(ChamferDialogs, DepthTextsHaveSixSignificantDigits)
{
    Mesh* plain = sceneMesh("plain", MeshType::Toolpath, {0, 0, -1.23456789f}, {1, 1, 3});
    Mesh* step = sceneMesh("step", MeshType::StepModel, {0, 0, 0}, {1, 1, 2.5f});
    // With the identity matrix the start is the negated low z, 1.23456789, cut to six digits. A
    // plain mesh gives no end, so that text is empty.
    const ChamferDepthTexts one = chamferDepthTexts({plain}, glm::mat4(1.0f), true, "-");
    EXPECT_EQ(one.start, "1.23457");
    EXPECT_TRUE(one.end.isEmpty());
    // The null entry is skipped and does not count as a second, differing mesh. A low side at
    // level 0 must read "0", with no minus sign.
    const ChamferDepthTexts two = chamferDepthTexts({step, nullptr}, glm::mat4(1.0f), true, "-");
    EXPECT_EQ(two.start, "0");
    EXPECT_EQ(two.end, "2.5");
    // No meshes give an empty text; the dash passed in is kept for values that differ.
    EXPECT_TRUE(chamferDepthTexts({}, glm::mat4(1.0f), true, "-").start.isEmpty());
}

} // namespace
