// Object transform commands on the Design page: which left-menu buttons
// close the open dialogs, typed scales and moves of the selection, the
// rotate dialog's angles, and the left-button modes' override cursor.
#include "geometry/GizmoMath.h"
#include "tests/support/NonFiniteValues.h"
#include "tests/ui/design/DesignPageFixture.h"
#include "ui/design/MenuBtnType.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace {

using designpage::DesignPageTest;

// Commands go in through the page's own slots and named actions, not mouse events. Results are
// read back from mesh bounds, dialog labels and inputs, and the application's cursor stack.
class ObjectCommands : public DesignPageTest
{
protected:
    void click(MenuBtnType button)
    {
        page->sltMenubuttonClickedById(static_cast<int>(button), QPoint(0, 0));
    }

    // Selects the mesh the way the object list does, so the page sees the
    // selection's position and size.
    void selectThroughList(Mesh* mesh, int id)
    {
        // The entry's type and the flag given to sltSelectLayerOrModel come from the same test of
        // mesh->kind, so the two must change together.
        entry(id, mesh->kind == MeshType::Model ? 3 : 1, {mesh});
        page->sltSelectLayerOrModel({id}, mesh->kind == MeshType::Model);
        // The page learns the box from the gizmo's binding.
        Sigs::get()->sigSelectMeshes(scene()->selectedMeshes);
    }

    // The box is recomputed first, so a transform made since the last update counts. The diagonal
    // is max minus min per axis: a box from 0 to (20, 10, 4) gives (20, 10, 4).
    static glm::vec3 sizeOf(Mesh* mesh)
    {
        mesh->updateBoundingBox();
        return mesh->getWorldBounds().getDiagonal();
    }

    // A missing action fails the test and returns before the trigger, but ASSERT_NE leaves only
    // this helper: the calling test runs on.
    void triggerForm(const char* action)
    {
        QAction* found = page->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    // The rotate dialog's "Global" angle shown for an axis (0 X, 1 Y, 2 Z).
    float shownAngle(int axis) const
    {
        // The order matches the axis index. The dialog itself is not checked here, so a test
        // asserts that it exists before reading angles.
        const char* names[3] = {"label_xAngle", "label_yAngle", "label_zAngle"};
        const auto* label = page->findChild<RotateDlg*>()->findChild<QLabel*>(names[axis]);
        // The label must be a number followed by exactly one character, which is cut off before
        // parsing. A missing label gives NAN, which fails both EXPECT_NEAR and EXPECT_EQ.
        return label ? label->text().chopped(1).toFloat() : NAN;
    }
    std::array<float, 3> shownAngles() const
    {
        return {shownAngle(0), shownAngle(1), shownAngle(2)};
    }
    UnitDoubleSpinBox* relativeInput(const char* name) const
    {
        return page->findChild<RotateDlg*>()->findChild<UnitDoubleSpinBox*>(name);
    }

    // Qt shows only the top of its override cursor stack, so the depth is found by popping until
    // nothing is left. The stack is empty afterwards: read a cursor's shape before calling this.
    static int overrideCursorDepth()
    {
        int depth = 0;
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++depth;
        }
        return depth;
    }
};

TEST_F(ObjectCommands, UndoAndRedoLeaveOpenDialogsOpenEveryOtherButtonClosesThem)
{
    showPageWithoutView();
    auto* move = page->findChild<MoveDlg*>();
    ASSERT_NE(move, nullptr);
    struct Row
    {
        MenuBtnType button;
        bool keepsMoveDialog;
    };
    const Row rows[] = {{MenuBtnType::Undo, true},      {MenuBtnType::Redo, true},
                        {MenuBtnType::Rotation, false}, {MenuBtnType::Array, false},
                        {MenuBtnType::Object, false},   {MenuBtnType::Create, false}};
    for (const Row& row : rows) {
        // Undo and Redo leave the dialog open, so the row after each clicks Move with it already
        // showing, and it must still be visible then.
        click(MenuBtnType::Move);
        ASSERT_TRUE(move->isVisible());
        click(row.button);
        EXPECT_EQ(move->isVisible(), row.keepsMoveDialog) << static_cast<int>(row.button);
    }
}

