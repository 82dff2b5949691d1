// The release notes window and the progress dialog nobody can close: what
// closes them, what each close reports, the text paragraphs, the start-up
// check box, and which presses drag the frameless window.

#include "ui/device/connection/ControlUpdateLogDlg.h"
#include "ui/device/connection/UnclosableProgressDialog.h"

#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Three ways to close are tried in turn, and the order matters because only the last one ends the
// dialog. Escape and the native close request must both leave it visible, while QWidget::close()
// called from code must return true and hide it.
TEST(UpdateDialogs, UnclosableProgressDialogIgnoresEscapeAndWindowCloseButNotTheProgram)
{
    UnclosableProgressDialog dialog(QStringLiteral("Working"), QString(), 0, 0, nullptr);
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // No push button may exist at all, since a cancel button would be one more way to end the
    // dialog by hand.
    EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty());
    dialog.show();
    ASSERT_TRUE(testwait::pumpUntil("dialog shown", [&] { return dialog.isVisible(); }));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // The window system's close request (the title bar, a window manager).
    ASSERT_NE(dialog.windowHandle(), nullptr);
    // The native window exists only after show(), so this step cannot come earlier. The false
    // return shows that the close event was refused, not merely that the dialog reappeared.
    EXPECT_FALSE(dialog.windowHandle()->close());
    EXPECT_TRUE(dialog.isVisible());

    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
}

// Both buttons hide the dialog, but only the one in the title bar may be reported. One spy covers
// both rounds, so the count must read 0 after the first click and 1 after the second.
TEST(UpdateDialogs, SigClosedComesFromTheTitleBarOnly)
{
    ControlUpdateLogDlg dialog;
    QSignalSpy closed(&dialog, &ControlUpdateLogDlg::sigClosed);
    dialog.show();
    auto* closeButton =
        dialog.findChild<QPushButton*>(QStringLiteral("btnMain_pushButton_UpdateLog_Close"));
    ASSERT_NE(closeButton, nullptr);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed.count(), 0);

    dialog.show();
    auto* title = dialog.findChild<QWidget*>(QStringLiteral("widget_title"));
    ASSERT_NE(title, nullptr);
    // The search starts at the title widget, so a button with the same name elsewhere in the
    // dialog cannot be picked.
    auto* titleClose = title->findChild<QPushButton*>(QStringLiteral("btnImgCloseWindow"));
    ASSERT_NE(titleClose, nullptr);
    QTest::mouseClick(titleClose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

// The forwarded numbers are Qt::CheckState values: 1 checks the box and reports 2 (Qt::Checked),
// and 0 clears it and reports 0 (Qt::Unchecked).
TEST(UpdateDialogs, CheckBoxStateOneChecksAndForwardsTwo)
{
    ControlUpdateLogDlg dialog;
    QSignalSpy state(&dialog, &ControlUpdateLogDlg::sigCheckUpdateStartUp);
    dialog.setCheckBoxStated(1);
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state.at(0).at(0).toInt(), 2);
    dialog.setCheckBoxStated(5); // already checked: no change to forward
    EXPECT_EQ(state.count(), 1);
    dialog.setCheckBoxStated(0);
    ASSERT_EQ(state.count(), 2);
    EXPECT_EQ(state.at(1).at(0).toInt(), 0);
}

TEST(UpdateDialogs, TwoParagraphsThenClearAndTheStartingButtons)
{
    ControlUpdateLogDlg dialog;
    dialog.setPlainTextEditText(QStringLiteral("first"));
    // A second call adds a paragraph and does not replace the first, with one newline between
    // them.
    dialog.setPlainTextEditText(QStringLiteral("second"));
    EXPECT_EQ(dialog.plainText(), QStringLiteral("first\nsecond"));
    dialog.clear();
    EXPECT_TRUE(dialog.plainText().isEmpty());

    // A child of a hidden dialog is never visible, so without this show() the checks on the hidden
    // buttons would pass whatever their own state.
    dialog.show();
    auto* online =
        dialog.findChild<QPushButton*>(QStringLiteral("btnMain_pushButton_UpdateLog_UrlUpdates"));
    ASSERT_NE(online, nullptr);
    EXPECT_FALSE(online->isEnabled());
    for (const char* hidden :
         {"btnMain_pushButton_UpdateLog_Download", "btnMain_pushButton_UpdateLog_Updates",
          "btnMainControlUpdateLogDlg_cusBtnController",
          "btnMainControlUpdateLogDlg_cusBtnFirmware"}) {
        SCOPED_TRACE(hidden);
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(hidden));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());
    }
    QSignalSpy url(&dialog, &ControlUpdateLogDlg::sigUpdateURL);
    // A disabled button ignores clicks, so it has to be enabled before the click can produce the
    // signal.
    dialog.setBtnUrlUpdateEnabled(true);
    QTest::mouseClick(online, Qt::LeftButton);
    EXPECT_EQ(url.count(), 1);
}

TEST(UpdateDialogs, DragMovesTheWindowFromAFreeSpotButNotFromAButton)
{
    ControlUpdateLogDlg dialog;
    dialog.show();
    ASSERT_TRUE(testwait::pumpUntil("dialog shown", [&] { return dialog.isVisible(); }));
    const QPoint start = dialog.pos();

    // The variable holds the Close button here. Any button would serve, as the test only needs a
    // press that starts on one.
    auto* online =
        dialog.findChild<QPushButton*>(QStringLiteral("btnMain_pushButton_UpdateLog_Close"));
    ASSERT_NE(online, nullptr);
    const QPoint onButton = online->rect().center();
    QTest::mousePress(online, Qt::LeftButton, Qt::NoModifier, onButton);
    // Built by hand so that the event reports the left button as held, which is what makes a move
    // a drag.
    QMouseEvent moveOnButton(QEvent::MouseMove, onButton + QPoint(30, 20),
                             online->mapToGlobal(onButton + QPoint(30, 20)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(online, &moveOnButton);
    QTest::mouseRelease(online, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(dialog.pos(), start);

    // The events below are sent straight to the dialog, so no child widget can take them first.
    const QPoint free(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, free, dialog.mapToGlobal(free), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    QMouseEvent move(QEvent::MouseMove, free + QPoint(30, 20),
                     dialog.mapToGlobal(free) + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    // The window has already moved by now, so with the press at global point P and the move at P +
    // (30, 20), this release lies at P + (60, 40). The final check of (30, 20) therefore also
    // shows that a release does not move the window.
    QMouseEvent release(QEvent::MouseButtonRelease, free + QPoint(30, 20),
                        dialog.mapToGlobal(free) + QPoint(30, 20), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}
