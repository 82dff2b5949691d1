// The firmware page's requests on the Device page, against the fake
// machine over loopback TCP with the page's timers on a test clock: the
// reset loop with and without the machine's upgrade status, the update
// badge, and the machine's new name.

#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

// Two kinds of time meet here. The page's timers move only when a test advances the clock, so a
// minute passes at once, while the machine's replies cross a real socket and need pumping. A reply
// must therefore have reached the page before the clock moves on to the beat that should see it.
class FirmwareResetLoop : public DevicePageOnFake
{
protected:
    // Counts whole lines received since the link opened, the start-up's own included; "version"
    // therefore stands at 1 before a reset loop has asked for it.
    int linesOf(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    // One beat of the loop, and its "model" at the machine.
    ::testing::AssertionResult beat()
    {
        // The start-up has sent "model" already, so only a count above the earlier one proves that
        // this beat sent it.
        const int before = linesOf("model");
        clock->advance(1000);
        return pumpUntil("the model command", [&] { return linesOf("model") > before; });
    }
    // The machine reports upgrade status `status` with `progress`, and the
    // page has taken a report of it: answers to earlier polls, still on
    // their way, bring the upgrade status before.
    ::testing::AssertionResult ota(int model, int status, int progress)
    {
        setReply(statusLine("Idle", model));
        machine.withCore(
            [&](fakemachine::FakeMachineCore& core) { core.setOtaStatus(status, progress); });
        bool shown = false;
        const QMetaObject::Connection watching =
            QObject::connect(page->machineController(), &MachineController::sigStatusDataReceived,
                             [&](const CNCStatus& record) {
                                 // Once true it stays true, so an older answer arriving after the
                                 // matching report does not undo the match.
                                 shown =
                                     shown || (record.ota1 == status && record.ota2 == progress);
                             });
        // Sends a report unasked, with no need for the page's next poll, which depends on its
        // timers.
        machine.act([](fakemachine::FakeMachineCore& core) { return core.reportStatus(); });
        const ::testing::AssertionResult waited = pumpUntil(
            "the upgrade status " + std::to_string(status) + "," + std::to_string(progress),
            [&] { return shown; });
        // The slot refers to local variables, so it must be gone before they are. The wait returns
        // its failure instead of leaving the function, so this line is reached after a timeout as
        // well.
        QObject::disconnect(watching);
        return waited;
    }
    QProgressDialog* progressDialog() const { return page->firmwareProgressDialog(); }
};

} // namespace

