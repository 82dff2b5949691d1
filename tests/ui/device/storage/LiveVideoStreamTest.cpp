// The live camera stream against the fake camera on loopback: the overlay's
// placement and painting, the worker's generations (a second start, a stop
// while a reconnection waits, a handshake never answered), and the
// bounds on what a machine may send: messages that are no picture, too
// large or declare a huge picture, and a flood while the interface is busy.

#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeCameraServer.h"
#include "tests/ui/device/storage/VideoTestKit.h"
#include "ui/device/storage/VideoFrameDecode.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/device/storage/VideoProcessor.h"
#include "ui/device/storage/VideoStreamManager.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using fakemachine::FakeCameraServer;
using testwait::pumpUntil;
using videotest::HeldCalls;
using videotest::LogCapture;

namespace {

// The delays the worker passes to its timer. The tests find a held call by them, so they must
// match the worker's own values or the lookup yields -1.
constexpr int kReconnectMs = 2000;
constexpr int kWarningMs = 10000;

QImage grab(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

// The tolerance applies to each channel and includes its limit: for a red of 30 and a tolerance of
// 24 it accepts 6 to 54. It leaves room for the rounding of scaled pictures.
bool near(QRgb a, const QColor& b, int tolerance = 24)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

QImage filled(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A manager whose worker's timers wait for the test.
struct HeldStream
{
    // Declared before the manager, so it outlives it: the worker holds a function taken from here.
    HeldCalls calls;
    std::unique_ptr<VideoStreamManager> manager;
    std::vector<bool> statuses;
    std::vector<QImage> frames;

    HeldStream()
    {
        // The callback hands the worker its timer before the first start, so that no reconnection
        // or warning runs until a test fires it.
        manager = std::make_unique<VideoStreamManager>(
            [this](VideoProcessor& worker) { worker.setDelayedCall(calls.delayedCall()); });
        QObject::connect(manager.get(), &VideoStreamManager::connectionStatusChanged,
                         [this](bool connected) { statuses.push_back(connected); });
        QObject::connect(manager.get(), &VideoStreamManager::newFrameReceived,
                         [this](const QImage& frame) { frames.push_back(frame); });
    }
    VideoProcessor& worker() { return *manager->worker(); }
    void start(const QString& url)
    {
        manager->setUrl(url);
        manager->connectToStream();
    }
    // Counts and not the last value: a second connection shows as 2, where the latest status would
    // be true in both cases.
    int trues() const { return int(std::count(statuses.begin(), statuses.end(), true)); }
    int falses() const { return int(std::count(statuses.begin(), statuses.end(), false)); }
};

} // namespace

TEST(LiveVideoStreamOverlay, PlacesPicturesWithBarsAndPaintsThem)
{
    struct Case
    {
        QSize picture, area;
        QRect placed;
    };
    // 640 by 480 in 800 by 500 is bound by the height: 500 * 4 / 3 gives 666, and (800 - 666) / 2
    // = 67 on the left. 300 by 600 in 400 by 300 is halved to 150 by 300, with 125 on each side.
    const Case cases[] = {
        {{1600, 1200}, {400, 300}, {0, 0, 400, 300}},
        {{640, 480}, {800, 500}, {67, 0, 666, 500}},
        {{300, 600}, {400, 300}, {125, 0, 150, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoOverlayWidget::placement(c.picture, c.area), c.placed) << c.picture.width();

    VideoOverlayWidget overlay;
    overlay.resize(800, 500);
    const QColor green(30, 200, 60);
    overlay.updateFrame(filled({640, 480}, green));
    const QImage shot = grab(overlay);
    // The picture covers columns 67 to 732, so 30 and 770 lie in the bars while 70 and 730 lie
    // just inside its edges.
    EXPECT_EQ(shot.pixel(30, 250), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(770, 250), qRgb(0, 0, 0));
    EXPECT_TRUE(near(shot.pixel(70, 3), green));
    EXPECT_TRUE(near(shot.pixel(730, 496), green));

    overlay.resize(400, 300);
    overlay.updateFrame(filled({1600, 1200}, green));
    const QImage full = grab(overlay);
    // With equal proportions there are no bars; the corners would show a black edge left by
    // rounding.
    for (const QPoint p : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
        EXPECT_TRUE(near(full.pixel(p), green)) << p.x() << "," << p.y();
}

TEST(LiveVideoStreamOverlay, ShowsNoSignalOnBlackAfterClearFrame)
{
    VideoOverlayWidget overlay;
    overlay.resize(400, 300);
    // Red, so that any remainder of the picture counts as coloured below.
    overlay.updateFrame(filled({64, 48}, Qt::red));
    overlay.clearFrame();
    EXPECT_TRUE(overlay.frame().isNull());
    const QImage shot = grab(overlay);
    int white = 0;
    int other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Text may be smoothed into greys, which have equal channels and count as neither;
            // coloured pixels are what must not appear.
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200)
                ++white;
            else if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++other;
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 0, 0));
    // The text sits in the middle.
    int whiteOutsideMiddle = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < shot.width(); ++x)
            whiteOutsideMiddle += qRed(shot.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_EQ(whiteOutsideMiddle, 0);
}

TEST(LiveVideoStreamOverlay, OnlyLeftPressClicksAndResizesReachTheWorker)
{
    VideoOverlayWidget overlay;
    QSignalSpy clicks(&overlay, &VideoOverlayWidget::clicked);
    // Presses are sent without a release, so the click is reported by the press alone.
    QTest::mousePress(&overlay, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(&overlay, Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mousePress(&overlay, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);

    VideoStreamManager manager;
    overlay.show();
    overlay.setManager(&manager);
    // The test has set no size, so 400 by 300 is the overlay's own, which the worker learns
    // without a resize() call from the test.
    ASSERT_TRUE(pumpUntil("the overlay's first size",
                          [&] { return manager.worker()->targetSize() == QSize(400, 300); }));
    overlay.resize(320, 240);
    ASSERT_TRUE(pumpUntil("the new size",
                          [&] { return manager.worker()->targetSize() == QSize(320, 240); }));
}

TEST(LiveVideoStreamWorker, TargetSizeKeepsTheOldValueForEmptySizes)
{
    VideoProcessor worker;
    // One side of zero or less is enough to refuse a size; 200 by 150 is the value a new worker
    // starts with.
    for (const QSize bad : {QSize(0, 100), QSize(100, -1), QSize(0, 0), QSize(-5, -5)}) {
        worker.setTargetSize(bad);
        EXPECT_EQ(worker.targetSize(), QSize(200, 150));
    }
    worker.setTargetSize(QSize(640, 360));
    EXPECT_EQ(worker.targetSize(), QSize(640, 360));
}

TEST(LiveVideoStreamWorker, StreamsPicturesAndReconnectsAfterADrop)
{
    FakeCameraServer camera;
    HeldStream stream;
    LogCapture log;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("start_stream", [&] { return camera.startRequests() == 1; }));
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() == 1; }));
    camera.sendPictures(1, QSize(320, 240));
    ASSERT_TRUE(pumpUntil("a picture", [&] { return stream.frames.size() == 1; }));
    EXPECT_EQ(stream.frames[0].size(), QSize(320, 240));
    // The 10 s check was armed with the start.
    EXPECT_EQ(stream.calls.lastWithDelay(kWarningMs), 0);

