/*
 * Turns sliced contours into roughing layers made of surface pieces. UnoffsetLayersFromSlices
 * splits the sliced contours themselves, while OffsetLayersFromSlices grows them by the tool tip
 * radius, resamples the grown paths and projects them back on the slice. Only the offset way sets
 * a piece's CentrePoint and Normal. Layers left without contours are dropped in both, so a layer
 * is known by its Slice and not by its position in the vector. The two last functions choose
 * slicing settings and spacings.
 */
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CoarsePath4d {

namespace {

// CentrePoint and Normal keep their defaults here, so code reading them must not be given pieces
// from the unoffset way.
AtomicSegment pieceBetween(const glm::vec3& a, const glm::vec3& b)
{
    AtomicSegment s;
    s.Start = a;
    s.End = b;
    s.BoundsMin = glm::min(a, b);
    s.BoundsMax = glm::max(a, b);
    s.SurfacePoint = 0.5f * (a + b);
    return s;
}

// The X-Y path of a sliced contour as the offset takes it: near repeats and
// a closing repeat dropped, at least 3 points, else empty.
Clipper2Lib::PathD offsetInputPath(const Path4d::SliceContour& contour)
{
    Clipper2Lib::PathD path;
    for (const glm::vec3& p : contour) {
        const Clipper2Lib::PointD q(p.x, p.y);
        if (!path.empty()) {
            const double dx = q.x - path.back().x, dy = q.y - path.back().y;
            // Compared with the last point kept, not the last one read, so a row of tiny steps
            // still yields a point once it has moved far enough.
            if (dx * dx + dy * dy <= 1e-16)
                continue;
        }
        path.push_back(q);
    }
    if (path.size() < 2)
        return {};
    // EndType::Polygon closes the path itself, so the repeated first point of a closed contour has
    // to go: a square stored as five points becomes four.
    const double dx = path.back().x - path.front().x, dy = path.back().y - path.front().y;
    if (dx * dx + dy * dy <= 1e-12)
        path.pop_back();
    if (path.size() < 3)
        return {};
    return path;
}

// The nearest point of the sliced contours (closed polylines of at least 2
// points) to q; a later candidate wins only when strictly nearer.
glm::vec3 nearestSlicePoint(const std::vector<const Path4d::SliceContour*>& contours,
                            const glm::vec3& q)
{
    // Without any contour the query point itself is returned.
    glm::vec3 best = q;
    float bestSquared = std::numeric_limits<float>::infinity();
    for (const Path4d::SliceContour* contour : contours) {
        const std::size_t n = contour->size();
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& a = (*contour)[i];
            // The wrap adds the closing edge. Where the contour already repeats its first point
            // that edge has no length, and the check below takes its start instead of dividing by
            // zero.
            const glm::vec3& b = (*contour)[(i + 1) % n];
            const glm::vec3 ab = b - a;
            const float squaredLength = glm::dot(ab, ab);
            glm::vec3 p = a;
            if (squaredLength > 1e-16f)
                p = a + std::clamp(glm::dot(q - a, ab) / squaredLength, 0.0f, 1.0f) * ab;
            const glm::vec3 d = p - q;
            const float squared = glm::dot(d, d);
            if (squared < bestSquared) {
                bestSquared = squared;
                best = p;
            }
        }
    }
    return best;
}

// Makes one piece per edge of the grown contour, its two ends and its midpoint projected on the
// slice separately. With a wall at x = 10 and the grown edge at x = 13.002, a midpoint (13.002, 5)
// gives the surface point (10, 5) and the normal (1, 0). Around a convex corner several edges
// project to the same point, so pieces may have no length and differ only in centre and normal.
std::vector<AtomicSegment> offsetContourPieces(const Path4d::LoopContour& grown,
                                               const std::vector<const Path4d::SliceContour*>& own)
{
    std::vector<AtomicSegment> pieces;
    const std::size_t n = grown.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& q0 = grown[i];
        const glm::vec3& q1 = grown[(i + 1) % n];
        const glm::vec3 m = 0.5f * (q0 + q1);
        AtomicSegment s;
        s.Start = nearestSlicePoint(own, q0);
        s.End = nearestSlicePoint(own, q1);
        s.SurfacePoint = nearestSlicePoint(own, m);
        s.BoundsMin = glm::min(s.Start, s.End);
        s.BoundsMax = glm::max(s.Start, s.End);
        s.CentrePoint = m;
        glm::vec3 normal = m - s.SurfacePoint;
        if (glm::dot(normal, normal) <= 1e-12f) {
            // The tool centre lies on the part: the grown contour's own
            // outward side stands in.
            const glm::vec3 d = q1 - q0;
            normal = glm::vec3(d.y, -d.x, 0.0f);
        }
        const float squared = glm::dot(normal, normal);
        // Neither the offset direction nor the edge itself gives a direction, so the piece is left
        // out instead of being divided by zero.
        if (squared <= 1e-12f)
            continue;
        s.Normal = normal / std::sqrt(squared);
        pieces.push_back(s);
    }
    return pieces;
}

} // namespace

