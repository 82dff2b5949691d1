#include "toolpath/special/ThreadFit.h"

#include "geometry/ThreadProfile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace SpecialPaths {

namespace {

struct MetricThread
{
    double nominal;
    double pitch;
};

// ISO 261 coarse series, first choice and second choice sizes.
constexpr MetricThread kCoarse[] = {
    {1.0, 0.25}, {1.2, 0.25},  {1.4, 0.3},  {1.6, 0.35}, {1.8, 0.35}, {2.0, 0.4},  {2.5, 0.45},
    {3.0, 0.5},  {3.5, 0.6},   {4.0, 0.7},  {5.0, 0.8},  {6.0, 1.0},  {7.0, 1.0},  {8.0, 1.25},
    {10.0, 1.5}, {12.0, 1.75}, {14.0, 2.0}, {16.0, 2.0}, {18.0, 2.5}, {20.0, 2.5}, {22.0, 2.5},
    {24.0, 3.0}, {27.0, 3.0},  {30.0, 3.5}, {33.0, 3.5}, {36.0, 4.0}, {39.0, 4.0}, {42.0, 4.5},
    {45.0, 4.5}, {48.0, 5.0},  {52.0, 5.0}, {56.0, 5.5}, {60.0, 5.5}, {64.0, 6.0}};

// Measured diameters carry the rounding of the outline to 0.01 and the
// chords of a tessellated wall.
double tolerance(double pitch)
{
    return std::max(0.05, 0.1 * pitch);
}

// The widest hole a thread is cut in: one nearer its major diameter leaves
// the mill too little of the wall to make a thread of.
double widestHole(double nominal, double pitch)
{
    return nominal - tolerance(pitch);
}

bool fits(double diameter, double nominal, double pitch, double drill, bool inner)
{
    // Without a pitch or a size the builders make no helix: nothing to fit.
    if (!(nominal > 0.0) || !(pitch > 0.0) || !std::isfinite(pitch))
        return true;
    if (!(diameter > 0.0))
        return false;
    const double tol = tolerance(pitch);
    const double minor = threadMinorDiameter(nominal, pitch);
    if (inner) {
        // The cutter's own pre-drill size counts as meant, also below the
        // basic minor diameter.
        const double narrowest = (drill > 0.0 ? std::min(minor, drill) : minor) - tol;
        return diameter >= narrowest && diameter <= widestHole(nominal, pitch);
    }
    // A boss narrower than the minor diameter gets no thread; one much
    // wider than the nominal is no bolt of this size.
    return diameter > minor + tol && diameter <= nominal + tol;
}

std::string sizeText(double nominal, double pitch)
{
    return fmt::format("M{:g} x {:g}", nominal, pitch);
}

} // namespace

double threadMinorDiameter(double nominal, double pitch)
{
    return ThreadProfile::metricMinorDiameter(nominal, pitch);
}

double metricCoarseThreadFor(double diameter, bool inner, ThreadHoleKind, double* pitch)
{
    // Among the sizes that fit, the one whose tap drill (D - P) or, for a
    // bolt, whose nominal size lies nearest.
    auto distance = [&](const MetricThread& t) {
        return inner ? std::abs(t.nominal - t.pitch - diameter) : std::abs(t.nominal - diameter);
    };
    double best = 0.0;
    double bestPitch = 0.0;
    double bestDistance = 0.0;
    for (const MetricThread& t : kCoarse) {
        if (!fits(diameter, t.nominal, t.pitch, 0.0, inner))
            continue;
        if (best == 0.0 || distance(t) < bestDistance) {
            best = t.nominal;
            bestPitch = t.pitch;
            bestDistance = distance(t);
        }
    }
    if (pitch != nullptr)
        *pitch = bestPitch;
    return best;
}

bool millFitsHole(double mill, double diameter)
{
    return mill < diameter - 0.01;
}

std::string millWiderThanHole(double mill, double diameter, double x, double y)
{
    // A mill of the hole's own size is named so, with the hole's size to
    // the mill's precision, rather than "wider" than a rounded 3.18.
    if (mill <= diameter + 0.005)
        return fmt::format("The thread mill of diameter {:.3f} is as wide as the hole of diameter "
                           "{:.3f} at ({:.2f}, {:.2f}): it has no room to turn in it and would "
                           "cut into the part. Choose a thread mill narrower than the hole.",
                           mill, diameter, x, y);
    return fmt::format("The thread mill of diameter {:.3f} is wider than the hole of diameter "
                       "{:.2f} at ({:.2f}, {:.2f}): it would cut into the part. Choose a thread "
                       "mill narrower than the hole.",
                       mill, diameter, x, y);
}

ThreadFitWindow threadFitWindow(double nominal, double pitch, double drill, bool inner)
{
    const double minor = threadMinorDiameter(nominal, pitch);
    if (!inner)
        return {minor, nominal};
    return {drill > 0.0 ? std::min(minor, drill) : minor, widestHole(nominal, pitch)};
}

bool threadFits(double diameter, double nominal, double pitch, double drill, bool inner)
{
    return fits(diameter, nominal, pitch, drill, inner);
}

std::string threadFitProblem(double diameter, double nominal, double pitch, double drill,
                             bool inner, ThreadHoleKind kind, const std::string& place)
{
    if (fits(diameter, nominal, pitch, drill, inner))
        return {};
    const char* what = inner ? "hole" : "boss";
    std::string text = fmt::format(
        "The thread {} does not fit the {} of diameter {:.2f}{}: ", sizeText(nominal, pitch), what,
        diameter, place.empty() ? "" : " " + place);
    const ThreadFitWindow window = threadFitWindow(nominal, pitch, drill, inner);
    if (inner && diameter > window.widest) {
        // The mill's edge stops at the major diameter: the wall of a hole
        // that wide is never reached, or is only grazed.
        const char* how = diameter > nominal + 0.005    ? "wider than"
                          : diameter >= nominal - 0.005 ? "as wide as"
                                                        : "nearly as wide as";
        text += fmt::format("the hole is {} the thread's major diameter {:.2f}, so the thread "
                            "mill would cut no thread in its wall. Its hole must lie between "
                            "{:.2f} and {:.2f}.",
                            how, nominal, window.narrowest, window.widest);
    } else {
        text += fmt::format("its {} must lie between {:.2f} and {:.2f}.", what, window.narrowest,
                            window.widest);
    }
    double fitPitch = 0.0;
    const double fitting = metricCoarseThreadFor(diameter, inner, kind, &fitPitch);
    if (fitting > 0.0)
        text += fmt::format(" The {} fits a thread {}.", what, sizeText(fitting, fitPitch));
    return text;
}

ThreadMisfit::ThreadMisfit(const std::string& text, double measured, bool inner,
                           ThreadHoleKind kind)
    : std::invalid_argument(text), diameter(measured)
{
    nominal = metricCoarseThreadFor(measured, inner, kind, &pitch);
    if (!(nominal > 0.0)) {
        nominal = pitch = 0.0;
        return;
    }
    if (!inner)
        return;
    // The hole the thread fits is the drilled hole.
    drillDiameter = measured;
}

void requireThreadFits(double diameter, double nominal, double pitch, double drill, bool inner,
                       ThreadHoleKind kind)
{
    const std::string problem = threadFitProblem(diameter, nominal, pitch, drill, inner, kind);
    if (!problem.empty())
        throw ThreadMisfit(problem, diameter, inner, kind);
}

} // namespace SpecialPaths
