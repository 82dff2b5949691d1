#include "toolpath/fouraxis/roughing/RadialFieldRow.h"

#include "toolpath/fouraxis/roughing/ApproximateAxisAngle.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace CoarsePath4d::FieldRow {

namespace {

// std::hypot of two finite floats as the C library computes it, squares
// and sum in double and one rounding to float, without the call.
float hypotOf(float x, float y)
{
    return float(std::sqrt(double(x) * double(x) + double(y) * double(y)));
}

inline void ensureAngle(SlicePoint& p)
{
    if (!p.angled)
        p.angle = ApproximateAxisAngle(p.x, p.y);
    p.angled = true;
}

inline double wrappedAngleOf(SlicePoint& p)
{
    ensureAngle(p);
    return p.angle < 0.0 ? p.angle + Math::kTwoPi : p.angle;
}

// Within what fraction of a turn of halfway between two columns a point's
// column is left to the arc tangent itself: that arc tangent, its wrap and
// the column arithmetic in floats stay within 4e-7 of the column count of
// the exact position, the approximate angle within kAxisAngleError.
constexpr double kHalfwayHairTurns = 1e-6 + kAxisAngleError;

// Where the ray from the axis along (cs, sn) crosses the piece, as the
// distance along the ray (a small overshoot of either end counts as that
// end); below 0 when it does not.
float rayHit(const SlicePoint& a, const SlicePoint& b, float cs, float sn)
{
    const float gx = b.x - a.x, gy = b.y - a.y;
    const float den = gx * sn - gy * cs;
    if (std::fabs(den) <= 1e-8f)
        return -1.0f;
    float t = -(a.x * sn - a.y * cs) / den;
    if (t < -1e-5f || t > 1.00001f)
        return -1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a.x + t * gx) * cs + (a.y + t * gy) * sn;
}

// The columns a piece can be hit on: those whose angle lies between the
// angles of its ends (a piece that misses the axis subtends less than a
// half turn), widened by what its ends' overshoot of 1e-5 of its length can
// turn (at most that overshoot over the distance of its line from the
// axis) and, more than twice over, by the roundings of the angles and of
// the crossing: 1e-5 + 3e-5 * length^2 / |a x (b - a)| radians. A piece
// whose widened span goes round the ring is tried on every column.
struct ColumnSpan
{
    std::int64_t first = 0;
    std::int64_t count = 0;
};

// std::floor and std::ceil to an integer, inline: they are library calls
// here, met several times a piece.
std::int64_t floorOf(double v)
{
    const auto i = std::int64_t(v);
    return double(i) > v ? i - 1 : i;
}

std::int64_t ceilOf(double v)
{
    const auto i = std::int64_t(v);
    return double(i) < v ? i + 1 : i;
}

// The parts of that widening: |a x (b - a)| and length^2.
struct PieceReach
{
    double across = 0.0, squaredLength = 0.0;
};

PieceReach reachOf(const SlicePoint& a, const SlicePoint& b)
{
    const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    return {std::fabs(double(a.x) * dy - double(a.y) * dx), dx * dx + dy * dy};
}

ColumnSpan columnsOf(const SlicePoint& a, const SlicePoint& b, std::int32_t samples,
                     double columnsPerRadian)
{
    const PieceReach reach = reachOf(a, b);
    if (!(reach.squaredLength > 0.0))
        return {}; // a piece of no length crosses no ray
    const double widening = 1e-5 + 3e-5 * reach.squaredLength / reach.across;
    double turn = b.angle - a.angle;
    if (turn > Math::kPi)
        turn -= Math::kTwoPi;
    else if (turn < -Math::kPi)
        turn += Math::kTwoPi;
    const double start = turn >= 0.0 ? a.angle : a.angle + turn;
    const double from = (start - widening) * columnsPerRadian;
    const double to = (start + std::fabs(turn) + widening) * columnsPerRadian;
    if (!(to - from < double(samples - 1)))
        return {0, samples};
    const std::int64_t first = ceilOf(from);
    return {first, std::max<std::int64_t>(0, floorOf(to) - first + 1)};
}

// Whether both ends lie in their wedge, clear of its rays by the widening
// above: the piece then reaches no column.
bool withinOneWedge(const SlicePoint& a, const SlicePoint& b)
{
    if (!(a.inItsWedge() && b.inItsWedge() && a.wedge == b.wedge))
        return false;
    const PieceReach reach = reachOf(a, b);
    // side > radius * widening, times |a x (b - a)|.
    const double scaled = 1e-5 * reach.across + 3e-5 * reach.squaredLength;
    const auto clear = [&](const SlicePoint& p) {
        return p.sides.pastFirst * reach.across > double(p.radius) * scaled &&
               -p.sides.pastSecond * reach.across > double(p.radius) * scaled;
    };
    return clear(a) && clear(b);
}

inline void raiseSample(float* row, const Columns& columns, SlicePoint& p)
{
    if (!(p.radius > 1e-8f))
        return;
    float& sample = row[columns.nearestTo(p)];
    sample = std::max(sample, p.radius);
}

} // namespace

ColumnWedges::ColumnWedges(std::int32_t samples)
{
    for (std::int32_t k = 0; k <= samples; ++k) {
        const double ray = Math::kTwoPi * double(k) / double(samples);
        const double halfway = Math::kTwoPi * (double(k) + 0.5) / double(samples);
        rays_.push_back({std::cos(ray), std::sin(ray)});
        halfways_.push_back({std::cos(halfway), std::sin(halfway)});
    }
}

