// A reconnect to a machine that lost its work origin, by hand in the
// program's window on the fake machine over loopback TCP: the origin set
// through the job wizard, the wizard left on its Run page, the link pulled
// and the machine back on the network after a restart that kept no
// offsets. The Run page then shows what the machine holds, Run is refused
// with the reason and nothing reaches the machine, until an origin is set
// again; then the job goes out. Only input events reach the widgets; the
// window's pictures are saved.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

class OriginAfterReconnect : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            // On the table, 50 mm down: an origin set from here keeps the
            // job inside the travel (from machine zero, the table's +X/+Y
            // end, it would not).
            core.setReply("?", {devicelist::textFrame(
                                   0x81, "<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }

    // On the origin page: an X offset typed, and Next's question answered
    // Yes, so that the origin goes to the machine and the wizard moves on
    // once the machine's status shows it.
    ::testing::AssertionResult setOrigin(const QString& offsetX)
    {
        if (!pumpUntil("the origin page", [&] {
                return wizard->currentPage() == MachiningTaskManager::TaskPage::SetOrigin;
            }))
            return ::testing::AssertionFailure() << "not on the origin page";
        if (!byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), offsetX))
            return ::testing::AssertionFailure() << "no X offset";
        script.answer(QMessageBox::Yes);
        const int sent = linesStartingWith("G10L2P0");
        if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
            return ::testing::AssertionFailure() << "no Next";
        return pumpUntil("the origin at the machine and the next page",
                         [&] {
                             return linesStartingWith("G10L2P0") > sent &&
                                    wizard->currentPage() ==
                                        MachiningTaskManager::TaskPage::AutoProbe;
                         })
               << (script.boxes.empty() ? std::string() : script.boxes.back().text.toStdString());
    }
    // Next through the wizard to its Run page.
    ::testing::AssertionResult toRunPage()
    {
        for (int step = 0; step < 8 && wizard->currentPage() != MachiningTaskManager::TaskPage::Run;
             ++step) {
            QWidget* next = byhand::find(wizard, QStringLiteral("btnMain_nextOrRun"));
            if (!pumpUntil("Next in reach", [&] { return next && next->isEnabled(); }) ||
                !byhand::click(next))
                return ::testing::AssertionFailure() << "no Next";
        }
        if (!pumpUntil("the Run page", [&] {
                return wizard->currentPage() == MachiningTaskManager::TaskPage::Run;
            }))
            return ::testing::AssertionFailure() << "no Run page";
        return ::testing::AssertionSuccess();
    }
    QString originShown() const
    {
        auto* label = wizard->findChild<QLabel*>(QStringLiteral("lblOriginInfo"));
        return label ? label->text() : QString();
    }
    // The text the Run page gives the origin the machine reports now.
    static QString originHeld()
    {
        const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
        const double x = status.machinePos.x - status.workPos.x - status.config.anchor1X;
        const double y = status.machinePos.y - status.workPos.y - status.config.anchor1Y;
        return QStringLiteral("(%1, %2) from Anchor1").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
    }
    int linesStartingWith(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0;
        }));
    }

    QTemporaryDir jobs;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
    MachiningTaskManager* wizard = nullptr;
    std::shared_ptr<ManualTimerClock> linkClock = std::make_shared<ManualTimerClock>();
};

} // namespace

