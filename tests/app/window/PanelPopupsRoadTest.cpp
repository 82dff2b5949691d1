// The control panel's value popups by hand in the program's window, on the
// fake machine over loopback TCP reached through the device list: a click
// on a value field opens its drawer, its buttons put their commands at the
// machine, a rotary fast move beyond the A range of the safety limits is
// refused, the quick moves reach the machine, and while a job plays the
// set-point and tool fields open nothing and the A and Z buttons are out
// of reach. Only input events reach the widgets; the tool number and the
// boxes are answered through the modal seam.
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/StoragePlateJob.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/MenuScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/popups/DrawerDialogBase.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

std::string popupRoadStatus(const std::string& state, int feedScale)
{
    return "<" + state + "|MPos:0,0,0,0|WPos:0,0,0,0|C:1,8,0,0|F:1200,1200," +
           std::to_string(feedScale) + "|L:0,1,0,0,100>";
}

class PanelPopupsRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore(
            [](FakeMachineCore& core) { devicelist::answerAsFakeMill(core, "QB1,1,8"); });
        reportState("Idle", 100);
    }
    void reportState(const std::string& state, int feedScale)
    {
        const std::string line = popupRoadStatus(state, feedScale);
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("?", {devicelist::textFrame(0x81, line)});
        });
    }
    // The machine reports `state`; a poll answered before the change may
    // still bring the old one, so two records of the new state settle it.
    void settleIn(const std::string& state)
    {
        reportState(state, 100);
        QSignalSpy records(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated);
        int inState = 0;
        QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated,
                         &records, [&](const CNCStatus& status) {
                             inState = status.stateText == state ? inState + 1 : 0;
                         });
        ASSERT_TRUE(pumpUntil("two records in " + state, [&] { return inState >= 2; }));
    }
    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    ::testing::AssertionResult atMachine(const std::string& line)
    {
        return pumpUntil(line + " at the machine", [&] { return machineGotLine(line); });
    }
    QWidget* openPopup() const
    {
        QWidget* popup = panelValuePopups(*panel)->currentPopup();
        return popup && popup->isVisible() && !popup->property("closing").toBool() ? popup
                                                                                   : nullptr;
    }
    // Clicks a value field and waits for its drawer to have grown.
    QWidget* openField(const char* field)
    {
        // Without a window manager the X server may hand the focus back to
        // the window behind a moment after the previous drawer closed; a
        // drawer that had just taken the focus then loses it and closes, as
        // it must. Such a drawer closed by nobody is opened once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!byhand::click(panel, QLatin1String(field)))
                return nullptr;
            DrawerDialogBase* drawer = nullptr;
            bool seenOpen = false;
            const bool grown = pumpUntil(std::string("the popup of ") + field, [&] {
                drawer = qobject_cast<DrawerDialogBase*>(panelValuePopups(*panel)->currentPopup());
                if (!drawer)
                    return false;
                seenOpen = seenOpen || drawer->isVisible();
                return drawer->isVisible() ? drawer->height() == drawer->measuredDrawerHeight()
                                           : seenOpen;
            });
            if (grown && drawer && drawer->isVisible())
                return drawer;
            if (!grown)
                return nullptr;
            window->activateWindow();
            if (!pumpUntil("the window active again",
                           [&] { return QApplication::activeWindow() == window; }))
                return nullptr;
        }
        return nullptr;
    }
    ::testing::AssertionResult closePopup(QWidget* popup)
    {
        QTest::keyClick(popup, Qt::Key_Escape);
        if (auto closed = pumpUntil("the popup closed", [&] { return !popup->isVisible(); });
            !closed)
            return closed;
        // Without a window manager the window does not get the focus back by
        // itself; the next popup opens only once it has, or that late
        // activation would close the new popup at once.
        window->activateWindow();
        return pumpUntil("the window active again",
                         [&] { return QApplication::activeWindow() == window; });
    }
    // The window with the open popup drawn where it lies on the screen.
    void saveWindowWithPopup(QWidget* popup, const QString& name)
    {
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                                 .filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
    static void typeInto(QWidget* popup, const char* box, const QString& text)
    {
        auto* field =
            popup->findChild<UnitDoubleSpinBox*>(QLatin1String(box))->findChild<QDoubleSpinBox*>();
        ASSERT_NE(field, nullptr);
        QTest::mouseDClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    MenuScript menus;
    QTemporaryDir jobs;
    ControlWidgetDisplayPanel* panel = nullptr;
};

} // namespace