inline ColumnWedges::Sides ColumnWedges::sidesOf(std::int32_t wedge, float x, float y) const
{
    const auto side = [x, y](const Direction& d) { return d.x * double(y) - d.y * double(x); };
    return {side(rays_[std::size_t(wedge)]), side(rays_[std::size_t(wedge) + 1]),
            side(halfways_[std::size_t(wedge)])};
}

NearestColumn::NearestColumn(const RadialSurfaceField& field)
    : field_(field), perRadian_(double(field.Samples) / Math::kTwoPi),
      hair_(double(field.Samples) * kHalfwayHairTurns)
{
}

inline std::int32_t NearestColumn::operator()(SlicePoint& p) const
{
    const double position = wrappedAngleOf(p) * perRadian_;
    const auto below = std::int32_t(position); // not negative
    const double fraction = position - double(below);
    if (!(std::fabs(fraction - 0.5) > hair_))
        return field_.ColumnOf(Path4d::WrapAngle(std::atan2(p.y, p.x)));
    const std::int32_t column = below + (fraction > 0.5 ? 1 : 0);
    return column >= field_.Samples ? column - field_.Samples : column;
}

std::int32_t NearestColumn::wedgeOf(SlicePoint& p) const
{
    return std::min(std::int32_t(wrappedAngleOf(p) * perRadian_), field_.Samples - 1);
}

Columns::Columns(const RadialSurfaceField& field)
    : samples(field.Samples), perRadian(double(field.Samples) / Math::kTwoPi), nearest(field),
      wedges(field.Samples), halfwayHair(Math::kTwoPi * kHalfwayHairTurns)
{
    const float step = Math::kTwoPiF / float(samples);
    for (std::int32_t j = 0; j < samples; ++j) {
        const float theta = Path4d::WrapAngle(float(j) * step);
        cosines.push_back(std::cos(theta));
        sines.push_back(std::sin(theta));
    }
}

inline std::int32_t Columns::nearestTo(SlicePoint& p) const
{
    if (p.inItsWedge()) {
        const double hair = double(p.radius) * halfwayHair;
        if (p.sides.pastHalfway < -hair)
            return p.wedge;
        if (p.sides.pastHalfway > hair)
            return p.wedge + 1 == samples ? 0 : p.wedge + 1;
    }
    return nearest(p);
}

RowFill::RowFill(float* row, const Columns& columns)
    : row_(row), columns_(columns), useWedges_(columns.samples >= 8)
{
}

void RowFill::piece(float ax, float ay, float bx, float by)
{
    // Points are filled in place, two slots taking turns as the end: a copy
    // of a whole point per piece stalls on its own stores.
    SlicePoint& last = points_[endSlot_];
    const bool chained = pieces_ > 0 && ax == last.x && ay == last.y;
    if (!chained)
        setPoint(points_[1 - endSlot_], ax, ay);
    SlicePoint& a = chained ? last : points_[1 - endSlot_];
    SlicePoint& b = chained ? points_[1 - endSlot_] : last;
    setPoint(b, bx, by);
    endSlot_ = chained ? 1 - endSlot_ : endSlot_;
    ++pieces_;
    if (withinOneWedge(a, b)) {
        if (!chained)
            raiseSample(row_, columns_, a);
        raiseSample(row_, columns_, b);
        return;
    }
    ensureAngle(a);
    ensureAngle(b);
    const std::int32_t samples = columns_.samples;
    const ColumnSpan span = columnsOf(a, b, samples, columns_.perRadian);
    for (std::int64_t k = span.first; k < span.first + span.count; ++k) {
        const std::size_t j = std::size_t(((k % samples) + samples) % samples);
        const float hit = rayHit(a, b, columns_.cosines[j], columns_.sines[j]);
        if (hit >= 0.0f && hit > row_[j])
            row_[j] = hit;
    }
    if (!chained)
        raiseSample(row_, columns_, a);
    raiseSample(row_, columns_, b);
    // The next pieces are sided on the wedge this one ended in.
    if (useWedges_) {
        wedge_ = columns_.nearest.wedgeOf(b);
        b.wedge = wedge_;
        b.sides = columns_.wedges.sidesOf(wedge_, b.x, b.y);
    }
}

inline void RowFill::setPoint(SlicePoint& p, float x, float y) const
{
    p.x = x;
    p.y = y;
    p.radius = hypotOf(x, y);
    p.angled = false;
    p.wedge = wedge_;
    if (wedge_ >= 0)
        p.sides = columns_.wedges.sidesOf(wedge_, x, y);
}

void RaiseVertices(RadialSurfaceField& field, const std::vector<glm::vec3>& vertices,
                   const Columns& columns)
{
    const std::vector<float>& heights = field.Heights;
    if (heights.empty())
        return;
    for (const glm::vec3& v : vertices) {
        auto it = std::lower_bound(heights.begin(), heights.end(), v.z);
        std::size_t c =
            it == heights.end() ? heights.size() - 1 : std::size_t(it - heights.begin());
        if (c > 0 && !(std::fabs(heights[c] - v.z) < std::fabs(heights[c - 1] - v.z)))
            --c;
        SlicePoint p;
        p.x = v.x;
        p.y = v.y;
        p.radius = hypotOf(v.x, v.y);
        raiseSample(field.Radii.data() + c * std::size_t(field.Samples), columns, p);
    }
}

} // namespace CoarsePath4d::FieldRow
