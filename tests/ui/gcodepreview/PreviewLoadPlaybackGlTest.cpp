// The preview widget in a real context: a load on its worker thread behind
// the busy dialog (answered through the modal seam), the load before the
// first show, playback on a stepped clock, following the machine, and the
// calls that wait while a load runs.
#include "render/gcodepreview/GcodeViewer.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/FakeUiClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

QString writeMoves(const QTemporaryDir& dir, const QString& name, int lines)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "G90 G21\n";
    for (int k = 2; k <= lines; ++k)
        text += QStringLiteral("G1 X%1 Y%2 Z-1 F1200\n").arg(k % 50).arg(k % 7).toUtf8();
    file.write(text);
    return path;
}

// Captures warnings while it lives.
class WarningLog
{
public:
    // Sets `current` before the handler goes in, so a message that arrives at once finds its log.
    // There is a single slot, so two logs must not live at the same time.
    WarningLog()
    {
        current = this;
        previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    bool contains(const QString& text) const
    {
        // The line break between messages keeps a searched text from matching across the end of
        // one and the start of the next.
        std::lock_guard<std::mutex> lock(mutex);
        return lines.join(QLatin1Char('\n')).contains(text);
    }

private:
    // Qt calls the handler on the thread that logs, so a load's worker can append while the test
    // thread reads; both sides take the mutex. Messages of other levels are dropped, not passed on
    // to `previous`.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtWarningMsg || !current)
            return;
        std::lock_guard<std::mutex> lock(current->mutex);
        current->lines.append(message);
    }
    static inline WarningLog* current = nullptr;
    QtMessageHandler previous = nullptr;
    mutable std::mutex mutex;
    QStringList lines;
};

// A widget of its own window, shown and with its GL context ready, so that a load asked of it runs
// at once instead of being deferred. The clock is shared with the widget, and the tests step it
// through `clock`.
struct ShownWidget
{
    std::unique_ptr<GCodeGLWidget> widget = std::make_unique<GCodeGLWidget>();
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();

    ShownWidget()
    {
        widget->setClock(clock);
        widget->resize(320, 240);
        widget->show();
        EXPECT_TRUE(
            testwait::pumpUntil("the GL context", [&] { return widget->isGLInitialized(); }));
    }
};

} // namespace

TEST(PreviewLoadPlayback, ALoadBeforeTheFirstShowRunsOnceTheContextExists)
{
    QTemporaryDir dir;
    ModalScript modal;
    // As on the Device page: the view sits in a page not yet shown.
    QWidget page;
    page.resize(320, 240);
    // Owned by `page`, which deletes it at the end of the test.
    auto& widget = *new GCodeGLWidget(&page);
    widget.resize(320, 240);
    QSignalSpy ready(&widget, &GCodeGLWidget::glReady);
    widget.loadGcodeFile(writeMoves(dir, QStringLiteral("first.nc"), 30));
    widget.loadGcodeFile(writeMoves(dir, QStringLiteral("second.nc"), 40));
    EXPECT_EQ(widget.getTotalLines(), 0);
    EXPECT_FALSE(widget.isGLInitialized());
    page.show();
    // Showing the page does not run the load inside show(): the path is still pending here, and it
    // is the second one. The load runs while pumpUntil processes events.
    EXPECT_EQ(widget.pendingGcodePath(), dir.filePath(QStringLiteral("second.nc")));
    ASSERT_TRUE(
        testwait::pumpUntil("the deferred load", [&] { return widget.getTotalLines() > 0; }));
    EXPECT_EQ(widget.getTotalLines(), 40) << "the second request replaced the first";
    EXPECT_EQ(ready.count(), 1);
    EXPECT_TRUE(widget.pendingGcodePath().isEmpty());
    // A single box also shows that the first file was never loaded, since each file load would
    // bring up its own dialog.
    ASSERT_EQ(modal.boxes.size(), 1u) << "one busy dialog";
    EXPECT_EQ(modal.boxes.front().title, QStringLiteral("Loading..."));
    EXPECT_TRUE(widget.viewer()->visible);
    // The fit's distance is the height the projection shows.
    const PreviewCamera& camera = widget.camera();
    // An orthographic projection holds 2 / height at [1][1], so dividing 2 by it gives back the
    // visible height.
    EXPECT_NEAR(2.0f / camera.projection[1][1], camera.cameraDistance, 1e-3f);
}

TEST(PreviewLoadPlayback, AMissingFileLogsTheWorkersErrorAndLoadsNothing)
{
    ModalScript modal;
    ShownWidget shown;
    WarningLog log;
    // The call returns only when the load has ended, so the checks below need no event pumping.
    // The viewer must come out of the failure visible and no longer loading, or later loads would
    // be stuck behind it.
    shown.widget->loadGcodeFile(QStringLiteral("/nonexistent/job.nc"));
    EXPECT_TRUE(log.contains(QStringLiteral("GcodeLoadWorker exception:")));
    EXPECT_TRUE(log.contains(QStringLiteral("GcodeLoadWorker failed")));
    EXPECT_EQ(shown.widget->getTotalLines(), 0);
    EXPECT_FALSE(shown.widget->viewer()->isLoading());
    EXPECT_TRUE(shown.widget->viewer()->visible);
}

