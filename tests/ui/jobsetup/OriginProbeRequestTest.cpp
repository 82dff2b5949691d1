// The origin page hands the work origin over to the 3D probe by one
// request: the panel opens the probing wizard, the job wizard itself sends
// nothing.
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QPushButton>
#include <QSignalSpy>

namespace {

using OriginProbeRequest = WizardFixture;

TEST_F(OriginProbeRequest, SetOriginWith3DProbeAsksThePanelOnly)
{
    // The spies are attached before the wizard starts, so a command or cancellation sent on the
    // way to the page would be counted too.
    QSignalSpy probe(wizard.get(), &MachiningTaskManager::sig3DProbeRequested);
    QSignalSpy commands(wizard.get(), &MachiningTaskManager::sigExecCommand);
    QSignalSpy cancelled(wizard.get(), &MachiningTaskManager::sigTaskCancelled);
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), static_cast<int>(Page::SetOrigin));
    auto* button = find<QPushButton>("btn3DProbe");
    EXPECT_EQ(button->text(), "Set Origin with 3D Probe");
    // isVisible also needs every parent shown, so this fails if the page itself is hidden.
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(probe.count(), 1);
    EXPECT_EQ(commands.count(), 0);
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OriginProbeRequest, AFourAxisJobOffersNoProbe)
{
    QSignalSpy probe(wizard.get(), &MachiningTaskManager::sig3DProbeRequested);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(100, 30, 0), true);
    // The probe is enabled after the page has opened, so the four-axis job must keep the button
    // disabled against a later request. Qt emits no click for a disabled button, hence the count
    // of 0.
    wizard->set3DProbeEnable(true);
    auto* button = find<QPushButton>("btn3DProbe");
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(probe.count(), 0);
}

} // namespace
