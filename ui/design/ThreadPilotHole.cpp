/*
 * Checks a thread against the drilled holes it shares circles with, and puts a fitting thread on
 * its tools when the cutter does not suit. The depth check pairs operations by selected mesh id,
 * works out how deep each drill leaves its full diameter, and builds one message from the holes
 * that fall short. The misfit offer is a separate path: it asks the user first and writes to the
 * tools only on acceptance. No state is kept between calls.
 */
#include "ui/design/ThreadPilotHole.h"

#include "geometry/MathConstants.h"
#include "model/Depth.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "recommend/ui/FittingThreadQuestion.h"
#include "toolpath/special/ThreadFit.h"
#include "ui/design/CutterPathDesignArea.h"
#include "widgets/MyMessageBox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ThreadPilotHole {

namespace {

// One common id is enough; empty ids are skipped, so two blank entries never count as a match.
bool sharesACircle(const Paths& a, const Paths& b)
{
    const std::vector<std::string> ours = a.getSelectedMeshesUuid();
    for (const std::string& id : b.getSelectedMeshesUuid())
        if (!id.empty() && std::find(ours.begin(), ours.end(), id) != ours.end())
            return true;
    return false;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

// Depths grow downward. The drill's cone tip is 0.5 * diameter / tan(half angle) long: a 10 mm
// drill at 45 degrees, 20 mm deep, has a 5 mm tip and gives 15. With the stock bottom at 12 the
// result is 12; a stock bottom that is not finite sets no limit.
double fullDiameterDepth(double drillDepth, double diameter, double halfAngleDegrees,
                         double stockBottom)
{
    double point = 0.0;
    if (halfAngleDegrees > 0.0 && halfAngleDegrees < 90.0)
        point = 0.5 * diameter / std::tan(Math::radiansOf(halfAngleDegrees));
    const double full = drillDepth - point;
    // Through the stock the wall is whole down to its bottom.
    if (std::isfinite(stockBottom) && full >= stockBottom)
        return stockBottom;
    return full;
}

// An empty string means there is nothing to report, which includes a thread without a depth.
QString deeperThanItsHole(const Paths& thread, const QList<Paths*>& operations, double stockBottom)
{
    const Depth* depth = thread.getDepth();
    if (!depth)
        return QString();
    const double end = depth->getEndDepth();
    QStringList holes;
    for (const Paths* op : operations) {
        if (!op || op == &thread || op->getType() != PathType::Drill2D || !op->getDepth() ||
            op->getTools().isEmpty() || !op->getTools().first() || !sharesACircle(thread, *op))
            continue;
        const Tool& drill = *op->getTools().first();
        // Other tool types get angle 0, so their whole depth counts as full diameter.
        const double half =
            isToolType(drill.getToolType(), ToolType::Drill) ? drill.getHalfAngle() : 0.0;
        const double full = fullDiameterDepth(op->getDepth()->getEndDepth(), drill.getDiameter(),
                                              half, stockBottom);
        // The small margin keeps rounding from reporting a thread that ends level with the full
        // diameter.
        if (end > full + 1e-6)
            holes << CutterPathDesignArea::tr("\"%1\" drills it %2 mm deep, its full diameter "
                                              "%3 mm deep")
                         .arg(op->getPathName(), number(op->getDepth()->getEndDepth()),
                              number(full));
    }
    if (holes.isEmpty())
        return QString();
    return CutterPathDesignArea::tr("The thread reaches %1 mm deep, deeper than the hole drilled "
                                    "for it: %2. The thread mill would cut solid material there. "
                                    "Make the thread's End Depth no deeper than the hole, or "
                                    "drill the hole deeper.")
        .arg(number(end), holes.join(QStringLiteral("; ")));
}

// True means the tools were changed; on false they are untouched.
bool offerFittingThread(QWidget* parent, Paths& thread, const SpecialPaths::ThreadMisfit& misfit)
{
    const QString said = QString::fromStdString(misfit.what());
    // Written as a negation so that NaN also ends in the plain warning.
    if (!(misfit.nominal > 0.0) || thread.getTools().isEmpty()) {
        MyMessageBox::warning(parent, CutterPathDesignArea::tr("error"), said, QMessageBox::Ok,
                              QMessageBox::NoButton);
        return false;
    }
    if (!fittingthread::taken(parent, said, misfit.nominal, misfit.pitch, misfit.drillDiameter))
        return false;
    for (Tool* tool : thread.getTools()) {
        if (!tool)
            continue;
        tool->setThreadSpecification(misfit.nominal);
        tool->setPitch(misfit.pitch);
        if (misfit.drillDiameter > 0.0)
            tool->setDrillDiameter(misfit.drillDiameter);
    }
    return true;
}

} // namespace ThreadPilotHole