TEST_F(FirmwareResetLoop, WithoutUpgradeStatusASlowMachineIsAskedForItsModelAfterAMinute)
{
    ASSERT_TRUE(report(statusLine("Idle", kLk1)));
    // An empty reply keeps the machine silent on "model", as if it were still restarting.
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setReply("model", {}); });
    page->sltResetFirmware();
    EXPECT_TRUE(waitForLine("reset"));
    ASSERT_NE(progressDialog(), nullptr);
    EXPECT_TRUE(progressDialog()->isVisible());
    EXPECT_EQ(progressDialog()->windowTitle(), "Firmware Upgrade");
    EXPECT_EQ(progressDialog()->labelText(), "Upgrading");
    // A maximum of 0, with the minimum at 0 too, makes Qt show a busy bar without a percentage.
    EXPECT_EQ(progressDialog()->maximum(), 0);
    // Checks both sides of the limit: at 59999 ms the loop is not yet running, and one more
    // millisecond starts it.
    clock->advance(59999);
    EXPECT_FALSE(page->resetLoopRunning());
    clock->advance(1);
    EXPECT_TRUE(page->resetLoopRunning());
    // No answer yet: "model" every beat, the dialog stays.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(beat());
    EXPECT_NE(progressDialog(), nullptr);
    EXPECT_EQ(linesOf("version"), 1); // the start-up's own
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.setReply("model", {textFrame(0x90, "model = LK1,2,0")});
    });
    ASSERT_TRUE(beat());
    // The reply has to be in before the clock moves: the next beat finds it, closes the dialog and
    // asks for the version.
    ASSERT_TRUE(pumpUntil("the model reply", [&] { return page->modelInfoReceived(); }));
    clock->advance(1000);
    EXPECT_TRUE(pumpUntil("the version asked", [&] { return linesOf("version") == 2; }));
    EXPECT_FALSE(page->resetLoopRunning());
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(FirmwareResetLoop, AQuickMachineIsFollowedAtOnce)
{
    ASSERT_TRUE(report(statusLine("Idle", kQb1)));
    // This model gets no minute of delay: the loop runs as soon as the reset is sent.
    page->sltResetFirmware();
    EXPECT_TRUE(page->resetLoopRunning());
    // Its model reply of the start-up still counts: the first beat ends it.
    ASSERT_TRUE(page->modelInfoReceived());
    ASSERT_TRUE(beat());
    EXPECT_TRUE(pumpUntil("the version asked", [&] { return linesOf("version") == 2; }));
    EXPECT_FALSE(page->resetLoopRunning());
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(FirmwareResetLoop, WithoutAnAnswerTheLoopEndsSilentlyAfterAMinute)
{
    ASSERT_TRUE(report(statusLine("Idle", kLk1)));
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setReply("model", {}); });
    page->sltResetFirmware();
    // The slow model's delay comes first; the loop's own minute starts only after it.
    clock->advance(60000);
    ASSERT_TRUE(page->resetLoopRunning());
    // Beats at 0 to 60 s of the loop's stopwatch; the one after ends it.
    clock->advance(61000);
    EXPECT_TRUE(page->resetLoopRunning());
    EXPECT_NE(progressDialog(), nullptr);
    // The 61 seconds before made 61 beats, the last of them reading 60 s, which is still within
    // the limit. This one reads 61 s and ends the loop.
    clock->advance(1000);
    EXPECT_FALSE(page->resetLoopRunning());
    EXPECT_EQ(progressDialog(), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
    // Giving up shows no box and does not ask for the version: the count is still the start-up's.
    EXPECT_EQ(linesOf("version"), 1);
}

