// The timelapse dialog: its time text and slider arithmetic, and the
// dialog itself with its player on its own thread against the fake
// playback server, reached through the real machine controller's link to
// the fake machine: playing, a press on the slider, the jumps and their
// guards, a video without duration, and what an error reply and a
// preemption do to the dialog.

#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakePlaybackServer.h"
#include "tests/ui/device/storage/FakeMachineLink.h"
#include "tests/ui/device/storage/VideoTestKit.h"
#include "ui/device/storage/TimelapsePreviewDlg.h"
#include "ui/device/storage/TimelapseTime.h"
#include "ui/device/storage/VideoOverlayWidget.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using fakemachine::FakePlaybackServer;
using testwait::pumpUntil;
using videotest::FakeMachineLink;
using videotest::HeldCalls;

// The helpers are called without a dialog or a server, so a failure here lies in the arithmetic
// alone.
TEST(TimelapseDialogArithmetic, FormatTimeAndSliderSteps)
{
    const struct
    {
        // Milliseconds below a full second are cut off, not rounded: 59999 still shows 59 seconds
        // and 999 shows zero. The third row is 3725000 ms, which is 1 h, 2 min and 5 s. Hours
        // neither wrap at 24 nor stop at two digits, hence 100:00:00.
        int ms;
        const char* text;
    } times[] = {{0, "00:00:00"},
                 {59999, "00:00:59"},
                 {3600000 + 2 * 60000 + 5000, "01:02:05"},
                 {100 * 3600000, "100:00:00"},
                 {999, "00:00:00"}};
    for (const auto& t : times)
        EXPECT_EQ(formatTime(t.ms), QString::fromLatin1(t.text)) << t.ms;

    // Pixel 150 of 300 is half of the range 0 to 1000, so 500.
    EXPECT_EQ(TimelapseSlider::valueAtPress(0, 1000, 150, 300), 500);
    // Scaling 149.6 directly would give about 498.7. The expected 500 needs the position rounded
    // to pixel 150 before it is scaled.
    EXPECT_EQ(TimelapseSlider::valueAtPress(0, 1000, 149.6, 300), 500);
    EXPECT_EQ(TimelapseSlider::valueAtPress(0, 1000, 0, 300), 0);
    const struct
    {
        // A jump is 200 slider steps, held inside 0 to 1000: 850 + 200 = 1050 becomes 1000, and
        // 150 - 200 = -50 becomes 0. The rows 201 and 200 sit on either side of the lower bound.
        int from, forward, back;
    } jumps[] = {{700, 900, 500}, {850, 1000, 650}, {150, 350, 0}, {201, 401, 1}, {200, 400, 0}};
    for (const auto& j : jumps) {
        EXPECT_EQ(TimelapseSlider::jumpForward(j.from), j.forward) << j.from;
        EXPECT_EQ(TimelapseSlider::jumpBack(j.from), j.back) << j.from;
    }
    // Slider steps are thousandths of the duration: 100000 ms * 500 / 1000 = 50000 ms.
    EXPECT_EQ(TimelapseSlider::timeAt(100000, 500), 50000);
}

