// Loading and playback of the preview widget.
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "render/gcodepreview/GcodeViewer.h"
#include "ui/gcodepreview/GcodeLoadWorker.h"
#include "widgets/ModalSeam.h"

#include <QDebug>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>

// Shared between a running load and the widget: the widget may be
// destroyed while the load's loop runs, and the load must then leave it
// alone.
struct GCodeGLWidget::LoadState
{
    // Turns false once, in the widget's destructor. The load keeps its own shared_ptr to this
    // state, so it can read the flag after the widget and its m_load are gone.
    bool widgetAlive = true;
};

// For the destructor while a load is running, when m_load is set. It blocks until the worker has
// ended, because the worker holds a plain pointer to the viewer that is destroyed next.
void GCodeGLWidget::markLoadAbandoned()
{
    m_load->widgetAlive = false;
    if (m_loadThread)
        m_loadThread->wait();
}

void GCodeGLWidget::stopPlayback(bool emitSignal)
{
    // Remembered before it is cleared, so that the signal goes out only when playback really was
    // running. Callers that pass false report the stop themselves or leave it out.
    const bool was = m_isPlaying;
    m_isPlaying = false;
    stopTimer();
    if (m_gcodeViewer)
        m_gcodeViewer->play(false);
    if (emitSignal && was)
        emit sigPreviewStateChanged(false);
}

void GCodeGLWidget::enterPreviewFromStart()
{
    // Rewinds without touching m_totalTime, so the length already worked out for this program
    // stays in use.
    m_displayMode = Preview;
    if (m_gcodeViewer) {
        m_gcodeViewer->reset();
        m_gcodeViewer->play(false);
    }
    m_currentTime = 0.0f;
}

