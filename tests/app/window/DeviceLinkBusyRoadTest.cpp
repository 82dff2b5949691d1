// The Device page while the link is busy, by hand in the program's window
// on the fake machine over loopback TCP: while the start-up sequence
// downloads the machine's configuration, and the machine sends its status
// meanwhile, the console's Send is out of reach; once the machine can take
// a command, a typed line and Send reach it. Only input events reach the
// widgets.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

class LinkBusyRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            core.setReply(
                "?", {devicelist::textFrame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }
    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

class SendEnabledWhenReady : public LinkBusyRoad
{
};

} // namespace

TEST_F(SendEnabledWhenReady, TheConsoleWaitsForTheStartUpsDownloadThenSends)
{
    // The configuration's summary comes late, so the download stays on
    // the link for a while.
    machine.withCore([](FakeMachineCore& core) {
        fakemachine::FaultPlan plan;
        plan.add({fakemachine::Phase::DownloadView, 0, 1, fakemachine::FaultKind::Delay, 1500, {}});
        core.setFaultPlan(plan);
    });
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    DevicesConnectDlg* list = nullptr;
    ASSERT_TRUE(devicelist::open(page, list));
    QSignalSpy started(page->machineController(), &MachineController::initSequenceFinished);
    ASSERT_TRUE(
        devicelist::clickRow(devicelist::rows(list), devicelist::rowNamed(list, "FakeMill")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    QWidget* send = panel->findChild<QWidget*>(QStringLiteral("btnTxtMain_MDI_Send"));
    ASSERT_NE(send, nullptr);

    // In the download: the machine reports itself idle, unasked, and Send
    // stays out of reach.
    MachineController* controller = page->machineController();
    ASSERT_TRUE(pumpUntil("the configuration's download", [&] {
        return controller->initRunning() && controller->connectionManager()->isTransferring();
    }));
    machine.act([](FakeMachineCore& core) { return core.reportStatus(); });
    ASSERT_TRUE(pumpUntil("the machine idle", [&] { return panel->isIdle(); }));
    EXPECT_TRUE(controller->connectionManager()->isTransferring()) << "still downloading";
    EXPECT_FALSE(send->isEnabled()) << "a typed line would be taken as the download's answer";

    // The start-up through: Send reaches the machine.
    ASSERT_TRUE(pumpUntil("the start-up", [&] { return started.count() > 0; }));
    ASSERT_TRUE(started.at(0).at(0).toBool()) << started.at(0).at(1).toString().toStdString();
    ASSERT_TRUE(pumpUntil("Send in reach", [&] { return send->isEnabled(); }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_MDI")));
    ASSERT_TRUE(
        byhand::type(panel, QStringLiteral("lineEdit_MDI_EnterCmd"), QStringLiteral("G0 X-1")));
    ASSERT_TRUE(byhand::click(send));
    ASSERT_TRUE(pumpUntil("the line at the machine", [&] { return machineGotLine("G0 X-1"); }));
}
