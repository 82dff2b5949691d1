// The operation-details dialog the control page builds hidden, opened by
// the test in the program's own window on a QB1 fake machine over loopback
// TCP, connected through the device list with a job loaded: its Z-probe
// run, clicked by hand, reaches the machine as the preparation line, and
// the page hides the dialog. Boxes and confirmations are answered through
// the modal seam.
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/StoragePlateJob.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/OperationDetailsDlg.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

// A QB1 at rest with the probe in the spindle.
const char kDetailsIdle[] = "<Idle|MPos:-300,-250,-50,0|WPos:20,30,10,0|T:9999,0|C:1,0,0,0>";

// Scripts the machine's replies and the answers to modals before the test body runs, and gives
// back the axis limits the test changes. The test fills page, panel and keptLimits as it goes, so
// TearDown can also clean up after a test that stopped halfway.
class OperationDetailsDialogsRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it uses the machine.
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "QB1,1,0");
            core.setReply("?", {devicelist::textFrame(0x81, kDetailsIdle)});
        });
        // Every confirmation is confirmed, every box answered with OK.
        for (int i = 0; i < 40; ++i)
            script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
                // The first of the two names that is found gets the click. A dialog with neither
                // button, such as a plain message box, falls through to the Ok below.
                for (const char* name : {"btnMainConfirmWidget", "btnMainConfirm"})
                    if (auto* confirm = dialog.findChild<QPushButton*>(QLatin1String(name))) {
                        dialog.show();
                        QTest::mouseClick(confirm, Qt::LeftButton);
                        // Read after the click, so the code returned is the one the dialog's own
                        // handlers set.
                        return dialog.result();
                    }
                return int(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        // The limits go back before the base TearDown, while the controller can still be reached.
        // page is null if the test failed before finding it, and then no limits were changed.
        if (page && page->machineController()) {
            SafetyManager* safety = page->machineController()->safetyManager();
            for (const auto& [axis, range] : keptLimits)
                safety->setAxisLimit(axis, range.first, range.second);
        }
        FakeMillRoad::TearDown();
    }

    bool machineGotLineStarting(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        // rfind from position 0 can match only at the start of the line: "M495 X1" counts for
        // "M495", "G0 M495" does not.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

    QTemporaryDir jobs;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
    // Axis name, then its minimum and maximum as they were before the test changed them.
    std::vector<std::pair<QString, std::pair<double, double>>> keptLimits;
};

} // namespace

TEST_F(OperationDetailsDialogsRoad, AZProbeRunFromTheDialogReachesTheMachine)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(storageroad::exportPlateJob(job));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    panel = page->controlPanel();
    SafetyManager* safety = page->machineController()->safetyManager();
    for (const char* axis : {"X", "Y", "Z"}) {
        const QString name = QLatin1String(axis);
        // Read before the next line overwrites them, or TearDown would restore the test's own
        // range.
        keptLimits.push_back({name, {safety->getAxisMin(name), safety->getAxisMax(name)}});
        // The range holds the machine position the idle reply reports: X -300, Y -250, Z -50.
        safety->setAxisLimit(name, -400, 0);
    }
    // Queued before the click, because the file dialog the click opens is modal and needs its
    // answer ready.
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(
        pumpUntil("the job shown", [&] { return panelPreview(*panel)->getTotalLines() > 0; }));
    // The shared status and the panel's own idle flag must both agree before the dialog is used;
    // on a timeout the message prints all three values.
    ASSERT_TRUE(pumpUntil("a QB1 at rest",
                          [&] {
                              const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
                              return s.info.modelCode == 0 && s.state == CNCState::Idle &&
                                     panel->isIdle();
                          }))
        << CNCStateManager::getInstance().getCurrentStatus().info.modelCode << " "
        << int(CNCStateManager::getInstance().getCurrentStatus().state) << " " << panel->isIdle();

    // The empty name matches any object name, and the search takes only a dialog whose parent is
    // the panel itself.
    OperationDetailsDlg* details =
        panel->findChild<OperationDetailsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isVisible()) << "built hidden";
    details->setUI(OperationDetailsDlg::DoZProbe);
    details->show();
    ASSERT_TRUE(pumpUntil("the dialog", [&] { return byhand::onScreen(details); }));
    int runs = 0;
    // The count serves the failure message below: 0 runs means the click never raised the signal,
    // more means the line was lost after it.
    QObject::connect(details, &OperationDetailsDlg::sigRunAllConfig, [&runs] { ++runs; });
    ASSERT_TRUE(byhand::click(details, QStringLiteral("btnTxtMain_Details_Run")));
    ASSERT_TRUE(
        pumpUntil("the probe line at the machine", [&] { return machineGotLineStarting("M495"); }))
        << runs << " runs, boxes " << script.boxes.size() << " "
        << (script.boxes.empty() ? std::string() : script.boxes.back().text.toStdString());
    // Checked without waiting, so the dialog must already be hidden once the line has reached the
    // machine.
    EXPECT_FALSE(details->isVisible()) << "the page hid it when it ran";
}
