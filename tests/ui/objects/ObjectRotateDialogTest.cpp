// The rotate panel: typed relative turns (one axis each, the inputs back to
// 0), quarter turns, the "Global" labels, the quiet reset of the inputs,
// the reset request and the 2D layout.
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/RotateDlg.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>

#include <array>

namespace {

using objectdialogs::DialogTest;

class ObjectRotateDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new RotateDlg(host.get());
        dialog->show();
        // Created after the panel is shown, so it records just what the test itself causes.
        turns = std::make_unique<QSignalSpy>(dialog, &RotateDlg::sigRotateDelta);
    }
    void TearDown() override
    {
        // The spy is released before the base fixture tears down, so it does not outlive the
        // dialog it watches.
        turns.reset();
        DialogTest::TearDown();
    }
    // Gives one recorded turn as its angles about X, Y and Z, in the order of the signal's
    // arguments. The index must exist, so the tests check the count first.
    std::array<float, 3> turn(int index) const
    {
        const QList<QVariant> args = turns->at(index);
        return {args[0].toFloat(), args[1].toFloat(), args[2].toFloat()};
    }
    double value(const char* name) { return child<UnitDoubleSpinBox>(dialog, name)->getValue(); }
    // QTest can send a click to a hidden widget as well, so visibility is checked first. A failed
    // ASSERT leaves this helper but not the calling test, which goes on to its own checks.
    void clickButton(const char* name)
    {
        auto* button = child<QAbstractButton>(dialog, name);
        ASSERT_TRUE(button && button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    RotateDlg* dialog = nullptr;
    std::unique_ptr<QSignalSpy> turns;
};

TEST_F(ObjectRotateDialog, ATypedTurnIsSentOnceAboutItsAxisAndTheInputsReturnToZero)
{
    struct Row
    {
        const char* input;
        const char* typed;
        std::array<float, 3> sent;
    };
    // An input is named after the plane of the turn, and the angle goes to the axis standing
    // upright on it: 45 in XZ is sent as {0, 45, 0}. -720 is the lower limit itself and must still
    // pass. All these values are exact in float, so comparing with == works.
    const Row rows[] = {{"lineEdt_Rotate_XZ", "45", {0, 45, 0}},
                        {"lineEdt_Rotate_YZ", "-720", {-720, 0, 0}},
                        {"lineEdt_Rotate_XY", "12.5", {0, 0, 12.5f}}};
    for (const Row& row : rows) {
        // The counts below are for one row, so the turns of the row before are dropped.
        turns->clear();
        type(child<QWidget>(dialog, row.input), QString::fromLatin1(row.typed));
        ASSERT_EQ(turns->size(), 1) << row.input;
        EXPECT_EQ(turn(0), row.sent) << row.input;
        // All three inputs are read, not just the typed one, so a value left in a neighbour would
        // show up.
        for (const char* name : {"lineEdt_Rotate_YZ", "lineEdt_Rotate_XZ", "lineEdt_Rotate_XY"})
            EXPECT_EQ(value(name), 0.0) << name;
        // Leaving the input afterwards sends nothing more.
        child<QWidget>(dialog, "btn_Reset")->setFocus();
        EXPECT_EQ(turns->size(), 1) << row.input;
    }
    // Enter on 0.00 sends nothing; the inputs stop at 720 either way.
    turns->clear();
    type(child<QWidget>(dialog, "lineEdt_Rotate_XY"), QStringLiteral("0"));
    EXPECT_TRUE(turns->isEmpty());
    for (const char* name : {"lineEdt_Rotate_YZ", "lineEdt_Rotate_XZ", "lineEdt_Rotate_XY"}) {
        // The limits are read from the QDoubleSpinBox inside the unit input, which is the widget
        // that enforces them while typing.
        auto* field = child<QWidget>(dialog, name)->findChild<QDoubleSpinBox*>();
        EXPECT_EQ(field->minimum(), -720.0) << name;
        EXPECT_EQ(field->maximum(), 720.0) << name;
    }
}

TEST_F(ObjectRotateDialog, QuarterTurnButtonsSendTheirFixedTurns)
{
    struct Row
    {
        const char* button;
        std::array<float, 3> sent;
    };
    // In each pair "sub" is the negative quarter turn and "add" the positive one, about the same
    // axis as the typed input of that plane.
    const Row rows[] = {{"btnRotate_subYZ", {-90, 0, 0}}, {"btnRotate_addYZ", {90, 0, 0}},
                        {"btnRotate_subXZ", {0, -90, 0}}, {"btnRotate_addXZ", {0, 90, 0}},
                        {"btnRotate_subXY", {0, 0, -90}}, {"btnRotate_addXY", {0, 0, 90}}};
    for (const Row& row : rows) {
        turns->clear();
        clickButton(row.button);
        ASSERT_EQ(turns->size(), 1) << row.button;
        EXPECT_EQ(turn(0), row.sent) << row.button;
    }
    // The reset request is a signal of its own, so it needs a second spy.
    QSignalSpy resets(dialog, &RotateDlg::sigResetOrientation);
    clickButton("btn_Reset");
    EXPECT_EQ(resets.size(), 1);
}

TEST_F(ObjectRotateDialog, GlobalLabelsShowTwoDecimalsAndTinyAnglesAsZero)
{
    // Two plain decimals would turn -0.001 into "-0.00". The label has to drop the sign once the
    // rounded value is zero.
    dialog->setAbsoluteAngle(-0.001f, 90.0f, 180.0f);
    EXPECT_EQ(child<QLabel>(dialog, "label_xAngle")->text(), QStringLiteral("0.00°"));
    EXPECT_EQ(child<QLabel>(dialog, "label_yAngle")->text(), QStringLiteral("90.00°"));
    EXPECT_EQ(child<QLabel>(dialog, "label_zAngle")->text(), QStringLiteral("180.00°"));
    // -0.004 also rounds to zero and loses its sign, while -45.126 rounds to -45.13 and keeps it.
    dialog->setAbsoluteAngle(12.5f, -0.004f, -45.126f);
    EXPECT_EQ(child<QLabel>(dialog, "label_xAngle")->text(), QStringLiteral("12.50°"));
    EXPECT_EQ(child<QLabel>(dialog, "label_yAngle")->text(), QStringLiteral("0.00°"));
    EXPECT_EQ(child<QLabel>(dialog, "label_zAngle")->text(), QStringLiteral("-45.13°"));
}

TEST_F(ObjectRotateDialog, ResettingTheInputsSendsNothing)
{
    // Watches the input itself, in addition to the panel's turns: a reset that made the input
    // announce its new value could start a turn through it.
    QSignalSpy changes(child<UnitDoubleSpinBox>(dialog, "lineEdt_Rotate_XZ"),
                       QOverload<double>::of(&UnitDoubleSpinBox::valueChanged));
    child<UnitDoubleSpinBox>(dialog, "lineEdt_Rotate_XZ")->setValue(30.0);
    // Forgets whatever setting 30 announced. The turns are not cleared here, so the last check
    // also covers that call: a value set from code sends no turn.
    changes.clear();
    dialog->resetRelativeInputs();
    EXPECT_EQ(value("lineEdt_Rotate_XZ"), 0.0);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(turns->isEmpty());
}

TEST_F(ObjectRotateDialog, A2DShapeTurnsAboutZOnlyAndThePanelShrinks)
{
    // True selects the 2D layout. What belongs to X and Y disappears, and the Z row, the general
    // labels and the reset button stay.
    dialog->setCurObjType(true);
    for (const char* hidden :
         {"label_x", "label_xAngle", "lineEdt_Rotate_YZ", "btnRotate_subYZ", "btnRotate_addYZ",
          "label_y", "label_yAngle", "lineEdt_Rotate_XZ", "btnRotate_subXZ", "btnRotate_addXZ"})
        EXPECT_FALSE(child<QWidget>(dialog, hidden)->isVisible()) << hidden;
    for (const char* shown : {"label", "label_2", "label_z", "label_zAngle", "lineEdt_Rotate_XY",
                              "btnRotate_subXY", "btnRotate_addXY", "btn_Reset"})
        EXPECT_TRUE(child<QWidget>(dialog, shown)->isVisible()) << shown;
    EXPECT_LT(dialog->height(), 300);
    // Switching back must undo the hiding, because one panel serves both kinds of object in turn.
    // The YZ input stands for the group that returns.
    dialog->setCurObjType(false);
    EXPECT_TRUE(child<QWidget>(dialog, "lineEdt_Rotate_YZ")->isVisible());
    EXPECT_GE(dialog->height(), 260);
}

} // namespace