TEST_F(ObjectCommands, TypedScaleGivesFactorsPerAxisAndKeepsAFlatOrHeightlessAxis)
{
    struct Row
    {
        const char* what;
        int kind;
        glm::vec3 high;
        glm::vec3 typed;
        glm::vec3 expectedSize;
    };
    // Factors are typed size over present size: 20 to 40 doubles X, and 10 to 10 leaves Y alone. A
    // height of 0 has no factor, so the typed 5 is dropped and Z stays 0. The last row has a real
    // height and takes 0.5, 2 and 0.5.
    const Row rows[] = {
        {"flat drawing", MeshType::Vector2D, {20, 10, 0}, {40, 10, 5}, {40, 10, 0}},
        {"model of height 0", MeshType::Model, {20, 10, 0}, {40, 10, 5}, {40, 10, 0}},
        {"model", MeshType::Model, {20, 10, 4}, {10, 20, 2}, {10, 20, 2}},
    };
    // Meshes of earlier rows are not removed, so each row's list entry takes its own id.
    int id = 1;
    for (const Row& row : rows) {
        Mesh* mesh = box(row.kind, glm::vec3(0.0f), row.high);
        selectThroughList(mesh, id++);
        click(MenuBtnType::Scale);
        // The view's gizmo scales a flat selection in X and Y only.
        if (row.kind == MeshType::Vector2D)
            workspace->gizmoOp = ImGuizmo::SCALE_X | ImGuizmo::SCALE_Y;
        auto* dialog = page->findChild<ScaleDlg*>();
        ASSERT_NE(dialog, nullptr);
        // The dialog already holds the selection's size before anything is typed.
        EXPECT_EQ(dialog->objSize()[0], row.high.x) << row.what;

        page->sltScaleObj(row.typed.x, row.typed.y, row.typed.z);

        const glm::vec3 size = sizeOf(mesh);
        EXPECT_NEAR(size.x, row.expectedSize.x, 1e-3f) << row.what;
        EXPECT_NEAR(size.y, row.expectedSize.y, 1e-3f) << row.what;
        EXPECT_NEAR(size.z, row.expectedSize.z, 1e-3f) << row.what;
    }
}

TEST_F(ObjectCommands, NonFiniteTypedSizeRestoresTheDialogAndTransformsNothing)
{
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(20.0f, 10.0f, 4.0f));
    selectThroughList(mesh, 1);
    click(MenuBtnType::Scale);
    auto* dialog = page->findChild<ScaleDlg*>();
    for (float bad : {float(kNaN), float(kInf), float(-kInf)}) {
        // Values unlike the mesh's size, so the check for 20, 10, 4 passes only if the slot writes
        // the real size back.
        dialog->setObjSize(1.0f, 2.0f, 3.0f);
        // Only Y is bad. X staying 20 instead of 40 shows that one bad axis drops the whole
        // command.
        page->sltScaleObj(40.0f, bad, 4.0f);
        EXPECT_EQ(dialog->objSize(), (std::array<float, 3>{20.0f, 10.0f, 4.0f}));
        const glm::vec3 size = sizeOf(mesh);
        EXPECT_NEAR(size.x, 20.0f, 1e-4f);
        EXPECT_NEAR(size.y, 10.0f, 1e-4f);
    }
}