    camera.dropClients();
    ASSERT_TRUE(pumpUntil("the drop", [&] { return stream.falses() == 1; }));
    // The lookup gives -1 until a call with that delay is held, hence the test for 0 or more.
    ASSERT_TRUE(pumpUntil("the reconnection armed",
                          [&] { return stream.calls.lastWithDelay(kReconnectMs) >= 0; }));
    EXPECT_TRUE(log.contains("[Video] stream dropped unexpectedly. Reconnecting in 2 seconds..."));
    stream.calls.fire(stream.calls.lastWithDelay(kReconnectMs));
    ASSERT_TRUE(pumpUntil("the second stream", [&] { return camera.startRequests() == 2; }));
    ASSERT_TRUE(pumpUntil("connected again", [&] { return stream.trues() == 2; }));
    camera.sendPictures(1, QSize(200, 100));
    ASSERT_TRUE(pumpUntil("a picture again", [&] { return stream.frames.size() == 2; }));
    EXPECT_EQ(stream.frames[1].size(), QSize(264, 100)); // the fake's second is wider
}

TEST(LiveVideoStreamWorker, SecondStartAbortsTheFirstAndStaleTimersDoNothing)
{
    FakeCameraServer camera;
    HeldStream stream;
    LogCapture log;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("first stream", [&] { return camera.startRequests() == 1; }));
    camera.dropClients();
    ASSERT_TRUE(pumpUntil("the reconnection armed",
                          [&] { return stream.calls.lastWithDelay(kReconnectMs) >= 0; }));
    // Kept now, because after later starts the last call with this delay could be another one.
    const int staleReconnect = stream.calls.lastWithDelay(kReconnectMs);

    // Two starts in a row: the first socket is dropped unseen. Both run in
    // one go on the worker's thread; as two queued starts, the first one's
    // handshake could complete between them and the camera count a
    // connection after the counts below were taken.
    const QString url = camera.url();
    QMetaObject::invokeMethod(
        &stream.worker(),
        [&worker = stream.worker(), url] {
            worker.start(url);
            worker.start(url);
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(pumpUntil("the newest stream", [&] { return camera.startRequests() >= 2; }));
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() >= 2; }));
    // The aborted connection may still be counted for a moment; the counts below are taken only
    // once it has gone.
    ASSERT_TRUE(pumpUntil("one client left", [&] { return camera.clients() == 1; }));
    const int falsesBefore = stream.falses();
    const int connectionsBefore = camera.connections();

    stream.calls.fire(staleReconnect);
    // The log line proves that the stale call ran, so the unchanged counts that follow mean
    // something.
    ASSERT_TRUE(pumpUntil("the stale timer's verdict", [&] {
        return log.contains("[Video] reconnect cancelled: userStopped:");
    }));
    EXPECT_EQ(camera.connections(), connectionsBefore);
    EXPECT_EQ(stream.falses(), falsesBefore);
    EXPECT_EQ(falsesBefore, 1); // only the camera's own drop

    // The 10 s check of an overtaken start stays quiet too.
    stream.calls.fire(0);
    // No picture had come when call 0, the first start's check, was fired, so a check that ignored
    // the newer start would have warned.
    camera.sendPictures(1);
    ASSERT_TRUE(pumpUntil("a picture", [&] { return stream.frames.size() == 1; }));
    EXPECT_FALSE(log.contains("[Video] 10s elapsed but NO frame received."));
}

