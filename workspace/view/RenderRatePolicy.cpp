/*
 * Holds the repaint decision as pure functions of their arguments; the first matching rule sets
 * the period, so the order of the tests matters.
 */
#include "workspace/view/RenderRatePolicy.h"

namespace RenderRate {

bool shouldUseActiveRenderInterval(const Inputs& in)
{
    if (!in.visible || !in.activeWindow)
        return false;
    return (in.hasWorkspace && in.cuttingPreview) || in.cursorOverView;
}

int chooseIntervalMs(const Inputs& in)
{
    if (in.paused)
        return kStoppedMs;
    // Comes before the active test: with the cursor over the view during the stock computation the
    // period is 250, not 20.
    if (in.visible && in.activeWindow && in.hasWorkspace && in.finalStockComputing)
        return kFinalStockMs;
    if (shouldUseActiveRenderInterval(in))
        return kActiveMs;
    return kIdleMs;
}

bool timerNeedsRestart(bool force, int chosenMs, int currentMs, bool timerRunning)
{
    return force || chosenMs != currentMs || !timerRunning;
}

QString cursorStatusText(double x, double y, double z)
{
    // QString::number formats in the C locale, unlike QLocale::toString.
    return QStringLiteral(" X: %1 Y: %2 Z: %3")
        .arg(QString::number(x, 'f', 3), QString::number(y, 'f', 3), QString::number(z, 'f', 3));
}

} // namespace RenderRate
