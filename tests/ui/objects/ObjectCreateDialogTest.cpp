// The creation panel over the real Interaction on a headless workspace: the
// first show arms a 20 x 10 x 5 box, the 2D page a circle, the sizes each
// shape hands on (the frustum's bottom diameter first, the ellipse's half
// axes), the rectangle's corner rules, closing ending placement once, and
// sizes that never reach 0.
#include "project/ProjectManager.h"
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/CreateDlg.h"
#include "workspace/commands/CommandManager.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

using objectdialogs::DialogTest;

// Clicks and types in the panel, then reads from the headless workspace what arrived there through
// the facade. `creation` tells whether a model or a graphic is armed, the placement counts how
// many shapes wait for a click, and placementClick() turns an armed one into an undo step. Sizes
// sit in fixed slots: in `model` the box uses 0 to 2, the cylinder 3 and 4, the frustum 5 to 7; in
// `graphic` the circle and the rectangle share 0 and 1, the corners use 2 to 5 and the ellipse 6
// and 7. Each test shows the dialog first, because clickOn() demands a visible button.
class ObjectCreateDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new CreateDlg(facade(), host.get());
        // The host is already visible, and show() on a visible widget sends no show event. Hiding
        // the dialog makes the first show() in a test a real one.
        dialog->hide();
    }
    // Checks the button first, since a disabled one would swallow the click and the test would
    // fail later with a less clear message. A failed ASSERT leaves only this helper, not the
    // calling test.
    void clickOn(const char* name)
    {
        auto* button = child<QAbstractButton>(dialog, name);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    UnitDoubleSpinBox* field(const char* name) { return child<UnitDoubleSpinBox>(dialog, name); }
    // The limits are those of the spin box inside the unit field, which is the widget that takes
    // the keys.
    double maximum(const char* name)
    {
        return field(name)->findChild<QDoubleSpinBox*>()->maximum();
    }
    double minimum(const char* name)
    {
        return field(name)->findChild<QDoubleSpinBox*>()->minimum();
    }

    CreateDlg* dialog = nullptr;
};

TEST_F(ObjectCreateDialog, FirstShowArmsTheCubeAndLaterShowsRestartTheCurrentKind)
{
    dialog->show();
    // The panel's height follows the shape: 412 for the box and the frustum, 347 for the cylinder
    // and the ellipse, 290 for the circle and 492 for the rectangle.
    EXPECT_EQ(dialog->height(), 412);
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_3DModel")->isChecked());
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_3DCube")->isChecked());
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationModel);
    EXPECT_EQ(workspace->model[0], 20.0f);
    EXPECT_EQ(workspace->model[1], 10.0f);
    EXPECT_EQ(workspace->model[2], 5.0f);
    ASSERT_EQ(workspace->modelPlacementCount(), 1u);
    // A click on the grid places one box, as one undo step.
    ASSERT_TRUE(workspace->placementClick(10.0f, 5.0f));
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), 1u);

    // Moves away from the first shape before closing, so the next show can prove that it restarts
    // the cylinder and not the box.
    clickOn("btn_3DCylinder");
    dialog->sltCloseWindow();
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationNone);
    dialog->show();
    EXPECT_EQ(dialog->currentKind(), CreateDlg::Cylinder);
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationModel);
    // Still one: arming again after a close must not add a second placement to an old one.
    EXPECT_EQ(workspace->modelPlacementCount(), 1u);
    EXPECT_EQ(workspace->model[3], 20.0f);
    EXPECT_EQ(workspace->model[4], 10.0f);
    EXPECT_EQ(dialog->height(), 347);
}

TEST_F(ObjectCreateDialog, The2DPageOpensOnTheCircleAndThe3DPageComesBackToItsLastShape)
{
    dialog->show();
    // Leaves the 3D page on a shape other than its first, so that the way back below cannot pass
    // by falling back to the box.
    clickOn("btn_3DRoundTable");
    clickOn("btn_2DShape");
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_2D_Circle")->isChecked());
    EXPECT_EQ(dialog->height(), 290);
    EXPECT_EQ(dialog->currentKind(), CreateDlg::Circle);
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationGraphic);
    // The circle fills both size slots with its diameter.
    EXPECT_EQ(workspace->graphic[0], 20.0f);
    EXPECT_EQ(workspace->graphic[1], 20.0f);
    EXPECT_EQ(workspace->graphicPlacementCount(), 1u);

    clickOn("btn_3DModel");
    EXPECT_EQ(dialog->currentKind(), CreateDlg::ConeFrustum);
    EXPECT_EQ(dialog->height(), 412);
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationModel);
    // A click places the frustum alone, not the circle as well.
    ASSERT_TRUE(workspace->placementClick(0.0f, 0.0f));
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), 1u);
}

