// The move panel: typed absolute positions (the exact values it was given
// come back for the axes the user left alone), the anchor buttons, 2D and
// 3D heights, and the centre-to-centre mode with its pick state, controls
// and pointer.
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/MoveDlg.h"
#include "widgets/MenuTitleWdg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <array>

namespace {

using objectdialogs::DialogTest;

// The tests drive the panel from both sides: values set through its methods, as the page would do,
// and clicks and typing, as a user would. Two spies record the positions and anchor modes it
// sends, while the centre-to-centre tests add their own.
class ObjectMoveDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new MoveDlg(facade(), host.get());
        dialog->show();
        // Attached after the panel is built and shown, so signals sent during that are not
        // counted.
        moves = std::make_unique<QSignalSpy>(dialog, &MoveDlg::sigMoveObj);
        anchors = std::make_unique<QSignalSpy>(dialog, &MoveDlg::sigSetAnchorMode);
    }
    void TearDown() override
    {
        // The spies go before the base fixture takes down its part, the reverse of the order in
        // SetUp.
        moves.reset();
        anchors.reset();
        DialogTest::TearDown();
    }

    // The axis is 0, 1 or 2 for X, Y and Z and is not checked.
    QWidget* input(int axis)
    {
        const char* names[3] = {"lineEdt_Move_X", "lineEdt_Move_Y", "lineEdt_Move_Z"};
        return child<QWidget>(dialog, names[axis]);
    }
    // Reads the latest signal and needs at least one, so the caller asserts the number of moves
    // first.
    std::array<float, 3> lastMove() const
    {
        const QList<QVariant> args = moves->back();
        return {args[0].toFloat(), args[1].toFloat(), args[2].toFloat()};
    }
    QRadioButton* radio(const char* name) { return child<QRadioButton>(dialog, name); }
    // A hidden or disabled button fails here by name rather than swallowing the click. The failed
    // ASSERT ends this helper, not the test.
    void clickButton(const char* name)
    {
        auto* button = child<QAbstractButton>(dialog, name);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
        // On the mark of a radio button, which takes the click.
        const QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2)
                                                              : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }
    // True only when the align button and all three inputs are enabled; false means that at least
    // one of them is not.
    bool controlsEnabled()
    {
        return child<QWidget>(dialog, "btnAlignStock")->isEnabled() && input(0)->isEnabled() &&
               input(1)->isEnabled() && input(2)->isEnabled();
    }

    MoveDlg* dialog = nullptr;
    std::unique_ptr<QSignalSpy> moves;
    std::unique_ptr<QSignalSpy> anchors;
};

TEST_F(ObjectMoveDialog, EnterSendsThePositionAndUntouchedAxesKeepTheExactValuesGiven)
{
    // `typed` goes into the input of `axis`, and `sent` is the whole position expected. With 600,
    // 0.004, 0 given and 5 typed for Y, X goes out as 600 although its input shows 500.00.
    struct Row
    {
        const char* what;
        std::array<float, 3> given;
        int axis;
        const char* typed;
        std::array<float, 3> sent;
    };
    const Row rows[] = {
        {"X unchanged, Enter", {1.5f, 2.0f, 3.0f}, 0, "1.5", {1.5f, 2.0f, 3.0f}},
        {"beyond the range and a third decimal", {600.0f, 0.004f, 0.0f}, 1, "5", {600, 5, 0}},
        {"below the range", {-750.25f, 10.0f, 7.125f}, 2, "-2", {-750.25f, 10.0f, -2.0f}},
    };
    for (const Row& row : rows) {
        moves->clear();
        dialog->setObjPos(row.given[0], row.given[1], row.given[2]);
        // Setting the position from outside must not send a move, or the page would get its own
        // values back as a command.
        EXPECT_TRUE(moves->isEmpty()) << row.what;
        type(input(row.axis), QString::fromLatin1(row.typed));
        ASSERT_EQ(moves->size(), 1) << row.what;
        // Exact comparison works because each value in `sent` has an exact float form.
        EXPECT_EQ(lastMove(), row.sent) << row.what;
        EXPECT_EQ(dialog->objPos(), row.sent) << row.what;
    }
    // The input shows the clamped, rounded value meanwhile.
    dialog->setObjPos(600.0f, 0.004f, 0.0f);
    // Formatted with the default locale, as the decimal sign differs between systems.
    EXPECT_EQ(editOf(input(0))->text(), QLocale().toString(500.0, 'f', 2));
    EXPECT_EQ(editOf(input(1))->text(), QLocale().toString(0.0, 'f', 2));
}