TEST_F(PanelPopupsRoad, TheValuePopupsAndQuickMovesReachTheMachine)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(storageroad::exportPlateJob(job));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    panel = page->controlPanel();
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(
        pumpUntil("the job shown", [&] { return panelPreview(*panel)->getTotalLines() > 0; }));

    // While the machine runs: the feed popup, "+" from 100, the label
    // following the machine's next record.
    ASSERT_NO_FATAL_FAILURE(settleIn("Run"));
    QWidget* feed = openField("widget_Feedrate");
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->objectName(), "SetControlPatametWdg");
    ASSERT_TRUE(byhand::click(feed, QStringLiteral("pushButton_Add")));
    ASSERT_TRUE(atMachine("M220 S110"));
    saveWindowWithPopup(feed, QStringLiteral("panel-popups-road-feed"));
    reportState("Run", 110);
    auto* feedScale = feed->findChild<QLabel*>(QStringLiteral("label_2"));
    ASSERT_TRUE(pumpUntil("the scale following the machine",
                          [&] { return feedScale->text() == QLatin1String("110%"); }));
    ASSERT_TRUE(closePopup(feed));

    QWidget* spindle = openField("widget_PrincipalAxis");
    ASSERT_NE(spindle, nullptr);
    ASSERT_TRUE(byhand::click(spindle, QStringLiteral("btnBrdrReset")));
    ASSERT_TRUE(atMachine("M223 S100"));
    ASSERT_TRUE(closePopup(spindle));

    QWidget* laser = openField("widget_Laser");
    ASSERT_NE(laser, nullptr);
    ASSERT_TRUE(
        byhand::click(laser->findChild<QCheckBox*>(QStringLiteral("chkSwitch_Enble_Laser"))));
    ASSERT_TRUE(atMachine("M321"));
    ASSERT_TRUE(closePopup(laser));

    // Idle: the tool change (the QB1 with the option 8 has tools 7 and 8),
    // a set point, the rotary fast move.
    ASSERT_NO_FATAL_FAILURE(settleIn("Idle"));
    QWidget* tool = openField("widget_PrincipalAxisTLO");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(byhand::click(tool, QStringLiteral("pushButton_Change")));
    auto* seven = tool->findChild<QWidget*>(QStringLiteral("pushButton_AxisTLOTool_7"));
    ASSERT_NE(seven, nullptr);
    auto* toolPopup = qobject_cast<SetControlPatemetPrincipalAxisTLOWdg*>(tool);
    ASSERT_NE(toolPopup, nullptr);
    ASSERT_TRUE(pumpUntil("the change list open", [&] {
        return toolPopup->changeHeight() == toolPopup->changeOpenHeight() &&
               !toolPopup->isFolding();
    }));
    // Tool 7 lies below the list's fold: the list scrolls to it.
    ASSERT_TRUE(byhand::scrollTo(seven));
    ASSERT_TRUE(byhand::click(seven));
    ASSERT_TRUE(atMachine("M6T7"));
    ASSERT_TRUE(pumpUntil("the tool popup closed", [&] { return !tool->isVisible(); }));

    QWidget* x = openField("widget_WorkPointX");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(byhand::click(x, QStringLiteral("btnBrdrZero")));
    ASSERT_TRUE(atMachine("G10L20P0 X0.0000"));
    ASSERT_TRUE(closePopup(x));

    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("A"), -360, 360);
    QWidget* a = openField("widget_WorkPointA");
    ASSERT_NE(a, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(a, "dspbAFastMoveValue", QStringLiteral("90")));
    ASSERT_TRUE(byhand::click(a, QStringLiteral("btnBrdrFastMove")));
    ASSERT_TRUE(atMachine("G92.4 A90.00000 R0"));
    const size_t boxesBefore = script.boxes.size();
    ASSERT_NO_FATAL_FAILURE(typeInto(a, "dspbAFastMoveValue", QStringLiteral("400")));
    ASSERT_TRUE(byhand::click(a, QStringLiteral("btnBrdrFastMove")));
    ASSERT_EQ(script.boxes.size(), boxesBefore + 1);
    EXPECT_EQ(script.boxes.back().text,
              "The A axis cannot move to 400: it lies outside its safety range.");
    EXPECT_FALSE(machineGotLine("G92.4 A400.00000 R0"));
    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("A"), -3600000.0,
                                                             3600000.0);
    ASSERT_TRUE(closePopup(a));

    // The quick moves: the clearance, and the loaded job's origin.
    menus.choose(QStringLiteral("Clearance"));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_QuickMove")));
    ASSERT_TRUE(atMachine("M496.1"));
    // Six decimals with a point, as the machine reads them under any locale.
    const auto sixDecimals = [](double value) {
        char text[64];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
        return std::string(text, end.ptr);
    };
    const std::string origin = "M496.5 X" + sixDecimals(CNC::vars.value("xmin")) + " Y" +
                               sixDecimals(CNC::vars.value("ymin"));
    menus.choose(QStringLiteral("Path Origin"));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_QuickMove")));
    ASSERT_TRUE(atMachine(origin));

    // A job plays: no set point, no tool change, no A or Z jog.
    fakemachine::PlayPlan plan;
    plan.firstLine = 2;
    plan.lastLine = panelPreview(*panel)->getTotalLines();
    plan.linesPerReport = 1;
    machine.withCore([&](FakeMachineCore& core) { core.startPlay(plan); });
    ASSERT_TRUE(pumpUntil("the job playing", [&] { return panel->isJobRunning(); }));
    for (const char* field : {"widget_WorkPointZ", "widget_PrincipalAxisTLO"}) {
        ASSERT_TRUE(byhand::click(panel, QLatin1String(field)));
        EXPECT_EQ(openPopup(), nullptr) << field;
    }
    for (const char* button : {"btnAddA", "btnSubA", "btnAddZ", "btnSubZ"}) {
        QWidget* jog = byhand::find(panel, QLatin1String(button));
        ASSERT_NE(jog, nullptr) << button;
        EXPECT_FALSE(jog->isEnabled()) << button;
    }
}
