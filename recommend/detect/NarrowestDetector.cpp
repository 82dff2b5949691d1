// The narrowest gap of drawings, paths and 3D segments.
#include "recommend/detect/NarrowestDetector.h"

#include "recommend/detect/DrawingOutlines.h"
#include "recommend/detect/NarrowGapSearch.h"

#include "geometry/ContourContainmentTree.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

constexpr float kProbeStep = 0.05f;
constexpr float kLongEdge = 2.0f;
constexpr float kNoLength = 0.000001f;
constexpr float kPathExtent = 100.0f;
constexpr float kSegmentExtent = 5.0f;
constexpr float kPathThreshold = 0.5f;     // squared: about 0.707
constexpr float kSegmentThreshold = 0.05f; // squared
constexpr float kNoGapSquared = 1000000.0f;
constexpr float kMinGroupGap = 0.001f;

Point_LineIndex_CL probe(float x, float y, float z, int32_t index)
{
    Point_LineIndex_CL p;
    p.x = x, p.y = y, p.z = z, p.line_index = index;
    return p;
}

float gapOf(const std::vector<Point_LineIndex_CL>& points, const std::vector<LineData_CL>& lines,
            float extent, float threshold, detect::GapDevice device)
{
    const detect::GapSearchResult found =
        detect::smallestCountedDistance(points, lines, extent, threshold, device);
    return found.smallestSquared < kNoGapSquared ? std::sqrt(found.smallestSquared) : 0.0f;
}

// The edge where the visit of a closed path starts. A run of short edges
// that wraps round the first point would otherwise be cut in two with an
// index each; each half then meets the long edge beside the other half with
// no shared point to rule the pair out, and a chord of a drawn arc counts
// as a gap. Such a path is visited from the run's first edge instead.
size_t firstEdgeOfVisit(const std::vector<float>& lengths)
{
    size_t firstCounted = 0;
    while (firstCounted < lengths.size() && lengths[firstCounted] < kNoLength)
        ++firstCounted;
    if (firstCounted == lengths.size() || !(lengths[firstCounted] < kLongEdge))
        return 0;
    for (size_t i = lengths.size(); i-- > 0;)
        if (!(lengths[i] < kLongEdge))
            return (i + 1) % lengths.size();
    return 0; // short edges only: one run however it is visited
}

} // namespace

std::vector<glm::vec3> sampleLine(glm::vec3 a, glm::vec3 b, float step)
{
    const float length = glm::length(b - a);
    std::vector<glm::vec3> points;
    if (!(length > 0.0f) || !(step > 0.0f))
        return points;
    const glm::vec3 direction = (b - a) / length;
    for (long k = 0;; ++k) {
        const float t = static_cast<float>(k) * step;
        if (!(t < length))
            break;
        points.push_back(a + t * direction);
    }
    return points;
}

void NarrowestDetector::setPointLineIndex(const std::vector<Clipper2Lib::PathD>& paths,
                                          std::vector<Point_LineIndex_CL>& points,
                                          std::vector<LineData_CL>& segments)
{
    int32_t index = 0;
    for (const Clipper2Lib::PathD& path : paths) {
        if (!detect::allFinite(path))
            continue; // nothing of it can be measured
        const Clipper2Lib::PathD simple = Clipper2Lib::SimplifyPath(path, 0.05, true);
        const size_t n = simple.size();
        std::vector<glm::vec3> corners;
        corners.reserve(n);
        for (const Clipper2Lib::PointD& p : simple)
            corners.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
        std::vector<float> lengths(n);
        for (size_t i = 0; i < n; ++i)
            lengths[i] = glm::length(corners[(i + 1) % n] - corners[i]);
        const size_t first = firstEdgeOfVisit(lengths);
        const int32_t contourFirst = index;
        const size_t contourSegments = segments.size();
        bool shortRun = false;
        for (size_t e = 0; e < n; ++e) {
            const size_t i = (first + e) % n;
            const glm::vec3& a = corners[i];
            const glm::vec3& b = corners[(i + 1) % n];
            const float length = lengths[i];
            if (length < kNoLength)
                continue;
            if (length < kLongEdge) {
                points.push_back(probe(a.x, a.y, 0.0f, index));
                points.push_back(probe(b.x, b.y, 0.0f, index));
                shortRun = true;
                continue;
            }
            if (shortRun) {
                ++index;
                shortRun = false;
            }
            for (const glm::vec3& p : sampleLine(a, b, kProbeStep))
                points.push_back(probe(p.x, p.y, 0.0f, index));
            LineData_CL segment;
            segment.a = probe(a.x, a.y, 0.0f, index);
            segment.b = probe(b.x, b.y, 0.0f, index);
            segment.line_index = index;
            segments.push_back(segment);
            ++index;
        }
        // A trailing run keeps its index to itself: shared with the next
        // path's first segment, it would never be measured against it.
        if (shortRun)
            ++index;
        // Stretches of one contour meet round its corners and arcs; they are
        // measured only across, where they face each other.
        for (size_t k = contourSegments; k < segments.size(); ++k) {
            segments[k].a.line_index = contourFirst;
            segments[k].b.line_index = index - 1;
        }
    }
}

float NarrowestDetector::detect(const std::vector<Clipper2Lib::PathD>& paths)
{
    if (paths.empty())
        return 0.0f;
    std::vector<Point_LineIndex_CL> points;
    std::vector<LineData_CL> segments;
    setPointLineIndex(paths, points, segments);
    return gapOf(points, segments, kPathExtent, kPathThreshold, device);
}

float NarrowestDetector::detect(const std::vector<std::pair<glm::vec3, glm::vec3>>& pairs)
{
    std::vector<Point_LineIndex_CL> points;
    std::vector<LineData_CL> segments;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        const auto& [a, b] = pairs[i];
        for (const glm::vec3& p : sampleLine(a, b, kProbeStep))
            points.push_back(probe(p.x, p.y, p.z, index));
        LineData_CL segment;
        segment.a = probe(a.x, a.y, a.z, index);
        segment.b = probe(b.x, b.y, b.z, index);
        segment.line_index = index;
        segments.push_back(segment);
    }
    return gapOf(points, segments, kSegmentExtent, kSegmentThreshold, device);
}

float NarrowestDetector::detect(const std::vector<Mesh*>& meshes, bool outside)
{
    const std::vector<Clipper2Lib::PathD> paths = detect::drawingOutlines(meshes);
    if (paths.empty())
        return -1.0f;
    const std::vector<ContourRelation*> roots = ContourRelation::generateContainRelations(paths);
    std::vector<ContourRelation*> groups;
    for (ContourRelation* root : roots)
        root->getOddEvenContours(groups, !outside);
    float result = -1.0f;
    if (outside) {
        std::vector<Clipper2Lib::PathD> outermost;
        for (const ContourRelation* root : roots)
            outermost.push_back(root->path);
        const float value = detect(outermost);
        result = value > kMinGroupGap ? value : -1.0f;
    }
    for (const ContourRelation* node : groups) {
        std::vector<Clipper2Lib::PathD> group{node->path};
        for (const ContourRelation* child : node->children)
            group.push_back(child->path);
        const float value = detect(group);
        if (value > kMinGroupGap && (result < 0.0f || value > result))
            result = value;
    }
    std::vector<ContourRelation*> all;
    for (ContourRelation* root : roots)
        root->getAllContourRelations(all);
    for (ContourRelation* node : all)
        delete node;
    return result;
}