TEST(LiveVideoStreamWorker, StopDuringTheReconnectWaitCancelsIt)
{
    FakeCameraServer camera;
    HeldStream stream;
    LogCapture log;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() == 1; }));
    camera.dropClients();
    ASSERT_TRUE(pumpUntil("the reconnection armed",
                          [&] { return stream.calls.lastWithDelay(kReconnectMs) >= 0; }));
    stream.manager->disconnectFromStream();
    EXPECT_EQ(stream.statuses.back(), false);
    // One start and one stop make generation 2. Waiting for it makes sure the stop has run before
    // the timer is fired.
    ASSERT_TRUE(pumpUntil("the stop ran", [&] { return stream.worker().generation() == 2u; }));
    stream.calls.fire(stream.calls.lastWithDelay(kReconnectMs));
    ASSERT_TRUE(pumpUntil("the cancelled reconnection", [&] {
        return log.contains("[Video] reconnect cancelled: userStopped: true");
    }));
    EXPECT_EQ(camera.connections(), 1);
}

TEST(LiveVideoStreamWorker, WarnsAfterTenSecondsWithoutPicturesOnly)
{
    FakeCameraServer camera;
    HeldStream stream;
    LogCapture log;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() == 1; }));
    // Connected but with no picture sent, so the check finds nothing received.
    stream.calls.fire(stream.calls.lastWithDelay(kWarningMs));
    ASSERT_TRUE(pumpUntil(
        "the warning", [&] { return log.contains("[Video] 10s elapsed but NO frame received."); }));

    // A message that is no picture counts, so a later check stays quiet.
    camera.dropClients();
    ASSERT_TRUE(pumpUntil("the reconnection armed",
                          [&] { return stream.calls.lastWithDelay(kReconnectMs) >= 0; }));
    // The new start arms a check of its own, the one fired further down as the latest with that
    // delay.
    stream.calls.fire(stream.calls.lastWithDelay(kReconnectMs));
    ASSERT_TRUE(pumpUntil("connected again", [&] { return stream.trues() == 2; }));
    camera.sendBinary(QByteArray("definitely not a picture"));
    ASSERT_TRUE(pumpUntil("counted", [&] { return stream.worker().undecodableFrames() == 1; }));
    // The message counts as received and as undecodable; being received is what silences the
    // check.
    EXPECT_EQ(stream.worker().framesReceived(), 1);
    EXPECT_TRUE(log.contains("[Video] frame decode FAILED, bytes:"));
    // The log holds the first 16 bytes in hex, here those of "definitely not a".
    EXPECT_TRUE(
        log.contains(QString::fromLatin1(QByteArray("definitely not a picture").left(16).toHex())));
    stream.calls.fire(stream.calls.lastWithDelay(kWarningMs));
    camera.sendPictures(1);
    ASSERT_TRUE(pumpUntil("a picture", [&] { return stream.frames.size() == 1; }));
    // The 1 is the warning of the first connection; the second check added none.
    EXPECT_EQ(log.count("[Video] 10s elapsed but NO frame received."), 1);
}