// The mode is level * 5 + corner, with levels centre 0, top 1, bottom 2 and corners centre 0,
// left-top 1, left-bottom 2, right-top 3, right-bottom 4. A click replaces one part and keeps the
// other: 7 is top with left-bottom, and right-top turns it into 1 * 5 + 3 = 8.
TEST_F(ObjectMoveDialog, AnchorButtonsSendLevelTimesFivePlusCorner)
{
    struct Row
    {
        int shown;
        const char* clicked;
        int sent;
    };
    const Row rows[] = {
        {4, "radioButton_3D_Top", 9},     // right-bottom, then "Top"
        {10, "radioButton_leftTop", 11},  // "Bottom", then left-top
        {0, "radioButton_3D_Bottom", 10}, // centre, then "Bottom"
        {7, "radioButton_rightTop", 8},   // "Top", then right-top
        {14, "radioButton_center", 10},   // "Bottom", then the centre
    };
    for (const Row& row : rows) {
        // The spy keeps signals from earlier rows, and both the count and front() below need this
        // row's alone.
        anchors->clear();
        dialog->setAnchorMode(row.shown);
        EXPECT_TRUE(anchors->isEmpty()) << row.shown;
        clickButton(row.clicked);
        ASSERT_EQ(anchors->size(), 1) << row.clicked;
        EXPECT_EQ(anchors->front().at(0).toInt(), row.sent) << row.clicked;
    }
}

// Valid modes run from 0 to 14. 13 is 2 * 5 + 3, the bottom with right-top, while 15 and -1 fall
// outside and select the centre in both groups.
TEST_F(ObjectMoveDialog, SetAnchorModeChecksCornerAndHeightOrTheCentreForOtherValues)
{
    struct Row
    {
        int mode;
        const char* corner;
        const char* level;
    };
    const Row rows[] = {{7, "radioButton_leftBottom", "radioButton_3D_Top"},
                        {13, "radioButton_rightTop", "radioButton_3D_Bottom"},
                        {15, "radioButton_center", "radioButton_3D_Center"},
                        {-1, "radioButton_center", "radioButton_3D_Center"}};
    for (const Row& row : rows) {
        // Starts from right-top at centre height, which differs from every row in corner or level,
        // so a second call that did nothing would fail.
        dialog->setAnchorMode(3);
        dialog->setAnchorMode(row.mode);
        EXPECT_TRUE(radio(row.corner)->isChecked()) << row.mode;
        EXPECT_TRUE(radio(row.level)->isChecked()) << row.mode;
    }
    EXPECT_TRUE(anchors->isEmpty());
}

TEST_F(ObjectMoveDialog, A2DSelectionHidesZAndTheHeightColumn)
{
    dialog->setCurObjType(true);
    EXPECT_FALSE(input(2)->isVisible());
    EXPECT_FALSE(child<QWidget>(dialog, "widget3D")->isVisible());
    // That is 412 - 88 = 324.
    EXPECT_EQ(dialog->height(), 412 - 2 * (32 + 12));
    dialog->setCurObjType(false);
    EXPECT_TRUE(input(2)->isVisible());
    EXPECT_TRUE(child<QWidget>(dialog, "widget3D")->isVisible());
    // Back to exactly 412, so switching between 2D and 3D does not make the panel drift in size.
    EXPECT_EQ(dialog->height(), 412);
}

