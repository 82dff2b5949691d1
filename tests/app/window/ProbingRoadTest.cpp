// 3D probing and vision calibration by hand in the program's window, on a
// DV1 fake machine over loopback TCP reached through the device list, with
// a job loaded: the origin page's "Set Origin with 3D Probe" sets the
// camera's probe resolution and opens the probing page; the wizard's boss
// corner run goes out as its cycle under the progress dialog, whose Stop
// halts the machine; a second run ends with the machine's new origin and
// the job wizard back on its origin page; a run the travel limits refuse
// sends nothing; "Start Calibration" runs the vision calibration to its
// end. Only input events reach the widgets; boxes and confirmations are
// answered through the modal seam, and the window is saved with the
// progress dialog up.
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
#include "ui/jobsetup/Probe3DProgressDlg.h"
#include "ui/jobsetup/Probe3DTaskManager.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::FakeProbeCycles;
using testwait::pumpUntil;

// A DV1 at rest with the 3D probe in the spindle.
const char kIdleWithProbe[] = "<Idle|MPos:-100,-100,-50,0|WPos:20,30,10,0|T:9999,0|C:6,0,0,0>";
const char kBossCornerCycle[] = "M480.1 X20.000 Y20.000 Z2.000 D2.000";

class ProbingRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "DV1,6,0");
            core.setReply("?", {devicelist::textFrame(0x81, kIdleWithProbe)});
            core.probeCycles().setProbeEnd(FakeProbeCycles::ProbeEnd::Running);
        });
        // Every confirmation is confirmed, every box answered with OK.
        for (int i = 0; i < 40; ++i)
            script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
                if (auto* confirm = dialog.findChild<QPushButton*>("btnMainConfirmWidget")) {
                    dialog.show();
                    QTest::mouseClick(confirm, Qt::LeftButton);
                    return dialog.result();
                }
                return int(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        if (page && page->machineController()) {
            SafetyManager* safety = page->machineController()->safetyManager();
            safety->setAxisLimit(QStringLiteral("X"), keptX.first, keptX.second);
        }
        FakeMillRoad::TearDown();
    }

    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int countLines(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool stopCharacterSent() const
    {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }
    QString controlPage() const
    {
        auto* control = panel->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"));
        return control->currentWidget()->objectName();
    }
    bool boxSeen(const QString& title) const
    {
        return std::any_of(script.boxes.begin(), script.boxes.end(),
                           [&](const ModalSeam::BoxRecord& b) { return b.title == title; });
    }
    // The origin page's probing button (the page opened by Set Origin
    // unless the job wizard shows it), then the wizard to its Run.
    ::testing::AssertionResult runBossCornerFromTheOriginPage()
    {
        auto* probe = panel->findChild<QWidget*>(QStringLiteral("btn3DProbe"));
        if (!byhand::onScreen(probe) && !byhand::click(panel, QStringLiteral("btnTxt_SetOrigin")))
            return ::testing::AssertionFailure() << "no Set Origin";
        if (!pumpUntil("the origin page", [&] { return byhand::onScreen(probe); }) ||
            !byhand::click(probe))
            return ::testing::AssertionFailure() << "no Set Origin with 3D Probe";
        if (auto waited =
                pumpUntil("the probing page", [&] { return controlPage() == "page_3DProbe"; });
            !waited)
            return waited;
        Probe3DTaskManager* wizard = panelProbeWizard(*panel);
        for (const char* card : {"wgt0Probe3D", "wgtFindBossCorner", "wgtFindBossCornerTopLeft"}) {
            QWidget* target = byhand::find(wizard, QLatin1String(card));
            if (!pumpUntil(card, [&] { return byhand::onScreen(target); }) ||
                !byhand::click(target))
                return ::testing::AssertionFailure() << "card " << card;
        }
        QWidget* next = byhand::find(wizard, QStringLiteral("btnMainNext"));
        if (!byhand::click(next))
            return ::testing::AssertionFailure() << "no Next";
        if (!pumpUntil("Run",
                       [&] {
                           return byhand::shownText(next) == QLatin1String("Run") &&
                                  next->isEnabled();
                       }) ||
            !byhand::click(next))
            return ::testing::AssertionFailure() << "no Run";
        return ::testing::AssertionSuccess();
    }
    // The window with the progress dialog painted where it stands.
    void saveWindowWithDialog(QWidget* dialog, const QString& name)
    {
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))),
                           dialog->grab());
        painter.end();
        const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                                 .filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    QTemporaryDir jobs;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
    std::pair<double, double> keptX{0, 0};
};

} // namespace

