/*
 * Picks cutters for thread milling in three separate steps: the thread mill for the selected
 * holes, the drill for the pilot hole, and the cutters of a milling answer that go into that hole.
 * The steps are linked through the request, whose pilot diameter is the chosen thread mill's
 * drill, so the thread mill must be settled first. Each step checks its input, narrows a list and
 * hands what is left to one shared response builder; an empty list becomes a failure with a
 * reason. Thread candidates stay in ascending size throughout, so the smallest that fits leads.
 */
#include "recommend/strategies/Thread2DToolStrategy.h"

#include "model/CutterReachRule.h"
#include "recommend/strategies/FixedRuleResponses.h"
#include "recommend/strategies/ToolFilter.h"
#include "toolpath/special/ThreadFit.h"

#include <algorithm>
#include <cmath>

namespace {

using Status = ToolRecommendationStatus;

QString threadLabel(const Thread2DRecommendParams& params)
{
    return params.toolpathName.isEmpty() ? QStringLiteral("2D Thread") : params.toolpathName;
}

// The allowed gap scales with the smaller value, about 1e-11 for sizes near 10, so it absorbs only
// floating-point noise. Zero equals nothing but zero, and NaN equals nothing.
bool relativelyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Ascending thread size; equal sizes by ascending pilot drill.
QList<Tool> inThreadOrder(QList<Tool> tools)
{
    // The sort isn't stable: mills with the same size and the same pilot drill can come out in
    // either order. Noise in the size is ignored first, so that the drill decides between two
    // mills of one thread.
    std::sort(tools.begin(), tools.end(), [](const Tool& a, const Tool& b) {
        const double sa = a.getThreadSpecification();
        const double sb = b.getThreadSpecification();
        if (!relativelyEqual(sa, sb))
            return sa < sb;
        return a.getDrillDiameter() < b.getDrillDiameter();
    });
    return tools;
}

// Falls back to the drill diameter for a cutter without a diameter of its own. With neither, the
// result is not positive, which callers must test before comparing.
double cutterSize(const Tool& tool)
{
    return tool.getDiameter() > 0.0 ? tool.getDiameter() : tool.getDrillDiameter();
}

// Whether every hole takes the cutter's thread by the rule its generation
// judges it with: a card must not offer a mill the Generate then refuses.
bool fitsHoles(const Tool& tool, const QList<double>& holes, bool internalWindow)
{
    const double drill = tool.getDrillDiameter();
    const double pitch = tool.getPitch();
    const double spec = tool.getThreadSpecification();
    // A mill with incomplete thread data, or with a pilot wider than its thread, fits no hole. NaN
    // fails these comparisons as well.
    if (!(drill > 0.0 && pitch > 0.0 && spec > 0.0 && drill <= spec))
        return false;
    // One misfit rejects the mill, so a selection of several sizes needs one thread that suits
    // them all. The drill counts only for the internal window; otherwise 0 is passed. An empty
    // list would accept any complete mill, which is why the caller deals with that case earlier.
    for (double hole : holes)
        if (!SpecialPaths::threadFits(hole, spec, pitch, internalWindow ? drill : 0.0,
                                      internalWindow))
            return false;
    return true;
}

// The thread mills that reach `depth` below their holder by the one reach
// rule every road asks (a depth of 0 or less keeps all), in their order.
QList<Tool> reachingDepth(const QList<Tool>& tools, double depth)
{
    QList<Tool> kept;
    for (const Tool& tool : tools)
        if (cutterreach::threadMillReaches(tool, depth))
            kept << tool;
    return kept;
}

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

// A mill's thread and the holes it cuts it in, as a refusal names them.
QString threadOf(const Tool& tool, bool internalWindow)
{
    const double spec = tool.getThreadSpecification();
    const double pitch = tool.getPitch();
    const SpecialPaths::ThreadFitWindow window = SpecialPaths::threadFitWindow(
        spec, pitch, internalWindow ? tool.getDrillDiameter() : 0.0, internalWindow);
    // All values go in through a single arg call, so a percent sign with a digit in a cutter's
    // name isn't taken for a placeholder. Size and pitch use the short number form, giving M8 x
    // 1.25 rather than M8.00.
    return FixedRule::text("\"%1\" cuts M%2 x %3 in holes of %4 to %5 mm and stands %6 mm out "
                           "of its holder")
        .arg(tool.getToolName(), QString::number(spec), QString::number(pitch),
             mm(window.narrowest), mm(window.widest), mm(cutterreach::threadMillReach(tool)));
}

// Why no held thread mill that reaches the thread's depth fits the hole:
// each one's thread and reach named, and the library's mill that would fit
// it with the collet that would hold it, where one does.
QString noneFits(const QList<Tool>& held, const Thread2DRecommendParams& params)
{
    // Needs at least one hole. The caller gets here only with exactly one, since no hole and
    // several holes are answered before.
    const double hole = params.holeDiameters.first();
    QString said =
        params.machiningDepth > 0.0
            ? FixedRule::text("No thread mill the project's collets hold fits the %1 mm hole "
                              "%2 mm deep: ")
                  .arg(mm(hole), mm(params.machiningDepth))
            : FixedRule::text("No thread mill the project's collets hold fits the %1 mm hole: ")
                  .arg(mm(hole));
    QStringList mills;
    for (const Tool& tool : held)
        mills << threadOf(tool, params.internalDiameterWindow);
    said += mills.join(QStringLiteral("; ")) + QStringLiteral(".");
    const QList<double> offered = cutterreach::offeredCollets();
    // The same material, order and depth rules as for the held mills, but with every collet on
    // offer instead of the project's own. A mill found here lacks only its collet.
    const QList<Tool> library =
        reachingDepth(inThreadOrder(ToolFilter::filterThreadTools(
                          ToolFilter::initialTools(params.materialId, offered))),
                      params.machiningDepth);
    // The list ascends by thread size, so the first fit is the smallest thread that suits the
    // hole, and only that one is suggested.
    for (const Tool& tool : library) {
        if (!fitsHoles(tool, params.holeDiameters, params.internalDiameterWindow))
            continue;
        // The collet is printed with up to six significant digits, not two decimals, so that 3.175
        // doesn't turn into a rounded size the user can't find in the settings.
        return said + QLatin1Char(' ') +
               FixedRule::text("\"%1\" (M%2 x %3, %4 mm out of its holder) fits it, held by a "
                               "%5 mm collet: tick the %5 mm Spindle Collet Diameter in the "
                               "project settings.")
                   .arg(tool.getToolName(), QString::number(tool.getThreadSpecification()),
                        QString::number(tool.getPitch()), mm(cutterreach::threadMillReach(tool)),
                        QString::number(tool.getHandleDiameter(), 'g', 6));
    }
    return said + QLatin1Char(' ') +
           FixedRule::text("The library holds no thread mill for this hole that reaches %1 mm.")
               .arg(mm(params.machiningDepth));
}

// Why no thread mill serves a thread `depth` deep: the farthest one's
// reach named.
QString noneReaches(const QList<Tool>& threads, double depth)
{
    const Tool* farthest = nullptr;
    // Among mills of equal reach the first in thread order is named. The pointer refers into the
    // caller's list, which outlives this call.
    for (const Tool& tool : threads)
        if (!farthest ||
            cutterreach::threadMillReach(tool) > cutterreach::threadMillReach(*farthest))
            farthest = &tool;
    if (!farthest)
        return FixedRule::text("The library holds no thread mill.");
    return FixedRule::text("No thread mill stands out of its holder farther than the thread is "
                           "deep (%1 mm): the farthest, \"%2\", reaches %3 mm. A thread mill "
                           "cuts one pitch a turn, so its flute may be short; what must reach "
                           "the thread's end is the length below its holder.")
        .arg(QString::number(depth, 'f', 2), farthest->getToolName(),
             QString::number(cutterreach::threadMillReach(*farthest), 'f', 2));
}

QString pilotUnavailable()
{
    return FixedRule::text("Pre-drill diameter is unavailable. Select a thread tool first.");
}

} // namespace

