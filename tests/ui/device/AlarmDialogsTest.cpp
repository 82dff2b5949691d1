// The dialogs that follow the machine's state, against the fake machine
// over loopback TCP: the alarm dialog once per alarm and its two buttons,
// sleep, the manual tool change and its labels, the tool changer's slot
// and special-module checks with their confirm actions read again when
// clicked, the machine's alarm messages, one dialog at a time, and the
// spindle and maintenance boxes, which never shut the window off.

#include "tests/support/TestPaths.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ToolChangeLabel.h"
#include "widgets/MyMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

// Adds the vision setting to the page fixture, because the slot checks depend on it.
class AlarmDialogs : public DevicePageOnFake
{
protected:
    // Parsed straight into the shared state manager without a trip through the fake machine, so
    // the tests go on without waiting. A test that depends on the setting makes it itself, off as
    // well as on.
    void enableVision(bool on)
    {
        CNCStateManager::getInstance().parseContent(
            QStringLiteral("atc.vision.enable = %1\n").arg(on ? "true" : "false"));
    }
};

} // namespace

TEST_F(AlarmDialogs, AnAlarmOpensOneDialogUntilAnotherStateComes)
{
    // The H value is the alarm code; 3 gives the reason "Probe Fail".
    ASSERT_TRUE(report(statusLine("Alarm", kOv1, "|H:3"), 2));
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Machine Alarm");
    EXPECT_EQ(dialog->message(), "Machine Halted!\nReason: Probe Fail");
    EXPECT_EQ(dialog->confirmButton()->text(), "Unlock");
    EXPECT_EQ(dialog->cancelButton()->text(), "Ignore");
    // Not modal: the panel's Stop stays in reach.
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A dialog that isn't modal could slip behind the window once that is clicked; the hint keeps
    // it in sight.
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);

    // Ignore closes the dialog but doesn't end the alarm: the page keeps the kind "Alarm", and
    // that state reported again opens nothing.
    click(dialog->cancelButton());
    ASSERT_TRUE(report(statusLine("Alarm", kOv1, "|H:3"), 2));
    EXPECT_TRUE(openDialogs().isEmpty());
    EXPECT_EQ(page->blockingKind(), "Alarm");

    // Another state clears the kind, so the same code 3 afterwards counts as a new alarm and opens
    // a dialog again.
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    EXPECT_EQ(page->blockingKind(), "");
    ASSERT_TRUE(report(statusLine("Alarm", kOv1, "|H:3")));
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->confirmButton());
    EXPECT_TRUE(waitForLine("$X"));

    // From 21 on the controller needs a reset.
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    ASSERT_TRUE(report(statusLine("Alarm", kOv1, "|H:21")));
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "Machine Halted!\nReason: Hard Limit Triggered, reset needed");
    // The code decides what the confirm button says and sends: "Unlock" and $X for 3, "Reset" and
    // a reset for 21.
    EXPECT_EQ(dialog->confirmButton()->text(), "Reset");
    click(dialog->confirmButton());
    EXPECT_TRUE(waitForLine("reset"));

    // A code outside the table.
    EXPECT_EQ(ControlWidget::getAlarmMessage(16), "Unknown Error (16)");
    // 13 and 21 have texts while 16 between them has none, so the fallback is for gaps in the
    // table and not just for codes past its end.
    EXPECT_EQ(ControlWidget::getAlarmMessage(13), "Emergency stop button pressed");
}

TEST_F(AlarmDialogs, SleepAsksForAResetAndAnotherStateClosesIt)
{
    ASSERT_TRUE(report(statusLine("Sleep", kOv1)));
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Machine Sleep");
    EXPECT_EQ(dialog->message(), "Machine is in Sleep Mode.\nPress Reset to wake up.");
    EXPECT_EQ(dialog->confirmButton()->text(), "Reset");
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    // The dialog may need another turn of the event loop to go, hence the wait instead of a direct
    // check.
    EXPECT_TRUE(pumpUntil("the dialog closed", [&] { return openDialogs().isEmpty(); }));
    EXPECT_EQ(page->blockingDialog(), nullptr);
}