TEST(PreviewLoadPlayback, PlaybackLengthFollowsTheLastMoveAndTheSpeed)
{
    QTemporaryDir dir;
    ModalScript modal;
    ShownWidget shown;
    GCodeGLWidget& w = *shown.widget;
    w.loadGcodeFile(writeMoves(dir, QStringLiteral("long.nc"), 12000));
    ASSERT_EQ(w.getTotalLines(), 12000);
    EXPECT_FLOAT_EQ(w.calculateTotalAnimationTime(), 120.0f);

    QSignalSpy state(&w, &GCodeGLWidget::sigPreviewStateChanged);
    QSignalSpy progress(&w, &GCodeGLWidget::sigPreviewProgressChanged);
    w.playPreview(true);
    w.playPreview(true);
    EXPECT_EQ(state.count(), 1) << "play twice: one state signal";
    EXPECT_FLOAT_EQ(w.totalTime(), 120.0f);
    // 1500 ticks of 40 ms are 60 s, half of the 120 s, with one progress signal a tick.
    shown.clock->advance(1500 * 40);
    EXPECT_NEAR(w.currentTime(), 60.0f, 0.05f);
    EXPECT_EQ(progress.count(), 1500);
    EXPECT_NEAR(progress.last().at(0).toFloat(), 0.5f, 1e-3);

    // A speed change keeps the share already played, not the seconds: 60 of 120 s becomes 30 of 60
    // s. The viewer holds the speed as a whole percentage, here 200.
    w.setMoveSpeed(2.0f);
    EXPECT_FLOAT_EQ(w.totalTime(), 60.0f);
    EXPECT_NEAR(w.currentTime(), 30.0f, 0.05f);
    EXPECT_EQ(w.viewer()->getMoveSpeed(), 200);

    // Run out: the clock stops at the end with one state signal.
    state.clear();
    // 80 s is well past the 30 s that remain, so the time must stop at the total instead of
    // running beyond it.
    shown.clock->advance(2000 * 40);
    EXPECT_FALSE(w.isPlaying());
    EXPECT_FLOAT_EQ(w.currentTime(), 60.0f);
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(shown.clock->running(), 0);
    // Play at the end starts again from 0.
    w.playPreview(true);
    EXPECT_FLOAT_EQ(w.currentTime(), 0.0f);
    w.playPreview(false);

    // 0.005 is half a percent and is held as 0. The length then takes 0.03 s a line, 360 s in all,
    // so it stays finite at speed 0.
    w.setMoveSpeed(0.005f);
    EXPECT_EQ(w.viewer()->getMoveSpeed(), 0);
    EXPECT_FLOAT_EQ(w.calculateTotalAnimationTime(), 12000 * 0.03f);

    // A paused clock stands still; resuming restarts it.
    w.setMoveSpeed(1.0f);
    w.playPreview(true);
    w.setOpenGLRenderingPaused(true);
    const float at = w.currentTime();
    shown.clock->advance(400);
    EXPECT_EQ(w.currentTime(), at);
    w.setOpenGLRenderingPaused(false);
    shown.clock->advance(400);
    EXPECT_GT(w.currentTime(), at);
}

