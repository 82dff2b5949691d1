// The scale panel: typed target sizes with and without "Lock ratio", the
// 2D case, no selection, sizes that are not finite or would flatten or
// invert the selection (shown back, nothing sent), the reset without a
// selection, and the lock switching the gizmo's uniform scale.
#include "render/gizmo/Gizmo3DState.h"
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/ScaleDlg.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <array>

namespace {

using objectdialogs::DialogTest;

class ObjectScaleDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new ScaleDlg(host.get());
        dialog->show();
        scales = std::make_unique<QSignalSpy>(dialog, &ScaleDlg::sigScaleObj);
    }
    void TearDown() override
    {
        // Released ahead of the base fixture's tear-down, so the spy does not outlive the panel.
        scales.reset();
        DialogTest::TearDown();
    }
    // Axis 0, 1, 2 stands for X, Y, Z. Other values would read past the name table.
    QWidget* input(int axis)
    {
        const char* names[3] = {"UnitDouble_ScaleX", "UnitDouble_ScaleY", "UnitDouble_ScaleZ"};
        return child<QWidget>(dialog, names[axis]);
    }
    // The sizes as the inputs show them, narrowed to float so that they compare directly with the
    // sent and the remembered sizes.
    std::array<float, 3> shown()
    {
        std::array<float, 3> values{};
        for (int axis = 0; axis < 3; ++axis)
            values[axis] =
                static_cast<float>(static_cast<UnitDoubleSpinBox*>(input(axis))->getValue());
        return values;
    }
    // Needs at least one recorded signal, since back() on an empty spy is undefined. The tests
    // assert the count before calling it.
    std::array<float, 3> lastScale() const
    {
        const QList<QVariant> args = scales->back();
        return {args[0].toFloat(), args[1].toFloat(), args[2].toFloat()};
    }
    void setLock(bool on)
    {
        auto* box = child<QCheckBox>(dialog, "checkBox");
        // A click toggles, so it is made just when the state differs. The point near the left edge
        // hits the box and not the empty space beside the label.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }

    ScaleDlg* dialog = nullptr;
    std::unique_ptr<QSignalSpy> scales;
};

TEST_F(ObjectScaleDialog, TypedSizesScaleTheOtherAxesAlikeOnlyWithTheLock)
{
    struct Row
    {
        const char* what;
        bool lock;
        std::array<float, 3> last;
        int axis;
        const char* typed;
        std::array<float, 3> sent;
    };
    // With the lock, typed size divided by last size is the factor for all axes: X from 10 to 20
    // is 2, giving {20, 40, 60}, and Y from 20 to 10 is 0.5, giving {5, 10, 15}. A last size of 0
    // gives no factor, so just the typed axis changes. A flat model's Z stays 0, as 0 times 2 is
    // 0.
    const Row rows[] = {
        {"locked X", true, {10, 20, 30}, 0, "20", {20, 40, 60}},
        {"unlocked X", false, {10, 20, 30}, 0, "20", {20, 20, 30}},
        {"locked Y", true, {10, 20, 30}, 1, "10", {5, 10, 15}},
        {"locked Z", true, {10, 20, 30}, 2, "15", {5, 10, 15}},
        {"locked, last X 0", true, {0, 20, 30}, 0, "5", {5, 20, 30}},
        {"locked, a flat model", true, {20, 10, 0}, 0, "40", {40, 20, 0}},
    };
    for (const Row& row : rows) {
        setLock(row.lock);
        dialog->setHasSelection(true);
        dialog->setCurObjType(false);
        dialog->setObjSize(row.last[0], row.last[1], row.last[2]);
        // Cleared after the set-up calls, so the single expected signal can come from the typing
        // alone.
        scales->clear();
        type(input(row.axis), QString::fromLatin1(row.typed));
        ASSERT_EQ(scales->size(), 1) << row.what;
        // The sent sizes, the inputs and the remembered sizes must agree. The next factor starts
        // from the remembered ones, so a stale value would distort the following edit.
        EXPECT_EQ(lastScale(), row.sent) << row.what;
        EXPECT_EQ(shown(), row.sent) << row.what;
        EXPECT_EQ(dialog->objSize(), row.sent) << row.what;
    }
}

