// The machine's recorded pictures end to end: the real machine controller
// over loopback TCP to the fake machine, its playback server on loopback,
// the timelapse dialog and the picture preview driven by input events on
// their widgets, boxes answered through the modal seam.

#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakePlaybackServer.h"
#include "tests/ui/device/storage/FakeMachineLink.h"
#include "ui/device/storage/ImagePreviewDlg.h"
#include "ui/device/storage/TimelapsePreviewDlg.h"
#include "ui/device/storage/VideoOverlayWidget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using fakemachine::FakePlaybackServer;
using testwait::pumpUntil;
using videotest::FakeMachineLink;

namespace {

// The same path names the file on the card and the video on the playback server, so both sides
// must be given this exact string.
const QString kVideo = QStringLiteral("/sd/videos/t1.mp4");
// An even count that divides well by the slider's 1000 steps: the middle, 500, falls exactly on
// frame 1500.
constexpr int kFrames = 3000;

// Reads the frame's number back from the picture the overlay holds, so the tests can tell which
// frame is on show and not merely that one arrived.
int shownIndex(TimelapsePreviewDlg& dialog)
{
    return FakePlaybackServer::indexOf(dialog.overlay()->frame());
}

} // namespace

TEST(RecordedVideoRoad, TimelapsePlaysJumpsToHalfAndIsPreempted)
{
    AppSandbox sandbox;
    FakePlaybackServer server;
    FakeMachineLink link;
    ModalScript modal;
    const std::string marker = "timelapse";
    link.machine.withCore([&](fakemachine::FakeMachineCore& core) {
        // The card's file holds only a marker text. The pictures come from the playback server,
        // which sends them when the test asks.
        core.putFile(kVideo.toStdString(), fakemachine::Bytes(marker.begin(), marker.end()));
    });
    server.addVideo(kVideo, kFrames, 33333, 100000);
    // The port must be known before the dialog is given its path, since playback then connects to
    // this server.
    FakeMachineLink::setVideoPort(server.port());
    ASSERT_TRUE(link.connect());

    // As the file browser opens it.
    QPointer<TimelapsePreviewDlg> dialog = new TimelapsePreviewDlg;
    // Closing the dialog deletes it, so the test never deletes it itself; the QPointer turns null
    // when that has happened.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("t1.mp4"));
    dialog->setMachineController(link.controller.get());
    dialog->handlePreviewVideoPath(kVideo);
    dialog->show();
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("sliderVideoPreview"));
    auto* toggle = dialog->findChild<QCheckBox*>(QStringLiteral("radioButton_PreviewVideo"));
    // Waits for the slider as well as the state, because a disabled widget ignores the mouse
    // events sent below.
    ASSERT_TRUE(pumpUntil("playing", [&] {
        return dialog->lastPlayState() == VideoPreviewManager::Playing && slider->isEnabled();
    }));
    EXPECT_TRUE(toggle->isChecked());
    // Frames count from 0, so after five of them the last one shown has index 4.
    server.sendFrames(5);
    ASSERT_TRUE(pumpUntil("the first frames", [&] { return shownIndex(*dialog) == 4; }));
    EXPECT_TRUE(dialog->overlay()->isVisible());

    // A release at the slider's middle asks for the middle frame.
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, middle);
    // The command's arrival at the server is not enough: the dialog must also have handled the
    // answer before the next frame is sent, or that frame could arrive while it still waits.
    ASSERT_TRUE(pumpUntil("the jump acknowledged", [&] {
        return server.commandCount(QStringLiteral("play")) >= 1 && !dialog->waitingForAck();
    }));
    const int asked = server.lastCommand(QStringLiteral("play")).value("from_frame").toInt();
    // The slider runs from 0 to 1000, so at 500 the frame asked for is 3000 * 500 / 1000 = 1500.
    EXPECT_EQ(asked, kFrames * slider->value() / 1000);
    EXPECT_EQ(slider->value(), 500);
    server.sendFrames(1);
    ASSERT_TRUE(pumpUntil("the middle frame", [&] { return shownIndex(*dialog) == kFrames / 2; }));

    // Another client takes the channel: the box, the dialog stays.
    VideoPreviewManager other;
    // A second client asks for the same video, which makes the server take the channel from the
    // dialog.
    other.setVideoPath(kVideo);
    other.start(server.url());
    ASSERT_TRUE(pumpUntil("the preemption box", [&] { return modal.boxes.size() == 1; }));
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("Preview Error"));
    EXPECT_TRUE(modal.boxes[0].text.contains("occupied by another user"));
    // The toggle and slider are raw pointers to the dialog's children, so the dialog must be known
    // to be alive before they are read.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(slider->isEnabled());
    // The other client must let go first, or it would still compete for the channel when the
    // dialog resumes.
    other.stop();

    // Play again: the place is kept.
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The jump has already sent a play command, so the count must reach two; the state is checked
    // as well because the command arrives before playback is confirmed.
    ASSERT_TRUE(pumpUntil("resumed at the middle", [&] {
        return server.commandCount(QStringLiteral("play")) >= 2 &&
               dialog->lastPlayState() == VideoPreviewManager::Playing;
    }));
    // Frame 1500 was already shown, so playback resumes at the one after it, 1501.
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(),
              kFrames / 2 + 1);
    dialog->close();
    ASSERT_TRUE(pumpUntil("the dialog gone", [&] {
        // Deletion on close is a deferred event, which ordinary event processing may leave queued
        // here. Sending it explicitly lets the QPointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
    // The command travels over a socket, so it may reach the server after the dialog is already
    // gone and has to be waited for.
    ASSERT_TRUE(
        pumpUntil("stop sent", [&] { return server.commandCount(QStringLiteral("stop")) >= 1; }));
}

TEST(RecordedVideoRoad, PicturePreviewDownloadsFromTheCardAndShowsIt)
{
    AppSandbox sandbox;
    FakeMachineLink link;
    // At 240 x 160 the picture fits without scaling, so the label's pixmap must keep exactly this
    // size.
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 210));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    link.machine.withCore([&](fakemachine::FakeMachineCore& core) {
        core.putFile("/sd/gcodes/part.png", fakemachine::Bytes(bytes.begin(), bytes.end()));
    });
    ASSERT_TRUE(link.connect());

    ImagePreviewDlg dialog;
    dialog.setWindowTitle(QStringLiteral("part.png"));
    dialog.setMachineController(link.controller.get());
    EXPECT_FALSE(dialog.previewRemoteFile(QStringLiteral("/sd/gcodes/part.png")));
    // The dialog was not shown when the call returned false, so becoming visible marks the end of
    // the download.
    ASSERT_TRUE(pumpUntil("shown", [&] { return dialog.isVisible(); }));
    const QPixmap shown = dialog.imageLabel()->pixmap(Qt::ReturnByValue);
    ASSERT_EQ(shown.size(), QSize(240, 160));
    const QImage grab = dialog.grab().toImage();
    // Rendering the window proves that the picture is painted, not just stored in the label. PNG
    // loses nothing, so the centre pixel can be compared exactly.
    EXPECT_EQ(grab.pixelColor(grab.width() / 2, grab.height() / 2), QColor(30, 90, 210));
    EXPECT_FALSE(QFile::exists(dialog.localPath()));
}