TEST(PreviewLoadPlayback, SeekSpeedStepsAndFollowingTheMachine)
{
    QTemporaryDir dir;
    ModalScript modal;
    ShownWidget shown;
    GCodeGLWidget& w = *shown.widget;
    w.loadGcodeFile(writeMoves(dir, QStringLiteral("job.nc"), 400));
    w.playPreview(true);
    w.playPreview(false);
    // Progress is clamped to 0..1 before it sets the time: 1.5 lands on the end and -1 on the
    // start.
    w.setDisplayProgress(1.5f);
    EXPECT_FLOAT_EQ(w.viewer()->getProgress(), 1.0f);
    EXPECT_FLOAT_EQ(w.currentTime(), w.totalTime());
    w.setDisplayProgress(-1.0f);
    EXPECT_FLOAT_EQ(w.viewer()->getProgress(), 0.0f);
    EXPECT_FLOAT_EQ(w.currentTime(), 0.0f);

    QSignalSpy state(&w, &GCodeGLWidget::sigPreviewStateChanged);
    QSignalSpy machining(&w, &GCodeGLWidget::machiningProgressChanged);
    w.playPreview(true);
    // A report from the machine takes over from a running playback: it stops the clock and
    // switches the mode. The two state signals are the play above and this stop.
    w.updateMachiningProgress(0.5f);
    EXPECT_FALSE(w.isPlaying());
    EXPECT_EQ(w.displayMode(), GCodeGLWidget::Machining);
    ASSERT_EQ(machining.count(), 1);
    EXPECT_FLOAT_EQ(machining.front().at(0).toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(w.getCurrentProgress(), 0.5f);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(shown.clock->running(), 0);
    w.updateMachiningProgress(3.0f);
    EXPECT_FLOAT_EQ(w.getCurrentProgress(), 1.0f);
    // Back to the preview from the start.
    w.setDisplayMode(GCodeGLWidget::Preview);
    EXPECT_FLOAT_EQ(w.getCurrentProgress(), 0.0f);

    // 0.01 has to be held as 1, not cut to 0, for the step down below to show anything. A step
    // down from 1 ends at 0, and a step up from 100 gives 200.
    w.setMoveSpeed(0.01f);
    ASSERT_EQ(w.viewer()->getMoveSpeed(), 1);
    w.playSpeedDown();
    EXPECT_EQ(w.viewer()->getMoveSpeed(), 0);
    w.setMoveSpeed(1.0f);
    w.playSpeedUp();
    EXPECT_EQ(w.viewer()->getMoveSpeed(), 200);
}

TEST(PreviewLoadPlayback, AProgramWithoutMovesPlaysAMinuteAndBadTextLeavesFiltersWorking)
{
    ModalScript modal;
    ShownWidget shown;
    GCodeGLWidget& w = *shown.widget;
    w.loadGcodeContent(QStringLiteral("G21\nG90\n"));
    EXPECT_EQ(w.getTotalLines(), 0);
    // With no moves the last line is 0, which would give a length of 0 s; a fixed 60 s stands in
    // for it.
    EXPECT_FLOAT_EQ(w.calculateTotalAnimationTime(), 60.0f);

    WarningLog log;
    w.loadGcodeContent(QStringLiteral("X-"));
    EXPECT_FALSE(w.viewer()->isLoading()) << "a failed preparation ends the load";
    // A good text after the failed one must still load and list its tools, which shows that the
    // failure left no loading state behind.
    w.loadGcodeContent(QStringLiteral("T1 M6\nG1 X10 Y0 Z-1 F600\nT2 M6\nG1 X0 Y10 F600\n"));
    EXPECT_EQ(w.getDefinedTools(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(modal.boxes.size()) << "text loads show no busy dialog";
}

TEST(PreviewLoadPlayback, StatusCallsAndClearDuringALoadWaitForItsEnd)
{
    QTemporaryDir dir;
    ModalScript modal;
    ShownWidget shown;
    GCodeGLWidget& w = *shown.widget;
    const QString path = writeMoves(dir, QStringLiteral("job.nc"), 2000);
    bool loadingSeen = false;
    // Runs while the busy dialog is up, with the worker's load still open, so each call made here
    // has to be held back until the load ends.
    modal.act([&](QDialog&, const ModalSeam::BoxRecord&) {
        loadingSeen = w.isLoading();
        w.updateMachiningProgress(0.9f);
        w.setDisplayLines(100);
        w.setDisplayLines(500);
        EXPECT_EQ(w.displayMode(), GCodeGLWidget::Preview) << "nothing reached the viewer yet";
        return 0;
    });
    w.loadGcodeFile(path);
    EXPECT_TRUE(loadingSeen);
    ASSERT_EQ(w.getTotalLines(), 2000);
    EXPECT_EQ(w.displayMode(), GCodeGLWidget::Machining);
    EXPECT_NEAR(w.viewer()->getProgress(), 500.0f / 2000.0f, 1e-4) << "the last line call wins";

    modal.act([&](QDialog&, const ModalSeam::BoxRecord&) {
        // Applied at once, this clear would be undone by the end of the load and the count would
        // be 2000 again.
        w.clear();
        return 0;
    });
    w.loadGcodeFile(path);
    EXPECT_EQ(w.getTotalLines(), 0) << "the clear applied after the load";
    EXPECT_FALSE(w.isLoading());
}

TEST(PreviewLoadPlayback, DestructionDuringALoadWaitsForTheWorker)
{
    QTemporaryDir dir;
    ModalScript modal;
    ShownWidget shown;
    const QString path = writeMoves(dir, QStringLiteral("job.nc"), 20000);
    bool deleted = false;
    modal.act([&](QDialog&, const ModalSeam::BoxRecord&) {
        // Deletes the widget while its own loadGcodeFile is still on the stack below this dialog.
        // The destructor has to wait for the worker, and the call must then return without
        // touching the widget's members.
        shown.widget.reset();
        deleted = true;
        return 0;
    });
    shown.widget->loadGcodeFile(path);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(shown.widget, nullptr);
}