TEST(LiveVideoStreamWorker, HandshakeNeverAnsweredReportsNothingAndNeverReconnects)
{
    // The server takes the connection and stays silent: no status, no
    // reconnection, only the 10 s warning.
    FakeCameraServer silent(FakeCameraServer::Handshake::NeverAnswered);
    HeldCalls calls;
    LogCapture log;
    VideoStreamManager manager(
        [&](VideoProcessor& worker) { worker.setDelayedCall(calls.delayedCall()); });
    QSignalSpy statuses(&manager, &VideoStreamManager::connectionStatusChanged);
    QSignalSpy errors(manager.worker(), &VideoProcessor::errorOccurred);
    manager.setUrl(silent.url());
    manager.connectToStream();
    ASSERT_TRUE(pumpUntil("the connection taken", [&] { return silent.connections() == 1; }));
    // One held call in all: the warning is armed although the handshake is still open.
    ASSERT_TRUE(pumpUntil("the warning armed", [&] { return calls.size() == 1; }));
    calls.fire(0);
    ASSERT_TRUE(pumpUntil(
        "the warning", [&] { return log.contains("[Video] 10s elapsed but NO frame received."); }));
    EXPECT_EQ(statuses.count(), 0);
    EXPECT_EQ(errors.count(), 0);
    // -1 means that no call with the reconnection delay was ever held.
    EXPECT_EQ(calls.lastWithDelay(kReconnectMs), -1);
}