TEST_F(ObjectScaleDialog, A2DShapeSendsZAsZeroWithoutAZInput)
{
    dialog->setHasSelection(true);
    dialog->setCurObjType(true);
    dialog->setObjSize(10, 20, 0);
    EXPECT_FALSE(input(2)->isVisible());
    // That is 184, against the 240 of the 3D layout.
    EXPECT_EQ(dialog->height(), 240 - 32 - 2 * 12);
    type(input(0), QStringLiteral("30"));
    ASSERT_EQ(scales->size(), 1);
    // The lock is ticked from the start and this test leaves it so: 10 to 30 is a factor of 3, 20
    // becomes 60, and Z stays 0.
    EXPECT_EQ(lastScale(), (std::array<float, 3>{30, 60, 0}));
}

TEST_F(ObjectScaleDialog, WithoutASelectionTypedSizesStayAndNothingIsSent)
{
    dialog->setHasSelection(false);
    type(input(0), QStringLiteral("12"));
    type(input(1), QStringLiteral("-3"));
    EXPECT_TRUE(scales->isEmpty());
    // Without a selection there is nothing to keep in proportion, so 12 in X leaves Y alone
    // despite the lock, and -3 is not turned back.
    EXPECT_EQ(shown(), (std::array<float, 3>{12, -3, 0}));
    dialog->setObjSize(1, 2, 3);
    EXPECT_TRUE(scales->isEmpty());
}

TEST_F(ObjectScaleDialog, SizesThatFlattenInvertOrOverflowShowTheLastSizesAgain)
{
    struct Row
    {
        const char* what;
        bool lock;
        bool flat;
        std::array<float, 3> last;
        int axis;
        const char* typed;
    };
    // 0 would flatten the selection and -5 would mirror it, with or without the lock. In the last
    // row the typed X is fine, but its factor of 10 takes Y from 3e38 to 3e39, past the float
    // limit of about 3.4e38.
    const Row rows[] = {
        {"0, locked", true, false, {10, 20, 30}, 0, "0"},
        {"-5, locked", true, false, {10, 20, 30}, 0, "-5"},
        {"0, unlocked", false, false, {10, 20, 30}, 1, "0"},
        {"-5 in Z, unlocked", false, false, {10, 20, 30}, 2, "-5"},
        {"-5 on a 2D shape", false, true, {10, 20, 0}, 0, "-5"},
        {"a ratio past the largest float", true, false, {1, 3e38f, 1}, 0, "10"},
    };
    for (const Row& row : rows) {
        setLock(row.lock);
        dialog->setHasSelection(true);
        dialog->setCurObjType(row.flat);
        dialog->setObjSize(row.last[0], row.last[1], row.last[2]);
        // Read back from the inputs, not taken from the row, so the comparison is with what was
        // really on show before the typing.
        const std::array<float, 3> before = shown();
        scales->clear();
        type(input(row.axis), QString::fromLatin1(row.typed));
        EXPECT_TRUE(scales->isEmpty()) << row.what;
        EXPECT_EQ(shown(), before) << row.what;
        EXPECT_EQ(dialog->objSize(), before) << row.what;
    }
}

TEST_F(ObjectScaleDialog, NoSelectionResetsTo3DAtFullHeight)
{
    dialog->setHasSelection(true);
    dialog->setCurObjType(true);
    dialog->setObjSize(5, 6, 0);
    // Losing the selection must undo the 2D layout as well as the sizes, or the next 3D object
    // would find no Z input.
    dialog->setHasSelection(false);
    EXPECT_TRUE(input(2)->isVisible());
    EXPECT_EQ(dialog->height(), 240);
    EXPECT_EQ(shown(), (std::array<float, 3>{}));
    EXPECT_EQ(dialog->objSize(), (std::array<float, 3>{}));
}

TEST_F(ObjectScaleDialog, LockRatioSwitchesTheGizmosUniformScale)
{
    // The gizmo state lives outside the panel, so its starting value is checked before the lock is
    // touched.
    EXPECT_TRUE(gizmo3DState().uniformScale) << "the lock starts ticked";
    QSignalSpy links(dialog, &ScaleDlg::sigIsLinkXYZ);
    setLock(false);
    EXPECT_FALSE(gizmo3DState().uniformScale);
    setLock(true);
    EXPECT_TRUE(gizmo3DState().uniformScale);
    // Two clicks, two signals, each with the new state: first off, then on.
    ASSERT_EQ(links.size(), 2);
    EXPECT_FALSE(links.at(0).at(0).toBool());
    EXPECT_TRUE(links.at(1).at(0).toBool());
    // Closing keeps both.
    dialog->sltCloseWindow();
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBox")->isChecked());
    EXPECT_TRUE(gizmo3DState().uniformScale);
}

} // namespace