std::vector<RoughingLayer> UnoffsetLayersFromSlices(const Path4d::SlicedLayers& slices)
{
    std::vector<RoughingLayer> layers;
    for (const auto& [index, contours] : slices) {
        RoughingLayer layer;
        layer.Slice = index;
        for (const Path4d::SliceContour& contour : contours) {
            std::vector<AtomicSegment> pieces;
            ForEachUnoffsetPiece(contour, [&pieces](const glm::vec3& a, const glm::vec3& b) {
                pieces.push_back(pieceBetween(a, b));
            });
            if (!pieces.empty())
                layer.Contours.push_back(std::move(pieces));
        }
        if (layer.Contours.empty())
            continue;
        // Taken from the sliced contours, since the loop above has moved only the pieces.
        layer.Height = UnoffsetSliceHeight(contours);
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::vector<RoughingLayer> OffsetLayersFromSlices(const Path4d::SlicedLayers& slices,
                                                  const RoughingPlannerParameters& parameters)
{
    std::vector<RoughingLayer> layers;
    for (const auto& [index, contours] : slices) {
        // All points of a slice share one z because the planes lie across +Z, so the first one
        // gives the height that the flat Clipper2 paths lose.
        const float z =
            contours.empty() || contours.front().empty() ? 0.0f : contours.front().front().z;
        Clipper2Lib::PathsD paths;
        std::vector<const Path4d::SliceContour*> own;
        for (const Path4d::SliceContour& contour : contours) {
            // Keeps contours of two points too: they are too small to be offset, yet a grown point
            // may still be projected on them.
            if (contour.size() >= 2)
                own.push_back(&contour);
            Clipper2Lib::PathD path = offsetInputPath(contour);
            if (!path.empty())
                paths.push_back(std::move(path));
        }
        if (paths.empty())
            continue;
        // All paths are inflated in one call so that outer boundaries grow, holes shrink and
        // overlapping results merge; this relies on holes running opposite to outer boundaries.
        // With a tip radius of 3, a hole narrower than 6.004 closes and vanishes. Round joins are
        // chains of chords that may sag by the arc tolerance of 0.0005, which the extra 0.002
        // exceeds.
        const Clipper2Lib::PathsD grown = Clipper2Lib::InflatePaths(
            paths, double(parameters.ToolTipRadius + 0.002f), Clipper2Lib::JoinType::Round,
            Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);

        RoughingLayer layer;
        layer.Slice = index;
        for (const Clipper2Lib::PathD& path : grown) {
            Path4d::LoopContour contour;
            contour.reserve(path.size());
            for (const Clipper2Lib::PointD& p : path)
                contour.emplace_back(float(p.x), float(p.y), z);
            const Path4d::LoopContour resampled =
                Path4d::ResampleClosedContour(contour, parameters.AtomicSpacing);
            if (resampled.size() < 3)
                continue;
            std::vector<AtomicSegment> pieces = offsetContourPieces(resampled, own);
            // Counted again because offsetContourPieces may have dropped some; it also guarantees
            // that front() below has an element.
            if (pieces.size() > 2)
                layer.Contours.push_back(std::move(pieces));
        }
        if (layer.Contours.empty())
            continue;
        layer.Height = layer.Contours.back().front().SurfacePoint.z;
        layers.push_back(std::move(layer));
    }
    return layers;
}

Path4d::SlicedLayers
SlicePlanningTriangles(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                       float layerHeight, float minimumHeight, float geometryTolerance)
{
    Path4d::SliceSettings settings;
    settings.Direction = glm::vec3(0.0f, 0.0f, 1.0f);
    // minimumHeight is a lower bound for the layer height, not a z position. Both bounds help to
    // meet the slicer's demand for positive settings, which it enforces by throwing.
    settings.LayerHeight = std::max(minimumHeight, layerHeight);
    settings.MinimumTolerance = std::max(0.0001f, geometryTolerance);
    return Path4d::SliceTrianglesByLayer(settings, triangles);
}

// The finest of a quarter of the segment spacing, a quarter of the tool radius and the layer
// height, but at least 0.02. Spacing 2, radius 4 and layer height 1 give min(0.5, 1, 1) = 0.5; a
// layer height of 0.001 would be raised to 0.02.
float CollisionSliceSpacing(const RoughingPlannerParameters& parameters)
{
    return std::max(
        0.02f, std::min(0.25f * parameters.RoughingSegmentSpacing,
                        std::min(0.25f * parameters.RoughingToolRadius, parameters.LayerHeight)));
}

} // namespace CoarsePath4d