TEST_F(ObjectCommands, TypedMoveTakesTheAnchorToThePositionAndRemembersIt)
{
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    selectThroughList(mesh, 1);
    click(MenuBtnType::Move);
    // The anchor is the box's centre, (5, 5, 5) for a box from 0 to 10. The typed position is
    // absolute, so the move below shifts the mesh by (20, -10, 0).
    ASSERT_EQ(page->selectionPosition(), glm::vec3(5.0f));

    page->sltMoveObj(25.0f, -5.0f, 5.0f);

    const glm::vec3 centre = centreOf(mesh);
    EXPECT_NEAR(centre.x, 25.0f, 1e-4f);
    EXPECT_NEAR(centre.y, -5.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    // The stored position follows without the test selecting the mesh again.
    EXPECT_EQ(page->selectionPosition(), glm::vec3(25.0f, -5.0f, 5.0f));
}

TEST_F(ObjectCommands, RotateDialogShowsTheSelectedObjectsAnglesWithinPlusMinus180)
{
    ASSERT_NE(page->findChild<RotateDlg*>(), nullptr);
    struct Row
    {
        float turnedZ;
        float shown;
    };
    // 270 wraps to -90, and both half turns show as 180, so -180 itself is not shown. 0.004 must
    // be rounded to 0, since it lies outside the 1e-3 tolerance.
    const Row rows[] = {
        {270.0f, -90.0f}, {180.0f, 180.0f}, {-180.0f, 180.0f}, {0.004f, 0.0f}, {45.0f, 45.0f}};
    for (const Row& row : rows) {
        Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
        mesh->localMatrix =
            glm::rotate(glm::mat4(1.0f), glm::radians(row.turnedZ), glm::vec3(0, 0, 1));
        // Nonzero values go into the relative inputs first, so that their return to 0 after the
        // sync can be seen.
        const char* inputs[3] = {"lineEdt_Rotate_YZ", "lineEdt_Rotate_XZ", "lineEdt_Rotate_XY"};
        for (int axis = 0; axis < 3; ++axis)
            relativeInput(inputs[axis])->setValue(axis + 1.0);
        page->__syncRotateDlgFromSelection({mesh});
        EXPECT_NEAR(shownAngle(2), row.shown, 1e-3f) << row.turnedZ;
        for (const char* input : inputs)
            EXPECT_EQ(relativeInput(input)->getValue(), 0.0) << input;
    }
}

TEST_F(ObjectCommands, RotateDialogReadsAStepFaceItselfAndShowsZerosForTwoObjects)
{
    ASSERT_NE(page->findChild<RotateDlg*>(), nullptr);
    Mesh* root = group(MeshType::StepModel);
    Mesh* face = box(MeshType::StepModel, glm::vec3(0.0f), glm::vec3(1.0f), root);
    face->localMatrix = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(1, 0, 0));
    Mesh* other = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    other->localMatrix = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f), glm::vec3(0, 0, 1));

    // The test turns only the child, so the 30 degrees cannot come from the root's own matrix.
    page->__syncRotateDlgFromSelection({root});
    EXPECT_NEAR(shownAngle(0), 30.0f, 1e-3f) << "the root shows its face";
    page->__syncRotateDlgFromSelection({face});
    EXPECT_NEAR(shownAngle(0), 30.0f, 1e-3f);
    // The dialog showed 30 just before, so the zeros must be written, not merely left over.
    page->__syncRotateDlgFromSelection({face, other});
    EXPECT_EQ(shownAngles(), (std::array<float, 3>{}));
    // A null entry beside a turned object also gives zeros, not the object's 60 degrees.
    page->__syncRotateDlgFromSelection({other, nullptr});
    EXPECT_EQ(shownAngles(), (std::array<float, 3>{}));
}

TEST_F(ObjectCommands, LeftButtonModesKeepAtMostOneOverrideCursorOfThePage)
{
    // The cursor stack belongs to the whole application, so a leftover from another test would
    // spoil the counts below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    triggerForm("actionZoom");
    triggerForm("actionZoom");
    triggerForm("actionTurn");
    // Three mode changes, one of them a repeat, would leave up to three cursors if each were
    // pushed without removing the last.
    EXPECT_EQ(overrideCursorDepth(), 1);

    // The count above also popped the page's cursor, so Zoom starts here from an empty stack.
    triggerForm("actionZoom");
    triggerForm("actionSelect");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A cursor someone else set stays when the page changes mode.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Cancel must take off just what Move put on: one pop too many loses the wait cursor, one too
    // few leaves a depth of 2.
    triggerForm("actionMove");
    triggerForm("actionCancelLeftMode");
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Comes last because counting empties the stack, which also removes the wait cursor set by
    // this test.
    EXPECT_EQ(overrideCursorDepth(), 1);
}

} // namespace
