/*
 * Reduces each layer to one closed contour, either by choosing the input contour with the largest
 * absolute area or by inflating all contours together and taking the largest result. Both ways
 * measure in the plane of the frame built from the slice normal. Selection hands back the original
 * 3D points, while offsetting rebuilds points from plane coordinates and one height per layer.
 * Both clear the output before reading the input, so the two maps must be different objects.
 */
#include "toolpath/fouraxis/contours/LayerContourSelection.h"

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/LayerPaths.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace FourAxisContours {
namespace {

float squaredGap(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Half the shoelace sum over the distinct vertices, accumulated in double.
double signedLayerArea(const std::vector<glm::vec3>& contour, std::size_t count,
                       const LayerFrame& frame)
{
    // The index wraps, so count must leave out a repeated closing point. A 2 by 1 rectangle
    // running counter-clockwise sums to 4 and returns 2; clockwise it returns -2.
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 a = ToLayerPlane(frame, contour[i]);
        const glm::vec2 b = ToLayerPlane(frame, contour[(i + 1) % count]);
        sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return 0.5 * sum;
}

// A layer flattened to plane coordinates, with the single height needed to lift the result back
// into space.
struct OffsetLayer
{
    Clipper2Lib::PathsD paths;
    float height = 0.0f;
};

OffsetLayer projectLayer(const std::vector<std::vector<glm::vec3>>& contours,
                         const LayerFrame& frame)
{
    OffsetLayer layer;
    bool haveHeight = false;
    for (const std::vector<glm::vec3>& contour : contours) {
        Clipper2Lib::PathD path;
        for (const glm::vec3& p : contour) {
            const glm::vec2 q = ToLayerPlane(frame, p);
            const Clipper2Lib::PointD point{double(q.x), double(q.y)};
            if (!path.empty()) {
                const double dx = point.x - path.back().x, dy = point.y - path.back().y;
                // Points within 1e-8 of the last kept point are skipped, so runs of repeated
                // points collapse to one.
                if (dx * dx + dy * dy <= 1e-16)
                    continue;
            }
            // The height comes from the first point seen, even if its contour is later left out
            // for having too few points.
            if (!haveHeight) {
                layer.height = glm::dot(frame.d, p);
                haveHeight = true;
            }
            path.push_back(point);
        }
        if (path.size() > 1) {
            const double dx = path.back().x - path.front().x, dy = path.back().y - path.front().y;
            // The closing point is matched more loosely, within 1e-6, and removed because Clipper
            // closes polygon paths itself.
            if (dx * dx + dy * dy <= 1e-12)
                path.pop_back();
        }
        if (path.size() >= 3)
            layer.paths.push_back(std::move(path));
    }
    return layer;
}

// Gives no value when no contour keeps three points or when nothing usable remains after the
// offset, as can happen with a negative delta.
std::optional<std::vector<glm::vec3>> offsetLayer(const std::vector<std::vector<glm::vec3>>& in,
                                                  const LayerFrame& frame, double delta)
{
    const OffsetLayer layer = projectLayer(in, frame);
    if (layer.paths.empty())
        return std::nullopt;
    // All paths go into one call so that outlines growing into each other merge. The 6 is the
    // number of decimals kept and 0.0005 the arc tolerance; the miter limit 2.0 has no effect on
    // round joins.
    const Clipper2Lib::PathsD grown =
        Clipper2Lib::InflatePaths(layer.paths, delta, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);
    // Largest outer path first; any path when the result holds only holes.
    const Clipper2Lib::PathD* chosen = nullptr;
    for (int pass = 0; pass < 2 && chosen == nullptr; ++pass) {
        // Starts below zero so that even a path of zero area can be chosen.
        double best = -1.0;
        for (const Clipper2Lib::PathD& path : grown) {
            if (path.size() < 3)
                continue;
            const double area = FourAxisContours::SignedPathArea(path);
            if (pass == 0 && area < 0.0)
                continue;
            if (std::fabs(area) > best) {
                best = std::fabs(area);
                chosen = &path;
            }
        }
    }
    if (chosen == nullptr)
        return std::nullopt;
    std::vector<glm::vec3> contour;
    contour.reserve(chosen->size() + 1);
    // Undoes the projection: u, v and d are orthonormal, so each point gets its plane coordinates
    // back at the layer's height.
    for (const Clipper2Lib::PointD& p : *chosen)
        contour.push_back(frame.u * float(p.x) + frame.v * float(p.y) + frame.d * layer.height);
    contour.push_back(contour.front());
    return contour;
}

} // namespace

void SelectLargestLayerContours(LayerContours& out, const LayerContours& in,
                                const glm::vec3& sliceNormal)
{
    out.clear();
    const LayerFrame frame = MakeLayerFrame(sliceNormal);
    for (const auto& [index, contours] : in) {
        const std::vector<glm::vec3>* kept = nullptr;
        double keptArea = 0.0;
        for (const std::vector<glm::vec3>& contour : contours) {
            if (contour.size() < 3)
                continue;
            std::size_t n = contour.size();
            // n counts distinct vertices, whether or not the input contour repeats its first
            // point.
            if (squaredGap(contour.back(), contour.front()) <= 1e-12f)
                --n;
            if (n < 3)
                continue;
            const double area = signedLayerArea(contour, n, frame);
            // Compares magnitudes and keeps the sign for later: areas 4, -9 and 9 select the -9
            // contour, which is then reversed.
            if (kept == nullptr || std::fabs(area) > std::fabs(keptArea)) {
                kept = &contour;
                keptArea = area;
            }
        }
        if (kept == nullptr)
            continue;
        std::vector<glm::vec3> contour = *kept;
        // The closing point comes off before the reversal and is added again afterwards, so open
        // and closed inputs both end up closed exactly once.
        if (contour.size() >= 2 && squaredGap(contour.back(), contour.front()) <= 1e-12f)
            contour.pop_back();
        if (keptArea < 0.0)
            std::reverse(contour.begin(), contour.end());
        contour.push_back(contour.front());
        out[index].push_back(std::move(contour));
    }
}

void OffsetLayerContours(LayerContours& out, const LayerContours& in, const glm::vec3& sliceNormal,
                         double delta)
{
    out.clear();
    const LayerFrame frame = MakeLayerFrame(sliceNormal);
    // Map iterators cannot be indexed, so they are listed here to let the parallel loop reach a
    // layer by number.
    std::vector<LayerContours::const_iterator> entries;
    entries.reserve(in.size());
    for (auto it = in.begin(); it != in.end(); ++it)
        entries.push_back(it);
    // Each task writes only its own slot, so the tasks need no lock. The output map is filled
    // afterwards in one thread, and stays empty if the loop throws.
    std::vector<std::optional<std::vector<glm::vec3>>> slots(entries.size());
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t i) {
        slots[std::size_t(i)] = offsetLayer(entries[std::size_t(i)]->second, frame, delta);
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (slots[i])
            out[entries[i]->first].push_back(std::move(*slots[i]));
}

} // namespace FourAxisContours
