/*
 * Flattens arcs into chords, maps records through an affine transform and joins outlines end to
 * end. Line lists and arcs hand their points to one shared routine, which appends the other
 * record's points, marks that record merged and then tries to close the result. The type field
 * steers all of this: it picks the static casts, so it must match the object's real class, and a
 * merged record no longer yields its points.
 */
#include "import/dxf/DxfGeometry2D.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dxfwrap {

namespace {

float distanceOf(const glm::vec2& p, const glm::vec2& q)
{
    const glm::vec2 d = p - q;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Negative when the map mirrors, which reverses the sense of rotation.
float determinant(const glm::mat2& m)
{
    return m[0][0] * m[1][1] - m[0][1] * m[1][0];
}

// The joining rule shared by line lists and arcs, applied to this record's
// points `a`.
bool joinPoints(std::vector<glm::vec2>& a, const std::string& layer, Geometry2D& other,
                float joinDistance)
{
    const auto near = [joinDistance](const glm::vec2& p, const glm::vec2& q) {
        return distanceOf(p, q) < joinDistance;
    };
    const std::vector<glm::vec2>* source = nullptr;
    if (other.type == LineListType)
        source = &static_cast<LineList&>(other).points;
    else if (other.type == ArcType)
        source = &static_cast<Arc&>(other).points;
    else
        return false;
    if (other.layerName != layer || a.empty() || source->empty())
        return false;
    const bool otherIsLine = other.type == LineListType;
    // A line list that is already closed has no free end to join, so it is left whole.
    if (otherIsLine &&
        (source->size() < 2 || (a.front().x == a.back().x && a.front().y == a.back().y)))
        return false;

    const glm::vec2 a0 = a.front(), a1 = a.back(), b0 = source->front(), b1 = source->back();
    // Must come before any insert: inserting a vector's own range into itself is undefined.
    if (source == &a)
        return false;
    // The other record's points are read in place, never copied first.
    const std::vector<glm::vec2>& b = *source;
    // The first pair of ends that meets decides. With a = (0,0), (5,0) and b = (0,0), (0,3), a is
    // reversed and b appended, giving (5,0), (0,0), (0,0), (0,3); the shared point stays doubled.
    if (near(b0, a0)) {
        std::reverse(a.begin(), a.end());
        a.insert(a.end(), b.begin(), b.end());
    } else if (near(b0, a1)) {
        a.insert(a.end(), b.begin(), b.end());
    } else if (near(b1, a0)) {
        std::reverse(a.begin(), a.end());
        a.insert(a.end(), b.rbegin(), b.rend());
    } else if (near(b1, a1)) {
        if (otherIsLine) {
            a.insert(a.end(), b.rbegin(), b.rend());
        } else {
            // In this case the arc keeps its direction and this record is reversed behind it: the
            // same path as in the line case, run the other way.
            std::vector<glm::vec2> joined;
            joined.reserve(b.size() + a.size());
            joined.insert(joined.end(), b.begin(), b.end());
            joined.insert(joined.end(), a.rbegin(), a.rend());
            a = std::move(joined);
        }
    } else {
        return false;
    }
    other.type = MergedType;
    // Closed now, it takes no more lines at its ends.
    closeWithin(a, joinDistance);
    return true;
}

} // namespace

bool Geometry2D::mergeWithin(Geometry2D&, float)
{
    return false;
}

void Geometry2D::translate(const glm::vec2&)
{
}

void Geometry2D::transform(const glm::mat2&, const glm::vec2&)
{
}

LineList::LineList(std::vector<glm::vec2> pointList, std::string layer)
    : points(std::move(pointList))
{
    layerName = std::move(layer);
    type = LineListType;
}

bool LineList::mergeWithin(Geometry2D& other, float joinDistance)
{
    return joinPoints(points, layerName, other, joinDistance);
}

void LineList::transform(const glm::mat2& linear, const glm::vec2& offset)
{
    for (glm::vec2& p : points)
        p = offset + linear * p;
}

void Circle::translate(const glm::vec2& offset)
{
    center += offset;
}

void Circle::transform(const glm::mat2& linear, const glm::vec2& offset)
{
    center = offset + linear * center;
    if (determinant(linear) < 0.0f)
        counterClockwise = counterClockwise == 1 ? 0 : 1;
}

bool closeWithin(std::vector<glm::vec2>& points, float joinDistance)
{
    if (points.size() < 3 || points.front() == points.back())
        return false;
    // A short run of tiny segments has its ends close together too, and
    // its middle as well.
    const glm::vec2& middle = points[points.size() / 2];
    // With a join distance of 0.01 and ends 0.004 apart, a middle point 5 away lets the outline
    // close, while one 0.015 away leaves it open, being nearer than 0.02.
    if (distanceOf(points.front(), points.back()) >= joinDistance ||
        distanceOf(points.front(), middle) < 2.0f * joinDistance)
        return false;
    // The last point is moved, not a new one added, so the point count stays the same.
    points.back() = points.front();
    return true;
}

const std::vector<glm::vec2>* outlinePoints(const Geometry2D& record)
{
    if (record.type == LineListType)
        return &static_cast<const LineList&>(record).points;
    if (record.type == ArcType)
        return &static_cast<const Arc&>(record).points;
    return nullptr;
}

std::vector<glm::vec2>* outlinePoints(Geometry2D& record)
{
    // Casting const away is valid because the record came in as non-const.
    return const_cast<std::vector<glm::vec2>*>(
        outlinePoints(static_cast<const Geometry2D&>(record)));
}

int arcChordCount(float radius, float sweep, float chordError)
{
    const double r = std::fabs(static_cast<double>(radius));
    const double turn = std::fabs(static_cast<double>(sweep));
    if (!std::isfinite(r) || !std::isfinite(turn) || r == 0.0 || turn == 0.0)
        return 0;
    // Written as a negation so that a NaN error also falls back to the default.
    if (!(chordError > 0.0f))
        chordError = kArcChordError;
    // A chord of angle t lies r (1 - cos(t / 2)) inside its arc at most;
    // at most a quarter turn each, so that a tiny circle keeps its shape.
    const double cosine = std::max(-1.0, 1.0 - static_cast<double>(chordError) / r);
    // The cosine is held at -1 or above because acos gives NaN below it, as an error over twice
    // the radius would. For radius 1000 and error 0.001 the step is about 0.002828, so a full turn
    // takes 2222 chords.
    const double step = std::min(Math::kHalfPi, 2.0 * std::acos(cosine));
    // A quotient no more than 1e-9 above a whole number does not cost an extra chord.
    const double count = std::ceil(turn / step - 1e-9);
    // Compared as a double before the cast: a huge radius can round the step to 0 and make the
    // count infinite, which an int cannot hold.
    return count >= kMaxArcChords ? kMaxArcChords : std::max(1, static_cast<int>(count));
}

Arc::Arc(const Circle& circle, const glm::vec2& start, const glm::vec2& end, std::string layer,
         float startAngleIn, float endAngleIn)
    : Circle(circle), startPoint(start), endPoint(end), startAngle(startAngleIn),
      endAngle(endAngleIn)
{
    layerName = std::move(layer);
    type = ArcType;
    sweep = endAngle - startAngle;
    const int n = arcChordCount(radius, sweep);
    if (n <= 1) {
        points = {startPoint, endPoint};
    } else {
        const float step = sweep / static_cast<float>(n);
        // Two ends for each chord: n = 3 gives the start, two inner points twice each, and the
        // end, 6 in all.
        points.reserve(2 * static_cast<std::size_t>(n));
        points.push_back(startPoint);
        for (int i = 1; i < n; ++i) {
            const float angle = startAngle + static_cast<float>(i) * step;
            const glm::vec2 p = center + radius * glm::vec2(std::cos(angle), std::sin(angle));
            points.push_back(p);
            points.push_back(p);
        }
        points.push_back(endPoint);
    }
    // The points were laid out by increasing angle, so a clockwise arc's list begins at endPoint.
    if (counterClockwise == 0)
        std::reverse(points.begin(), points.end());
}

bool Arc::mergeWithin(Geometry2D& other, float joinDistance)
{
    return joinPoints(points, layerName, other, joinDistance);
}

void Arc::transform(const glm::mat2& linear, const glm::vec2& offset)
{
    center = offset + linear * center;
    startPoint = offset + linear * startPoint;
    endPoint = offset + linear * endPoint;
    for (glm::vec2& p : points)
        p = offset + linear * p;
    if (determinant(linear) < 0.0f) {
        // Mirroring makes the angle fall from start to end. An arc from 0 to 90 degrees mirrored
        // in the y axis would run from 180 to 90; with the ends swapped it is 90 to 180, and its
        // sweep stays 90 instead of becoming 270.
        std::swap(startPoint, endPoint);
        std::reverse(points.begin(), points.end());
        counterClockwise = counterClockwise == 1 ? 0 : 1;
    }
    startAngle = std::atan2(startPoint.y - center.y, startPoint.x - center.x);
    endAngle = std::atan2(endPoint.y - center.y, endPoint.x - center.x);
    // atan2 jumps from pi to -pi, so an arc from 170 to -170 degrees has its end raised to 190,
    // for a sweep of 20.
    if (endAngle < startAngle)
        endAngle += Math::kTwoPiF;
    sweep = endAngle - startAngle;
}

} // namespace dxfwrap