TEST_F(AlarmDialogs, AManualToolChangeNamesTheToolAndConfirms)
{
    // No tool asked for: nothing to answer.
    ASSERT_TRUE(report(statusLine("Tool", kOv1), 2));
    EXPECT_TRUE(openDialogs().isEmpty());

    // The third value is the tool asked for: 0 reads as the probe here, and 5 as "Tool 5" below. A
    // missing T field is therefore not the same as tool 0, which does open a dialog.
    ASSERT_TRUE(report(statusLine("Tool", kOv1, "|T:1,0,0"), 2));
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Tool Change Required");
    EXPECT_EQ(dialog->message(), "Please change to: Probe\nThen press Confirm to continue.");
    click(dialog->confirmButton());
    EXPECT_TRUE(waitForLine("M490.2"));

    // Leaving the state ends the change; the next one starts afresh.
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    ASSERT_TRUE(report(statusLine("Tool", kOv1, "|T:0,0,5")));
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "Please change to: Tool 5\nThen press Confirm to continue.");
}

TEST(ToolChangeLabels, KindsNumbersAndTheJobsToolNames)
{
    // 5 has a name, 6 an empty one and 7 no entry. The last two must read alike, as the plain
    // number without empty brackets.
    const QMap<int, QString> names{{5, QStringLiteral("Flat")}, {6, QString()}};
    struct Case
    {
        int target;
        const char* label;
    };
    // 0, 9999 and 8888 stand for kinds of tool and get a fixed label; the other targets are tool
    // numbers.
    for (const Case& c : {Case{0, "Probe"}, Case{9999, "3D Probe"}, Case{8888, "Laser"},
                          Case{5, "Tool T5(Flat)"}, Case{6, "Tool 6"}, Case{7, "Tool 7"}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(toolChangeLabel(c.target, names), c.label);
    }
}

TEST_F(AlarmDialogs, AToolChangerSlotIsCheckedOnlyWithVisionAndOncePerRequest)
{
    enableVision(false);
    // The third value is the slot and the fourth what it should hold: "3,1" means that T3 should
    // contain a tool, "4,0" further down that T4 should be empty.
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,3,1"), 2));
    EXPECT_TRUE(openDialogs().isEmpty());
    // Ends the tool change, so the same request for slot 3 counts as new once vision is on.
    ASSERT_TRUE(report(statusLine("Idle", kDv1Atc)));

    enableVision(true);
    EXPECT_TRUE(page->isAtcVisionEnabled());
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,3,1"), 2));
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Tool Change Confirmation");
    EXPECT_EQ(dialog->message(), "Tool slot T3 should contain a tool. Please check and correct it, "
                                 "then click Confirm to continue.");
    // The same request again opens nothing more.
    click(dialog->cancelButton());
    // Cancel closed the dialog, but the page still remembers slot 3 with value 1 as asked.
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,3,1")));
    EXPECT_TRUE(openDialogs().isEmpty());

    // The machine moves on to another slot before the click: nothing sent.
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,4,0")));
    // A different slot is a new request even though no other state came in between.
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "Tool slot T4 should be empty. Please check and clear it, then "
                                 "click Confirm to continue.");
    // A new request replaces the dialog: one at a time.
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,7,1")));
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->message().contains("T7"));
    // The page must point to the newest dialog, not to the one for slot 4 that was replaced
    // unanswered.
    EXPECT_EQ(page->blockingDialog(), dialog);
    click(dialog->confirmButton());
    EXPECT_TRUE(waitForLine("M490.4"));
    // After the confirm the page holds a kind of its own for the answered check instead of going
    // back to the empty one.
    EXPECT_EQ(page->blockingKind(), "AtcToolConfirmed");
}

