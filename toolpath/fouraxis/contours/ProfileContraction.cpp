/*
 * Unites each layer with its neighbours, either as they are or first contracted by the tool's
 * height at their axial distance. ContractByToolProfile picks the mode: windowUnion runs serially,
 * while toolMode cleans the layers, tabulates the heights, plans which contractions two layers
 * will share, and then runs contractLayer in parallel. The workers share the input and the cache
 * map, and each fills a result slot of its own. Only after the parallel run are the cache's use
 * counts checked, the output map assembled and the report made.
 */
#include "toolpath/fouraxis/contours/ProfileContraction.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/ContractionCache.h"
#include "toolpath/fouraxis/contours/ContractionReport.h"
#include "toolpath/fouraxis/contours/LayerPaths.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace FourAxisContours {
namespace {

using Contours = std::vector<std::vector<glm::vec3>>;

float layerItemHeight(std::int32_t index, const Contours& contours, float layerHeight)
{
    // The first point speaks for the whole layer, which relies on its contours lying in one plane.
    // The index times the layer height serves only when there is no such point.
    if (!contours.empty() && !contours.front().empty())
        return contours.front().front().z;
    return float(index) * layerHeight;
}

// The non-zero union of collected; its outer boundaries closed at height z.
// Empty when the union keeps nothing.
Contours unitedOutlines(const Clipper2Lib::PathsD& collected, float z)
{
    // The argument is Clipper's decimal precision: coordinates are rounded to six places for the
    // union.
    Clipper2Lib::ClipperD clipper(6);
    clipper.AddSubject(collected);
    Clipper2Lib::PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    Contours kept;
    for (const Clipper2Lib::PathD& path : united) {
        // Holes come out of the union with negative area and are dropped here, so the layer keeps
        // filled outlines only. The negated comparison also rejects a NaN area.
        if (path.size() < 3 || !(FourAxisContours::SignedPathArea(path) >= 0.0))
            continue;
        std::vector<glm::vec3> contour;
        contour.reserve(path.size() + 1);
        for (const Clipper2Lib::PointD& p : path)
            contour.emplace_back(float(p.x), float(p.y), z);
        contour.push_back(contour.front());
        kept.push_back(std::move(contour));
    }
    return kept;
}

LayerContourMap windowUnion(const LayerContourMap& layers, std::int32_t reach, float layerHeight)
{
    std::map<std::int32_t, Clipper2Lib::PathsD> cleaned;
    for (const auto& [index, contours] : layers)
        cleaned.emplace_hint(cleaned.end(), index, LayerToPaths(contours));
    LayerContourMap result;
    for (const auto& [index, contours] : layers) {
        Clipper2Lib::PathsD collected;
        // The window is computed in 64 bits because index plus or minus a large reach can leave
        // the 32-bit range; the lower end is then clamped to fit the map's key. Index 5 with reach
        // 2 takes in whichever of the layers 3 to 7 exist.
        const std::int64_t low = std::int64_t(index) - reach;
        const std::int64_t high = std::int64_t(index) + reach;
        for (auto it = cleaned.lower_bound(std::int32_t(std::max<std::int64_t>(low, INT32_MIN)));
             it != cleaned.end() && it->first <= high; ++it)
            collected.insert(collected.end(), it->second.begin(), it->second.end());
        if (collected.empty())
            continue;
        Contours kept = unitedOutlines(collected, layerItemHeight(index, contours, layerHeight));
        result.emplace_hint(result.end(), index, kept.empty() ? contours : std::move(kept));
    }
    return result;
}

// What the workers read, filled before the parallel run and unchanged during it. The items are
// iterators into the caller's map, and cache entries point into cleaned, so both must outlive the
// run. Entry j of profile is the contraction for a neighbour j layers away.
struct ToolModeInput
{
    std::vector<LayerContourMap::const_iterator> items;
    std::map<std::int32_t, Clipper2Lib::PathsD> cleaned, lowerCleaned, upperCleaned;
    bool boundaries = false;
    std::vector<double> profile;
    double fullHeight = 0.0;
};

void contractLayer(const ToolModeInput& in, std::size_t k, std::int32_t reach, float layerHeight,
                   bool reuse, const ContractionCache& cache, ContractionStats& stats,
                   const ContractionSettings& settings, const ComputeContractionFn& compute,
                   LayerContractionResult& out)
{
    const auto& [index, contours] = *in.items[k];
    out.layer = index;
    Clipper2Lib::PathsD collected;
    ContractionLayerContext context{collected, stats, reuse, cache, out, settings.budgetBytes,
                                    compute};
    const std::int64_t low = std::int64_t(index) - reach, high = std::int64_t(index) + reach;
    for (auto it = in.cleaned.lower_bound(std::int32_t(std::max<std::int64_t>(low, INT32_MIN)));
         it != in.cleaned.end() && it->first <= high; ++it) {
        // The layer itself is met at distance 0, where the profile holds 0. Distances past the end
        // of the table are beyond the tool's reach and add nothing.
        const std::int64_t j = std::llabs(std::int64_t(it->first) - index);
        if (j < std::int64_t(in.profile.size()))
            AcquireContraction(context, it->second, it->first, std::int32_t(j),
                               in.profile[std::size_t(j)]);
    }
    if (in.boundaries) {
        for (const auto* boundary : {&in.lowerCleaned, &in.upperCleaned}) {
            const auto found = boundary->find(index);
            // Distance -1 marks a boundary slice. planReuse makes keys from distance 1 upwards, so
            // a boundary contraction cannot be mistaken for a shared one.
            if (found != boundary->end())
                AcquireContraction(context, found->second, index, -1, in.fullHeight);
        }
    }
    if (!collected.empty()) {
        const SteadyClock::time_point start = SteadyClock::now();
        out.contours = unitedOutlines(collected, layerItemHeight(index, contours, layerHeight));
        out.unionSeconds = SecondsSince(start);
    }
    // Covers both a window with nothing collected and a union that kept nothing.
    if (out.contours.empty())
        out.contours = contours;
}

// Layer i contracted for distance j is wanted by the layers i - j and i + j alone, so an entry is
// worthwhile only if both exist. Layer 10 at distance 2, for example, serves layers 8 and 12.
// Heights of practically zero get no entry.
ContractionCache planReuse(const ToolModeInput& in)
{
    ContractionCache cache;
    for (const auto& [index, paths] : in.cleaned) {
        for (std::int32_t j = 1; j < std::int32_t(in.profile.size()); ++j) {
            if (!(in.profile[std::size_t(j)] > 1e-12))
                continue;
            const std::int64_t below = std::int64_t(index) - j, above = std::int64_t(index) + j;
            if (below < INT32_MIN || above > INT32_MAX ||
                in.cleaned.count(std::int32_t(below)) == 0 ||
                in.cleaned.count(std::int32_t(above)) == 0)
                continue;
            auto entry = std::make_shared<ContractionCacheEntry>();
            // The address stays valid because std::map does not move its elements; cleaned must
            // not lose any while the cache is in use.
            entry->source = &paths;
            cache.emplace(ContractionKey{index, j}, std::move(entry));
        }
    }
    return cache;
}

LayerContourMap toolMode(const LayerContourMap& layers, std::int32_t reach,
                         const ToolGeometry& tool, const LayerContourMap* lower,
                         const LayerContourMap* upper, float layerHeight, bool reuse,
                         const ContractionSettings& settings)
{
    const SteadyClock::time_point start = SteadyClock::now();
    ToolModeInput in;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        in.items.push_back(it);
        in.cleaned.emplace_hint(in.cleaned.end(), it->first, LayerToPaths(it->second));
    }
    // A single boundary map is ignored; the slices count only when both are given.
    in.boundaries = lower != nullptr && upper != nullptr;
    if (in.boundaries) {
        for (const auto& [index, contours] : *lower)
            in.lowerCleaned.emplace_hint(in.lowerCleaned.end(), index, LayerToPaths(contours));
        for (const auto& [index, contours] : *upper)
            in.upperCleaned.emplace_hint(in.upperCleaned.end(), index, LayerToPaths(contours));
    }
    const double prepareSeconds = SecondsSince(start);