TEST_F(OriginAfterReconnect, TheRunPageShowsWhatTheMachineHoldsAndRunWaitsForAnOrigin)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("square.nc"));
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G90\nG0 X0 Y0 Z5\nG1 Z-1 F300\nG1 X20\nG1 Y20\nG1 X0\nG1 Y0\nG0 Z5\n");
    }
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    page = window->findChild<ControlWidget*>();
    ASSERT_TRUE(page && pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    panel = page->controlPanel();
    wizard = panelWizard(*panel);
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    ASSERT_TRUE(pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }));

    // An origin set through the wizard on the way to Run.
    ASSERT_TRUE(byhand::click(start));
    ASSERT_TRUE(pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(setOrigin(QStringLiteral("30")));
    ASSERT_TRUE(toRunPage());
    ASSERT_TRUE(machine.withCore([](FakeMachineCore& core) { return core.workOrigin().isSet(); }))
        << "no origin reached the machine";
    ASSERT_TRUE(pumpUntil("the origin shown", [&] { return originShown() == originHeld(); }))
        << originShown().toStdString() << " / " << originHeld().toStdString();
    const QString before = originShown();

    // The link pulled; the machine restarts without its offsets and is back
    // at its address within the reconnection's tries.
    ConnectionManager* link = page->machineController()->connectionManager();
    link->setClock(linkClock);
    machine.stop();
    ASSERT_TRUE(pumpUntil("the link lost", [&] { return !link->isConnected(); }));
    machine.withCore([](FakeMachineCore& core) { core.restartWithoutOrigin(); });
    const int uploads = linesStartingWith("upload ");
    ASSERT_TRUE(
        machine.startTcpAt(network.machineIp().toStdString(), KnownMachineNetwork::kMachinePort));
    ASSERT_TRUE(pumpUntil("the link back", [&] {
        linkClock->advance(100);
        return link->isConnected() && !page->initProgressDialog();
    }));

    // The Run page shows what the machine holds now: no longer the origin
    // the job was set up on.
    ASSERT_TRUE(pumpUntil("the origin the machine holds",
                          [&] { return originShown() == originHeld() && originShown() != before; }))
        << originShown().toStdString() << " / " << originHeld().toStdString();
    EXPECT_TRUE(byhand::onScreen(wizard)) << "the wizard stays on its Run page";
    byhand::saveGrab(window, QStringLiteral("origin-after-reconnect"));

    // Run is refused with the reason; nothing goes to the machine.
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > boxes; }));
    const ModalSeam::BoxRecord refusal = script.boxes.back();
    EXPECT_EQ(refusal.title, QStringLiteral("Work Origin"));
    EXPECT_TRUE(refusal.text.contains(QLatin1String("Set the work origin before running a job.")))
        << refusal.text.toStdString();
    EXPECT_EQ(linesStartingWith("upload "), uploads);
    EXPECT_EQ(linesStartingWith("play "), 0);

    // Back to the origin page, the origin set again, and Run goes ahead.
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_TRUE(pumpUntil("the origin page", [&] {
        return wizard->currentPage() == MachiningTaskManager::TaskPage::SetOrigin;
    }));
    ASSERT_TRUE(setOrigin(QStringLiteral("40")));
    ASSERT_TRUE(toRunPage());
    ASSERT_TRUE(pumpUntil("the origin shown", [&] { return originShown() == originHeld(); }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the job played", [&] { return linesStartingWith("play ") > 0; }))
        << (script.boxes.empty() ? std::string() : script.boxes.back().text.toStdString());
}

namespace {

using OriginWatchEveryAxis = OriginAfterReconnect;

} // namespace

// A machine that comes back keeping X and Y but not its Z offset is
// refused at Run too, the refusal naming both Z origins.
TEST_F(OriginWatchEveryAxis, AMachineBackWithoutItsZOffsetIsRefusedAtRun)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("square.nc"));
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G90\nG0 X0 Y0 Z5\nG1 Z-1 F300\nG1 X20\nG1 Y20\nG0 Z5\n");
    }
    machine.withCore([](FakeMachineCore& core) { core.applyOrigin("G10 L2 P0 Z-40"); });
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    page = window->findChild<ControlWidget*>();
    ASSERT_TRUE(page && pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    panel = page->controlPanel();
    wizard = panelWizard(*panel);

    // The machine holds a Z origin 40 mm below machine zero.
    ASSERT_TRUE(pumpUntil("the Z origin held", [] {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return std::abs(s.machinePos.z - s.workPos.z + 40) < 0.0005;
    }));

    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    ASSERT_TRUE(pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }));
    ASSERT_TRUE(byhand::click(start));
    ASSERT_TRUE(pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(setOrigin(QStringLiteral("30")));
    ASSERT_TRUE(toRunPage());

    // The link pulled; the machine comes back with X and Y as they were
    // and Z's offset gone.
    ConnectionManager* link = page->machineController()->connectionManager();
    link->setClock(linkClock);
    machine.stop();
    ASSERT_TRUE(pumpUntil("the link lost", [&] { return !link->isConnected(); }));
    machine.withCore([](FakeMachineCore& core) {
        const auto n = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
        const std::string kept =
            "G10 L2 P0 X" + n(core.workOrigin().x()) + " Y" + n(core.workOrigin().y()) + " Z0";
        core.restartWithoutOrigin();
        core.applyOrigin(kept);
    });
    const int uploads = linesStartingWith("upload ");
    ASSERT_TRUE(
        machine.startTcpAt(network.machineIp().toStdString(), KnownMachineNetwork::kMachinePort));
    ASSERT_TRUE(pumpUntil("the link back", [&] {
        linkClock->advance(100);
        return link->isConnected() && !page->initProgressDialog();
    }));
    // The page has taken in the machine's report: its Z reads where the
    // machine stands (50 mm below machine zero, which the blank record of
    // a starting link does not read) in the work frame as in the machine's.
    const auto zRead = [&](const char* name) {
        auto* label = panel->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(pumpUntil("Z's origin at machine zero shown", [&] {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        const QString standing = QString::number(s.machinePos.z, 'f', 3);
        return s.state != CNCState::Unknown && std::abs(s.machinePos.z - s.workPos.z) < 0.0005 &&
               zRead("label_MachinePointZ") == standing && zRead("label_WorkPointZ") == standing;
    }));

    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > boxes; }));
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLatin1String("Z -40.000")) &&
                said.contains(QLatin1String("Z 0.000")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Set the work origin before running a job.")))
        << said.toStdString();
    byhand::saveGrab(window, QStringLiteral("origin-watch-every-axis"));
    EXPECT_EQ(linesStartingWith("upload "), uploads);
    EXPECT_EQ(linesStartingWith("play "), 0);
}
