// The probing flow's confirmation and progress dialogs, shown offscreen
// and driven by clicks and keys.
#include "ui/jobsetup/ConfirmWidget.h"
#include "ui/jobsetup/Probe3DProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Looks a button up by object name. A missing one is reported through EXPECT, since ASSERT cannot
// be used in a function that returns a value; the caller then gets null and the test runs on.
QPushButton* buttonOf(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Shows the confirmation as a modal dialog would be, lets `act` end it,
// and returns its result.
int runConfirm(ConfirmWidget& dialog, const std::function<void()>& act)
{
    // show() returns at once, unlike exec(), so the test can click from the same thread. The
    // action must close the dialog itself, and result() then holds the code it was closed with.
    dialog.show();
    act();
    EXPECT_FALSE(dialog.isVisible());
    return dialog.result();
}

TEST(ProbeDialogs, ConfirmWidgetLooksAsTheWizardExpects)
{
    ConfirmWidget dialog(nullptr, "Check the probe.");
    EXPECT_EQ(dialog.windowTitle(), "Start probing");
    EXPECT_EQ(dialog.size(), QSize(500, 180));
    auto* label = dialog.findChild<QLabel*>("ConfirmWidget_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Check the probe.");
    EXPECT_TRUE(label->wordWrap());
    // Qt reads a single & in a button text as a shortcut mark, so && shows as one &, and text()
    // returns it unchanged.
    EXPECT_EQ(buttonOf(dialog, "btnMainConfirmWidget")->text(), "Confirm && Start");
    EXPECT_EQ(buttonOf(dialog, "btnMainConfirmWidget")->size(), QSize(130, 32));
    EXPECT_EQ(buttonOf(dialog, "btnTxtCancel")->text(), "Cancel");

    dialog.setTitle("Tool Confirmation");
    dialog.setConfirmText("Confirmed");
    dialog.setText("Rod?");
    // The record has to show the values set after construction, not those the dialog was built
    // with, and to list Cancel before the confirming button.
    const ModalSeam::BoxRecord record = dialog.modalRecord();
    EXPECT_EQ(record.title, "Tool Confirmation");
    EXPECT_EQ(record.text, "Rod?");
    EXPECT_EQ(record.buttons, (QStringList{"Cancel", "Confirmed"}));
}

TEST(ProbeDialogs, EveryWayOutButConfirmIsCancelled)
{
    ConfirmWidget dialog(nullptr, "Probe?");
    // With a command set, a way out that returned the command would show up here as something
    // other than Cancelled. The one dialog is reopened for each row.
    dialog.setCurrentCommand(ConfirmWidget::ProbeTool0Loaded);
    const struct
    {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"close button", [&] { dialog.close(); }},
        {"Escape", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"Alt+F4", [&] { QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier); }},
        {"Cancel", [&] { QTest::mouseClick(buttonOf(dialog, "btnTxtCancel"), Qt::LeftButton); }},
    };
    for (const auto& w : ways)
        EXPECT_EQ(runConfirm(dialog, w.act), ConfirmWidget::Cancelled) << w.way;

    // Other keys leave the dialog open; F4 without Alt is such a key.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F4);
    // An added Shift also keeps the dialog open, so Alt has to be the only modifier.
    QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

TEST(ProbeDialogs, ConfirmReturnsTheLastCommandAfterItsSignal)
{
    ConfirmWidget dialog(nullptr, "Rod?");
    bool visibleAtSignal = false;
    // The slot runs while the signal is being emitted, so it records whether the dialog was still
    // open then. sigConfirm has to come before the closing.
    QObject::connect(&dialog, &ConfirmWidget::sigConfirm,
                     [&] { visibleAtSignal = dialog.isVisible(); });
    QSignalSpy confirms(&dialog, &ConfirmWidget::sigConfirm);
    dialog.setCurrentCommand(ConfirmWidget::ChangeToProbeTool0);
    dialog.setCurrentCommand(ConfirmWidget::CarbideRodConfirmed);
    const int result = runConfirm(dialog, [&] {
        QTest::mouseClick(buttonOf(dialog, "btnMainConfirmWidget"), Qt::LeftButton);
    });
    // 16 is the value of CarbideRodConfirmed, the second command, which replaced the first. The
    // checks below expect 14 for ProbeTool9999Loaded and 15 for Cancelled, so renumbering the enum
    // breaks them.
    EXPECT_EQ(result, 16);
    EXPECT_EQ(confirms.count(), 1);
    EXPECT_TRUE(visibleAtSignal);

    // A slot of the signal may close the dialog (the wizard's run request
    // does): the command still ends it.
    QObject::connect(&dialog, &ConfirmWidget::sigConfirm, [&] { dialog.close(); });
    dialog.setCurrentCommand(ConfirmWidget::ProbeTool9999Loaded);
    EXPECT_EQ(runConfirm(dialog,
                         [&] {
                             QTest::mouseClick(buttonOf(dialog, "btnMainConfirmWidget"),
                                               Qt::LeftButton);
                         }),
              14);
    // And Escape answers Cancelled whatever the command.
    EXPECT_EQ(runConfirm(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), 15);
}

