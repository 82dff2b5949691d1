/*
 * Keeps the pause state, the timer and the frame clock in step. The pause flag outranks the rate
 * policy, and beginFrame measures from the time that endFrame last stored.
 */
#include "workspace/view/RenderPacing.h"

void RenderPacing::updateRenderTimerInterval(bool force, RenderRate::Inputs in)
{
    if (renderingPaused) {
        if (timer.isActive())
            timer.stop();
        renderIntervalMs = RenderRate::kStoppedMs;
        return;
    }
    // A paused flag from the caller would make the policy answer 0, and the timer would be started
    // with that period.
    in.paused = false;
    const int chosen = RenderRate::chooseIntervalMs(in);
    if (RenderRate::timerNeedsRestart(force, chosen, renderIntervalMs, timer.isActive()))
        timer.start(chosen);
    renderIntervalMs = chosen;
}

bool RenderPacing::setOpenGLRenderingPaused(bool paused, const RenderRate::Inputs& in)
{
    if (paused == renderingPaused)
        return false;
    renderingPaused = paused;
    if (paused) {
        timer.stop();
        renderIntervalMs = RenderRate::kStoppedMs;
        return false;
    }
    // Keeps the pause out of the frame time: stopping at 10 s and resuming at 70 s gives 0, not
    // 60.
    frameClockReset = true;
    updateRenderTimerInterval(true, in);
    return true;
}

void RenderPacing::requestImGuiDiagnosticSnapshot()
{
    ++imguiSnapshotSequence;
    imguiSnapshotRequested = true;
}

double RenderPacing::beginFrame(double t)
{
    if (frameClockReset) {
        lastFrameTime = t;
        frameClockReset = false;
    }
    return t - lastFrameTime;
}

bool RenderPacing::takeDiagnosticSnapshot(bool hasWorkspace, bool frameEmpty)
{
    bool log = imguiSnapshotRequested;
    if (hasWorkspace && !imguiSnapshotRequested && frameEmpty && !emptyFrameSnapshotTaken)
        log = true;
    if (!log)
        return false;
    imguiSnapshotRequested = false;
    // A requested snapshot of an empty frame also uses up the automatic one.
    if (frameEmpty && hasWorkspace)
        emptyFrameSnapshotTaken = true;
    return true;
}
