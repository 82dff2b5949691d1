// A job and a work origin held to the machine's travel by hand in the
// program's window, on the fake machine over loopback TCP reached through
// the device list, and typed lines read as the machine would read them.
// The fake's table runs from -375.158 to 0 on X (machine zero at its +X
// end); the job cuts a 60 x 30 outline from its origin. An origin that
// would put the job past either end is refused in a box with the axis,
// the amount and the range, and no G10 goes out; one inside is applied.
// A job the machine's present origin would take past the end is refused
// at Run before anything is uploaded or played; inside, it plays, and
// the fake, which follows the job at its work origin, cuts it inside.
// Only input events reach the widgets; boxes and the file dialog are
// answered through the modal seam.
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

const char kOutlineJob[] = ";@KSW|BEGIN\n"
                           ";@KSW|STOCK|length=100|width=80|height=10\n"
                           ";@KSW|ORIGIN|id=0\n"
                           ";@KSW|END\n"
                           "T1 M6\n"
                           "G0 X0 Y0 Z5\n"
                           "G1 Z-1 F600\n"
                           "G1 X60\n"
                           "G1 Y30\n"
                           "G1 X0\n"
                           "G1 Y0\n"
                           "G0 Z5\n";

const char kXRange[] = "(-375.158 to 0.000 mm)";

class TravelRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "DV1,6,0");
            core.setFollowsMoves(true);
        });
        // Work zero at anchor 1 (-360.158, -234.568), 50 mm down on Z.
        originAt(-360.158, -234.568);
    }

    // The fake reports itself idle over its work zero at machine X, Y and
    // Z -50.
    void originAt(double x, double y)
    {
        const auto n = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:" + n(x) + "," + n(y) +
                                                                ",-50,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }
    static bool machineOriginIs(double x, double y)
    {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return std::abs(s.machinePos.x - s.workPos.x - x) < 0.0005 &&
               std::abs(s.machinePos.y - s.workPos.y - y) < 0.0005;
    }
    bool machineGotLineStarting(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    testing::AssertionResult showDevicePage()
    {
        if (!showProgramWindow(1280, 900))
            return testing::AssertionFailure() << "no program window";
        if (!byhand::click(window, QStringLiteral("btnControl")))
            return testing::AssertionFailure() << "btnControl cannot be clicked";
        page = window->findChild<ControlWidget*>();
        if (!page)
            return testing::AssertionFailure() << "no Device page";
        if (auto shown = pumpUntil("the Device page", [&] { return byhand::onScreen(page); });
            !shown)
            return shown;
        if (auto connected = devicelist::connect(page, QStringLiteral("FakeMill")); !connected)
            return connected;
        panel = page->controlPanel();
        return testing::AssertionSuccess();
    }
    testing::AssertionResult openJob(const QString& name, const char* text)
    {
        const QString job = jobs.filePath(name);
        QFile file(job);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return testing::AssertionFailure() << "cannot write " << job.toStdString();
        file.close();
        script.answerFile({job});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")))
            return testing::AssertionFailure() << "btnOpenGCode cannot be clicked";
        return pumpUntil("the job shown", [&] {
            return panelPreview(*panel)->getTotalLines() > 0 &&
                   byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) == name;
        });
    }
    testing::AssertionResult startWizard()
    {
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        if (auto reach = pumpUntil("Start in reach", [&] { return start && start->isEnabled(); });
            !reach)
            return reach;
        if (!byhand::click(start))
            return testing::AssertionFailure() << "Start cannot be clicked";
        return pumpUntil("the wizard on screen",
                         [&] { return byhand::onScreen(panelWizard(*panel)); });
    }
    // Types an X offset on the origin page and clicks Set Origin: the box
    // that refused it, or "" once the G10 reached the machine.
    std::string setOriginX(const QString& offset)
    {
        MachiningTaskManager* wizard = panelWizard(*panel);
        const size_t asked = script.boxes.size();
        const size_t sent = machine.lines().size();
        if (!byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), offset) ||
            !byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")))
            return "no origin page";
        if (script.boxes.size() > asked)
            return script.boxes.back().text.toStdString();
        if (!pumpUntil("the G10", [&] {
                const std::vector<std::string> lines = machine.lines();
                return std::any_of(lines.begin() + static_cast<long>(sent), lines.end(),
                                   [](const std::string& l) { return l.rfind("G10", 0) == 0; });
            }))
            return "nothing";
        return "";
    }
    // Start, Next to the Run page and Run: true once a box answered it
    // (`refused`) or the run went on without one.
    testing::AssertionResult runFromWizard(bool refused = true)
    {
        if (auto started = startWizard(); !started)
            return started;
        MachiningTaskManager* wizard = panelWizard(*panel);
        for (int step = 0; step < 8 && wizard->currentPage() != Page::Run; ++step) {
            if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
                return testing::AssertionFailure() << "Next cannot be clicked";
        }
        if (wizard->currentPage() != Page::Run)
            return testing::AssertionFailure() << "no Run page";
        const size_t asked = script.boxes.size();
        if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
            return testing::AssertionFailure() << "Run cannot be clicked";
        if (!refused)
            return testing::AssertionSuccess();
        return pumpUntil("the refusal", [&] { return script.boxes.size() > asked; });
    }
    bool typeAtConsole(const QString& line)
    {
        return byhand::click(panel, QStringLiteral("pushButton_MDI")) &&
               byhand::type(panel, QStringLiteral("lineEdit_MDI_EnterCmd"), line) &&
               byhand::click(panel, QStringLiteral("btnTxtMain_MDI_Send"));
    }

    QTemporaryDir jobs;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
};

