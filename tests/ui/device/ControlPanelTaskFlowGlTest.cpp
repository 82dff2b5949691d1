// The machining-task flow on the control panel with a loaded job: Start
// shows the table diagram above the wizard, the wizard's origin reaches
// the machine as a command, its Run hands the job's run configuration on
// and Cancel brings the monitor page back.
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/UnitDoubleSpinBox.h"

#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WizardSession.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A rectangle of 60 by 30 with its corner at the job's zero. These sides come back as dXMax and
// dYMax in the run configuration.
const char kPlate[] = "T1 M6\n"
                      "G0 X0 Y0 Z5\n"
                      "G1 Z-1 F600\n"
                      "G1 X60\n"
                      "G1 Y30\n"
                      "G1 X0\n"
                      "G1 Y0\n"
                      "G0 Z5\n";

// The flow uses three states shared by the whole process: the machine's status, the task
// configuration and the variables in CNC::vars. They are reset before and after each test so that
// none depends on what ran earlier.
class PanelTaskFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        MachiningTaskConfig::resetInstanceForTests();
        CNC::vars.resetDefaults();
        reportOrigin(-360.158, -234.568);
        ASSERT_TRUE(dir.isValid());
        job = dir.filePath(QStringLiteral("plate.nc"));
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPlate);
        file.close();
        panel.resize(1000, 700);
        setPanelClock(panel, clock);
        panel.show();
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));
        open(job);
        ASSERT_TRUE(panel.hasFile());
        // The extent may arrive after the opening has returned, so the events are pumped until it
        // is there. Because the variables were reset above, a value left by an earlier test cannot
        // end the wait.
        ASSERT_TRUE(
            testwait::pumpUntil("the job's extent", [&] { return CNC::vars.value("xmax") > 0; }));
    }
    void TearDown() override
    {
        CNCStateManager::getInstance().reset();
        MachiningTaskConfig::resetInstanceForTests();
        CNC::vars.resetDefaults();
    }

    // The file answer is queued before the click, as the dialog asks for it while the click is
    // still being handled.
    void open(const QString& path)
    {
        modal.answerFile({path});
        QTest::mouseClick(button("btnOpenGCode"), Qt::LeftButton);
    }
    // Reports an idle machine whose work origin lies at x, y. The origin is machine position minus
    // work position: for x = -360.158 the machine stands at -350.158 and the work position is 10,
    // which gives -360.158 again.
    void reportOrigin(double x, double y)
    {
        CNCStatus status;
        status.state = CNCState::Idle;
        status.machinePos.x = x + 10;
        status.machinePos.y = y + 10;
        status.workPos.x = 10;
        status.workPos.y = 10;
        CNCStateManager::getInstance().updateStatus(status);
        panel.slotUpdateStatusData(status);
    }
    QPushButton* button(const char* name) const
    {
        return panel.findChild<QPushButton*>(QLatin1String(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Page 0 is the monitor page, page 1 the machining task with its wizard.
    int mainPage() const
    {
        return panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_main"))
            ->currentIndex();
    }

    QTemporaryDir dir;
    QString job;
    ModalScript modal;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ControlWidgetDisplayPanel panel;
};

// Follows the wizard from the stock page to Run. The same button serves as next and as run, so
// what a click does depends on the page reached before it.
TEST_F(PanelTaskFlow, StartOpensTheWizardWhoseOriginAndRunReachTheMachine)
{
    QSignalSpy commands(&panel, &ControlWidgetDisplayPanel::sigExecCommand);
    QSignalSpy runs(&panel, &ControlWidgetDisplayPanel::sigRunConfig);
    ASSERT_EQ(mainPage(), 0);
    click("btnTxtMain_Start_Progress");
    EXPECT_EQ(mainPage(), 1);
    MachiningTaskManager* wizard = panelWizard(panel);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->objectName(), "wgtMachineTaskManager");
    EXPECT_EQ(wizard->currentPage(), MachiningTaskManager::TaskPage::SetStock);
    EXPECT_TRUE(panelDiagram(panel)->isVisible());

    click("btnMain_nextOrRun");
    ASSERT_EQ(wizard->currentPage(), MachiningTaskManager::TaskPage::SetOrigin);
    // The unit box wraps an ordinary spin box, and the keys have to go to that inner one.
    auto* x = wizard->findChild<UnitDoubleSpinBox*>(QStringLiteral("dWorkOriginXOffset"))
                  ->findChild<QDoubleSpinBox*>();
    x->setFocus();
    // Selects the old value, so that the typed 30 replaces it instead of being added to its
    // digits.
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, QStringLiteral("30"));
    // Has to be queued before the click, which raises the question this answers.
    modal.answer(QMessageBox::Yes);
    click("btnMain_nextOrRun");
    ASSERT_EQ(commands.count(), 1);
    // The offset is added to the reported origin: -360.158 + 30 = -330.158. Y was not edited and
    // keeps -234.568.
    EXPECT_EQ(commands[0][0].toString(), "G10L2P0X-330.158Y-234.568");

    // No stop without a machine to stop.
    EXPECT_FALSE(button("btnImgStop")->isEnabled());

    // Plays the machine's part by reporting the origin that the command asked for; the wizard is
    // then expected on the probing page.
    reportOrigin(-330.158, -234.568);
    EXPECT_EQ(wizard->currentPage(), MachiningTaskManager::TaskPage::AutoProbe);
    click("btnMain_nextOrRun");
    // One more page lies between probing and Run, hence the second click.
    click("btnMain_nextOrRun");
    ASSERT_EQ(wizard->currentPage(), MachiningTaskManager::TaskPage::Run);
    click("btnMain_nextOrRun");
    ASSERT_EQ(runs.count(), 1);
    const auto run = runs[0][0].value<OperationRunConfig>();
    EXPECT_TRUE(runs[0][1].toBool());
    EXPECT_DOUBLE_EQ(run.dXMin, 0);
    // The extent is in the job's own coordinates, 0 to 60, and does not shift with the origin at
    // -330.158.
    EXPECT_DOUBLE_EQ(run.dXMax, 60);
    EXPECT_DOUBLE_EQ(run.dYMax, 30);
    EXPECT_FALSE(run.b4Axis);

    click("btnTxt_cancel");
    EXPECT_EQ(mainPage(), 0);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
    // After Cancel the diagram takes its origin from the machine's status again.
    EXPECT_TRUE(panelDiagram(panel)->isSyncingWorkOriginFromStatus());
}

TEST_F(PanelTaskFlow, ANewJobLeavesTheFlow)
{
    click("btnTxtMain_Start_Progress");
    ASSERT_TRUE(panelTaskFlow(panel).isActive());
    // Moves past the first page, so that the return to SetStock below is a visible change.
    click("btnMain_nextOrRun");
    ASSERT_EQ(panelWizard(panel)->currentPage(), MachiningTaskManager::TaskPage::SetOrigin);
    // Opening the same file again also counts as a new job and ends the flow.
    open(job);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
    EXPECT_EQ(mainPage(), 0);
    EXPECT_EQ(panelWizard(panel)->currentPage(), MachiningTaskManager::TaskPage::SetStock);
    EXPECT_FALSE(wizardState(*panelWizard(panel)).hasStock);
    EXPECT_FALSE(panelDiagram(panel)->diagramData().is4Axis);
    EXPECT_TRUE(panelDiagram(panel)->isSyncingWorkOriginFromStatus());
}

} // namespace
