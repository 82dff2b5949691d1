// The control panel's A and Z jog buttons, the "QuickMove..." menu, the
// value fields that open their popups, and the rotary fast move, on a
// Device page connected to the fake machine over loopback TCP.
#include "machine/control/SafetyManager.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/support/MenuScript.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/QuickMoveCommand.h"
#include "ui/device/popups/SetPointWdg.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QMenu>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using namespace pageonfake;

constexpr int kQuickMoveQb1 = 1; // the status's model type of a QB1

// Drives the control panel with real clicks and reads the outcome in three places: the panel's
// signals through QSignalSpy, the lines the fake machine has received, and the recorded message
// boxes. The menu script stands in for the user's choice in the "QuickMove..." menu, and the
// program's bounds come from the global CNC::vars.
class JogQuickMoves : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        // sigSetJog carries its axis as a std::string, which QSignalSpy can store and hand back
        // only as a type registered with Qt's meta type system.
        qRegisterMetaType<std::string>("std::string");
        DevicePageOnFake::SetUp();
        // Borrowed from the page, so it must not be used once the page is gone.
        panel = page->controlPanel();
    }
    void TearDown() override
    {
        // CNC::vars is shared by the whole process: bounds left behind here would give the next
        // test a program it never loaded. Four zeros are what the tests below use for "no
        // program".
        for (const char* name : {"xmin", "ymin", "xmax", "ymax"})
            CNC::vars.set(name, 0);
        DevicePageOnFake::TearDown();
    }
    QWidget* field(const char* name) const
    {
        return panel->findChild<QWidget*>(QLatin1String(name));
    }
    QPushButton* panelButton(const char* name) const
    {
        return panel->findChild<QPushButton*>(QLatin1String(name));
    }
    void quickMove(const char* entry)
    {
        // The entry has to be scripted before the click, because the click is what opens the menu.
        menus.choose(QLatin1String(entry));
        click(panelButton("btnTxt_QuickMove"));
    }
    void setProgram(double xmin, double ymin, double xmax, double ymax)
    {
        CNC::vars.set("xmin", xmin);
        CNC::vars.set("ymin", ymin);
        CNC::vars.set("xmax", xmax);
        CNC::vars.set("ymax", ymax);
    }
    // Lines starting with `prefix` the fake has received.
    int linesStartingWith(const std::string& prefix) const
    {
        int count = 0;
        // rfind with position 0 can match only at the start of the line, so this is a plain
        // "starts with" test. A line sent twice counts twice.
        for (const std::string& line : machine.lines())
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    QWidget* openPopup() const
    {
        // A popup object outlives its closing, as the feed rate steps below show, so a hidden one
        // has to count as none.
        QWidget* popup = panelValuePopups(*panel)->currentPopup();
        return popup && popup->isVisible() ? popup : nullptr;
    }

    MenuScript menus;
    ControlWidgetDisplayPanel* panel = nullptr;
};

} // namespace

TEST_F(JogQuickMoves, TheAAndZButtonsJogByTheirOwnSteps)
{
    QSignalSpy jogs(panel, &ControlWidgetDisplayPanel::sigSetJog);
    // The jog pad has a "comboBox" of its own: the A steps are beside it.
    auto* axes = field("widget_3");
    ASSERT_NE(axes, nullptr);
    auto* zSteps = axes->findChild<CusComboBox*>(QStringLiteral("comboBox_2"));
    auto* aSteps = axes->findChild<CusComboBox*>(QStringLiteral("comboBox"));
    ASSERT_NE(zSteps, nullptr);
    ASSERT_NE(aSteps, nullptr);
    EXPECT_EQ(aSteps->currentText(), "90");
    // The Z step is set to 0.01 while the A step stays at 90, so a button that read the other
    // axis's box would show up in the values below.
    zSteps->setCurrentIndex(zSteps->findText(QStringLiteral("0.01")));
    click(panelButton("btnSubZ"));
    click(panelButton("btnAddA"));
    click(panelButton("btnAddZ"));
    // The rows follow the clicks: Z-, A, Z. Each row holds the axis with its direction, the step,
    // and a flag that is false for the Z- jog and true for the A jog.
    ASSERT_EQ(jogs.count(), 3);
    EXPECT_EQ(jogs[0][0].value<std::string>(), "Z-");
    EXPECT_DOUBLE_EQ(jogs[0][1].toDouble(), 0.01);
    EXPECT_FALSE(jogs[0][2].toBool());
    EXPECT_EQ(jogs[1][0].value<std::string>(), "A");
    EXPECT_DOUBLE_EQ(jogs[1][1].toDouble(), 90.0);
    EXPECT_TRUE(jogs[1][2].toBool());
    EXPECT_EQ(jogs[2][0].value<std::string>(), "Z");
}

