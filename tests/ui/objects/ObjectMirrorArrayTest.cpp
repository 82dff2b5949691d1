// The mirror and array panels over the real Interaction: nothing selected
// is refused with the warning, the mirror options reach the mirror (a box
// keeps its world place, also with the work system moved), the array's
// spacings and counts as shown, "Filling Stock" hiding the counts, and a
// refused array reported with nothing changed.
#include "scene/AxisNodeMesh.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/ArrayDlg.h"
#include "ui/objects/MirrorDlg.h"
#include "workspace/commands/ArrayCommand.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/MirrorCommand.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

using objectdialogs::DialogTest;

// Both panels work on the same facade and scene. A test selects meshes, sets options through the
// widgets, presses OK, and then reads the newest command in the undo history and the meshes
// themselves.
class ObjectMirrorArray : public DialogTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because the facade and the host passed to the panels come from the
        // base fixture.
        DialogTest::SetUp();
        mirror = new MirrorDlg(facade(), host.get());
        array = new ArrayDlg(facade(), host.get());
        mirror->move(0, 0);
        array->move(300, 0);
        // The panels must be shown, as clickOn refuses a button that is not visible.
        mirror->show();
        array->show();
    }
    // One shared instance, so a command left in it is still there for whatever runs next until the
    // history is cleared.
    CommandManager& history() { return *CommandManager::instance(); }

    // Requires a visible, enabled button, so that a click which could have no effect fails the
    // test by name. A failed ASSERT leaves only this helper; the caller carries on.
    static void clickOn(QWidget* dialog, const char* name)
    {
        auto* button = child<QAbstractButton>(dialog, name);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
        // A push button is hit in its centre. A radio button or check box is hit on its mark, 8
        // pixels from the left, since the middle of a wide one may lie beside its label.
        const QPoint at = qobject_cast<QPushButton*>(button) ? button->rect().center()
                                                             : QPoint(8, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A box model of `size` centred on its own origin, placed at `at` of
    // the work system.
    Mesh* centredBox(glm::vec3 size, glm::vec3 at)
    {
        // A size of (10, 20, 5) gives a box from (-5, -10, -2.5) to (5, 10, 2.5).
        Mesh* mesh = box(-0.5f * size, 0.5f * size);
        mesh->setTransform(glm::translate(glm::mat4(1.0f), at), false);
        mesh->updateBoundingBox();
        return mesh;
    }
    // Refreshes the bounds before reading them, so a matrix that a command has just changed is
    // taken into account. The result is a copy, which lets a test keep the box from before a
    // change.
    static glm::AABB worldBox(Mesh* mesh)
    {
        mesh->updateBoundingBox();
        return mesh->getWorldBounds();
    }
    void moveSystem(const glm::vec3& origin)
    {
        Mesh* system = scene().getCoordinateById(workspace->coordinateId);
        system->setTransform(glm::translate(glm::mat4(1.0f), origin), false);
        // Syncs the system and the nodes below it, so that they take up the moved origin.
        system->traverse([](Mesh* node) { node->syncTransform(); });
    }
    // Takes the front of the undo stack as the latest command. Null when the stack is empty or
    // that command is of another type.
    template <typename T> T* newest()
    {
        return history().undoStack.empty() ? nullptr
                                           : dynamic_cast<T*>(history().undoStack.front());
    }

    MirrorDlg* mirror = nullptr;
    ArrayDlg* array = nullptr;
};

TEST_F(ObjectMirrorArray, NothingSelectedWarnsAndChangesNothing)
{
    // The cast gives both list entries one type, which the loop needs. A fresh script for each
    // panel keeps the box count at 1.
    for (QWidget* dialog : {static_cast<QWidget*>(mirror), static_cast<QWidget*>(array)}) {
        ModalScript boxes;
        clickOn(dialog, dialog == mirror ? "btnMirrorOK" : "btnArrayOK");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes.front().title, QStringLiteral("error"));
        EXPECT_EQ(boxes.boxes.front().text, QStringLiteral("no graphics selected"));
        EXPECT_TRUE(history().undoStack.empty());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(ObjectMirrorArray, MirrorOptionsReachTheMirrorAndABoxKeepsItsWorldPlace)
{
    // `clicks` are made in order on a new panel, so each row states only what differs from the
    // defaults: horizontal, about the object, no copy.
    struct Row
    {
        const char* what;
        glm::vec3 systemAt;
        std::vector<const char*> clicks;
        bool horizontal;
        bool aboutObject;
        bool copy;
    };
    const Row rows[] = {
        {"the defaults", {0, 0, 0}, {}, true, true, false},
        {"the defaults, moved system", {100, 50, 0}, {}, true, true, false},
        {"vertical about the object", {100, 50, 0}, {"radioButton_vertical"}, false, true, false},
        {"vertical, stock, copy",
         {0, 0, 0},
         {"radioButton_vertical", "radioButton_rough", "checkBox_copy"},
         false,
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new panel starts from its defaults; the old one would still hold the options clicked
        // for the previous row.
        delete mirror;
        mirror = new MirrorDlg(facade(), host.get());
        mirror->show();
        // The system moves before the box is made and measured, so `before` already includes the
        // new origin.
        moveSystem(row.systemAt);
        Mesh* model = centredBox({10, 20, 5}, {30, 20, 2.5f});
        select({model});
        const glm::AABB before = worldBox(model);
        // The box in its own coordinates before mirroring: half of (10, 20, 5) to either side of
        // the origin.
        const glm::AABB geometry(glm::vec3(-5, -10, -2.5f), glm::vec3(5, 10, 2.5f));
        for (const char* name : row.clicks)
            clickOn(mirror, name);
        clickOn(mirror, "btnMirrorOK");
        auto* command = newest<MirrorCommand>();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->createCopy, row.copy);
        EXPECT_EQ(command->aboutObjectCentre, row.aboutObject);
        // The mirror turned the chosen axis over, of the box or of its copy.
        ASSERT_EQ(command->created.size(), row.copy ? 1u : 0u);
        // With a copy, the mirrored matrix is the command's first new one; without one, it is the
        // model's own.
        const glm::mat4 m = row.copy ? command->newMatrices.front() : model->localMatrix;
        // In glm m[0][0] scales x and m[1][1] scales y. A negative value on the chosen axis and a
        // positive one on the other means that only that axis was turned over.
        EXPECT_LT(row.horizontal ? m[0][0] : m[1][1], 0.0f);
        EXPECT_GT(row.horizontal ? m[1][1] : m[0][0], 0.0f);
        // A box mirrored about its own centre covers the same space: x from 25 to 35 stays 25 to
        // 35, or 125 to 135 with the system moved by 100. About the stock this need not hold, so
        // it is not checked there.
        if (row.aboutObject) {
            const glm::AABB after = worldBox(model);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(after.min[axis], before.min[axis], 1e-4f) << axis;
                EXPECT_NEAR(after.max[axis], before.max[axis], 1e-4f) << axis;
            }
            // The local box is the geometry's with the mirrored interval
            // negated.
            const int flipped = row.horizontal ? 0 : 1;
            const glm::AABB local = model->getLocalBounds();
            for (int axis = 0; axis < 3; ++axis) {
                // Negating an interval swaps its ends, so the new low is the negated old maximum.
                // Here -5 to 5 becomes -5 to 5 again.
                const float low = axis == flipped ? -geometry.max[axis] : geometry.min[axis];
                const float high = axis == flipped ? -geometry.min[axis] : geometry.max[axis];
                EXPECT_NEAR(local.min[axis], low, 1e-4f) << axis;
                EXPECT_NEAR(local.max[axis], high, 1e-4f) << axis;
            }
        }
        history().undo();
        // Compared exactly, without a tolerance: undo has to bring back the very matrix centredBox
        // set.
        EXPECT_EQ(model->localMatrix, glm::translate(glm::mat4(1.0f), {30, 20, 2.5f}));
        // Empties the shared history, so the next row cannot pick up this row's command.
        history().clearHistory();
        select({});
    }
}

// The grid counts include the original, so 3 by 2 gives six places and five clones; the original's
// own place (0, 0) is absent from the expected list.
TEST_F(ObjectMirrorArray, ArraySpacingsAndCountsAsShownMakeTheGrid)
{
    Mesh* model = centredBox({10, 20, 5}, {0, 0, 2.5f});
    select({model});
    type(child<QWidget>(array, "lineEdt_ArrayIneral_X"), QStringLiteral("2.5"), Qt::Key_Tab);
    type(child<QWidget>(array, "lineEdt_ArrayIneral_Y"), QStringLiteral("0"), Qt::Key_Tab);
    type(child<QWidget>(array, "lineEdt_Array_X"), QStringLiteral("3"), Qt::Key_Tab);
    type(child<QWidget>(array, "lineEdt_Array_Y"), QStringLiteral("2"), Qt::Key_Tab);
    clickOn(array, "btnArrayOK");
    // All five copies are one command and so one undo step.
    ASSERT_EQ(history().undoStack.size(), 1u);
    auto* command = newest<ArrayCommand>();
    ASSERT_NE(command, nullptr);
    // Three columns 12.5 apart (10 + 2.5), two rows 20 apart: five copies.
    std::vector<std::pair<float, float>> offsets;
    for (Mesh* copy : command->clones) {
        const glm::vec3 centre = worldBox(copy).getCenter();
        offsets.emplace_back(centre.x, centre.y);
    }
    // Sorted by x and then y, so the test does not depend on the order in which the clones were
    // made.
    std::sort(offsets.begin(), offsets.end());
    const std::vector<std::pair<float, float>> expected = {
        {0.0f, 20.0f}, {12.5f, 0.0f}, {12.5f, 20.0f}, {25.0f, 0.0f}, {25.0f, 20.0f}};
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(offsets[i].first, expected[i].first, 1e-4f) << i;
        EXPECT_NEAR(offsets[i].second, expected[i].second, 1e-4f) << i;
    }
}

