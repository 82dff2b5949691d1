#pragma once

#include <QString>

// How often the 3D view repaints, decided from what the user is doing.
// The view only gathers the facts and feeds them in: window activation is
// not reliable everywhere (no window manager under a virtual display), so
// the decision itself is kept free of widgets and can be checked alone.
namespace RenderRate {

// Periods of the render timer in milliseconds; 0 means stopped.
constexpr int kStoppedMs = 0;
constexpr int kActiveMs = 20;
constexpr int kFinalStockMs = 250;
constexpr int kIdleMs = 1000;

struct Inputs
{
    bool paused = false;
    bool visible = false;
    bool activeWindow = false;
    bool hasWorkspace = false;
    // The cutting preview animates (the workspace's dexel cutting runs).
    bool cuttingPreview = false;
    // The final simulated stock is being computed.
    bool finalStockComputing = false;
    // The cursor is over the view or one of its children, edges included.
    bool cursorOverView = false;
};

// The user works in the view or the cutting preview runs, in a visible view
// of the active window. A preview or stock state without a workspace counts
// for nothing: there is nobody to report it.
bool shouldUseActiveRenderInterval(const Inputs& in);

// The period the render timer should run at: 0 while paused, 250 while the
// final stock is computed in a visible view of the active window, 20 while
// the active interval applies, 1000 otherwise.
int chooseIntervalMs(const Inputs& in);

// Whether the timer must be (re)started: only when forced, when the period
// changes or when it does not run, so that evaluating the policy on every
// input event keeps the timer's phase.
bool timerNeedsRestart(bool force, int chosenMs, int currentMs, bool timerRunning);

// The status-bar text of the cursor point in the active work coordinate
// system: " X: 1.500 Y: -2.000 Z: 0.123", three decimals whatever the locale.
QString cursorStatusText(double x, double y, double z);

} // namespace RenderRate