TEST_F(JogQuickMoves, UnlockAndResetAskTheMachine)
{
    QSignalSpy unlocks(panel, &ControlWidgetDisplayPanel::sigUnlock);
    QSignalSpy resets(panel, &ControlWidgetDisplayPanel::sigReset);
    click(panelButton("btnTxt_Unlock"));
    click(panelButton("btnTxt_Reset"));
    EXPECT_EQ(unlocks.count(), 1);
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(JogQuickMoves, QuickMovesSendTheirPositions)
{
    quickMove("Clearance");
    ASSERT_TRUE(waitForLine("M496.1"));
    quickMove("Work Origin");
    ASSERT_TRUE(waitForLine("M496.2"));
    quickMove("Anchor1");
    ASSERT_TRUE(waitForLine("M496.3"));
    ASSERT_FALSE(menus.menus.empty());
    // The list is compared in order, and the menu order is not that of the codes: Path Origin
    // stands third but sends M496.5, while Anchor1 after it sends M496.3.
    EXPECT_EQ(menus.menus[0].entries,
              (QStringList{"Clearance", "Work Origin", "Path Origin", "Anchor1", "Anchor2"}));
}

TEST_F(JogQuickMoves, PathOriginIsWrittenTheSameUnderACommaLocale)
{
    // With a null argument setlocale only reports the current locale. Its result is copied, since
    // the next call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Work zero on the table, so that the origin lies within the travel.
    ASSERT_TRUE(report("<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>"));
    // 12.5 is the telling value: formatted with a decimal comma it would read X12,500000 and the
    // wait below would not find its line.
    setProgram(12.5, 3, 60, 40);
    quickMove("Path Origin");
    // The result is kept instead of asserted on the spot, so that both process-wide locales are
    // put back before a failed wait is reported.
    const auto sent = waitForLine("M496.5 X12.500000 Y3.000000");
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(sent);
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; ran under the C locale";
}

TEST_F(JogQuickMoves, PathOriginBeyondTheWorkSizeOrWithoutAProgramSendsNothing)
{
    // The fake's machine is 340 by 240: a corner at X 400 lies beyond it.
    setProgram(400, 3, 450, 40);
    quickMove("Path Origin");
    setProgram(0, 0, 0, 0);
    quickMove("Path Origin");
    // A move that sends nothing leaves nothing to wait for. Clearance is sent last as a marker:
    // once its line has arrived, an M496.5 from the two earlier clicks would have arrived too.
    quickMove("Clearance");
    ASSERT_TRUE(waitForLine("M496.1"));
    EXPECT_EQ(linesStartingWith("M496.5"), 0);
    // These refusals are silent, unlike the travel refusal in
    // ThePathOriginIsCheckedAtTheWorkOrigin, which shows a box.
    EXPECT_TRUE(boxes.boxes.empty());

    // The work size itself is still allowed: X 340 and Y 240 give a command, while X 340.5 in the
    // next check gives an empty string.
    EXPECT_EQ(quickMoveCommand(QuickMoveType::PathOrigin, MachineConfig(), {340, 240, 400, 300}),
              "M496.5 X340.000000 Y240.000000");
    EXPECT_EQ(quickMoveCommand(QuickMoveType::PathOrigin, MachineConfig(), {340.5, 0, 400, 300}),
              "");
    // The size bounds the origin only from above here, so a corner at negative work coordinates
    // goes out unchanged.
    EXPECT_EQ(quickMoveCommand(QuickMoveType::PathOrigin, MachineConfig(), {-5, -2, 10, 10}),
              "M496.5 X-5.000000 Y-2.000000");
    // X runs from 5 to 5, so the program has no width and no command is built, although its Y
    // extent is valid.
    EXPECT_EQ(quickMoveCommand(QuickMoveType::PathOrigin, MachineConfig(), {5, 2, 5, 10}), "");
    EXPECT_EQ(quickMoveCommand(static_cast<QuickMoveType>(9), MachineConfig(), {}), "");
}

// The program's origin is in work coordinates: with the work origin at
// machine (-300, -200) and a table at negative machine coordinates, an
// origin the work size allows but beyond the travel is refused in a box
// naming the axis, one inside goes out.
using GotoMachineFrameQuickMoves = JogQuickMoves;

TEST_F(GotoMachineFrameQuickMoves, ThePathOriginIsCheckedAtTheWorkOrigin)
{
    SafetyManager* safety = page->machineController()->safetyManager();
    safety->setAxisLimit(QStringLiteral("X"), -340, 0);
    safety->setAxisLimit(QStringLiteral("Y"), -240, 0);
    ASSERT_TRUE(report("<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>"));
    // The offset is the machine position less the work position, -300 - 0 on X. The positions
    // below are all worked out from it, so the test stops here if it differs.
    ASSERT_DOUBLE_EQ(CNCStateManager::getInstance().getWorkOffset().x, -300);

    // X 320 is below the work size of 340, so the size rule lets it pass; at the machine it is 320
    // - 300 = 20, above the upper limit of 0, and only the travel rule can refuse it.
    setProgram(320, 3, 330, 40); // X 20 at the machine
    quickMove("Path Origin");
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].text, QStringLiteral("Path origin refused: X would leave its travel range "
                                              "(-340.000 to 0.000 mm)"));
    setProgram(12.5, 3, 60, 40); // (-287.5, -197) at the machine
    quickMove("Path Origin");
    ASSERT_TRUE(waitForLine("M496.5 X12.500000 Y3.000000"));
    // One line in all shows that the refused move never reached the machine; the unchanged box
    // count after it shows that the accepted move asked nothing.
    EXPECT_EQ(linesStartingWith("M496.5"), 1);
    EXPECT_EQ(asked().size(), 1u);
    // Axis limits are saved and would outlive this page, so both axes go back to the wide range of
    // -10000 to 10000.
    for (const char* axis : {"X", "Y"})
        safety->setAxisLimit(QLatin1String(axis), -10000, 10000);
}

