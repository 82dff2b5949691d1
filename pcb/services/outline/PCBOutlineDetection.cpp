/*
 * Detects an outline by area and spacing. Each line mesh of the source that draws exactly one loop
 * becomes a candidate, and the one with the largest area is taken as the outline. Every smaller
 * candidate is then tested as its evenly spaced partner: none leaves a single line, one makes a
 * double line, and two or more give no detection at all.
 */
#include "pcb/services/outline/PCBOutlineDetection.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineContourExtraction.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/outline/PCBOutlineLoops.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

// Keeps the loop together with its mesh, since the result names meshes and not contours.
struct Candidate
{
    OutlineContour contour;
    QString meshId;
};

// Even-odd crossings, strict on both tests so that a point on an edge may
// fall either way.
bool insideEvenOdd(const glm::dvec2& p, const QList<glm::dvec2>& polygon)
{
    bool inside = false;
    for (int k = 0; k < polygon.size(); ++k) {
        const glm::dvec2& c = polygon[k];
        const glm::dvec2& prev = polygon[(k + polygon.size() - 1) % polygon.size()];
        // The first test also guards the division, as it fails for a level edge. For the point
        // (1,1) in a square from (0,0) to (4,4) only the right edge crosses to its right, so the
        // single flip means inside.
        if ((c.y > p.y) != (prev.y > p.y) &&
            c.x + (prev.x - c.x) * (p.y - c.y) / (prev.y - c.y) > p.x)
            inside = !inside;
    }
    return inside;
}

// Adds one value per vertex of `from`, its distance to the nearest edge of `to`.
void appendDistances(const QList<glm::dvec2>& from, const QList<glm::dvec2>& to,
                     std::vector<double>& out)
{
    for (const glm::dvec2& p : from) {
        double best = std::numeric_limits<double>::max();
        for (int k = 0; k < to.size(); ++k)
            best = std::min(
                best, PCBOutlineGeometry::pointSegmentDistance(p, to[k], to[(k + 1) % to.size()]));
        out.push_back(best);
    }
}

// Needs at least one value. It sorts its own copy: 10, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Whether the two contours are the evenly spaced lines of one outline.
bool evenlyNested(const Candidate& largest, const Candidate& other)
{
    const bool largestOuter =
        std::abs(largest.contour.signedArea) >= std::abs(other.contour.signedArea);
    const OutlineContour& outer = largestOuter ? largest.contour : other.contour;
    const OutlineContour& inner = largestOuter ? other.contour : largest.contour;
    if (outer.points.isEmpty() || inner.points.isEmpty())
        return false;
    // One point of each contour is tested, which rules out contours lying side by side and a pair
    // nested the other way round.
    if (!insideEvenOdd(inner.points.first(), outer.points) ||
        insideEvenOdd(outer.points.first(), inner.points))
        return false;
    // Measured in both directions, because a bulge whose vertices lie in one contour can go
    // unnoticed from the vertices of the other.
    std::vector<double> distances;
    appendDistances(inner.points, outer.points, distances);
    appendDistances(outer.points, inner.points, distances);
    const double median = medianOf(distances);
    if (!std::isfinite(median) || median < 0.01)
        return false;
    // The gap may be at most 5% of the shorter side: on a 100 x 60 mm outline, 3 mm. This keeps a
    // large cutout from passing as the second line.
    const double span = std::min(outer.maxX - outer.minX, outer.maxY - outer.minY);
    if (!std::isfinite(span) || span <= 0.0 || median > 0.05 * span)
        return false;
    double deviation = 0.0;
    for (double d : distances) {
        if (!std::isfinite(d))
            return false;
        deviation = std::max(deviation, std::abs(d - median));
    }
    // The 0.3 mm floor leaves room for corners. Two squares 1 mm apart measure 1 from the inner
    // corners and 1.414 from the outer ones; the median is 1.207 and the deviation 0.207, which
    // passes. Above a median of 3 mm the 10% takes over.
    return deviation <= std::max(0.1 * median, 0.3);
}

} // namespace

OutlineDetection autoDetectOutline(Scene* scene, const ProjectInfo& project, PCBExecutionSide side,
                                   const QString& sourceId)
{
    const OutlineDetection none;
    if (!scene)
        return none;
    const PCBSourceRecord* source =
        PCBSourceService::findSourceById(project.SchemeInfoPCB, sourceId);
    if (!source || !PCBSourceService::isMachiningEligible(*source))
        return none;

    std::vector<Candidate> candidates;
    std::set<std::string> seen;
    for (const Graphics* layer : PCBSourceService::graphicsForSourceSide(project, *source, side)) {
        if (!layer)
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            QList<Mesh*> lines;
            collectLineMeshes(scene->getMeshById(uuid), lines);
            for (Mesh* line : lines) {
                if (seen.count(line->uuid))
                    continue;
                seen.insert(line->uuid);
                // Meshes with no loop or with several are left out, as one mesh id could not name
                // a single contour.
                const QList<OutlineContour> loops = extractClosedContours(line);
                if (loops.size() == 1)
                    candidates.push_back({loops.first(), QString::fromStdString(line->uuid)});
            }
        }
    }
    if (candidates.empty())
        return none;
    // Largest first, whatever the winding; the code below relies on the front being the outline.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::abs(a.contour.signedArea) > std::abs(b.contour.signedArea);
    });

    OutlineDetection result;
    result.found = true;
    result.detectedMeshIds = QStringList{candidates.front().meshId};
    const Candidate* partner = nullptr;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        if (!evenlyNested(candidates.front(), candidates[k]))
            continue;
        // With a second match, as with three evenly spaced lines, it is unclear which pair is
        // meant, so nothing is detected.
        if (partner)
            return none;
        partner = &candidates[k];
    }
    if (partner) {
        result.mode = PCBOutlineFallbackMode::DoubleLine;
        result.detectedMeshIds.append(partner->meshId);
    }
    return result;
}
