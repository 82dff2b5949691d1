#pragma once

#include <cstdint>

#include "workspace/view/RenderRatePolicy.h"

// The repaint timer the view drives; the widget wraps its QBasicTimer, tests
// count the calls.
class RenderTimerSink
{
public:
    virtual ~RenderTimerSink() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The view's frame pacing: pausing, the render timer's period, the frame
// clock handed to the workspace and the overlay diagnostic snapshots. The
// widget owns one and feeds it the facts of each event; nothing here needs
// a window or a GL context.
class RenderPacing
{
public:
    explicit RenderPacing(RenderTimerSink& timer) : timer(timer) {}

    // Evaluates the render-rate policy; `in.paused` is ignored in favour of
    // this object's own pause state.
    void updateRenderTimerInterval(bool force, RenderRate::Inputs in);

    // Stops painting, or resumes it with a restarted timer and a frame clock
    // that starts afresh. Returns true when a repaint should be requested now
    // (on resume); a call with the current state does nothing.
    bool setOpenGLRenderingPaused(bool paused, const RenderRate::Inputs& in);

    void requestImGuiDiagnosticSnapshot();

    // Seconds since the previous frame for a frame at ImGui time `t`: 0 for
    // the first frame after construction or a resume.
    double beginFrame(double t);
    // The frame at time `t` was completed.
    void endFrame(double t) { lastFrameTime = t; }

    // After the overlay render: whether a diagnostic snapshot is logged for
    // this frame. With a workspace, the first empty frame is logged once by
    // itself; a request is always honoured. Updates the request and
    // empty-frame flags as if the snapshot was logged.
    bool takeDiagnosticSnapshot(bool hasWorkspace, bool frameEmpty);

    bool paused() const { return renderingPaused; }
    int intervalMs() const { return renderIntervalMs; }
    std::uint64_t snapshotSequence() const { return imguiSnapshotSequence; }

private:
    RenderTimerSink& timer;
    int renderIntervalMs = 0;
    bool renderingPaused = false;
    bool frameClockReset = true;
    bool imguiSnapshotRequested = false;
    bool emptyFrameSnapshotTaken = false;
    std::uint64_t imguiSnapshotSequence = 0;
    double lastFrameTime = 0.0;
};