using JobInsideTravel = TravelRoad;
using EveryMoveChecked = TravelRoad;

} // namespace

TEST_F(JobInsideTravel, AnOriginOrARunPastEitherEndIsRefusedBeforeAnythingMoves)
{
    ASSERT_TRUE(showDevicePage());
    ASSERT_TRUE(openJob("outline.nc", kOutlineJob));
    ASSERT_TRUE(
        pumpUntil("the origin at anchor 1", [&] { return machineOriginIs(-360.158, -234.568); }));
    ASSERT_TRUE(startWizard());
    MachiningTaskManager* wizard = panelWizard(*panel);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);

    // X offset 360: the origin at machine X -0.158, the outline to +59.842.
    EXPECT_EQ(setOriginX(QStringLiteral("360")),
              std::string("Work origin refused: X would leave its travel range ") + kXRange +
                  " by 59.842 mm, reaching 59.842 mm");
    byhand::saveGrab(window, QStringLiteral("job-inside-travel-origin-refused"));
    // X offset -30: the outline from -390.158, past the -X end.
    EXPECT_EQ(setOriginX(QStringLiteral("-30")),
              std::string("Work origin refused: X would leave its travel range ") + kXRange +
                  " by 15.000 mm, reaching -390.158 mm");
    EXPECT_FALSE(machineGotLineStarting("G10")) << "no origin past the travel reaches the machine";
    // Inside: applied at the machine.
    EXPECT_EQ(setOriginX(QStringLiteral("30")), "");
    EXPECT_TRUE(machineGotLineStarting("G10L2P0X-330.158Y-234.568"));
    ASSERT_TRUE(
        pumpUntil("the origin applied", [&] { return machineOriginIs(-330.158, -234.568); }));
}

// Run with the machine's origin where the user typed it: past the +X end
// the job is refused before anything is uploaded or played; inside, it
// plays, and the fake cuts it there.
TEST_F(JobInsideTravel, RunChecksTheJobUnderTheOriginTheMachineHolds)
{
    ASSERT_TRUE(showDevicePage());
    ASSERT_TRUE(openJob("outline.nc", kOutlineJob));
    ASSERT_TRUE(typeAtConsole(QStringLiteral("G10L2P0X-20Y-234.568")));
    ASSERT_TRUE(pumpUntil("the typed origin", [&] { return machineOriginIs(-20, -234.568); }));
    ASSERT_TRUE(runFromWizard());
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_EQ(script.boxes.back().text.toStdString(),
              std::string("Job refused: X would leave its travel range ") + kXRange +
                  " by 40.000 mm, reaching 40.000 mm");
    byhand::saveGrab(window, QStringLiteral("job-inside-travel-run-refused"));
    EXPECT_FALSE(machineGotLineStarting("play "));
    EXPECT_FALSE(machineGotLineStarting("upload ")) << "nothing of the file went to the machine";
}