// The copy sits at the width plus the spacing: 10 + 1.235 = 11.235. The unrounded 1.23456 would
// give 11.23456, off by 0.00044 and so outside the tolerance of 0.0001.
TEST_F(ObjectMirrorArray, TheSpacingPassedIsTheValueShownWithThreeDecimals)
{
    Mesh* model = centredBox({10, 10, 5}, {0, 0, 2.5f});
    select({model});
    auto* spacing = child<UnitDoubleSpinBox>(array, "lineEdt_ArrayIneral_X");
    spacing->setValue(1.23456);
    EXPECT_EQ(spacing->text(), QStringLiteral("1.235"));
    type(child<QWidget>(array, "lineEdt_Array_X"), QStringLiteral("2"), Qt::Key_Tab);
    type(child<QWidget>(array, "lineEdt_Array_Y"), QStringLiteral("1"), Qt::Key_Tab);
    clickOn(array, "btnArrayOK");
    auto* command = newest<ArrayCommand>();
    ASSERT_NE(command, nullptr);
    // A 2 by 1 grid adds one clone; the check also guards the front() below.
    ASSERT_EQ(command->clones.size(), 1u);
    EXPECT_NEAR(worldBox(command->clones.front()).getCenter().x, 11.235f, 1e-4f);
}

TEST_F(ObjectMirrorArray, NegativeSpacingsAndCountsCannotBeEnteredAndCountsStopAt100)
{
    for (const char* name :
         {"lineEdt_ArrayIneral_X", "lineEdt_ArrayIneral_Y", "lineEdt_Array_X", "lineEdt_Array_Y"}) {
        type(child<QWidget>(array, name), QStringLiteral("-4"), Qt::Key_Tab);
        // The minus sign is not taken while the digit is, so typing -4 leaves 4.
        EXPECT_EQ(child<UnitDoubleSpinBox>(array, name)->getValue(), 4.0) << name;
    }
    for (const char* name : {"lineEdt_Array_X", "lineEdt_Array_Y"}) {
        type(child<QWidget>(array, name), QStringLiteral("250"), Qt::Key_Tab);
        EXPECT_LE(child<UnitDoubleSpinBox>(array, name)->getValue(), 100.0) << name;
        // Typing stops counting at 25, since the next digit would make 250 and pass 100. The text
        // also shows that counts have no decimals.
        EXPECT_EQ(child<UnitDoubleSpinBox>(array, name)->text(), QStringLiteral("25")) << name;
    }
}