TEST_F(ObjectCreateDialog, EachShapeHandsOnItsSizesAsShown)
{
    dialog->show();
    clickOn("btn_3DRoundTable");
    // The bottom diameter first: 20, then the top 10 and the height 10.
    EXPECT_EQ(workspace->model[6], 20.0f);
    EXPECT_EQ(workspace->model[5], 10.0f);
    EXPECT_EQ(workspace->model[7], 10.0f);
    EXPECT_EQ(dialog->height(), 412);

    clickOn("btn_2DShape");
    clickOn("btn_2D_Ellipse");
    EXPECT_EQ(dialog->height(), 347);
    // The fields show whole axes while the workspace takes halves, so 12.345 in the long axis
    // field below arrives as 6.1725.
    EXPECT_EQ(workspace->graphic[6], 10.0f);
    EXPECT_EQ(workspace->graphic[7], 5.0f);

    // A typed size goes as shown, three decimals (a fourth is not taken).
    type(field("UnitDouble_LongAxis_Diameter"), QStringLiteral("12.3456"));
    // The text is cut at the third decimal, not rounded to 12.346.
    EXPECT_EQ(field("UnitDouble_LongAxis_Diameter")->text(), QStringLiteral("12.345"));
    EXPECT_FLOAT_EQ(workspace->graphic[6], 12.345f * 0.5f);
    // Every size change arms the shape anew, and the count must stay at one.
    EXPECT_EQ(workspace->graphicPlacementCount(), 1u);

    clickOn("btn_2D_Rectangle");
    EXPECT_EQ(dialog->height(), 492);
    EXPECT_EQ(workspace->graphic[0], 20.0f);
    EXPECT_EQ(workspace->graphic[1], 10.0f);
}

TEST_F(ObjectCreateDialog, CornerRadiiShareTheShorterSide)
{
    dialog->show();
    clickOn("btn_2DShape");
    clickOn("btn_2D_Rectangle");
    type(field("UnitDouble_renameL"), QStringLiteral("20"));
    // The width is still 10 and so the shorter side. A uniform radius is used twice along it,
    // which leaves 10 / 2 = 5.
    EXPECT_EQ(maximum("UnitDouble_renameRadius"), 5.0);

    type(field("UnitDouble_renameTopLeft"), QStringLiteral("6"));
    // The two left corners share the side of 10: a top radius of 6 leaves 4 for the bottom one.
    EXPECT_EQ(maximum("UnitDouble_renameLeftbot"), 4.0);
    type(field("UnitDouble_renameTopLeft"), QStringLiteral("0"));
    // With the top corner at 0 the bottom one may take the whole side, and the top's limit drops
    // to 10 - 10 = 0.
    type(field("UnitDouble_renameLeftbot"), QStringLiteral("10"));
    EXPECT_EQ(field("UnitDouble_renameLeftbot")->getValue(), 10.0);
    EXPECT_EQ(field("UnitDouble_renameTopLeft")->getValue(), 0.0);
    EXPECT_EQ(maximum("UnitDouble_renameTopLeft"), 0.0);
    // Frees the side again, as the uniform radius typed next needs 3 + 3 of it.
    type(field("UnitDouble_renameLeftbot"), QStringLiteral("0"));

    // A uniform radius sets the four corners; only they are handed on.
    type(field("UnitDouble_renameRadius"), QStringLiteral("3"));
    for (const char* corner : {"UnitDouble_renameTopLeft", "UnitDouble_renameTopRight",
                               "UnitDouble_renameLeftbot", "UnitDouble_renameRightbot"})
        EXPECT_EQ(field(corner)->getValue(), 3.0) << corner;
    for (int slot = 2; slot < 6; ++slot)
        EXPECT_EQ(workspace->graphic[slot], 3.0f) << slot;
}

TEST_F(ObjectCreateDialog, ClosingOnceEndsPlacementAndTellsTheMenuOnce)
{
    dialog->show();
    QSignalSpy closes(dialog, &CreateDlg::sigcloseBtnCheckable);
    clickOn("btnImgCloseWindow");
    // Has to be an ASSERT: front() below needs at least one recorded signal.
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes.front().at(0).toString(), QStringLiteral("CreateDlg"));
    EXPECT_EQ(workspace->creation, WorkspaceView::CreationNone);
    EXPECT_EQ(workspace->modelPlacementCount(), 0u);
    EXPECT_FALSE(dialog->isVisible());
    // With nothing armed a click on the grid is turned down and places nothing.
    EXPECT_FALSE(workspace->placementClick(0.0f, 0.0f));
}

TEST_F(ObjectCreateDialog, SizesStayAboveZeroAndRadiiAtZeroOrMore)
{
    dialog->show();
    // Names must match the widgets' object names exactly, including the odd capitals of the last
    // one, since the lookup is case-sensitive. The minimum of 0.001 is the smallest step at three
    // decimals.
    const char* sizes[] = {
        "UnitDouble_DiameterX",         "UnitDouble_DiameterY", "UnitDouble_DiameterZ",
        "UnitDouble_Diameter",          "UnitDouble_Height",    "UnitDouble_Top_Diameter",
        "UnitDouble_Bottom_Diameter",   "UnitDouble_Height_2",  "UnitDouble_Circle_Diameter",
        "UnitDouble_renameL",           "UnitDouble_renameW",   "UnitDouble_LongAxis_Diameter",
        "UnitDOuble_ShortAxis_Diameter"};
    for (const char* name : sizes)
        EXPECT_EQ(minimum(name), 0.001) << name;
    // A radius may be 0, which is a square corner.
    for (const char* name :
         {"UnitDouble_renameRadius", "UnitDouble_renameTopLeft", "UnitDouble_renameTopRight",
          "UnitDouble_renameLeftbot", "UnitDouble_renameRightbot"})
        EXPECT_EQ(minimum(name), 0.0) << name;
    // Typed on the cube: a minus is refused, 0 does not stand.
    type(field("UnitDouble_DiameterX"), QStringLiteral("-5"));
    type(field("UnitDouble_DiameterY"), QStringLiteral("0"));
    // Only "above zero" is pinned for the two typed sizes, not the value they settle on. The
    // untouched third size must keep its 5.
    EXPECT_GT(workspace->model[0], 0.0f);
    EXPECT_GT(workspace->model[1], 0.0f);
    EXPECT_EQ(workspace->model[2], 5.0f);
}

} // namespace