TEST_F(AlarmDialogs, ALateConfirmSendsNothing)
{
    enableVision(true);
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,3,1")));
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    // The machine moves on to slot 4; the click comes before the page has
    // heard of it.
    MachineController* controller = page->machineController();
    // Cuts the page off from status records while the state manager still gets them. This makes
    // the short gap between the two certain: the dialog goes on showing slot 3 after the record
    // has moved to 4.
    QObject::disconnect(controller, &MachineController::sigStatusDataReceived, page.get(), nullptr);
    // The standing reply is changed along with the pushed record, so that a later answer doesn't
    // bring slot 3 back.
    setReply(statusLine("Tool", kDv1Atc, "|T:1,0,4,1"));
    machine.push(textFrame(0x81, statusLine("Tool", kDv1Atc, "|T:1,0,4,1")));
    // Waits for the record itself, as the page can no longer show that the status has arrived.
    ASSERT_TRUE(pumpUntil("the record moved", [] {
        return CNCStateManager::getInstance().getCurrentStatus().tool.atcSlot == 4;
    }));
    // The confirm action compares its request with the current record: slot 3 against slot 4, so
    // M490.4 must not go out.
    click(dialog->confirmButton());
    // Commands leave in order: once a later one has arrived, none is due.
    controller->executeCommand("M400", false);
    ASSERT_TRUE(waitForLine("M400"));
    EXPECT_FALSE(machineGotLine("M490.4"));
}

TEST_F(AlarmDialogs, TheLaserModuleIsAskedForWhateverVisionSays)
{
    for (bool vision : {false, true}) {
        SCOPED_TRACE(vision);
        enableVision(vision);
        // 8888 in the slot's place selects the laser text. It must not be taken for a slot number,
        // although the fourth value 0 would otherwise ask for an empty slot.
        ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:1,0,8888,0")));
        BlockingConfirmDialog* dialog = onlyDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->message(), "Please hold the laser module securely to prevent it from "
                                     "falling.\nThen click Confirm or short-press the machine's "
                                     "main button to release it.");
        // Closes the dialog before the second pass, which would otherwise find the one from the
        // first.
        ASSERT_TRUE(report(statusLine("Idle", kDv1Atc)));
        EXPECT_TRUE(pumpUntil("closed", [&] { return openDialogs().isEmpty(); }));
    }
}