void GCodeGLWidget::loadGcodeFile(const QString& path)
{
    qDebug() << "Loading Gcode file (worker thread):" << path;
    // The context is created only once the widget is shown, hence the show() and the update: they
    // bring on initializeGL, which picks the waiting path up.
    if (!m_glInitialized) {
        qDebug() << "OpenGL not initialized yet, deferring load";
        m_pendingGcodePath = path;
        show();
        raise();
        update();
        return;
    }
    if (!m_gcodeViewer) {
        qDebug() << "m_gcodeViewer is null";
        return;
    }
    // Just the latest path is kept: if two files are asked for during a load, the first is dropped
    // and the second loads afterwards.
    if (m_loadRunning) {
        // The busy dialog keeps the user away; a program call meanwhile
        // waits for its turn like a load before the context.
        m_pendingGcodePath = path;
        return;
    }
    // A request still waiting is older than this one: this one replaces it.
    m_pendingGcodePath.clear();
    if (m_isPlaying) {
        stopPlayback(false);
        emit sigPreviewStateChanged(false);
    }
    // A zero total makes the next playPreview work out the length for the new program.
    m_currentTime = m_totalTime = 0.0f;
    // Must come before the worker starts, since paintGL skips a viewer that is not visible.
    m_gcodeViewer->visible = false;
    makeCurrent();
    m_gcodeViewer->clearDisplay();
    doneCurrent();
    refreshPastStockLegend();

    auto* dialog = new QProgressDialog(this);
    // The dialog is a child of the widget and dies with it, so it is reached through a guarded
    // pointer from here on.
    QPointer<QProgressDialog> busy(dialog);
    dialog->setLabelText(tr("Loading G-code file..."));
    dialog->setWindowTitle(tr("Loading..."));
    // An empty range shows a busy bar without a percentage.
    dialog->setRange(0, 0);
    dialog->setCancelButton(nullptr);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setWindowModality(Qt::WindowModal);

    // This local copy, with the thread and worker pointers below, is what the function may still
    // use if the widget is destroyed while it waits.
    auto state = std::make_shared<LoadState>();
    m_load = state;
    auto* thread = new QThread;
    // Created without a parent, as moveToThread refuses objects that have one.
    auto* worker = new GcodeLoadWorker(m_gcodeViewer.get(), path);
    worker->moveToThread(thread);
    // The worker lives in the new thread, so doLoad runs there and not on the caller's.
    connect(thread, &QThread::started, worker, &GcodeLoadWorker::doLoad);
    // Direct: the widget's destructor waits for the thread without running
    // its event loop.
    connect(worker, &GcodeLoadWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    // With the dialog as context, the call runs on the dialog's thread and is dropped if the
    // dialog has been destroyed. Ending the dialog is what lets its loop return.
    connect(thread, &QThread::finished, dialog, [busy] {
        if (busy && busy->isVisible())
            busy->done(1);
    });
    m_loadThread = thread;
    // Set before the thread starts, so that calls arriving through the loops below are held back
    // from the first moment.
    m_loadRunning = true;
    thread->start();
    // The busy dialog's own loop; a test's answerer may act meanwhile and
    // return early, and then the wait goes on below.
    ModalSeam::execDialog(*dialog);
    if (state->widgetAlive && !thread->isFinished()) {
        QEventLoop loop;
        // Connected first and checked again after: a thread that ends between the outer check and
        // this connect has already sent its signal, and the loop would wait forever.
        connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        if (!thread->isFinished())
            loop.exec();
    }
    // A finished QThread may still be winding down, and deleting it before it has ended would
    // abort the program. Reading the worker's result after the wait also means nothing is still
    // writing it.
    thread->wait();
    const bool success = worker->succeeded();
    const QString error = worker->error();
    delete worker;
    delete thread;
    // No member may be touched before this test; the lines above use locals only.
    if (!state->widgetAlive) {
        // The widget went while its load ran; its children went with it.
        return;
    }
    // Cleared before the signal below, so that a receiver can start another load or call clear()
    // and have it act at once.
    m_loadThread = nullptr;
    m_loadRunning = false;
    m_load.reset();
    m_lastLoadError = error;

    makeCurrent();
    if (success) {
        // Done here and not in the worker, as the widget's context is current on this thread. The
        // order that follows matters: the bounds feed the fit, and the fit sets the distance the
        // projection uses.
        m_gcodeViewer->finalizeLoading();
        qDebug() << "Total lines:" << m_gcodeViewer->getTotalSegCount();
        qDebug() << "Total distance:" << m_gcodeViewer->getTotalDistance();
        updateGcodeBounds();
        m_camera.fitAfterLoad(physicalWidth(), physicalHeight());
        // The distance is also the height shown: without this the fit would
        // keep the first frame's scale and cut large jobs off.
        m_camera.updateProjection(physicalWidth(), physicalHeight());
    } else {
        qWarning() << "GcodeLoadWorker failed";
        // A partly read program is thrown away, yet loading is still finalized, so the viewer does
        // not stay in its loading state.
        m_gcodeViewer->clearDisplay();
        m_gcodeViewer->finalizeLoading();
    }
    doneCurrent();
    refreshPastStockLegend();
    // Only schedules the repaint, so the flag set next is already true when paintGL runs.
    update();
    m_gcodeViewer->visible = true;
    if (busy)
        busy->deleteLater();
    // A receiver may delete the widget in response to the signal, and the deferred calls must then
    // not run.
    QPointer<GCodeGLWidget> alive(this);
    emit sigLoadFinished(path, success);
    if (alive)
        applyDeferredCalls();
}

// Replays what was held back during the load: the clear first, so it empties the program just
// read, then progress, then the line, which has the last word on the position shown. Each slot is
// emptied before its call, so nothing is replayed twice.
void GCodeGLWidget::applyDeferredCalls()
{
    if (m_deferredClear) {
        m_deferredClear = false;
        clear();
    }
    if (m_deferredProgress) {
        const float progress = *m_deferredProgress;
        m_deferredProgress.reset();
        updateMachiningProgress(progress);
    }
    if (m_deferredLine) {
        const int line = *m_deferredLine;
        m_deferredLine.reset();
        setDisplayLines(line);
    }
    // Started from the event loop, so that successive loads do not nest inside one another.
    if (!m_pendingGcodePath.isEmpty())
        QTimer::singleShot(0, this, &GCodeGLWidget::flushPendingGCode);
}

void GCodeGLWidget::flushPendingGCode()
{
    // More than one timer may have been set for the same path; the first call takes it and later
    // ones find it empty.
    if (!m_glInitialized || m_pendingGcodePath.isEmpty() || m_loadRunning)
        return;
    // Copied, since loadGcodeFile takes a reference and clears this member itself before it uses
    // the path.
    const QString path = m_pendingGcodePath;
    m_pendingGcodePath.clear();
    loadGcodeFile(path);
}

void GCodeGLWidget::loadGcodeContent(const QString& text)
{
    // Unlike a file load, text that arrives too early or during a load is dropped, not kept for
    // later. The whole read runs on the calling thread, with no dialog and no sigLoadFinished.
    if (!m_glInitialized || !m_gcodeViewer || m_loadRunning) {
        qDebug() << "OpenGL not initialized or m_gcodeViewer is null";
        return;
    }
    if (m_isPlaying) {
        stopPlayback(false);
        emit sigPreviewStateChanged(false);
    }
    m_currentTime = m_totalTime = 0.0f;
    makeCurrent();
    m_lastLoadError.clear();
    try {
        m_gcodeViewer->loadContent(text.toUtf8().toStdString());
    } catch (const std::exception& error) {
        // Left as it was, the viewer would stay "loading" and its filters
        // and getters dead.
        qWarning() << "loadGcodeContent failed:" << error.what();
        m_lastLoadError = QString::fromUtf8(error.what());
        m_gcodeViewer->clearDisplay();
        m_gcodeViewer->finalizeLoading();
    }
    // Reached after a failure too, so the camera is fitted again either way.
    updateGcodeBounds();
    m_camera.fitAfterContent();
    m_camera.updateProjection(physicalWidth(), physicalHeight());
    doneCurrent();
    refreshPastStockLegend();
    update();
}

void GCodeGLWidget::clear()
{
    if (m_loadRunning) {
        // The running load is not cancelled; its program is read to the end and emptied
        // afterwards.
        m_deferredClear = true;
        return;
    }
    if (!m_gcodeViewer)
        return;
    makeCurrent();
    // Empties only the viewer: the camera, the playback times and the last load error stay as they
    // are.
    m_gcodeViewer->clearDisplay();
    doneCurrent();
    refreshPastStockLegend();
    update();
}

QByteArray GCodeGLWidget::getThumbnailBase64() const
{
    if (!m_gcodeViewer)
        return {};
    return QByteArray::fromStdString(m_gcodeViewer->thumbnailBase64);
}

int GCodeGLWidget::getTotalLines() const
{
    // The number is the viewer's segment count.
    return m_gcodeViewer ? m_gcodeViewer->getTotalSegCount() : 0;
}

// Display and filters -----------------------------------------------------

void GCodeGLWidget::setDisplayMode(DisplayMode mode)
{
    if (mode == m_displayMode)
        return;
    // Must come before the mode changes: playPreview called in Machining mode would switch back to
    // Preview and rewind.
    if (m_displayMode == Preview)
        playPreview(false);
    if (mode == Machining) {
        m_displayMode = Machining;
        if (m_gcodeViewer)
            m_gcodeViewer->play(false);
        m_isPlaying = false;
        stopTimer();
    } else {
        // Coming back from Machining, the preview starts at zero and does not resume where it was
        // left.
        enterPreviewFromStart();
    }
}

void GCodeGLWidget::showAllPaths()
{
    if (!m_gcodeViewer || m_loadRunning)
        return;
    makeCurrent();
    // The second index serves as the end of the range; when it is zero there is nothing to show
    // and the position is left alone.
    const std::int32_t limit = m_gcodeViewer->getCurPosIndex().second;
    if (limit > 0)
        m_gcodeViewer->setDisplayPos(static_cast<float>(limit));
    doneCurrent();
    update();
}

void GCodeGLWidget::setDisplayProgress(float fraction)
{
    qDebug() << "setDisplayProgress" << fraction;
    if (!m_gcodeViewer)
        return;
    // Moving the slider leaves Machining mode and stops a running playback, and the stop is
    // signalled.
    if (m_displayMode != Preview)
        enterPreviewFromStart();
    if (m_isPlaying)
        stopPlayback(true);
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    // Keeps the clock in step with the slider: 0.25 of a 20 s preview sets 5 s, and play goes on
    // from there. While no length is known only the viewer moves.
    if (m_totalTime > 0.0f)
        m_currentTime = m_totalTime * f;
    m_gcodeViewer->setDisplayPosPercent(f);
    update();
}

void GCodeGLWidget::setDisplayLines(int line)
{
    if (m_loadRunning) {
        m_deferredLine = line;
        return;
    }
    if (!m_gcodeViewer)
        return;
    m_gcodeViewer->setDisplayLine(line);
    update();
}

void GCodeGLWidget::setDisplayTool(const std::vector<std::int32_t>& tools)
{
    if (m_gcodeViewer)
        m_gcodeViewer->setDisplayTool(tools);
}

void GCodeGLWidget::setDisplayToolPaths(const std::vector<std::int32_t>& paths)
{
    if (m_gcodeViewer)
        m_gcodeViewer->setDisplayToolPaths(paths);
}

// Playback ----------------------------------------------------------------

float GCodeGLWidget::calculateTotalAnimationTime() const
{
    // Without a viewer or any lines the length is a nominal 60 s, so playPreview never gets a zero
    // total to divide by.
    if (!m_gcodeViewer)
        return 60.0f;
    const int lines = m_gcodeViewer->getTotalSegCount();
    if (lines < 1)
        return 60.0f;
    const int speed = m_gcodeViewer->getMoveSpeed();
    // Avoids dividing by zero by allowing 0.03 s a line: 1000 lines take 30 s. Otherwise the speed
    // counts as lines a second, so 6000 lines at 200 also take 30 s.
    if (speed < 1)
        return static_cast<float>(lines) * 0.03f;
    return static_cast<float>(lines) / static_cast<float>(speed);
}

void GCodeGLWidget::playPreview(bool play)
{
    qDebug() << "playPreview" << (play ? "true" : "false");
    if (m_displayMode != Preview)
        enterPreviewFromStart();
    // Repeated calls with the same state end here, so the signal below marks a real change.
    if (play == m_isPlaying)
        return;
    m_isPlaying = play;
    if (m_gcodeViewer)
        m_gcodeViewer->play(play);
    if (play) {
        // Pressing play at the end starts over. After a load both times are zero, so this holds as
        // well, and the length is worked out next.
        if (m_currentTime >= m_totalTime)
            m_currentTime = 0.0f;
        if (m_totalTime <= 0.0f)
            m_totalTime = calculateTotalAnimationTime();
        // While rendering is paused only the state changes; setOpenGLRenderingPaused starts the
        // timer on resuming.
        if (!m_renderingPaused)
            startTimer();
        qDebug() << "Preview started. Total time:" << m_totalTime;
    } else {
        stopTimer();
        qDebug() << "Preview paused at:" << m_currentTime;
    }
    emit sigPreviewStateChanged(m_isPlaying);
}

void GCodeGLWidget::sltUpdatePreviewAnimation()
{
    if (m_renderingPaused || !m_isPlaying || !m_gcodeViewer || m_loadRunning)
        return;
    // Time is counted in fixed steps, not measured: a 30 s preview takes about 750 ticks, and late
    // ticks stretch it.
    m_currentTime += 0.04f;
    // Pinned to the total so that the last step shows exactly the whole program. The stop is
    // signalled before that final progress.
    if (m_currentTime >= m_totalTime) {
        m_currentTime = m_totalTime;
        stopPlayback(false);
        emit sigPreviewStateChanged(false);
    }
    const float fraction = m_totalTime > 0.0f ? m_currentTime / m_totalTime : 0.0f;
    m_gcodeViewer->setDisplayPosPercent(fraction);
    // Carries a fraction from 0 to 1.
    emit sigPreviewProgressChanged(fraction);
    update();
}

void GCodeGLWidget::setMoveSpeed(const float& factor)
{
    if (!m_gcodeViewer)
        return;
    const float oldTotal = m_totalTime;
    // Taken before the speed changes, so that the same point of the program stays in view. If 100
    // becomes 200 for 6000 lines, the total falls from 60 s to 30 s and a time of 15 s becomes 7.5
    // s.
    const float oldFraction = m_totalTime > 0.0f ? m_currentTime / m_totalTime : 0.0f;
    m_gcodeViewer->setMoveSpeed(factor * 100.0f);
    m_totalTime = calculateTotalAnimationTime();
    if (m_totalTime > 0.0f && oldFraction > 0.0f)
        m_currentTime = m_totalTime * oldFraction;
    qDebug() << "Move speed changed to:" << factor;
    qDebug() << "Old total time:" << oldTotal;
    qDebug() << "New total time:" << m_totalTime;
    qDebug() << "Current progress:" << oldFraction;
    qDebug() << "New current time:" << m_currentTime;
}

void GCodeGLWidget::playSpeedDown()
{
    if (m_gcodeViewer)
        m_gcodeViewer->setMoveSpeed(static_cast<float>(m_gcodeViewer->getMoveSpeed()) * 0.5f);
}

void GCodeGLWidget::playSpeedUp()
{
    if (m_gcodeViewer)
        m_gcodeViewer->setMoveSpeed(static_cast<float>(m_gcodeViewer->getMoveSpeed()) * 2.0f);
}

void GCodeGLWidget::updateMachiningProgress(float fraction)
{
    if (m_loadRunning) {
        // Each report replaces the one before it, so just the newest is applied after the load.
        m_deferredProgress = fraction;
        return;
    }
    if (m_displayMode != Machining) {
        // Stops the preview while the mode is still Preview, for the same reason as in
        // setDisplayMode. The first machine report thus ends a running preview by itself.
        if (m_displayMode == Preview)
            playPreview(false);
        m_displayMode = Machining;
        if (m_gcodeViewer)
            m_gcodeViewer->play(false);
        m_isPlaying = false;
        stopTimer();
    }
    // Kept apart from m_currentTime, so getCurrentProgress answers with the machine's fraction in
    // this mode and with the playback time's share in Preview. A report of 1.2 is held at 1.
    m_machiningProgress = std::clamp(fraction, 0.0f, 1.0f);
    if (m_gcodeViewer)
        m_gcodeViewer->setDisplayPosPercent(m_machiningProgress);
    emit machiningProgressChanged(m_machiningProgress);
    update();
}

float GCodeGLWidget::getCurrentProgress() const
{
    if (m_displayMode == Machining)
        return m_machiningProgress;
    if (m_displayMode == Preview)
        return m_totalTime > 0.0f ? std::clamp(m_currentTime / m_totalTime, 0.0f, 1.0f) : 0.0f;
    return 0.0f;
}

// Queries -----------------------------------------------------------------

int GCodeGLWidget::getGCodeType() const
{
    // Without a viewer the getters here answer zero or an empty list, and the setters below do
    // nothing.
    return m_gcodeViewer ? m_gcodeViewer->getGCodeType() : 0;
}

std::vector<std::int32_t> GCodeGLWidget::getDefinedTools() const
{
    return m_gcodeViewer ? m_gcodeViewer->getDefinedTools() : std::vector<std::int32_t>();
}

std::vector<ToolPathInfo> GCodeGLWidget::getDefinedToolPaths() const
{
    return m_gcodeViewer ? m_gcodeViewer->getDefinedToolPaths() : std::vector<ToolPathInfo>();
}

int GCodeGLWidget::getFirstToolNumber() const
{
    return m_gcodeViewer ? m_gcodeViewer->getFirstToolNumber() : 0;
}

float GCodeGLWidget::GetEstimatedTotalCuttingTime() const
{
    return m_gcodeViewer ? m_gcodeViewer->GetEstimatedTotalCuttingTime() : 0.0f;
}

void GCodeGLWidget::setFastMoveSpeed(float speed)
{
    if (m_gcodeViewer)
        m_gcodeViewer->setFastMoveSpeed(speed);
}

void GCodeGLWidget::setRotaryMoveSpeed(float speed)
{
    if (m_gcodeViewer)
        m_gcodeViewer->setRotaryMoveSpeed(speed);
}

void GCodeGLWidget::setDebugCacheCuttingTime(bool on)
{
    if (m_gcodeViewer)
        m_gcodeViewer->SetDebugCacheCuttingTime(on);
}

std::vector<std::int32_t> GCodeGLWidget::mappingLineAtSecondSnapshot() const
{
    // Returned by value, so the caller's list does not change with later loads.
    return m_gcodeViewer ? m_gcodeViewer->GetMappingLineAtSecond() : std::vector<std::int32_t>();
}