    // No neighbour lies further than the span of the indices, and none past
    // the first distance the tool cannot reach: the table stops there and a
    // neighbour beyond it is skipped.
    const std::int64_t span =
        layers.empty() ? 0 : std::int64_t(layers.rbegin()->first) - layers.begin()->first;
    // The span caps the table when the reach is large: layers 10 to 14 with reach 50 need
    // distances 0 to 4 only.
    const std::int64_t tableReach = std::min<std::int64_t>(reach, span);
    in.profile.push_back(0.0);
    for (std::int64_t j = 1; j <= tableReach; ++j) {
        const double height = ToolHeightAtRadius(tool, double(j) * double(layerHeight));
        // With a shank diameter of 6 and a layer height of 1, distances 1 to 3 have a height and 4
        // is infinite, so the table ends at 3.
        if (!std::isfinite(height))
            break;
        in.profile.push_back(height);
    }
    in.fullHeight = ToolHeightAtRadius(tool, tool.shankDiameter * 0.5);

    // The map itself is const from here on, so workers can look up entries without a lock; the
    // changing state sits in the entries, each with its own mutex.
    const ContractionCache cache = reuse ? planReuse(in) : ContractionCache{};
    ContractionStats stats;
    const ComputeContractionFn compute =
        settings.compute ? settings.compute : ComputeContractionFn(&ComputeContraction);
    // Sized in advance so that no worker moves another's slot. Slots follow the ascending order of
    // the input map, which lets the output be filled at its end.
    std::vector<LayerContractionResult> results(in.items.size());
    FourAxis::ParallelForLowestError(std::int64_t(in.items.size()), 1, [&](std::int64_t k) {
        contractLayer(in, std::size_t(k), reach, layerHeight, reuse, cache, stats, settings,
                      compute, results[std::size_t(k)]);
    });