ToolRecommendationResponse
Thread2DToolStrategy::recommendThreadSpec(const Thread2DRecommendParams& params)
{
    const QString label = threadLabel(params);
    if (params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return FixedRule::failure(Status::InvalidInput, label, 0);
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return FixedRule::failure(Status::EmptyLibrary, label, 0);
    // The full list is kept beside the reaching one because the refusal must name the farthest
    // mill, which is by then filtered out. Reach is judged before the selection, so a thread too
    // deep for all mills is reported as such even when the selected holes are also unsuitable.
    const QList<Tool> allThreads = inThreadOrder(ToolFilter::filterThreadTools(tools));
    const QList<Tool> threads = reachingDepth(allThreads, params.machiningDepth);
    if (threads.isEmpty())
        return FixedRule::failure(Status::NoMatchingTool, label, tools.size(),
                                  {noneReaches(allThreads, params.machiningDepth)});
    const QString differentSpecs =
        FixedRule::text("The selected objects have different specifications, automatic tool "
                        "recommendation is not available! Please re-select the object or "
                        "manually select a tool.");
    // A single non-circular object blocks the answer even if circles are selected with it. Only
    // the message differs: with no circle at all it says that no hole is selected.
    if (params.hasNonCircularSelection)
        return FixedRule::failure(
            Status::NoMatchingTool, label, tools.size(), {},
            params.holeDiameters.isEmpty()
                ? FixedRule::text("No hole object selected, automatic tool recommendation is not "
                                  "available! Please re-select the object or manually select a "
                                  "tool.")
                : differentSpecs);
    // With nothing selected there is no size to match, so the mills that reach the depth are
    // offered as they stand, smallest thread first.
    if (params.holeDiameters.isEmpty())
        return FixedRule::firstCandidate(threads, label, tools.size());
    QList<Tool> matching;
    for (const Tool& tool : threads)
        if (fitsHoles(tool, params.holeDiameters, params.internalDiameterWindow))
            matching << tool;
    // Several holes get the general message about differing specifications; the detailed account
    // of mills and collets is written for one hole size only.
    if (matching.isEmpty())
        return FixedRule::failure(Status::NoMatchingTool, label, tools.size(), {},
                                  params.holeDiameters.size() >= 2 ? differentSpecs
                                                                   : noneFits(threads, params));
    return FixedRule::firstCandidate(inThreadOrder(matching), label, tools.size());
}

ToolRecommendationResponse
Thread2DToolStrategy::recommendOpeningTool(const Thread2DRecommendParams& params)
{
    const QString label = threadLabel(params);
    if (!params.isInternalThread || !params.openingPathEnabled)
        return FixedRule::failure(
            Status::InvalidInput, label, 0,
            {FixedRule::text("Opening tool slot is not active for the current thread settings.")});
    // A milled pilot hole is refused here; its cutters come from a milling answer that
    // refineMillingOpeningRecommendation narrows afterwards.
    if (params.millingOpening)
        return FixedRule::failure(
            Status::InvalidInput, label, 0,
            {FixedRule::text("Milling opening tool should use ToolRecommendationAPI.")});
    if (params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return FixedRule::failure(Status::InvalidInput, label, 0);
    if (params.pilotDiameter <= 0.0)
        return FixedRule::failure(Status::InvalidInput, label, 0, {pilotUnavailable()});
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return FixedRule::failure(Status::EmptyLibrary, label, 0);
    // The pilot rounded up to a tenth; the tiny offset keeps 2.5 at 2.5.
    const double target = std::ceil(params.pilotDiameter * 10.0 - 1e-9) / 10.0;
    QList<Tool> drills;
    // A pilot below about 1e-10 rounds to 0, and then no drill is looked for.
    if (target > 0.0)
        for (const Tool& tool : ToolFilter::filterDrillTools(tools)) {
            const double size = cutterSize(tool);
            // The drill must have the rounded size, not merely one near it: a pilot of 6.75 gives
            // 67.5, rounded up to 68, so 6.8 mm drills match and a 6.7 mm one does not.
            if (size > 0.0 && relativelyEqual(size, target))
                drills << tool;
        }
    drills = ToolFilter::filterByFluteLengthGreaterThan(ToolFilter::sortByDiameter(drills, true),
                                                        params.machiningDepth);
    if (drills.isEmpty())
        return FixedRule::failure(Status::NoMatchingTool, label, tools.size(),
                                  {FixedRule::text("No drill tool matches pre-drill diameter and "
                                                   "flute length requirements.")});
    return FixedRule::firstCandidate(drills, label, tools.size());
}

ToolRecommendationResponse Thread2DToolStrategy::refineMillingOpeningRecommendation(
    const ToolRecommendationResponse& millingResponse, const Thread2DRecommendParams& params)
{
    if (!params.millingOpening)
        return millingResponse;
    const QString label = threadLabel(params);
    // This comes before the milling answer's status is read, so a missing pilot diameter is
    // reported even when the milling answer has itself failed.
    if (params.pilotDiameter <= 0.0)
        return FixedRule::failure(Status::InvalidInput, label, 0, {pilotUnavailable()});
    // A successful status alone isn't enough, since a result can carry a default tool without an
    // id. Finding one with an id also proves that the list isn't empty, which the call to first
    // below depends on.
    const bool anyCutter =
        std::any_of(millingResponse.results.begin(), millingResponse.results.end(),
                    [](const RecommendedToolResult& r) { return !r.tool.getId().isEmpty(); });
    if (millingResponse.status != Status::Success || !anyCutter)
        return millingResponse;
    const RecommendedToolResult& first = millingResponse.results.first();
    // Only the first result supplies candidates. Its pick goes in ahead of its alternatives, so
    // the order of preference survives the filter.
    QList<Tool> candidates;
    if (!first.tool.getId().isEmpty())
        candidates << first.tool;
    // The pick may also be listed among its alternatives; comparing ids keeps it from being
    // offered twice.
    for (const Tool& tool : first.alternatives)
        if (!ToolFilter::containsToolId(candidates, tool.getId()))
            candidates << tool;
    QList<Tool> kept;
    for (const Tool& tool : candidates) {
        const double size = cutterSize(tool);
        const bool longEnough =
            params.machiningDepth <= 0.0 || tool.getFluteLength() > params.machiningDepth;
        // Both limits are strict. For a 6.8 mm pilot 12 mm deep, a 6 mm cutter with a 15 mm flute
        // stays, while a 6.8 mm cutter or a flute of exactly 12 mm is dropped. A depth of 0 or
        // less turns the flute test off.
        if (!tool.getId().isEmpty() && size > 0.0 && size < params.pilotDiameter && longEnough)
            kept << tool;
    }
    if (kept.isEmpty())
        return FixedRule::failure(
            Status::NoMatchingTool, label, millingResponse.failure.libraryCount,
            {FixedRule::text("No milling tool has flute length greater than machining depth and "
                             "diameter less than pre-drill diameter.")});
    // No library is read in this step, so the count is carried over from the milling answer.
    return FixedRule::firstCandidate(kept, label, millingResponse.failure.libraryCount);
}
