/*
 * Finds, for samples along a contour, where a cutter can stand without touching the triangles, by
 * halving the stretch between a blocked and a free end ten times. Both searches here sample the
 * contour, cut the samples into batches, gather candidate triangles round each batch and keep the
 * samples whose flag was set. One takes its candidates from the grid and finishes a sample in one
 * refineBisectTwin call, testing the cutter against every candidate within reach. The other scans
 * the whole triangle list and moves all samples of a batch one hostBisectStep at a time, testing
 * only the nearest point. Both measure distances with pointToTriangleTwin and leave the contact
 * test to knifeTouches.
 */
#include "toolpath/special/slicepath/KnifeSearchTwin.h"

#include "toolpath/special/slicepath/KnifeChecks.h"
#include "toolpath/special/slicepath/SliceContourSampling.h"

#include "toolpath/engine/ContourParam.h"

#include <algorithm>
#include <cmath>

namespace {

Point_CL knifeSub(const Point_CL& a, const Point_CL& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point_CL knifeAdd(const Point_CL& a, const Point_CL& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Point_CL knifeMul(const Point_CL& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}

float knifeDot(const Point_CL& a, const Point_CL& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point_CL knifeCross(const Point_CL& a, const Point_CL& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Projects p on the line through a and b and clamps the parameter to the segment: for a = (0,0,0),
// b = (10,0,0), p = (12,3,0), t is 1.2, becomes 1 and gives b. The ends must differ, as t is
// divided by the squared length; pointToTriangleTwin returns early for triangles with almost no
// area before it gets here.
Point_CL closestPointSegmentTwin(const Point_CL& p, const Point_CL& a, const Point_CL& b)
{
    const Point_CL ab = knifeSub(b, a);
    float t = knifeDot(knifeSub(p, a), ab) / knifeDot(ab, ab);
    t = std::min(std::max(t, 0.0f), 1.0f);
    return knifeAdd(a, knifeMul(ab, t));
}

} // namespace

Point_CL pointToTriangleTwin(const Point_CL& p, const Triangle_CL& tri, bool& isOuter)
{
    const Point_CL e0 = knifeSub(tri.b, tri.a);
    const Point_CL e1 = knifeSub(tri.c, tri.a);
    const Point_CL normal = knifeCross(e0, e1);
    const float normalSq = knifeDot(normal, normal);
    // Keeps the divisions below away from zero. The callers here preset their flag to true, so
    // such a triangle counts as seen from its outer side.
    if (normalSq < 1e-12f)
        return tri.a;
    // The normal is not unit length; dividing by its squared length makes normal * t the offset
    // from the plane without a square root. For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p =
    // (0.5,0.5,3), the normal is (0,0,4), t = 12 / 16 = 0.75 and the projection is (0.5,0.5,0).
    const float t = knifeDot(knifeSub(p, tri.a), normal) / normalSq;
    const Point_CL proj = knifeSub(p, knifeMul(normal, t));
    // A point exactly in the plane has t = 0 and counts as not outer.
    isOuter = t > 0.0f;
    const Point_CL d = knifeSub(proj, tri.a);
    const float e00 = knifeDot(e0, e0), e01 = knifeDot(e0, e1), e11 = knifeDot(e1, e1);
    const float d0 = knifeDot(d, e0), d1 = knifeDot(d, e1);
    // Solves proj = a + u * e0 + v * e1 from the dot products. In the example above det is 16 and
    // u = v = 4 / 16 = 0.25, so the projection lies inside. Mathematically det equals normalSq,
    // which was checked against zero.
    const float det = e00 * e11 - e01 * e01;
    const float u = (e11 * d0 - e01 * d1) / det;
    const float v = (e00 * d1 - e01 * d0) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
        return proj;
    // The projection fell outside the triangle, so the nearest point lies on an edge. Squared
    // distances are enough to compare, and on ties the earlier edge wins.
    const Point_CL p1 = closestPointSegmentTwin(p, tri.a, tri.b);
    const Point_CL p2 = closestPointSegmentTwin(p, tri.b, tri.c);
    const Point_CL p3 = closestPointSegmentTwin(p, tri.c, tri.a);
    const Point_CL q1 = knifeSub(p, p1), q2 = knifeSub(p, p2), q3 = knifeSub(p, p3);
    const float s1 = knifeDot(q1, q1), s2 = knifeDot(q2, q2), s3 = knifeDot(q3, q3);
    if (s1 <= s2 && s1 <= s3)
        return p1;
    return s2 <= s3 ? p2 : p3;
}

void refineBisectTwin(Point_CL& point, Point_CL& prev, Point_CL& next, int& flag,
                      const std::vector<Triangle_CL>& candidates, float z, int toolType,
                      float radius, float halfAngle)
{
    flag = 0;
    // A little more than the radius, so that rounding at the rim does not drop a triangle the
    // cutter just reaches.
    const float reach = radius + 0.05f;
    // Each step halves the gap between the ends. With r = 3 and a unit normal it starts at 6 and
    // ends at 6 / 1024, about 0.006. The first step tests the sample itself.
    for (int step = 0; step < 10; ++step) {
        const Point_CL p = point;
        // These values stand when no triangle is within reach: the position is then free and
        // outer, the flag is set and the point moves towards `prev`.
        float best = 3.402823466e+38f;
        bool outer = true;
        bool hit = false;
        for (const Triangle_CL& t : candidates) {
            const float x0 = std::min(t.a.x, std::min(t.b.x, t.c.x));
            const float x1 = std::max(t.a.x, std::max(t.b.x, t.c.x));
            const float y0 = std::min(t.a.y, std::min(t.b.y, t.c.y));
            const float y1 = std::max(t.a.y, std::max(t.b.y, t.c.y));
            // Rejects by x and y only, so a triangle far above or below still gets the full test.
            // Skipped triangles have no say in which side is nearest either.
            if (x1 < p.x - reach || x0 > p.x + reach || y1 < p.y - reach || y0 > p.y + reach)
                continue;
            bool triangleOuter = true;
            const Point_CL q = pointToTriangleTwin(p, t, triangleOuter);
            const Point_CL pq = knifeSub(p, q);
            const float distance = knifeDot(pq, pq);
            // Strictly less, so among equally near triangles the first in the list decides the
            // side.
            if (distance < best) {
                best = distance;
                outer = triangleOuter;
            }
            // Contact with any candidate blocks the position, not just with the nearest one.
            if (knifeTouches(p, q, z, toolType, radius, halfAngle))
                hit = true;
        }
        // The bit is never cleared by later steps. A free position that faces an inner side still
        // moves `next`, but does not set it.
        if (!hit && outer)
            flag |= 1;
        if (hit) {
            prev.x = p.x;
            prev.y = p.y;
        } else {
            next.x = p.x;
            next.y = p.y;
        }
        point.x = (prev.x + next.x) * 0.5f;
        point.y = (prev.y + next.y) * 0.5f;
    }
}

std::vector<glm::vec3>
findNonOverCutPositionXyGridTwin(const struct Contour& contour, int batch, int& triangleCapacity,
                                 const XyGridHost& grid, const std::vector<Triangle_CL>& triangles,
                                 const ContourParam& param, KnifeSearchTrace* trace)
{
    std::vector<glm::vec3> result;
    // A batch below 1 would keep the loop over the samples from advancing.
    if (contour.points.empty() || batch < 1)
        return result;
    const float z = contour.points.front().z;
    const float r = param.toolRadius;
    const float halfAngle = knifeHalfAngleRadians(param.toolHalfAngle);
    glm::polygon outline;
    for (const glm::vec3& p : contour.points)
        outline.points.emplace_back(p.x, p.y);
    const SliceSamples samples = samplePolygonWithNormal(outline, 0.05, r);
    // An end lies r from its sample for a unit normal, and the cutter looks another r + 0.05
    // further. That needs 2r + 0.05, or 6.05 for r = 3, while the margin is 11.
    const float widen = 3.0f * r + 2.0f;
    for (std::size_t first = 0; first < samples.size(); first += static_cast<std::size_t>(batch)) {
        const std::size_t count = std::min(samples.size() - first, static_cast<std::size_t>(batch));
        if (trace)
            trace->batchSizes.push_back(static_cast<int>(count));
        // Starts as an inside-out box, so the first sample sets all four bounds.
        float minX = 3.402823466e+38f, minY = minX, maxX = -minX, maxY = -minX;
        for (std::size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const std::vector<Triangle_CL> candidates =
            gridCandidates(grid, triangles, minX - widen, minY - widen, maxX + widen, maxY + widen);
        triangleCapacity = std::max(triangleCapacity, static_cast<int>(candidates.size()));
        for (std::size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            const glm::vec2& n = samples[first + j].second;
            Point_CL point{p.x, p.y, z + r};
            // The normal points from the blocked end to the free end. A sample at (10, 5) with
            // normal (1, 0) and r = 3 gives prev at (7, 5) and next at (13, 5).
            Point_CL prev{p.x - r * n.x, p.y - r * n.y, z + r};
            Point_CL next{p.x + r * n.x, p.y + r * n.y, z + r};
            int flag = 0;
            refineBisectTwin(point, prev, next, flag, candidates, z, param.toolType, r, halfAngle);
            if (flag > 0)
                result.emplace_back(point.x, point.y, z);
        }
    }
    return result;
}

// Two ranges meet when neither ends before the other begins: 2..5 and 5..9 do, as 2 <= 9 and 5 >=
// 5. This compares boxes, so a triangle may pass although its surface stays outside.
bool triangleBoxMeets(const Triangle_CL& t, const Point_CL& low, const Point_CL& high)
{
    const float minX = std::fmin(t.a.x, std::fmin(t.b.x, t.c.x));
    const float maxX = std::fmax(t.a.x, std::fmax(t.b.x, t.c.x));
    const float minY = std::fmin(t.a.y, std::fmin(t.b.y, t.c.y));
    const float maxY = std::fmax(t.a.y, std::fmax(t.b.y, t.c.y));
    const float minZ = std::fmin(t.a.z, std::fmin(t.b.z, t.c.z));
    const float maxZ = std::fmax(t.a.z, std::fmax(t.b.z, t.c.z));
    return minX <= high.x && maxX >= low.x && minY <= high.y && maxY >= low.y && minZ <= high.z &&
           maxZ >= low.z;
}

// The caller keeps point, ends and flag between steps and must supply a fresh nearest point each
// time, because the point has moved. The flag is only ever set here, so the caller has to clear it
// before the first step.
void hostBisectStep(Point_CL& point, Point_CL& prev, Point_CL& next, bool& flag,
                    const Point_CL& nearest, bool nearestOuter, float z, const ContourParam& param)
{
    const bool hit = knifeTouches(point, nearest, z, param.toolType, param.toolRadius,
                                  knifeHalfAngleRadians(param.toolHalfAngle));
    if (!hit && nearestOuter)
        flag = true;
    if (hit) {
        prev.x = point.x;
        prev.y = point.y;
    } else {
        next.x = point.x;
        next.y = point.y;
    }
    point.x = (prev.x + next.x) * 0.5f;
    point.y = (prev.y + next.y) * 0.5f;
}

std::vector<glm::vec3> findNonOverCutPositionGpuTwin(const struct Contour& contour, int batch,
                                                     int& triangleCapacity,
                                                     const std::vector<Triangle_CL>& triangles,
                                                     const ContourParam& param,
                                                     KnifeSearchTrace* trace)
{
    std::vector<glm::vec3> result;
    if (contour.points.empty() || batch < 1)
        return result;
    const float z = contour.points.front().z;
    const float r = param.toolRadius;
    glm::polygon outline;
    for (const glm::vec3& p : contour.points)
        outline.points.emplace_back(p.x, p.y);
    const SliceSamples samples = samplePolygonWithNormal(outline, 0.05, r);
    const float widen = 3.0f * r + 2.0f;
    const std::size_t slotCount = static_cast<std::size_t>(batch);
    for (std::size_t first = 0; first < samples.size(); first += slotCount) {
        const std::size_t count = std::min(samples.size() - first, slotCount);
        if (trace)
            trace->batchSizes.push_back(static_cast<int>(count));
        std::vector<Point_CL> points(count), prev(count), next(count);
        Point_CL low{3.402823466e+38f, 3.402823466e+38f, 3.402823466e+38f};
        Point_CL high{-low.x, -low.y, -low.z};
        for (std::size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            const glm::vec2& n = samples[first + j].second;
            points[j] = {p.x, p.y, z + r};
            prev[j] = {p.x - r * n.x, p.y - r * n.y, z + r};
            next[j] = {p.x + r * n.x, p.y + r * n.y, z + r};
            // Every point has height z + r, so before widening the box is flat in z. For z = 10
            // and r = 3 it then spans 2 to 24.
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, z + r)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, z + r)};
        }
        low = {low.x - widen, low.y - widen, low.z - widen};
        high = {high.x + widen, high.y + widen, high.z + widen};
        std::vector<Triangle_CL> candidates;
        // Keeps the order of the list, which decides ties in the nearest search below.
        for (const Triangle_CL& t : triangles)
            if (triangleBoxMeets(t, low, high))
                candidates.push_back(t);
        triangleCapacity = std::max(triangleCapacity, static_cast<int>(candidates.size()));
        std::vector<char> flags(count, 0);
        // Samples do not affect each other, so running all of them through one step before the
        // next gives the same result as finishing them one by one.
        for (int step = 0; step < 10; ++step)
            for (std::size_t j = 0; j < count; ++j) {
                Point_CL nearest{0.0f, 0.0f, 0.0f};
                bool nearestOuter = true;
                float best = 0.0f;
                for (std::size_t k = 0; k < candidates.size(); ++k) {
                    bool outer = true;
                    const Point_CL q = pointToTriangleTwin(points[j], candidates[k], outer);
                    const Point_CL pq = knifeSub(points[j], q);
                    const float distance = knifeDot(pq, pq);
                    // The first candidate is taken whatever its distance, so `best` needs no large
                    // start value.
                    if (k == 0 || distance < best) {
                        best = distance;
                        nearest = q;
                        nearestOuter = outer;
                    }
                }
                // The flags are stored as char, while hostBisectStep needs a bool it can refer to,
                // hence the copy in and out.
                bool flag = flags[j] != 0;
                hostBisectStep(points[j], prev[j], next[j], flag, nearest, nearestOuter, z, param);
                flags[j] = flag ? 1 : 0;
            }
        for (std::size_t j = 0; j < count; ++j)
            if (flags[j])
                result.emplace_back(points[j].x, points[j].y, z);
    }
    return result;
}