TEST(LiveVideoStreamBounds, OversizedMessagesAndHugePictureHeadersAreDropped)
{
    FakeCameraServer camera;
    HeldStream stream;
    LogCapture log;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() == 1; }));

    // Only a header is sent, a short message that declares 100000 by 100000 pixels, at 4 bytes
    // each 40 GB. The picture is refused for its declared size, and the connection stays up for
    // the next message.
    const QByteArray huge = FakeCameraServer::pngHeaderOnly(QSize(100000, 100000));
    camera.sendBinary(huge);
    ASSERT_TRUE(
        pumpUntil("the huge header", [&] { return stream.worker().undecodableFrames() == 1; }));
    EXPECT_TRUE(stream.frames.empty());
    EXPECT_TRUE(log.contains(QString::fromLatin1(huge.left(16).toHex())));

    // 9 MiB: past the cap, the connection ends before the bytes are kept.
    camera.sendBinary(QByteArray(9 * 1024 * 1024, 'x'));
    // Counted like an undecodable frame, so the total goes from 1 to 2, but unlike the header it
    // also ends the connection.
    ASSERT_TRUE(pumpUntil("the oversized message",
                          [&] { return stream.worker().undecodableFrames() == 2; }));
    ASSERT_TRUE(pumpUntil("the drop", [&] { return stream.falses() == 1; }));
    EXPECT_TRUE(stream.frames.empty());
}

// In a test of its own: the check forks, and a child forked while the
// stream's and the camera's threads run can inherit a lock one of them
// held (the allocator's, the log's) and wait on it for ever.
TEST(LiveVideoStreamBounds, AHugePictureHeaderIsRefusedWithoutAllocating)
{
    const QByteArray huge = FakeCameraServer::pngHeaderOnly(QSize(100000, 100000));
    // The decoder runs under a 64 MiB limit, far below the 40 GB the header asks for, so it has to
    // refuse before it reserves pixels.
    const std::string verdict = brenwick::test::runWithAddressSpaceLimit(
        [&] {
            // A null image alone is not enough: the reason must be given too, so a decoder that
            // fails without a word reads as decoded.
            QString why;
            const QImage image = VideoFrameDecode::decode(huge, &why);
            return image.isNull() && !why.isEmpty() ? std::string("refused")
                                                    : std::string("decoded");
        },
        64u * 1024 * 1024);
    EXPECT_EQ(verdict, "refused");
}

TEST(LiveVideoStreamBounds, BusyInterfaceKeepsAtMostOnePictureWaiting)
{
    FakeCameraServer camera;
    HeldStream stream;
    stream.start(camera.url());
    ASSERT_TRUE(pumpUntil("connected", [&] { return stream.trues() == 1; }));
    // Its counters are read directly: signals to this thread would wait for the loop, which must
    // not turn yet.
    VideoProcessor& worker = stream.worker();

    // The interface thread does not turn its loop while 200 pictures come.
    camera.sendPictures(200, QSize(160, 120));
    // Every picture in the box but the first, which was announced, and the
    // last, which waits there.
    ASSERT_TRUE(
        testwait::pollUntil("every picture posted", [&] { return worker.droppedFrames() == 199; }));
    // 200 came and 199 were replaced in the box, so one is left waiting.
    EXPECT_EQ(worker.framesReceived(), 200);
    EXPECT_TRUE(worker.hasPendingFrame());
    // pollUntil() waits without running the event loop, so the announcement is still queued and no
    // frame has been taken.
    EXPECT_TRUE(stream.frames.empty());

    // The queued announcement is delivered now and fetches what the box holds by then, the last
    // picture and not the first.
    QCoreApplication::processEvents();
    ASSERT_TRUE(pumpUntil("the newest picture", [&] { return stream.frames.size() == 1; }));
    EXPECT_FALSE(worker.hasPendingFrame());
    // The fake's picture 199 has its bar at 199 % 16 = 7.
    const QImage expected =
        FakeCameraServer::picture(199, stream.frames[0].size(), QColor(40, 160, 80));
    // For a width of 160 the bar is 10 px, so slot 7 is sampled at 75 and slot 6 at 65. The
    // picture before it, 198, has its bar at 198 % 16 = 6 and would fail both checks.
    const int bar = qMax(4, expected.width() / 16);
    EXPECT_GT(qRed(stream.frames[0].pixel(7 * bar + bar / 2, 2)), 200);
    EXPECT_LT(qRed(stream.frames[0].pixel(6 * bar + bar / 2, 2)), 100);
}