struct ProgressView
{
    explicit ProgressView(Probe3DProgressDlg& d)
        : bar(d.findChild<QProgressBar*>()), text(d.findChild<QLabel*>("textLabel")),
          stop(buttonOf(d, "ControlWidgetDisplayPanel_btnStop")),
          confirm(buttonOf(d, "btnMainConfirm"))
    {
        // The icon label is found without a name, as the label that is not the text. With more
        // than one such label the last would win; with none, icon stays null.
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l != text)
                icon = l;
        }
    }
    // The dialog owns these widgets, so a view must not be used after its dialog is gone.
    QProgressBar* bar;
    QLabel* text;
    QPushButton* stop;
    QPushButton* confirm;
    QLabel* icon = nullptr;
};

TEST(ProbeDialogs, ProgressDialogStates)
{
    Probe3DProgressDlg dialog(nullptr, QString(), QString());
    dialog.show();
    ProgressView v(dialog);
    ASSERT_NE(v.bar, nullptr);
    ASSERT_NE(v.icon, nullptr);
    EXPECT_EQ(dialog.objectName(), "ControlWidgetDisplayPanel_3DProbeDlg");
    EXPECT_EQ(dialog.size(), QSize(500, 146));
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(v.stop->isVisible());
    EXPECT_TRUE(v.confirm->isVisible());
    // With a minimum of 0 as well, a maximum of 0 makes a QProgressBar show a busy animation
    // instead of a percentage.
    EXPECT_EQ(v.bar->maximum(), 0);
    EXPECT_TRUE(v.bar->styleSheet().isEmpty());
    EXPECT_EQ(v.bar->size(), QSize(450, 12));
    EXPECT_FALSE(v.bar->isTextVisible());

    // The rows form a sequence on one dialog. Progress is entered once after success and once
    // after failure, and each time it has to clear the icon, reset the maximum from 100 to 0 and
    // swap the buttons back. Its two rows look for different colours in the sheet.
    const struct
    {
        std::function<void()> apply;
        const char* title;
        const char* text;
        bool confirmShown;
        const char* icon;
        int maximum;
        const char* colour;
    } states[] = {
        {[&] { dialog.setSuccess(); }, "Probing Complete",
         "Probing completed. The work origin has been updated.", true,
         "image: url(:/images/Basic/success.svg);", 100, "#18CB59"},
        {[&] { dialog.setProgress(); }, "Probing in Progress",
         "Probing in progress. Do not operate the machine.", false, "", 0, "#1777FC"},
        {[&] { dialog.setFailed(); }, "Probing Failed",
         "Probing was not completed. The work origin remains unchanged.", true,
         "image: url(:/images/Basic/warning.svg);", 100, "#FF8109"},
        {[&] { dialog.setProgress(); }, "Probing in Progress",
         "Probing in progress. Do not operate the machine.", false, "", 0, "#E0E7ED"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.title);
        s.apply();
        EXPECT_EQ(dialog.windowTitle(), s.title);
        EXPECT_EQ(v.text->text(), s.text);
        EXPECT_EQ(v.confirm->isVisible(), s.confirmShown);
        EXPECT_EQ(v.stop->isVisible(), !s.confirmShown);
        EXPECT_EQ(v.icon->styleSheet(), s.icon);
        EXPECT_EQ(v.bar->maximum(), s.maximum);
        EXPECT_TRUE(v.bar->styleSheet().contains(s.colour));
        EXPECT_TRUE(v.bar->styleSheet().contains("border-radius:6px"));
    }
}

TEST(ProbeDialogs, ProgressButtonsAndTheirSignals)
{
    Probe3DProgressDlg dialog(nullptr, "Working", "Probe");
    dialog.show();
    ProgressView v(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Probe");
    EXPECT_EQ(v.text->text(), "Working");
    dialog.setBtn(true);
    EXPECT_TRUE(v.confirm->isVisible());
    EXPECT_FALSE(v.stop->isVisible());
    dialog.setBtn(false);
    EXPECT_FALSE(v.confirm->isVisible());
    EXPECT_TRUE(v.stop->isVisible());

    QSignalSpy stops(&dialog, &Probe3DProgressDlg::sigStopClicked);
    QSignalSpy confirms(&dialog, &Probe3DProgressDlg::sigConfirmClicked);
    QTest::mouseClick(v.stop, Qt::LeftButton);
    EXPECT_EQ(stops.count(), 1);
    EXPECT_EQ(confirms.count(), 0);
    // setBtn(false) left Confirm hidden, so the success state brings it back before the click.
    dialog.setSuccess();
    QTest::mouseClick(v.confirm, Qt::LeftButton);
    EXPECT_EQ(confirms.count(), 1);
    EXPECT_EQ(stops.count(), 1);
    // The dialog decides nothing: the panel closes it.
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