    for (const auto& [key, entry] : cache) {
        std::lock_guard<std::mutex> lock(entry->mutex);
        if (entry->remainingUses != 0)
            throw std::runtime_error("profile contraction cache use count mismatch");
    }
    LayerContourMap output;
    for (LayerContractionResult& result : results)
        if (!result.contours.empty())
            output.emplace_hint(output.end(), result.layer, std::move(result.contours));

    ContractionReportInput report{
        reuse, stats, cache, results, start, prepareSeconds, settings.budgetBytes};
    ReportContraction(report);
    return output;
}

} // namespace

double ToolHeightAtRadius(const ToolGeometry& tool, double radius)
{
    ValidateToolGeometry(tool);
    const double b = std::abs(radius);
    // The small allowance keeps a radius that equals the shank radius, give or take rounding, on
    // the finite side.
    if (b > tool.shankDiameter * 0.5 + 1e-12)
        return std::numeric_limits<double>::infinity();
    const double rt = tool.tipDiameter * 0.5;
    const double theta = Math::radiansOf(tool.taperHalfAngle);
    // Height of a sphere of radius rt resting on its tip: rt 5 at radius 3 gives 5 - 4 = 1. The
    // clamp stops a radius just past rt from giving the root a negative number.
    const auto ball = [&] { return rt - std::sqrt(std::max(rt * rt - radius * radius, 0.0)); };
    switch (tool.kind) {
    case 0:
        return 0.0;
    case 1:
        return ball();
    case 2: {
        // Here e is the radius at which the ball passes into the cone and base the height there.
        // Outside variant 2 they meet at the tangent point: with rt 2 and 30 degrees, e is about
        // 1.732 and base is 1, which is also the ball's height at e. In variant 2 the ball runs to
        // its full radius, where its height is rt.
        const double e = tool.variant == 2 ? rt : rt * std::cos(theta);
        const double base = tool.variant == 2 ? rt : rt * (1.0 - std::sin(theta));
        return b <= e ? ball() : base + (b - e) / std::tan(theta);
    }
    case 3:
        // Flat up to rt, then a cone: with rt 1 and 45 degrees, radius 3 is reached at height 2.
        return b <= rt ? 0.0 : (b - rt) / std::tan(theta);
    default:
        return b <= rt ? ball() : (b - rt) / std::tan(theta);
    }
}

Clipper2Lib::PathsD LayerToPaths(const std::vector<std::vector<glm::vec3>>& contours)
{
    Clipper2Lib::PathsD paths;
    FourAxisContours::AppendLayerPaths(contours, paths);
    return paths;
}

LayerContourMap ContractByToolProfile(const LayerContourMap& layers, std::int32_t n,
                                      const std::optional<ToolGeometry>& tool,
                                      const LayerContourMap* lower, const LayerContourMap* upper,
                                      float layerHeight, bool reuse,
                                      const ContractionSettings& settings)
{
    const std::int32_t reach = std::max(n, 0);
    // Without a tool the boundary maps, the reuse flag and the settings have no effect.
    if (!tool)
        return windowUnion(layers, reach, layerHeight);
    ValidateToolGeometry(*tool);
    return toolMode(layers, reach, *tool, lower, upper, layerHeight, reuse, settings);
}

} // namespace FourAxisContours