TEST_F(JogQuickMoves, Anchor2WarnsOnAnOv1AndMovesAQb1)
{
    // The OV1's model rule hides the entry; the panel still refuses the
    // move should the entry be reached before the rule ran.
    QAction* anchor2 = nullptr;
    for (QAction* action : panelJog(*panel).quickMoveMenu()->actions())
        if (action->text() == QLatin1String("Anchor2"))
            anchor2 = action;
    ASSERT_NE(anchor2, nullptr);
    EXPECT_FALSE(anchor2->isVisible());
    anchor2->setVisible(true);
    quickMove("Anchor2");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "Anchor2 is not available for current machine.");
    EXPECT_EQ(boxes.boxes[0].buttons, QStringList{"Ok"});

    // The same entry is tried again after a status with the QB1's model type, so the reported
    // model alone decides between the warning and M496.4. The box count has to stay at 1
    // afterwards.
    ASSERT_TRUE(report(statusLine("Idle", kQuickMoveQb1)));
    quickMove("Anchor2");
    ASSERT_TRUE(waitForLine("M496.4"));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(JogQuickMoves, FieldsOpenTheirPopupsOnlyInTheStatesThatAllowThem)
{
    ASSERT_TRUE(report(statusLine("Run", kOv1)));
    QTest::mouseClick(field("widget_WorkPointX"), Qt::LeftButton);
    EXPECT_EQ(openPopup(), nullptr);
    // The "selected" property marks the field whose popup is open, so a refused click must leave
    // it false.
    EXPECT_FALSE(field("widget_WorkPointX")->property("selected").toBool());

    QTest::mouseClick(field("widget_Feedrate"), Qt::LeftButton);
    QWidget* feed = openPopup();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->objectName(), "SetControlPatametWdg");
    EXPECT_TRUE(field("widget_Feedrate")->property("selected").toBool());
    // Below the field, three pixels out on the left.
    const QPoint corner = field("widget_Feedrate")->mapToGlobal(QPoint(0, 0));
    // For example, a field 30 pixels high with its corner at (100, 200) puts the popup at (97,
    // 233).
    EXPECT_EQ(feed->pos(),
              QPoint(corner.x() - 3, corner.y() + field("widget_Feedrate")->height() + 3));
    QTest::keyClick(feed, Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("the feed popup closed", [&] { return !feed->isVisible(); }));
    EXPECT_FALSE(field("widget_Feedrate")->property("selected").toBool());

    // The same popup object comes back on the next click.
    QTest::mouseClick(field("widget_Feedrate"), Qt::LeftButton);
    EXPECT_EQ(openPopup(), feed);
    QTest::keyClick(feed, Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("closed again", [&] { return !feed->isVisible(); }));

    // Idle in laser mode: no tool popup.
    ASSERT_TRUE(report(statusLine("Idle", kOv1, "|L:1,1,0,0,100")));
    QTest::mouseClick(field("widget_PrincipalAxisTLO"), Qt::LeftButton);
    EXPECT_EQ(openPopup(), nullptr);
    // Only the first number of the L field differs from the report above, 0 instead of 1, so laser
    // mode is the one reason the earlier click opened nothing.
    ASSERT_TRUE(report(statusLine("Idle", kOv1, "|L:0,1,0,0,100")));
    QTest::mouseClick(field("widget_PrincipalAxisTLO"), Qt::LeftButton);
    QWidget* tool = openPopup();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->objectName(), "SetControlPatemetPrincipalAxisTLOWdg");
    // Right edges flush.
    const QWidget* toolField = field("widget_PrincipalAxisTLO");
    EXPECT_EQ(tool->pos().x() + tool->width(),
              toolField->mapToGlobal(QPoint(0, 0)).x() + toolField->width());
}