TEST_F(AlarmDialogs, AReleasedProbeIsConfirmedOncePerToolChange)
{
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:9999,0,0")));
    // The release comes as a text of its own, not in the status record, so the test has to wait
    // for the dialog after pushing it.
    machine.push(textFrame(0x90, "T9999 has been successfully released"));
    ASSERT_TRUE(pumpUntil("the special tool dialog", [&] { return onlyDialog() != nullptr; }));
    BlockingConfirmDialog* dialog = onlyDialog();
    EXPECT_EQ(dialog->windowTitle(), "Special Tool Confirmation");
    EXPECT_EQ(dialog->message(),
              "Make sure the wired 3D probe has been removed and taken away from the machine, and "
              "move your hands clear of the machine.\nThen click Confirm or short-press the "
              "machine's main button. The machine will start moving.");
    click(dialog->confirmButton());
    EXPECT_TRUE(waitForLine("M490.5"));
    // The same release text again within one tool change: it has been confirmed already and must
    // not ask twice.
    machine.push(textFrame(0x90, "T9999 has been successfully released"));
    // These records follow the text on the same connection. Once they have been taken in, the text
    // has been too, and the check for no dialog means something.
    ASSERT_TRUE(report(statusLine("Tool", kDv1Atc, "|T:9999,0,0"), 2));
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(AlarmDialogs, TheMachinesAlarmTextShowsAsPlainText)
{
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    machine.push(textFrame(0x91, "<b>Cover</b> open"));
    ASSERT_TRUE(pumpUntil("the alarm", [&] { return onlyDialog() != nullptr; }));
    BlockingConfirmDialog* dialog = onlyDialog();
    EXPECT_EQ(dialog->windowTitle(), "Alarm");
    // The tags stay in the message as sent, neither removed nor escaped.
    EXPECT_EQ(dialog->message(), "<b>Cover</b> open");
    // There is nothing to decline, so this dialog has no second button and the accessor gives
    // null.
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // QLabel guesses the format by default and would show "Cover" in bold here.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // It is no state's dialog: an Idle report leaves it open.
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    EXPECT_NE(onlyDialog(), nullptr);
    EXPECT_EQ(page->blockingKind(), "");
    // A second dialog replaces it.
    ASSERT_TRUE(report(statusLine("Sleep", kOv1)));
    // The replaced dialog may take a moment to go, so the test waits until a single one is left.
    ASSERT_TRUE(pumpUntil("one dialog", [&] { return openDialogs().size() == 1; }));
    EXPECT_EQ(onlyDialog()->windowTitle(), "Machine Sleep");
}

TEST_F(AlarmDialogs, TheSpindleWarningAndTheReminderLeaveTheWindowFree)
{
    MachineController* controller = page->machineController();
    // Emitted by hand, with no temperature coming from the machine. The box is already there when
    // emit returns, so it can be looked up without a wait.
    emit controller->sigSpindleWarning();
    auto* spindle = page->findChild<MyMessageBox*>(QStringLiteral("SpindleWarningBox"));
    ASSERT_NE(spindle, nullptr);
    EXPECT_TRUE(spindle->isVisible());
    EXPECT_EQ(spindle->windowTitle(), "High Spindle Temperature");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // An alarm meanwhile: both boxes up, the window still free.
    ASSERT_TRUE(report(statusLine("Alarm", kOv1, "|H:13")));
    // The spindle box doesn't count as a blocking dialog: the alarm is still the only one, and it
    // doesn't replace the box.
    BlockingConfirmDialog* alarm = onlyDialog();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->message(), "Machine Halted!\nReason: Emergency stop button pressed");
    EXPECT_TRUE(spindle->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Both pictures go to the test output folder for a look by eye; the checks only make sure that
    // they could be written.
    const QDir out(QString::fromStdString(brenwick::test::testOutputDir()));
    EXPECT_TRUE(alarm->grab().save(out.filePath(QStringLiteral("alarm-dialog.png"))));
    EXPECT_TRUE(spindle->grab().save(out.filePath(QStringLiteral("spindle-warning.png"))));
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));

    emit controller->sigMaintenanceReminder(7);
    auto* reminder = page->findChild<MyMessageBox*>(QStringLiteral("MaintenanceReminderBox"));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Found by its text; it stays null if no button carries it, and the assertion below then ends
    // the test.
    QPushButton* later = nullptr;
    for (QAbstractButton* b : reminder->buttons())
        if (b->text() == "Remind Me Later")
            later = qobject_cast<QPushButton*>(b);
    ASSERT_NE(later, nullptr);
    // Return pressed by chance must put the reminder off, not mark the maintenance as done.
    EXPECT_EQ(reminder->defaultButton(), later);
    // The box may delete itself on closing. The QPointer then turns null, where a plain pointer
    // would dangle, so the wait accepts a box that is deleted or just hidden.
    QPointer<MyMessageBox> gone = reminder;
    click(later);
    EXPECT_TRUE(
        pumpUntil("the reminder closed", [&] { return gone.isNull() || !gone->isVisible(); }));
    // Not completed: no failure to tell.
    EXPECT_EQ(page->findChild<MyMessageBox*>(QStringLiteral("MaintenanceFailedBox")), nullptr);

    QPointer<MyMessageBox> spindleGone = spindle;
    // Escape alone must be enough to close the warning.
    QTest::keyClick(spindle, Qt::Key_Escape);
    EXPECT_TRUE(pumpUntil("the warning closed",
                          [&] { return spindleGone.isNull() || !spindleGone->isVisible(); }));
}
