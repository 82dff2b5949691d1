/*
 * Looks for a held thread mill that can cut a single hole's metric coarse thread although its own
 * listed thread doesn't fit. The hole gives the wanted thread, the held mills are narrowed to
 * those that reach the depth and turn in the hole, and the one with the nearest thread is offered
 * together with the reason its own thread fails. An offer keeps the library's mill unchanged; the
 * new thread is put on a copy only when asked for.
 */
#include "recommend/strategies/ThreadRespecification.h"

#include "model/CutterReachRule.h"
#include "recommend/strategies/ToolFilter.h"
#include "toolpath/special/ThreadFit.h"

#include <QList>

#include <cmath>

using SpecialPaths::ThreadHoleKind;

Tool ThreadRespecification::respecifiedMill() const
{
    // Only thread size, pitch and drill diameter change on the copy; the rest stays as the library
    // holds it. Call this only on an offer: without one, all three would be set to 0.
    Tool told = mill;
    told.setThreadSpecification(nominal);
    told.setPitch(pitch);
    told.setDrillDiameter(pilot);
    return told;
}

ThreadRespecification ThreadRespecification::heldMillFor(const Thread2DRecommendParams& params)
{
    ThreadRespecification none;
    if (!params.isInternalThread || params.hasNonCircularSelection ||
        params.holeDiameters.size() != 1 || !(params.machiningDepth > 0.0) ||
        params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return none;
    const double hole = params.holeDiameters.first();
    double pitch = 0.0;
    const double nominal =
        SpecialPaths::metricCoarseThreadFor(hole, true, ThreadHoleKind::ModelWall, &pitch);
    // No coarse thread for this hole means there is nothing to aim for, and the pitch isn't used.
    if (!(nominal > 0.0))
        return none;
    const QList<Tool> held = ToolFilter::filterThreadTools(
        ToolFilter::initialTools(params.materialId, params.chuckDiameters));
    const Tool* nearest = nullptr;
    for (const Tool& mill : held) {
        // The custom road's operation judges each mill by these rules.
        if (!cutterreach::threadMillReaches(mill, params.machiningDepth) ||
            !SpecialPaths::millFitsHole(mill.getDiameter(), hole))
            continue;
        // The strict comparison keeps the earlier mill on a tie: for a nominal of 8, mills of 6
        // and 10 are both 2 away, and the first listed stays. The pointer refers into the held
        // list, so the mill is copied before the function returns.
        if (!nearest || std::abs(mill.getThreadSpecification() - nominal) <
                            std::abs(nearest->getThreadSpecification() - nominal))
            nearest = &mill;
    }
    if (!nearest)
        return none;
    const std::string problem = SpecialPaths::threadFitProblem(
        hole, nearest->getThreadSpecification(), nearest->getPitch(), nearest->getDrillDiameter(),
        true, ThreadHoleKind::ModelWall);
    // Its own thread fits: nothing to tell it.
    if (problem.empty())
        return none;
    ThreadRespecification offer;
    offer.mill = *nearest;
    offer.nominal = nominal;
    offer.pitch = pitch;
    offer.pilot = hole;
    offer.said = QString::fromStdString(problem);
    return offer;
}