namespace {

const QString kVideo = QStringLiteral("/sd/videos/t1.mp4");

// SetUp prepares the server and the link, but each test opens the dialog itself, so that it can
// choose the video first. The widget pointers are filled by openDialog and hold only as long as
// the dialog lives.
class TimelapseDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.addVideo(kVideo, 3000, 33333, 100000);
        server.addVideo(QStringLiteral("/sd/videos/still.mp4"), 3000, 33333, 0);
        // The link learns the server's port before it connects, so the address is in place by the
        // time a dialog asks for a video.
        FakeMachineLink::setVideoPort(server.port());
        ASSERT_TRUE(link.connect());
    }
    // The dialog may already have deleted itself on closing. The QPointer is null then, and
    // deleting null does nothing. Deleting here, before the members go, also lets the dialog end
    // while the link, the server and the held calls still exist.
    void TearDown() override { delete dialog.data(); }

    void openDialog(const QString& path = kVideo)
    {
        // Delayed calls go to two separate holders: the player's own to playerCalls, the dialog's
        // guard timers to guards. Releasing the guards therefore never sets off a delayed call of
        // the player.
        dialog = new TimelapsePreviewDlg(
            [this](VideoPreviewManager& player) {
                player.setDelayedCall(playerCalls.delayedCall());
            },
            guards.delayedCall());
        // Closing must delete the dialog, because the error test recognises the closing by the
        // QPointer turning null.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setMachineController(link.controller.get());
        dialog->handlePreviewVideoPath(path);
        dialog->show();
        slider = dialog->findChild<QSlider*>(QStringLiteral("sliderVideoPreview"));
        toggle = dialog->findChild<QCheckBox*>(QStringLiteral("radioButton_PreviewVideo"));
        currentTime = dialog->findChild<QLabel*>(QStringLiteral("lblCurrentTime"));
    }
    void openPlaying()
    {
        openDialog();
        // State and duration are both awaited, since the tests that follow compute places in the
        // video from the duration.
        ASSERT_TRUE(pumpUntil("playing", [&] {
            return dialog->lastPlayState() == VideoPreviewManager::Playing &&
                   dialog->duration() == 100000;
        }));
    }
    QPushButton* button(const char* name)
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    int playFrom() const
    {
        // The -1 tells a missing from_frame apart from a real jump to frame 0.
        return server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(-1);
    }
    // The count runs from the start of the test, not from the last call. Playback that begins on
    // opening adds nothing to it, so the first jump is number 1.
    testing::AssertionResult playsSent(int count)
    {
        return pumpUntil("play commands",
                         [&] { return server.commandCount(QStringLiteral("play")) == count; });
    }
    void releaseGuards()
    {
        // HeldCalls keeps a call after firing it, so this runs every guard held so far, the
        // earlier ones once more. Firing only queues the tasks; processEvents below is what runs
        // them.
        for (int i = 0; i < guards.size(); ++i)
            guards.fire(i);
        QCoreApplication::processEvents();
    }

    AppSandbox sandbox;
    FakePlaybackServer server;
    FakeMachineLink link;
    HeldCalls guards;
    // No test here fires these, so a delayed call of the player stays held for the whole test.
    HeldCalls playerCalls;
    ModalScript modal;
    QPointer<TimelapsePreviewDlg> dialog;
    QSlider* slider = nullptr;
    QCheckBox* toggle = nullptr;
    QLabel* currentTime = nullptr;
};

} // namespace

TEST_F(TimelapseDialog, PlaysTheMachinesVideoOnItsOwnThread)
{
    openPlaying();
    EXPECT_EQ(dialog->machineHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.lastCommand(QStringLiteral("open")).value("path").toString(), kVideo);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblTotalTime"))->text(),
              QStringLiteral("00:01:40"));
    // The 31 frames are numbered 0 to 30, so the last one shown has index 30. In slider steps 31
    // of 3000 frames is 10.3, which gives the 10 awaited below.
    server.sendFrames(31);
    ASSERT_TRUE(pumpUntil("a frame shown", [&] {
        return FakePlaybackServer::indexOf(dialog->overlay()->frame()) == 30;
    }));
    EXPECT_TRUE(dialog->overlay()->isVisible());
    ASSERT_TRUE(pumpUntil("the slider moved", [&] { return slider->value() == 10; }));
    EXPECT_EQ(dialog->overlay()->parentWidget()->size(), QSize(800, 600));

    QTest::mouseClick(toggle, Qt::LeftButton);
    // The server's count shows that the command arrived, the play state that the dialog heard of
    // it. Both are needed before the controls are checked.
    ASSERT_TRUE(pumpUntil("paused", [&] {
        return server.commandCount(QStringLiteral("pause")) == 1 &&
               dialog->lastPlayState() == VideoPreviewManager::Paused;
    }));
    EXPECT_FALSE(slider->isEnabled());
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil("resumed", [&] {
        return server.commandCount(QStringLiteral("resume")) == 1 &&
               dialog->lastPlayState() == VideoPreviewManager::Playing;
    }));
}

TEST_F(TimelapseDialog, PressOnTheSliderJumpsToItsPlace)
{
    openPlaying();
    // With a width of 300 a press at x = 150 falls exactly on the middle. The new width may take
    // effect only once events run, hence the wait.
    slider->setFixedWidth(300);
    ASSERT_TRUE(pumpUntil("the slider's width", [&] { return slider->width() == 300; }));
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, slider->height() / 2));
    // Slider and time label follow the press at once, before the release and before any answer
    // from the machine.
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(currentTime->text(), QStringLiteral("00:00:50"));
    EXPECT_TRUE(dialog->userSeeking());
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, slider->height() / 2));
    ASSERT_TRUE(playsSent(1));
    // Step 500 of 1000 in a video of 3000 frames is frame 1500.
    EXPECT_EQ(playFrom(), 1500);
}

