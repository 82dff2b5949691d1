// The narrowest gap of drawings, paths and 3D segments.
#include "NarrowestDetector.h"

#include "MeshOutlines.h"
#include "NarrowGapSearch.h"

#include "ContourContainmentTree.h"
#include "clipper2/Clipper2Simplify.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

constexpr float kProbeStep = 0.05f;
constexpr float kLongEdge = 2.0f;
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
        bool shortRun = false;
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 a(static_cast<float>(simple[i].x), static_cast<float>(simple[i].y),
                              0.0f);
            const glm::vec3 b(static_cast<float>(simple[(i + 1) % n].x),
                              static_cast<float>(simple[(i + 1) % n].y), 0.0f);
            const float length = glm::length(b - a);
            if (length < 0.000001f)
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