// The count is set to 3 before the switch, so that the last check shows whether hiding the field
// lost its value.
TEST_F(ObjectMirrorArray, FillingStockHidesTheCountsAndKeepsThem)
{
    type(child<QWidget>(array, "lineEdt_Array_X"), QStringLiteral("3"), Qt::Key_Tab);
    clickOn(array, "rbnFillStock");
    EXPECT_FALSE(child<QWidget>(array, "lineEdt_Array_X")->isVisible());
    EXPECT_FALSE(child<QWidget>(array, "lineEdt_Array_Y")->isVisible());
    clickOn(array, "rbnCustom");
    EXPECT_TRUE(child<QWidget>(array, "lineEdt_Array_X")->isVisible());
    EXPECT_TRUE(child<QWidget>(array, "lineEdt_Array_Y")->isVisible());
    EXPECT_EQ(child<UnitDoubleSpinBox>(array, "lineEdt_Array_X")->getValue(), 3.0);
}

// Each object would get 100 x 100 - 1 copies, 19 998 for the two.
TEST_F(ObjectMirrorArray, ARefusedArrayIsReportedAndChangesNothing)
{
    // Two objects on a 100 x 100 grid would be almost 20 000 copies.
    Mesh* first = centredBox({1, 1, 1}, {0, 0, 0.5f});
    Mesh* second = centredBox({1, 1, 1}, {3, 0, 0.5f});
    select({first, second});
    type(child<QWidget>(array, "lineEdt_Array_X"), QStringLiteral("100"), Qt::Key_Tab);
    type(child<QWidget>(array, "lineEdt_Array_Y"), QStringLiteral("100"), Qt::Key_Tab);
    // Taken before the click, so that copies left behind by a refused command would show up in the
    // count.
    const std::size_t meshes = scene().getCoordinateById(workspace->coordinateId)->children.size();
    // Must exist before the click, because the message box opens while the click is handled.
    ModalScript boxes;
    clickOn(array, "btnArrayOK");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.front().title, QStringLiteral("error"));
    EXPECT_EQ(boxes.boxes.front().text, QStringLiteral("The objects could not be arrayed."));
    EXPECT_TRUE(history().undoStack.empty());
    EXPECT_EQ(scene().getCoordinateById(workspace->coordinateId)->children.size(), meshes);
    // The comparison covers the order too: the same two meshes, the first one still first.
    EXPECT_EQ(scene().selectedMeshes, (std::vector<Mesh*>{first, second}));
}

} // namespace
