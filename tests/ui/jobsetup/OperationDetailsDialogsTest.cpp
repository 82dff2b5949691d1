/*
 * Drives the job setup dialogs as a user would, by mouse and key events on widgets found by object
 * name, and checks what they show and which signals they emit. Machine state reaches them through
 * the CNCStateManager singleton, so the fixtures reset it around each test, and tests that depend
 * on a model report it before they prepare the dialog. The base fixture holds the input helpers;
 * one derived fixture adds a controller and a command recorder for the 3D probe, the other
 * collects the main dialog's signals and supplies a manual clock and scripted answers to modal
 * boxes.
 */
#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "ui/jobsetup/MapPatternWidget.h"
#include "ui/jobsetup/OperationDetailsCfg3DProbeDlg.h"
#include "ui/jobsetup/OperationDetailsCfgAutoLevelingDlg.h"
#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"
#include "ui/jobsetup/OperationDetailsCfgZProbeDlg.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

class OperationDetailsDialogs : public ::testing::Test
{
protected:
    // The state manager is shared by the whole process, so a model or position reported in one
    // test would otherwise still be there in the next.
    void SetUp() override { CNCStateManager::getInstance().updateStatus(CNCStatus()); }
    void TearDown() override { CNCStateManager::getInstance().updateStatus(CNCStatus()); }