TEST_F(TimelapseDialog, JumpsAndTheirGuards)
{
    openPlaying();
    QPushButton* forward = button("btnPlaySpeedUp");
    QPushButton* back = button("btnPlaySpeedDown");

    // Setting the value from code sends no jump; the play counts below include only the clicks.
    slider->setValue(700);
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(slider->value(), 900);
    ASSERT_TRUE(playsSent(1));
    // 900 / 1000 * 3000 = 2700.
    EXPECT_EQ(playFrom(), 2700);
    // A second click while the 200 ms guard holds is ignored.
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(slider->value(), 900);
    releaseGuards();

    slider->setValue(850);
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(slider->value(), 1000);
    // A count of exactly 2 also shows that the click ignored above sent no command.
    ASSERT_TRUE(playsSent(2));
    EXPECT_EQ(playFrom(), 3000);
    releaseGuards();

    slider->setValue(150);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(slider->value(), 0);
    ASSERT_TRUE(playsSent(3));
    EXPECT_EQ(playFrom(), 0);

    // While the 300 ms guard holds, progress moves neither slider nor time,
    // even after the machine's acknowledgement.
    ASSERT_TRUE(pumpUntil("acknowledged", [&] { return !dialog->waitingForAck(); }));
    // The acknowledgement alone does not end the seek; the guard must run out as well.
    EXPECT_TRUE(dialog->userSeeking());
    dialog->onPreviewProgressChanged(0.5f);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(currentTime->text(), QStringLiteral("00:00:00"));
    releaseGuards();
    EXPECT_FALSE(dialog->userSeeking());
    dialog->onPreviewProgressChanged(0.5f);
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(currentTime->text(), QStringLiteral("00:00:50"));
    // And until the acknowledgement, whatever the timer.
    dialog->beginUserSeek();
    releaseGuards();
    dialog->endUserSeek();
    releaseGuards();
    // Had the seek ended, this progress would put the slider at 900. It stays at 500 although the
    // guards were fired both before and after endUserSeek.
    dialog->onPreviewProgressChanged(0.9f);
    EXPECT_EQ(slider->value(), 500);
}

TEST_F(TimelapseDialog, WithoutDurationOnlyJumpToStartActs)
{
    openDialog(QStringLiteral("/sd/videos/still.mp4"));
    ASSERT_TRUE(pumpUntil("playing",
                          [&] { return dialog->lastPlayState() == VideoPreviewManager::Playing; }));
    ASSERT_TRUE(pumpUntil("the meta", [&] { return server.commandCount("open") == 1; }));
    EXPECT_EQ(dialog->duration(), 0);
    for (const char* name : {"btnPlaySpeedUp", "btnPlaySpeedDown", "btnPlayToEnd"}) {
        // A disabled button swallows clicks. Enabling it by hand lets the click reach the dialog's
        // handler, which must itself refuse to jump without a duration.
        button(name)->setEnabled(true);
        QTest::mouseClick(button(name), Qt::LeftButton);
        releaseGuards();
    }
    slider->setEnabled(true);
    // The signal is emitted directly, so the release handler runs without a preceding press.
    emit slider->sliderReleased();
    QTest::mouseClick(button("btnPlayToStart"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil("resume sent",
                          [&] { return server.commandCount(QStringLiteral("resume")) == 1; }));
    // The one play command comes from the jump to the start. The three other buttons and the
    // slider release sent none.
    EXPECT_EQ(server.commandCount(QStringLiteral("play")), 1);
    EXPECT_EQ(playFrom(), 0);
}

TEST_F(TimelapseDialog, ErrorReplyClosesAndDeletesPreemptionKeepsItOpen)
{
    openPlaying();
    // Another client takes the channel.
    VideoPreviewManager other;
    other.setVideoPath(kVideo);
    // This second player runs on the test's thread and opens the same file, which makes the server
    // take the channel from the dialog's player.
    other.start(server.url());
    ASSERT_TRUE(pumpUntil("the preemption box", [&] { return modal.boxes.size() == 1; }));
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("Preview Error"));
    EXPECT_EQ(modal.boxes[0].text,
              QStringLiteral("Error message: The preview channel is currently occupied by another "
                             "user. Please try again later."));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    // The toggle has to fall back to unchecked, because the next click on it is what starts
    // playing again.
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(button("btnPlaySpeedUp")->isEnabled());
    other.stop();

    // Play again: the machine refuses the file this time.
    server.scriptReply(QStringLiteral("open"), QJsonObject{{"err", 5}, {"msg", "file is busy"}});
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil("the error box", [&] { return modal.boxes.size() == 2; }));
    EXPECT_EQ(modal.boxes[1].text, QStringLiteral("Error message: file is busy"));
    // From here the slider, toggle and label pointers dangle, so nothing may use them after this
    // wait.
    ASSERT_TRUE(pumpUntil("the dialog deleted", [&] { return dialog.isNull(); }));
}