TEST_F(ProbingRoad, AProbedCornerSetsTheOriginAndTheCameraIsCalibrated)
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
    keptX = {safety->getAxisMin(QStringLiteral("X")), safety->getAxisMax(QStringLiteral("X"))};
    for (const char* axis : {"X", "Y", "Z"})
        safety->setAxisLimit(QLatin1String(axis), -400, 0);
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(
        pumpUntil("the job shown", [&] { return panelPreview(*panel)->getTotalLines() > 0; }));
    ASSERT_TRUE(pumpUntil("a DV1 at rest with the probe", [&] {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return s.info.modelCode == 6 && s.state == CNCState::Idle && s.tool.toolNumber == 9999 &&
               panel->isIdle();
    }));

    // The probe resolution first, then the probing page; the run goes out
    // under the progress dialog.
    ASSERT_TRUE(runBossCornerFromTheOriginPage());
    EXPECT_TRUE(machineGotLine("VStreamResolution 15"));
    ASSERT_TRUE(
        pumpUntil("the cycle at the machine", [&] { return machineGotLine(kBossCornerCycle); }));
    Probe3DProgressDlg* progress = panelProbing(*panel).progressDialog();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(pumpUntil("the progress dialog", [&] { return progress->isVisible(); }));
    EXPECT_EQ(progress->windowTitle(), "Probing in Progress");
    saveWindowWithDialog(progress, QStringLiteral("probing-road-progress"));

    // Its Stop halts the machine.
    ASSERT_TRUE(byhand::click(progress, QStringLiteral("ControlWidgetDisplayPanel_btnStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] { return stopCharacterSent(); }));
    // The machine breaks the probe off with an alarm.
    ASSERT_TRUE(
        pumpUntil("the failed end", [&] { return progress->windowTitle() == "Probing Failed"; }));
    ASSERT_TRUE(byhand::click(progress, QStringLiteral("btnMainConfirm")));
    ASSERT_TRUE(pumpUntil("the dialog closed", [&] { return !progress->isVisible(); }));
    // Cancel goes back to the job wizard's origin page it came from.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_3DProbeCancel")));
    ASSERT_TRUE(pumpUntil("the job wizard", [&] { return panelTaskFlow(*panel).isActive(); }));

    // A second run ends with the machine's new origin: the job wizard is
    // back on its origin page.
    machine.withCore([](FakeMachineCore& core) {
        core.probeCycles().setProbeEnd(FakeProbeCycles::ProbeEnd::Done, -140.5, -95.25);
    });
    ASSERT_TRUE(pumpUntil("at rest again", [&] { return panel->isIdle(); }));
    ASSERT_TRUE(runBossCornerFromTheOriginPage());
    ASSERT_TRUE(pumpUntil("the second cycle", [&] { return countLines(kBossCornerCycle) == 2; }));
    ASSERT_TRUE(pumpUntil("the complete end",
                          [&] { return progress->windowTitle() == "Probing Complete"; }));
    ASSERT_TRUE(byhand::click(progress, QStringLiteral("btnMainConfirm")));
    auto* originButton = panel->findChild<QWidget*>(QStringLiteral("btn3DProbe"));
    ASSERT_TRUE(pumpUntil("the origin page again", [&] {
        return panelTaskFlow(*panel).isActive() && byhand::onScreen(originButton);
    }));
    machine.withCore([](FakeMachineCore& core) {
        EXPECT_DOUBLE_EQ(core.workOrigin().x(), -140.5);
        EXPECT_DOUBLE_EQ(core.workOrigin().y(), -95.25);
    });
    // ... and follows that origin: once the machine reports it, the offsets
    // on the page are the new origin's from the anchor.
    auto* offsetX = panel->findChild<UnitDoubleSpinBox*>(QStringLiteral("dWorkOriginXOffset"));
    auto* offsetY = panel->findChild<UnitDoubleSpinBox*>(QStringLiteral("dWorkOriginYOffset"));
    ASSERT_NE(offsetX, nullptr);
    ASSERT_NE(offsetY, nullptr);
    ASSERT_TRUE(pumpUntil("the page following the new origin", [&] {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        if (!work_origin::originsMatch(work_origin::currentOrigin(s), QPointF(-140.5, -95.25)))
            return false;
        const auto [x, y] = work_origin::currentOffsets(work_origin::Anchor1, false, s);
        return std::abs(offsetX->getValue() - x) < 1e-3 && std::abs(offsetY->getValue() - y) < 1e-3;
    }));

    // A probe the travel limits refuse sends nothing.
    safety->setAxisLimit(QStringLiteral("X"), -400, -110);
    const size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(runBossCornerFromTheOriginPage());
    ASSERT_TRUE(pumpUntil("the refusal", [&] {
        return std::any_of(script.boxes.begin() + static_cast<long>(boxesBefore),
                           script.boxes.end(), [](const ModalSeam::BoxRecord& b) {
                               return b.text.startsWith("The probe would reach outside");
                           });
    }));
    EXPECT_EQ(countLines(kBossCornerCycle), 2);
    EXPECT_FALSE(progress->isVisible() && progress->windowTitle() == "Probing in Progress");
    safety->setAxisLimit(QStringLiteral("X"), -400, 0);
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_3DProbeCancel")));

    // Vision calibration from the console's buttons to its end report.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_VisionCal")));
    ASSERT_TRUE(
        pumpUntil("the calibration page", [&] { return controlPage() == "page_visionCal"; }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("Start Calibration")));
    ASSERT_TRUE(pumpUntil("VCalStart", [&] { return machineGotLine("VCalStart"); }));
    ASSERT_TRUE(
        pumpUntil("the end report", [&] { return boxSeen("Vision Calibration Complete"); }));
    EXPECT_EQ(controlPage(), "page_MDI");
}