TEST_F(FirmwareResetLoop, TheMachinesUpgradeStatusLeadsTheDialogToSuccessOnce)
{
    // A report that carries an upgrade status changes the course: even this slow model is followed
    // at once, without the minute of delay.
    ASSERT_TRUE(ota(kLk1, 0, 0));
    page->sltResetFirmware();
    EXPECT_TRUE(page->resetLoopRunning());
    // Idle after idle: still waiting for the upgrade to start.
    clock->advance(1000);
    clock->advance(1000);
    EXPECT_TRUE(page->resetLoopRunning());
    ASSERT_TRUE(ota(kLk1, 1, 0));
    clock->advance(1000);
    EXPECT_EQ(progressDialog()->labelText(), "Upgrading main board firmware...");
    EXPECT_EQ(progressDialog()->maximum(), 0);
    // Status 2 comes with a percentage, so the busy bar turns into one from 0 to 100 standing at
    // 40.
    ASSERT_TRUE(ota(kLk1, 2, 40));
    clock->advance(1000);
    EXPECT_EQ(progressDialog()->labelText(), "Upgrading motion control board firmware...");
    EXPECT_EQ(progressDialog()->maximum(), 100);
    EXPECT_EQ(progressDialog()->value(), 40);
    // An unknown status only waits.
    ASSERT_TRUE(ota(kLk1, 7, 0));
    clock->advance(1000);
    EXPECT_TRUE(page->resetLoopRunning());
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(ota(kLk1, 4, 100));
    clock->advance(1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Firmware Upgrade Success");
    EXPECT_EQ(boxes.boxes[0].text,
              "Firmware upgrade success. Please power off and restart the machine.");
    EXPECT_FALSE(page->resetLoopRunning());
    EXPECT_EQ(progressDialog(), nullptr);
    // Five more seconds would bring five more beats if the loop still ran, and with them further
    // boxes.
    clock->advance(5000);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(pumpUntil("the version asked", [&] { return linesOf("version") == 2; }));
}

TEST_F(FirmwareResetLoop, IdleAfterTheBoardUpgradeEndsItWithoutABox)
{
    ASSERT_TRUE(ota(kLk1, 2, 90));
    page->sltResetFirmware();
    // This beat lets the loop see status 2. The idle status after it then means the end, while
    // idle after idle, as in the test before, only means waiting.
    clock->advance(1000);
    ASSERT_TRUE(ota(kLk1, 0, 0));
    clock->advance(1000);
    EXPECT_FALSE(page->resetLoopRunning());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(pumpUntil("the version asked", [&] { return linesOf("version") == 2; }));
}

TEST_F(FirmwareResetLoop, AFailedUpgradeIsToldOnce)
{
    ASSERT_TRUE(ota(kLk1, 1, 0));
    page->sltResetFirmware();
    ASSERT_TRUE(ota(kLk1, 3, 0));
    clock->advance(1000);
    // The first beat shows the box and ends the loop; this second one proves that the box is not
    // repeated.
    clock->advance(1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Firmware Upgrade Failed");
    EXPECT_EQ(boxes.boxes[0].text, "Firmware upgrade failed. Please try again.");
    EXPECT_EQ(progressDialog(), nullptr);
    EXPECT_FALSE(page->resetLoopRunning());
}

TEST_F(FirmwareResetLoop, TheBadgeTellsOfAnUpdate)
{
    auto* badge = page->findChild<QLabel*>(QStringLiteral("label_Update_Icon"));
    ASSERT_NE(badge, nullptr);
    QSignalSpy notices(page.get(), &ControlWidget::sigControlFirmwareUpdate);
    // The page's signal is emitted by hand. True colours the badge and is passed on as a notice;
    // false only clears the badge, so the count stays at 1.
    emit page->firmwarePage()->sigControlFirmware_isNeedUpdate(true);
    EXPECT_EQ(badge->styleSheet(), "border-radius:3px;background-color:#FF4759;");
    EXPECT_EQ(notices.count(), 1);
    emit page->firmwarePage()->sigControlFirmware_isNeedUpdate(false);
    EXPECT_EQ(badge->styleSheet(), "");
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(FirmwareResetLoop, ARenameSendsTheNameOfAtMost23Characters)
{
    const QString typed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"); // 24
    QString shown;
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.title, "Rename");
        // The script stands in for the dialog's own loop, so it shows the dialog itself; otherwise
        // the visibility check below would mean nothing.
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return 0;
        shown = edit->text();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Empty: refused, the dialog stays.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnMainOK")),
                          Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClicks(edit, typed);
        // The field stops taking characters at 23, so the X, the 24th, is dropped and the name
        // ends in W.
        EXPECT_EQ(edit->text(), typed.left(23));
        QTest::keyClick(edit, Qt::Key_Return);
        return dialog.result();
    });
    QTest::mouseClick(page->identityPanel()->renameButton(), Qt::LeftButton);
    EXPECT_EQ(shown, page->identityPanel()->deviceName());
    // The rename dialog is box 0; the refusal of the empty name and the notice of success follow
    // it.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, "The name is not empty!");
    EXPECT_EQ(boxes.boxes[2].title, "information");
    EXPECT_EQ(boxes.boxes[2].text, "Rename success. Restart device and Brenwick required.");
    EXPECT_TRUE(waitForLine("config-set sd wifi.machine_name ABCDEFGHIJKLMNOPQRSTUVW"));
}

TEST_F(FirmwareResetLoop, ANameWithAControlCharacterIsRefused)
{
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        if (!edit)
            return 0;
        // As pasted: the machine would end its configuration line there.
        edit->setText(QStringLiteral("Mill\rX"));
        // The refusal leaves the dialog open, so it has to be cancelled before the script can
        // return.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(page->identityPanel()->renameButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "The name contains characters the machine cannot store.");
    // A marker: lines reach the machine in the order they were sent, so once M400 is there, a
    // rename sent before it would be in the record too.
    page->machineController()->executeCommand("M400", false);
    ASSERT_TRUE(waitForLine("M400"));
    for (const std::string& line : machine.lines())
        EXPECT_EQ(line.find("wifi.machine_name"), std::string::npos) << line;
}