    // Searches the whole child tree by type and object name. A function that returns a value
    // cannot use ASSERT, so a missing name is recorded as a failure and the null pointer goes back
    // to the caller.
    template <typename W> static W* find(QWidget& dialog, const char* name)
    {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A radio button reacts only on its indicator and text, and a layout may make it wider than
    // that, so a click at its centre could miss; eight pixels from the left hits the indicator.
    // Other buttons are clicked at their centre, the default of mouseClick.
    static void click(QWidget& dialog, const char* name)
    {
        auto* button = find<QAbstractButton>(dialog, name);
        if (qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The real spin box is a child of UnitDoubleSpinBox. Ctrl+A selects the old text so that the
    // first key replaces it; otherwise the new digits would be mixed with the old ones.
    static void type(QWidget& dialog, const char* field, const QString& text)
    {
        auto* spin = find<UnitDoubleSpinBox>(dialog, field)->findChild<QDoubleSpinBox*>();
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
    }
    // The field's text with its decimals, in the C locale.
    static QString shownText(QWidget& dialog, const char* field)
    {
        return find<UnitDoubleSpinBox>(dialog, field)->text();
    }
    // Steps with the arrow keys, as a user would. At most one of the two loops runs, depending on
    // which side of the current entry the target lies. A text that is not in the list gives -1 and
    // ends the helper at the ASSERT, before a loop could chase an index that does not exist.
    static void choose(QWidget& dialog, const char* name, const QString& wanted)
    {
        auto* combo = find<QComboBox>(dialog, name);
        const int target = combo->findText(wanted);
        ASSERT_GE(target, 0) << wanted.toStdString();
        combo->setFocus();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    // Puts the spindle at machine (-300, -200) and work (10, 20). The work origin is the
    // difference, (-310, -220), from which the expected offsets of the work origin dialog are
    // worked out.
    static void reportModel(int index)
    {
        CNCStatus status;
        status.info.modelCode = index;
        status.machinePos.x = -300;
        status.machinePos.y = -200;
        status.workPos.x = 10;
        status.workPos.y = 20;
        CNCStateManager::getInstance().updateStatus(status);
    }
};

// Reference 1 is the work origin and 2 the path origin. The number 3 leaves the radio buttons as
// they are, while both offsets are still taken over. OK reports the choice with its offsets and
// hides the dialog; Cancel emits sigCloseMaskLayer instead.
TEST_F(OperationDetailsDialogs, TheZProbeDialogKeepsAnUnknownReferenceAndReportsItsChoice)
{
    OperationDetailsCfgZProbeDlg dialog;
    dialog.show();
    QSignalSpy configured(&dialog, &OperationDetailsCfgZProbeDlg::sigZProbeConfigured);
    QSignalSpy masked(&dialog, &OperationDetailsCfgZProbeDlg::sigCloseMaskLayer);
    ASSERT_TRUE(find<QRadioButton>(dialog, "rbPathOrigin")->isChecked());

    dialog.setUI(3, 1.5, 2);
    EXPECT_TRUE(find<QRadioButton>(dialog, "rbPathOrigin")->isChecked()) << "kept";
    EXPECT_EQ(shownText(dialog, "doubleSpin_XOffset"), "1.50");
    EXPECT_EQ(shownText(dialog, "doubleSpin_YOffset"), "2.00");

    click(dialog, "rbWorkOrigin");
    type(dialog, "doubleSpin_XOffset", "10");
    type(dialog, "doubleSpin_YOffset", "20");
    click(dialog, "btnTxtMain_ZProbe_OK");
    ASSERT_EQ(configured.count(), 1);
    EXPECT_EQ(configured.at(0).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(configured.at(0).at(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(configured.at(0).at(2).toDouble(), 20);
    EXPECT_EQ(masked.count(), 0) << "OK does not lift the mask";
    EXPECT_FALSE(dialog.isVisible());

    dialog.setUI(2, 0, 0);
    EXPECT_TRUE(find<QRadioButton>(dialog, "rbPathOrigin")->isChecked());
    dialog.show();
    click(dialog, "pushButton_ZProbe_Cancel");
    EXPECT_EQ(masked.count(), 1);
    EXPECT_EQ(configured.count(), 1) << "nothing configured on Cancel";
}

// The step shown is the span divided by the number of points: 100 / 5 = 20 and 60 / 5 = 12 with
// the initial five, then 100 / 15 = 6.67.
TEST_F(OperationDetailsDialogs, TheLevellingDialogShowsTheSpanOverThePointsAndReportsTheGrid)
{
    OperationDetailsCfgAutoLevelingDlg dialog;
    dialog.show();
    QSignalSpy configured(&dialog, &OperationDetailsCfgAutoLevelingDlg::sigUpdateLevelingConfig);
    QSignalSpy masked(&dialog, &OperationDetailsCfgAutoLevelingDlg::sigCloseMaskLayer);
    dialog.setTableValue(0, 0, 100, 60);
    EXPECT_EQ(find<QLabel>(dialog, "label_AutoLeveling_MaxX")->text(), "100.00");
    EXPECT_EQ(find<QLabel>(dialog, "label_AutoLeveling_StepX")->text(), "20.00")
        << "the span over the points, not the gaps";
    EXPECT_EQ(find<QLabel>(dialog, "label_AutoLeveling_StepY")->text(), "12.00");

    choose(dialog, "comboBox_Ponints_X", "15");
    EXPECT_EQ(find<QLabel>(dialog, "label_AutoLeveling_StepX")->text(), "6.67");
    // updateStep rewrites the step labels, 60 / 3 = 20 for Y, but not the chosen counts: OK still
    // reports 15 from the X list and the unchanged 5 for Y.
    dialog.updateStep(2, 3);
    EXPECT_EQ(find<QLabel>(dialog, "label_AutoLeveling_StepY")->text(), "20.00");

    click(dialog, "btnTxtMain_AutoLeveling_OK");
    ASSERT_EQ(configured.count(), 1);
    EXPECT_EQ(configured.at(0), (QList<QVariant>{15, 5, 5}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(masked.count(), 0);

    dialog.show();
    click(dialog, "pushButton_AutoLeveling_Cancel");
    EXPECT_EQ(masked.count(), 1);
    EXPECT_EQ(configured.count(), 1);
}

// The flag of setAnchorState says whether the job has four axes: true leaves the four-axis origin
// as the one choice, false brings the fences back and returns to Anchor1. An offset is the work
// origin less the base's machine position, so it changes with the base although the origin itself
// stays where it is.
TEST_F(OperationDetailsDialogs, TheWorkOriginDialogOffersTheBasesTheMachineHas)
{
    reportModel(2); // one fence only
    OperationDetailsCfgWorkOriginDlg dialog;
    dialog.show();
    auto* anchor1 = find<QRadioButton>(dialog, "radioButton_Anchor1");
    auto* anchor2 = find<QRadioButton>(dialog, "radioButton_Anchor2");
    auto* fourAxis = find<QRadioButton>(dialog, "radioButton_4AxisOrigin");
    auto* current = find<QRadioButton>(dialog, "radioButton_CurrentPos");
    dialog.setAnchorState(false);
    EXPECT_FALSE(anchor2->isEnabled());
    EXPECT_TRUE(anchor1->isEnabled());
    EXPECT_FALSE(fourAxis->isEnabled());

    dialog.setAnchorState(true);
    EXPECT_TRUE(fourAxis->isChecked());
    EXPECT_TRUE(fourAxis->isEnabled());
    EXPECT_FALSE(anchor1->isEnabled());
    EXPECT_FALSE(anchor2->isEnabled());
    EXPECT_FALSE(current->isEnabled());
    // The origin (-310, -220) seen from the four-axis origin.
    const MachineConfig c;
    EXPECT_NEAR(find<UnitDoubleSpinBox>(dialog, "doubleSpin_X_Offset")->getValue(),
                -310 - c.anchor1X - c.rotationOffsetX, 1e-6);
    EXPECT_EQ(dialog.selectedAnchorIndex(), 4);

    dialog.setAnchorState(false);
    EXPECT_TRUE(anchor1->isChecked()) << "back to Anchor1";
    EXPECT_NEAR(find<UnitDoubleSpinBox>(dialog, "doubleSpin_X_Offset")->getValue(),
                -310 - c.anchor1X, 1e-6);
    EXPECT_NEAR(find<UnitDoubleSpinBox>(dialog, "doubleSpin_Y_Offset")->getValue(),
                -220 - c.anchor1Y, 1e-6);

    // A dialog that already exists follows a change of model: after the new report and another
    // setAnchorState call the second fence is offered.
    reportModel(0);
    dialog.setAnchorState(false);
    EXPECT_TRUE(anchor2->isEnabled());
}

// OK emits one of two signals, chosen by the mode button that is checked: sigAnchorConfigured with
// the base's index and offsets, or sigXYZProbe with a finished command text. Base 3 is the current
// position and carries zero offsets.
TEST_F(OperationDetailsDialogs, TheWorkOriginDialogReportsAnOffsetOrAProbeCommand)
{
    reportModel(0);
    OperationDetailsCfgWorkOriginDlg dialog;
    QSignalSpy anchored(&dialog, &OperationDetailsCfgWorkOriginDlg::sigAnchorConfigured);
    QSignalSpy probed(&dialog, &OperationDetailsCfgWorkOriginDlg::sigXYZProbe);
    QSignalSpy masked(&dialog, &OperationDetailsCfgWorkOriginDlg::sigCloseMaskLayer);
    dialog.show();
    click(dialog, "radioButton_CurrentPos");
    EXPECT_DOUBLE_EQ(find<UnitDoubleSpinBox>(dialog, "doubleSpin_X_Offset")->getValue(), 0);
    EXPECT_DOUBLE_EQ(find<UnitDoubleSpinBox>(dialog, "doubleSpin_Y_Offset")->getValue(), 0);
    click(dialog, "btnTxtMain_Details_OK");
    ASSERT_EQ(anchored.count(), 1);
    EXPECT_EQ(anchored.at(0), (QList<QVariant>{3, 0.0, 0.0}));
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    click(dialog, "pushButton_SetByXYZProbe");
    EXPECT_EQ(find<QPushButton>(dialog, "pushButton_SetByXYZProbe")->isChecked(), true);
    EXPECT_FALSE(find<QPushButton>(dialog, "pushButton_AutoSetByOffect")->isChecked());
    click(dialog, "btnTxtMain_Details_OK");
    ASSERT_EQ(probed.count(), 1);
    EXPECT_EQ(probed.at(0).at(0).toString(), "M495.3 H9 D3.175") << "the initial values";

    // The mode survives hiding: the probe button is not clicked again, yet OK sends a second probe
    // command. Whole numbers are written without decimals, H12 and D6.
    dialog.show();
    type(dialog, "doubleSpin_ProbeHeight", "12");
    type(dialog, "doubleSpin_ToolDiameter", "6");
    click(dialog, "btnTxtMain_Details_OK");
    ASSERT_EQ(probed.count(), 2);
    EXPECT_EQ(probed.at(1).at(0).toString(), "M495.3 H12 D6");
    EXPECT_EQ(anchored.count(), 1);

    dialog.show();
    click(dialog, "pushButton_Details_Cancel");
    EXPECT_EQ(masked.count(), 1);
    EXPECT_EQ(probed.count(), 2);
}

// The recorder is attached before the dialog exists, so it sees whatever the dialog sends. The
// dialog is given a pointer to the controller and is destroyed in TearDown, before the status is
// reset and before the controller goes.
class OperationDetailsDialogs3DProbe : public OperationDetailsDialogs
{
protected:
    void SetUp() override
    {
        OperationDetailsDialogs::SetUp();
        recorder.attach(*controller.advancedProcessingManager());
        dialog = std::make_unique<OperationDetailsCfg3DProbeDlg>(&controller);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        OperationDetailsDialogs::TearDown();
    }
    // Finds the Centre tab as the parent of its first radio button and takes the line edits in
    // child order: 0 is X, 1 is Y and 2 is Z. isHidden looks at the row's own flag, so the answer
    // does not depend on whether the tab or the dialog is on screen.
    bool rowShown(int index) const
    {
        auto* tab =
            dialog->findChild<QWidget*>(QStringLiteral("radioButton_Center_1"))->parentWidget();
        const QList<QLineEdit*> edits = tab->findChildren<QLineEdit*>();
        return !edits.at(index)->parentWidget()->isHidden();
    }
    manager_test::Recorder recorder;
    MachineController controller;
    std::unique_ptr<OperationDetailsCfg3DProbeDlg> dialog;
};

// Variants 4 to 6 repeat the X and Y choice of 1 to 3 and add Z, so 2 shows X alone and 5 shows X
// and Z. The note changes along with Z.
TEST_F(OperationDetailsDialogs3DProbe, CentreVariantsShowOnlyTheirOffsetsAndTheirNote)
{
    click(*dialog, "pushButton_Center");
    const struct
    {
        int id;
        bool x, y, z;
        const char* noteStart;
    } cases[] = {
        {1, true, true, false, "Note1:First"},  {2, true, false, false, "Note1:First"},
        {3, false, true, false, "Note1:First"}, {4, true, true, true, "Z Offset:"},
        {5, true, false, true, "Z Offset:"},    {6, false, true, true, "Z Offset:"},
    };
    for (const auto& c : cases) {
        // The Latin-1 temporary lives until the end of the full expression, so the pointer from
        // constData() stays valid for the whole click.
        click(*dialog, QStringLiteral("radioButton_Center_%1").arg(c.id).toLatin1().constData());
        EXPECT_EQ(rowShown(0), c.x) << c.id;
        EXPECT_EQ(rowShown(1), c.y) << c.id;
        EXPECT_EQ(rowShown(2), c.z) << c.id;
        EXPECT_TRUE(find<QLabel>(*dialog, "label_CenterNote")->text().startsWith(c.noteStart))
            << c.id;
    }
}

TEST_F(OperationDetailsDialogs3DProbe, OkRunsTheCycleOfTheTabAndCorner)
{
    click(*dialog, "pushButton_Inside");
    click(*dialog, "radioButton_Inside_2"); // Top-Right
    click(*dialog, "btnTxtMain_Details_OK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Tab 1, mode 2: the inside corners follow the four outside ones.
    EXPECT_EQ(recorder.commands, std::vector<std::string>{"M480.6 X20.000 Y20.000 Z2.000 D2.000"});
}

// Keys that cannot lead to a valid number are dropped as they are typed, here the minus sign and
// the fourth decimal. A number above 1000 can still be typed, and hasAcceptableInput is what tells
// it apart. selectAll before each entry makes the new text replace the old.
TEST_F(OperationDetailsDialogs3DProbe, AnInputRefusesANegativeNumberAndAFourthDecimal)
{
    auto* edit = dialog->findChildren<QLineEdit*>().first();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "-5");
    EXPECT_EQ(edit->text(), "5");
    edit->selectAll();
    QTest::keyClicks(edit, "1.2345");
    EXPECT_EQ(edit->text(), "1.234");
    edit->selectAll();
    QTest::keyClicks(edit, "1001");
    EXPECT_FALSE(edit->hasAcceptableInput()) << "above 1000";
}

// The program's extents are global variables, set before the dialog is built: x 2 to 62 and y 3 to
// 33, a job of 60 x 30. The dialog gets the manual clock before anything is clicked, so a test
// decides when its time moves on. What the dialog emits is appended to the containers at the end
// of the class.
class OperationDetailsDialogsMain : public OperationDetailsDialogs
{
protected:
    void SetUp() override
    {
        OperationDetailsDialogs::SetUp();
        CNC::vars.resetDefaults();
        CNC::vars.set("xmin", 2);
        CNC::vars.set("ymin", 3);
        CNC::vars.set("xmax", 62);
        CNC::vars.set("ymax", 33);
        dialog = std::make_unique<OperationDetailsDlg>();
        dialog->setClock(clock);
        QObject::connect(dialog.get(), &OperationDetailsDlg::sigExecCommand,
                         [this](const QString& c) { sent << c; });
        QObject::connect(dialog.get(), &OperationDetailsDlg::sigWorkOriginConfigured,
                         [this](int a, double x, double y) {
                             origins.push_back({double(a), x, y});
                         });
        QObject::connect(dialog.get(), &OperationDetailsDlg::sigRunAllConfig,
                         [this](const OperationRunConfig& c, bool buffer) {
                             runs.push_back(c);
                             buffered.push_back(buffer);
                         });
    }
    // The containers are declared after the dialog and so would be destroyed before it. Resetting
    // the dialog here makes sure that no signal can reach them once they are gone, and that it no
    // longer exists when the variables and the status are reset.
    void TearDown() override
    {
        dialog.reset();
        CNC::vars.resetDefaults();
        OperationDetailsDialogs::TearDown();
    }
    // Writes into the fixture's own status, so fields it does not set keep their values from one
    // report to the next. With the default work position the origin lies at (-310, -220).
    void report(int model, const char* name, double wx = 10, double wy = 20)
    {
        status.info.modelCode = model;
        status.info.modelName = name;
        status.machinePos.x = -300;
        status.machinePos.y = -200;
        status.workPos.x = wx;
        status.workPos.y = wy;
        CNCStateManager::getInstance().updateStatus(status);
    }
    QString text(const char* name) { return find<QAbstractButton>(*dialog, name)->text(); }
    QString label(const char* name) { return find<QLabel>(*dialog, name)->text(); }
    // Asks for the widget's own hidden flag, so rows can be checked without showing the dialog.
    bool shown(const char* name) { return !find<QWidget>(*dialog, name)->isHidden(); }
    // Clicks eight pixels in from the side that holds the indicator, the right one in a
    // right-to-left layout, since a checkbox can be wider than the part that reacts to the mouse.
    void toggle(const char* name)
    {
        auto* box = find<QCheckBox>(*dialog, name);
        const QPoint onBox = box->layoutDirection() == Qt::RightToLeft
                                 ? QPoint(box->width() - 8, box->height() / 2)
                                 : QPoint(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    }
    int page() { return find<QStackedWidget>(*dialog, "stackedWidget")->currentIndex(); }

    CNCStatus status;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ModalScript boxes;
    std::unique_ptr<OperationDetailsDlg> dialog;
    QStringList sent;
    std::vector<std::array<double, 3>> origins;
    std::vector<OperationRunConfig> runs;
    std::vector<bool> buffered;
};

// The Run button first turns to page 1 and emits sigRunAllConfig only from there; Back returns to
// page 0 with nothing emitted. After that it takes two clicks again, and these give exactly one
// run. Its limits come from the CNC variables, such as dXMin 2 from xmin.
TEST_F(OperationDetailsDialogsMain, RunHasASecondPageWithTheAssistSwitches)
{
    report(0, "QB1");
    dialog->setIs4axis(false);
    dialog->setUI(OperationDetailsDlg::Run);
    dialog->show();
    EXPECT_EQ(text("btnTxtMain_Details_Run"), "Next");
    EXPECT_EQ(text("pushButton_Details_Close"), "Close");
    EXPECT_TRUE(origins.empty()) << "preparing the dialog announces no origin";

    click(*dialog, "btnTxtMain_Details_Run");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(text("btnTxtMain_Details_Run"), "Run");
    EXPECT_EQ(text("pushButton_Details_Close"), "Back");
    EXPECT_TRUE(runs.empty());

    click(*dialog, "pushButton_Details_Close");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(text("btnTxtMain_Details_Run"), "Next");
    EXPECT_EQ(text("pushButton_Details_Close"), "Close");
    EXPECT_TRUE(dialog->isVisible());

    click(*dialog, "btnTxtMain_Details_Run");
    click(*dialog, "btnTxtMain_Details_Run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(buffered[0]) << "a whole run is buffered";
    EXPECT_DOUBLE_EQ(runs[0].dXMin, 2);
    EXPECT_DOUBLE_EQ(runs[0].dYMax, 33);
    EXPECT_TRUE(runs[0].bScanMargin);
    EXPECT_TRUE(runs[0].bZProbe);
    EXPECT_FALSE(runs[0].bAutoLevel);
    EXPECT_EQ(runs[0].nProbeOrigin, 1);
    EXPECT_TRUE(dialog->isVisible()) << "the control page hides it";
}

// The scripted answer must be in place before setUI, since the warning opens inside it. Yes
// announces base 4 with Y set to 0. The probing point follows from the machine layout, so its
// configuration button is disabled. This mode has no second page: the first click starts the run,
// unbuffered.
TEST_F(OperationDetailsDialogsMain, AFourAxisZProbeRunsAtTheFixedPoint)
{
    report(0, "QB1");
    // The origin's Y is off the rotary axis: the dialog offers to reset it.
    boxes.answer(QMessageBox::Yes);
    dialog->setIs4axis(true);
    dialog->setUI(OperationDetailsDlg::DoZProbe);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0][0], 4);
    EXPECT_EQ(origins[0][2], 0) << "Y reset";
    EXPECT_FALSE(find<QWidget>(*dialog, "btnBrdrConfigAutoZProbe")->isEnabled());
    EXPECT_TRUE(label("label_ZProbe").endsWith(" Fixed Pos"))
        << label("label_ZProbe").toStdString();
    const MachineConfig c;
    EXPECT_EQ(label("label_ZProbe"),
              QStringLiteral("(%1, %2) Fixed Pos")
                  .arg(c.anchor1X + c.rotationOffsetX + c.anchorWidth - 3, 0, 'f', 2)
                  .arg(c.anchor1Y + c.rotationOffsetY + c.anchorWidth, 0, 'f', 2));
    EXPECT_TRUE(label("label_workOrigin").endsWith(" from Headstock"));
    EXPECT_EQ(text("btnTxtMain_Details_Run"), "Do ZProbe");

    dialog->show();
    click(*dialog, "btnTxtMain_Details_Run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(buffered[0]);
    EXPECT_TRUE(runs[0].b4Axis);
    EXPECT_TRUE(runs[0].bZProbe);
    EXPECT_FALSE(runs[0].bScanMargin);
}

// One dialog is prepared for both models in turn, so setUI has to bring back what was hidden for
// the other model as well as hide what the new one lacks.
TEST_F(OperationDetailsDialogsMain, AnOV1HasOneFenceATimeLapseRowAndNoExternalOutput)
{
    report(2, "OV1");
    dialog->setUI(OperationDetailsDlg::Run);
    EXPECT_FALSE(dialog->map()->isAnchor2Enabled());
    EXPECT_TRUE(shown("container_delayRecord"));
    EXPECT_FALSE(shown("container_extout"));
    EXPECT_TRUE(shown("container_blow"));
    report(0, "QB1");
    dialog->setUI(OperationDetailsDlg::Run);
    EXPECT_TRUE(dialog->map()->isAnchor2Enabled());
    EXPECT_FALSE(shown("container_delayRecord"));
    EXPECT_TRUE(shown("container_extout"));
}

// The switch sends M331.1 when turned on and M332.1 when turned off. A report that contradicts a
// recent click is ignored for a while, so that the switch does not jump back; once the clock has
// moved on by 2000 the same report is followed, without sending a command.
TEST_F(OperationDetailsDialogsMain, BlowSwitchClicksSendAndHoldAgainstAStaleReport)
{
    report(2, "OV1");
    dialog->setUI(OperationDetailsDlg::Run);
    dialog->show();
    // The switches are on the second page, which has to be open before they can be clicked.
    click(*dialog, "btnTxtMain_Details_Run");
    toggle("chkSwitch_AutoBlow");
    toggle("chkSwitch_AutoBlow");
    EXPECT_EQ(sent, (QStringList{"M331.1", "M332.1"}));
    dialog->updateSwitchStatus(false, true, false, false, false, false);
    EXPECT_FALSE(find<QCheckBox>(*dialog, "chkSwitch_AutoBlow")->isChecked()) << "held";
    clock->advance(2000);
    dialog->updateSwitchStatus(false, true, false, false, false, false);
    EXPECT_TRUE(find<QCheckBox>(*dialog, "chkSwitch_AutoBlow")->isChecked());
    EXPECT_EQ(sent.size(), 2) << "following sends nothing";
}

TEST_F(OperationDetailsDialogsMain, LevellingForcesTheZProbeOnAtThePathOrigin)
{
    report(0, "QB1");
    dialog->setUI(OperationDetailsDlg::DoLeveling);
    dialog->show();
    EXPECT_TRUE(find<QCheckBox>(*dialog, "checkBox_level")->isChecked());
    // Both boxes are turned off first, so that the last click on the level box has something to
    // change; the ASSERT makes sure that the Z probe really was off by then.
    toggle("checkBox_level");
    toggle("checkBox_ZProbe");
    ASSERT_FALSE(find<QCheckBox>(*dialog, "checkBox_ZProbe")->isChecked());
    toggle("checkBox_level");
    EXPECT_TRUE(find<QCheckBox>(*dialog, "checkBox_ZProbe")->isChecked());
    EXPECT_FALSE(find<QWidget>(*dialog, "widget_zProbe")->isEnabled());
    EXPECT_EQ(label("label_ZProbe"), "(0, 0) from Path Origin");
    EXPECT_TRUE(dialog->map()->isLevelGridVisible());

    // The new grid reaches three places: the label, the map and the settings of the next run. As
    // with the single Z probe, the first click on the button runs.
    dialog->onLevelingConfigured(9, 3, 15);
    EXPECT_EQ(label("label_level"), "X Points:9 Y Points: 3 Height: 15");
    EXPECT_EQ(dialog->map()->levelGridPointsX(), 9);
    click(*dialog, "btnTxtMain_Details_Run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bAutoLevel);
    EXPECT_EQ(runs[0].nLevelPointsX, 9);
    EXPECT_DOUBLE_EQ(runs[0].dLevelHeight, 15);
    EXPECT_DOUBLE_EQ(runs[0].dProbeX, 0);
}

// Index 3, the current position, is shown with the reported work position and named after Anchor1,
// while the signal still carries 3 and zero offsets.
TEST_F(OperationDetailsDialogsMain, TheOriginLabelNamesItsBase)
{
    report(0, "QB1", 12.5, -4.25);
    dialog->setUI(OperationDetailsDlg::Run);
    // Drops anything announced while the dialog was prepared, so that the count below covers this
    // one call.
    origins.clear();
    dialog->onAnchorConfigured(3, 0, 0);
    EXPECT_EQ(label("label_workOrigin"), "(12.500, -4.250) from Anchor1")
        << "the current position shown as anchor 1 plus the spindle's place";
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0], (std::array<double, 3>{3, 0, 0}));

    dialog->onAnchorConfigured(2, 1.5, 2);
    EXPECT_EQ(label("label_workOrigin"), "(1.500, 2.000) from Anchor2");
    // On the map the point lies 15 further along both axes than the label says: 15 + 1.5 = 16.5
    // and 15 + 2 = 17 from anchor 2.
    EXPECT_EQ(dialog->map()->bluePointMachine(),
              dialog->map()->anchor2Machine() + QPointF(15 + 1.5, 15 + 2));
    EXPECT_EQ(dialog->map()->highlightedAnchorIndex(), 2);
}

TEST_F(OperationDetailsDialogsMain, TheConfigurationDialogsOpenThroughTheSeam)
{
    report(0, "QB1");
    dialog->setUI(OperationDetailsDlg::Run);
    dialog->show();
    // The handler is registered before the click, because the click is what opens the dialog. It
    // is handed the open dialog, works its widgets and returns a result code.
    boxes.act([](QDialog& d, const ModalSeam::BoxRecord&) {
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnTxtMain_ZProbe_OK"));
        d.findChild<QRadioButton*>(QStringLiteral("rbWorkOrigin"))->setChecked(true);
        QTest::mouseClick(ok, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    click(*dialog, "btnBrdrConfigAutoZProbe");
    EXPECT_TRUE(label("label_ZProbe").endsWith(" from Work Origin"))
        << label("label_ZProbe").toStdString();
    boxes.act([](QDialog& d, const ModalSeam::BoxRecord&) {
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnTxtMain_AutoLeveling_OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        return d.result();
    });
    click(*dialog, "btnBrdrConfigAutoLeveling");
    EXPECT_EQ(label("label_level"), "X Points:5 Y Points: 5 Height: 5");
    // The levelling dialog outlives its closing, so its labels can still be read. The step comes
    // from the CNC variables: (62 - 2) / 5 = 12.
    EXPECT_EQ(find<QLabel>(*dialog->levelingDialog(), "label_AutoLeveling_StepX")->text(), "12.00")
        << "the program's 60 mm over 5 points";
}

} // namespace