TEST_F(JobInsideTravel, AJobInsideTheTravelPlaysWhereItCuts)
{
    ASSERT_TRUE(showDevicePage());
    ASSERT_TRUE(openJob("outline.nc", kOutlineJob));
    ASSERT_TRUE(typeAtConsole(QStringLiteral("G10L2P0X-330.158Y-234.568")));
    ASSERT_TRUE(pumpUntil("the typed origin", [&] { return machineOriginIs(-330.158, -234.568); }));
    const size_t asked = script.boxes.size();
    ASSERT_TRUE(runFromWizard(false));
    ASSERT_TRUE(pumpUntil("the play", [&] { return machineGotLineStarting("play "); }));
    for (size_t box = asked; box < script.boxes.size(); ++box)
        EXPECT_FALSE(script.boxes[box].text.contains(QLatin1String("refused")))
            << script.boxes[box].text.toStdString();
    machine.withCore([](FakeMachineCore& core) {
        EXPECT_NEAR(core.motion().lowest()[0], -330.158, 1e-6);
        EXPECT_NEAR(core.motion().highest()[0], -270.158, 1e-6);
        EXPECT_NEAR(core.motion().lowest()[1], -234.568, 1e-6);
        EXPECT_NEAR(core.motion().highest()[1], -204.568, 1e-6);
    });
}

// Typed lines the check cannot read as written are refused with the
// reason and never reach the machine; a line read exactly is checked by
// its path, in the units it names.
TEST_F(EveryMoveChecked, UnreadableOrOutsideTypedLinesNeverReachTheMachine)
{
    ASSERT_TRUE(showDevicePage());
    ASSERT_TRUE(
        pumpUntil("the origin at anchor 1", [&] { return machineOriginIs(-360.158, -234.568); }));
    auto* console = panel->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_MDI"));
    ASSERT_NE(console, nullptr);
    struct Case
    {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"G0 X 5 0 0", "Move refused: X would leave its travel range"},
        {"/G0 X500", "Move refused: X would leave its travel range"},
        {"G0 X500 %", "Line refused, not sent: column 9: the character '%' belongs to no word"},
        {"G0 X10 (no end", "Line refused, not sent: column 8: the comment is not closed"},
        {"G20 G0 X30", "Move refused: X would leave its travel range"},
        {"G2 X0 Y0 I200 J0", "Move refused: X would leave its travel range"},
        {"G38.2 Z-20000 F100", "Move refused: Z would leave its travel range"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(typeAtConsole(QString::fromLatin1(c.line))) << c.line;
        EXPECT_TRUE(pumpUntil(
            c.line, [&] { return console->toPlainText().contains(QString::fromLatin1(c.said)); }))
            << c.line << "\n"
            << console->toPlainText().toStdString();
        EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_MDI_EnterCmd"))->text(),
                  QString::fromLatin1(c.line))
            << "the line stays for the user to mend";
        EXPECT_FALSE(machineGotLineStarting(c.line)) << c.line;
    }
    byhand::saveGrab(window, QStringLiteral("every-move-checked-console"));
    // Inside, it goes out, and the fake moves there at its work origin.
    ASSERT_TRUE(typeAtConsole(QStringLiteral("G0 X20 Y10")));
    ASSERT_TRUE(pumpUntil("the move", [&] { return machineGotLineStarting("G0 X20 Y10"); }));
    machine.withCore([](FakeMachineCore& core) {
        EXPECT_NEAR(core.motion().position()[0], -340.158, 1e-6);
        EXPECT_NEAR(core.motion().position()[1], -224.568, 1e-6);
    });
}