TEST_F(JogQuickMoves, ASetPointCarriesOnlyItsOwnAxis)
{
    QSignalSpy points(panel, &ControlWidgetDisplayPanel::sigSetCoordinateOriginPt);
    panel->sltGetControlPointValue(QStringLiteral("Y"), 5);
    panel->sltGetControlPointValue(QStringLiteral("y"), 5);
    // Two calls but one signal: the axis name is case sensitive, and "y" is dropped without a
    // word.
    ASSERT_EQ(points.count(), 1);
    // NaN stands for "leave this axis alone". Zero could not, because it is a valid coordinate for
    // a set point.
    EXPECT_TRUE(std::isnan(points[0][0].toDouble()));
    EXPECT_DOUBLE_EQ(points[0][1].toDouble(), 5.0);
    EXPECT_TRUE(std::isnan(points[0][2].toDouble()));
    EXPECT_TRUE(std::isnan(points[0][3].toDouble()));

    QTest::mouseClick(field("widget_WorkPointX"), Qt::LeftButton);
    QWidget* x = openPopup();
    ASSERT_NE(x, nullptr);
    click(x->findChild<QPushButton*>(QStringLiteral("btnBrdrZero")));
    ASSERT_TRUE(waitForLine("G10L20P0 X0.0000"));
}

TEST_F(JogQuickMoves, TheFastMoveStaysInsideTheARange)
{
    // The limits are saved when the page goes: the test's range must not
    // outlive it.
    SafetyManager* safety = page->machineController()->safetyManager();
    const double aMin = safety->getAxisMin(QStringLiteral("A"));
    const double aMax = safety->getAxisMax(QStringLiteral("A"));
    // The destructor restores the limits even when an ASSERT below returns early, and it runs
    // before TearDown, while the safety manager is still there.
    struct RestoreRange
    {
        SafetyManager* safety;
        double min, max;
        ~RestoreRange() { safety->setAxisLimit(QStringLiteral("A"), min, max); }
    } restore{safety, aMin, aMax};
    safety->setAxisLimit(QStringLiteral("A"), -360, 360);
    QTest::mouseClick(field("widget_WorkPointA"), Qt::LeftButton);
    QWidget* a = openPopup();
    ASSERT_NE(a, nullptr);
    // The named widget wraps the real spin box, and the keys have to go to the inner one.
    auto* angle = a->findChild<UnitDoubleSpinBox*>(QStringLiteral("dspbAFastMoveValue"))
                      ->findChild<QDoubleSpinBox*>();
    ASSERT_NE(angle, nullptr);
    auto type = [&](const QString& text) {
        angle->setFocus();
        // Selecting the old text makes the typed text replace it; otherwise the 90 would be added
        // to the 400 already there.
        angle->selectAll();
        QTest::keyClicks(angle, text);
    };
    type(QStringLiteral("400"));
    click(a->findChild<QPushButton*>(QStringLiteral("btnBrdrFastMove")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The A axis cannot move to 400: it lies outside its safety range.");
    type(QStringLiteral("90"));
    click(a->findChild<QPushButton*>(QStringLiteral("btnBrdrFastMove")));
    ASSERT_TRUE(waitForLine("G92.4 A90.00000 R0"));
    // Counted after the 90 degree move has arrived, so a line for the refused 400 would have been
    // seen by now.
    EXPECT_EQ(linesStartingWith("G92.4"), 1);
}