TEST_F(ObjectMoveDialog, CentreToCentreTurnsOnAndOffByItsButton)
{
    QSignalSpy modes(dialog, &MoveDlg::sigCenterToCenter);
    auto* button = child<QPushButton>(dialog, "btnAlignCenter");
    auto* prompt = child<QLabel>(dialog, "label_prompt_information");
    EXPECT_FALSE(prompt->isVisible());

    clickButton("btnAlignCenter");
    ASSERT_EQ(modes.size(), 1);
    EXPECT_TRUE(modes.back().at(0).toBool());
    EXPECT_EQ(button->text(), QStringLiteral("Exit C2C Mode"));
    EXPECT_FALSE(controlsEnabled());
    // The pick state in the workspace goes to 1 with the click, together with the signal, the
    // caption, the prompt and the pointer; leaving has to undo them all.
    EXPECT_EQ(workspace->centreMode, 1);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->text(), QStringLiteral("Step 1: Please select original reference graphic."));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);

    // The page's progress only changes the text.
    dialog->sltUpdateMoveDlgInfo(1);
    EXPECT_EQ(prompt->text(), QStringLiteral("Step 2: Please select target graphic."));
    EXPECT_TRUE(button->isEnabled());

    clickButton("btnAlignCenter");
    ASSERT_EQ(modes.size(), 2);
    EXPECT_FALSE(modes.back().at(0).toBool());
    EXPECT_EQ(button->text(), QStringLiteral("Center to Center"));
    EXPECT_TRUE(controlsEnabled());
    EXPECT_EQ(workspace->centreMode, 0);
    EXPECT_FALSE(prompt->isVisible());
    // Qt keeps override cursors on a stack, so null here means that each one set was also
    // restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Done by the page: the panel leaves the mode without a signal.
    clickButton("btnAlignCenter");
    // The page moves the pick state on first and then reports the end of the mode with 2.
    facade()->setCentertoCenterMode(2);
    dialog->sltUpdateMoveDlgInfo(2);
    // The third signal comes from entering the mode just above; leaving it added none.
    EXPECT_EQ(modes.size(), 3);
    EXPECT_TRUE(controlsEnabled());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ObjectMoveDialog, ClosingInStepTwoLeavesTheModeBeforeThePanelHides)
{
    clickButton("btnAlignCenter");
    dialog->sltUpdateMoveDlgInfo(1);
    facade()->setCentertoCenterMode(2);
    // Created after the mode was entered, so the one signal counted below is the one for leaving.
    QSignalSpy modes(dialog, &MoveDlg::sigCenterToCenter);
    // The starting values are the opposite of what is expected, so a close signal that did not
    // arrive fails each check.
    struct AtClose
    {
        int pickState = -1;
        bool pointer = true;
        bool enabled = false;
        bool visible = false;
        QString name;
    } seen;
    // Takes the state at the moment of the signal. After the click the panel is already hidden,
    // and the order of the steps could no longer be told.
    QObject::connect(dialog, &MoveDlg::sigcloseBtnCheckable, dialog, [&](const QString& name) {
        seen = {workspace->centreMode, QApplication::overrideCursor() != nullptr, controlsEnabled(),
                dialog->isVisible(), name};
    });
    clickButton("btnImgCloseWindow");
    EXPECT_EQ(seen.name, QStringLiteral("MoveDlg"));
    EXPECT_EQ(seen.pickState, 0);
    EXPECT_FALSE(seen.pointer);
    EXPECT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.visible) << "the mode ends before the panel hides";
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(modes.size(), 1);
    EXPECT_FALSE(modes.front().at(0).toBool());
    EXPECT_FALSE(dialog->isCenterToCenter());
}

// The mode was not entered here, so progress 1 may change the prompt's text but must neither show
// it nor change the button's caption.
TEST_F(ObjectMoveDialog, ProgressOfTheFirstPickDoesNotShowAHiddenPrompt)
{
    dialog->sltUpdateMoveDlgInfo(1);
    auto* prompt = child<QLabel>(dialog, "label_prompt_information");
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(prompt->text(), QStringLiteral("Step 2: Please select target graphic."));
    EXPECT_EQ(child<QPushButton>(dialog, "btnAlignCenter")->text(),
              QStringLiteral("Center to Center"));
}

} // namespace
