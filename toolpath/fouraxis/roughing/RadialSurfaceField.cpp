#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/rest/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/ApproximateAxisAngle.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoarsePath4d {

namespace {

float fieldColumnStep(std::int32_t samples)
{
    return Math::kTwoPiF / float(samples);
}

// A point of a slice with its radius and its approximate angle about the
// axis.
struct PolarPoint
{
    float x = 0.0f, y = 0.0f, radius = 0.0f;
    double angle = 0.0;
};

// std::hypot of two finite floats as the C library computes it, squares
// and sum in double and one rounding to float, without the call.
float hypotOf(float x, float y)
{
    return float(std::sqrt(double(x) * double(x) + double(y) * double(y)));
}

PolarPoint polarOf(float x, float y)
{
    return {x, y, hypotOf(x, y), ApproximateAxisAngle(x, y)};
}

// The column nearest to a point, the one ColumnOf names for the wrapped
// single-precision arc tangent: that arc tangent, its wrap and the column
// arithmetic in floats stay within 4e-7 of the column count of the exact
// position, so only a point within a hair of halfway between two columns
// needs the arc tangent itself.
class NearestColumn
{
public:
    explicit NearestColumn(const RadialSurfaceField& field)
        : field_(field), perRadian_(double(field.Samples) / Math::kTwoPi),
          hair_(double(field.Samples) * (1e-6 + kAxisAngleError))
    {
    }

    std::int32_t operator()(const PolarPoint& p) const
    {
        const double wrapped = p.angle < 0.0 ? p.angle + Math::kTwoPi : p.angle;
        const double position = wrapped * perRadian_;
        const auto below = std::int32_t(position); // not negative
        const double fraction = position - double(below);
        if (!(std::fabs(fraction - 0.5) > hair_))
            return field_.ColumnOf(Path4d::WrapAngle(std::atan2(p.y, p.x)));
        const std::int32_t column = below + (fraction > 0.5 ? 1 : 0);
        return column >= field_.Samples ? column - field_.Samples : column;
    }

private:
    const RadialSurfaceField& field_;
    double perRadian_, hair_;
};

void raiseSample(float* row, const NearestColumn& columnOf, const PolarPoint& p)
{
    if (!(p.radius > 1e-8f))
        return;
    float& sample = row[columnOf(p)];
    sample = std::max(sample, p.radius);
}

// Where the ray from the axis along (cs, sn) crosses the piece, as the
// distance along the ray (a small overshoot of either end counts as that
// end); below 0 when it does not.
float rayHit(const PolarPoint& a, const PolarPoint& b, float cs, float sn)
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
// the crossing. Most pieces of a fine slice reach no column or one. A piece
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

ColumnSpan columnsOf(const PolarPoint& a, const PolarPoint& b, std::int32_t samples,
                     double columnsPerRadian)
{
    const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    const double squaredLength = dx * dx + dy * dy;
    if (!(squaredLength > 0.0))
        return {}; // a piece of no length crosses no ray
    // The length over the distance of the line from the axis.
    const double reach = squaredLength / std::fabs(double(a.x) * dy - double(a.y) * dx);
    const double widening = 1e-5 + 3e-5 * reach;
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

// The field's columns: the directions of their rays, and the column
// nearest to a point.
struct FieldColumns
{
    explicit FieldColumns(const RadialSurfaceField& field)
        : samples(field.Samples), perRadian(double(field.Samples) / Math::kTwoPi), nearest(field)
    {
        const float step = fieldColumnStep(samples);
        for (std::int32_t j = 0; j < samples; ++j) {
            const float theta = Path4d::WrapAngle(float(j) * step);
            cosines.push_back(std::cos(theta));
            sines.push_back(std::sin(theta));
        }
    }

    std::int32_t samples;
    double perRadian;
    NearestColumn nearest;
    std::vector<float> cosines, sines;
};

// One slice's row from its pieces, each given by its ends: rays from the
// axis take the farthest crossing, each piece tried only on the columns its
// angle spans, and the pieces' own points, which a ray between columns may
// miss, raise their nearest column. A piece starting where the one before
// ended shares that point's radius and angle.
class RowFill
{
public:
    RowFill(float* row, const FieldColumns& columns) : row_(row), columns_(columns) {}

    void piece(float ax, float ay, float bx, float by)
    {
        const bool chained = pieces_ > 0 && ax == end_.x && ay == end_.y;
        const PolarPoint a = chained ? end_ : polarOf(ax, ay);
        end_ = polarOf(bx, by);
        ++pieces_;
        const std::int32_t samples = columns_.samples;
        const ColumnSpan span = columnsOf(a, end_, samples, columns_.perRadian);
        for (std::int64_t k = span.first; k < span.first + span.count; ++k) {
            const std::size_t j = std::size_t(((k % samples) + samples) % samples);
            const float hit = rayHit(a, end_, columns_.cosines[j], columns_.sines[j]);
            if (hit >= 0.0f && hit > row_[j])
                row_[j] = hit;
        }
        if (!chained)
            raiseSample(row_, columns_.nearest, a);
        raiseSample(row_, columns_.nearest, end_);
    }

    std::size_t pieces() const { return pieces_; }

private:
    float* row_;
    const FieldColumns& columns_;
    PolarPoint end_;
    std::size_t pieces_ = 0;
};

// Mesh vertices on their nearest slice: tips between slices count too.
void raiseVertices(RadialSurfaceField& field, const std::vector<glm::vec3>& vertices,
                   const NearestColumn& nearest)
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
        raiseSample(field.Radii.data() + c * std::size_t(field.Samples), nearest,
                    polarOf(v.x, v.y));
    }
}

} // namespace

std::int32_t RadialSurfaceField::ColumnOf(float wrappedAngle) const
{
    const long column = std::lround(wrappedAngle * float(Samples) / Math::kTwoPiF);
    return std::int32_t(((column % Samples) + Samples) % Samples);
}

float RadialSurfaceField::Highest() const
{
    return Radii.empty() ? 0.0f : *std::max_element(Radii.begin(), Radii.end());
}

float RadialSurfaceField::WindowMaximum(std::size_t slice, std::int64_t centre, std::int64_t width,
                                        std::int64_t margin) const
{
    const float* row = Radii.data() + slice * std::size_t(Samples);
    float highest = 0.0f;
    for (std::int64_t k = centre - width - margin; k <= centre + width + margin; ++k)
        highest = std::max(highest, row[((k % Samples) + Samples) % Samples]);
    return highest;
}

std::pair<std::size_t, std::size_t> HeightsWithin(const std::vector<float>& heights, float lo,
                                                  float hi)
{
    const auto first = std::lower_bound(heights.begin(), heights.end(), lo);
    const auto last = std::upper_bound(first, heights.end(), hi);
    return {std::size_t(first - heights.begin()), std::size_t(last - heights.begin())};
}

RadialSurfaceField BuildRadialSurfaceField(const std::vector<RoughingLayer>& collisionLayers,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples)
{
    RadialSurfaceField field;
    field.Samples = samples;
    for (const RoughingLayer& layer : collisionLayers)
        field.Heights.push_back(layer.Height);
    field.Radii.assign(collisionLayers.size() * std::size_t(samples), 0.0f);
    // Every slice writes its own row, and a maximum does not hang on the
    // order.
    const FieldColumns columns(field);
    FourAxis::ParallelForLowestError(
        std::int64_t(collisionLayers.size()), 1, [&](std::int64_t slice) {
            RowFill fill(field.Radii.data() + std::size_t(slice) * std::size_t(samples), columns);
            for (const auto& contour : collisionLayers[std::size_t(slice)].Contours)
                for (const AtomicSegment& s : contour)
                    fill.piece(s.Start.x, s.Start.y, s.End.x, s.End.y);
        });
    raiseVertices(field, vertices, columns.nearest);
    return field;
}

RadialSurfaceField BuildRadialSurfaceField(const Path4d::SlicedLayers& collisionSlices,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples)
{
    std::vector<const std::vector<Path4d::SliceContour>*> slices;
    for (const auto& entry : collisionSlices)
        slices.push_back(&entry.second);
    RadialSurfaceField field;
    field.Samples = samples;
    field.Radii.assign(slices.size() * std::size_t(samples), 0.0f);
    std::vector<char> kept(slices.size(), 0);
    const FieldColumns columns(field);
    FourAxis::ParallelForLowestError(std::int64_t(slices.size()), 1, [&](std::int64_t slice) {
        RowFill fill(field.Radii.data() + std::size_t(slice) * std::size_t(samples), columns);
        for (const Path4d::SliceContour& contour : *slices[std::size_t(slice)])
            ForEachUnoffsetPiece(contour, [&fill](const glm::vec3& a, const glm::vec3& b) {
                fill.piece(a.x, a.y, b.x, b.y);
            });
        kept[std::size_t(slice)] = fill.pieces() > 0;
    });
    // A slice without a piece makes no layer, so no row.
    std::size_t rows = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (!kept[i])
            continue;
        if (rows != i)
            std::copy_n(field.Radii.begin() + std::ptrdiff_t(i * std::size_t(samples)), samples,
                        field.Radii.begin() + std::ptrdiff_t(rows * std::size_t(samples)));
        field.Heights.push_back(UnoffsetSliceHeight(*slices[i]));
        ++rows;
    }
    field.Radii.resize(rows * std::size_t(samples));
    raiseVertices(field, vertices, columns.nearest);
    return field;
}

float FieldEnvelope(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                    std::int64_t centre, float rho, std::int64_t margin)
{
    const auto [first, last] = HeightsWithin(field.Heights, zmin - rho - 1e-6f, zmax + rho + 1e-6f);
    const float arc = std::max(1e-5f, fieldColumnStep(field.Samples) * radius);
    float highest = 0.0f;
    for (std::size_t c = first; c < last; ++c) {
        const float h = field.Heights[c];
        const float dz = std::max({0.0f, h - zmax, zmin - h});
        const auto width = std::min<std::int64_t>(
            std::int64_t(std::ceil(std::sqrt(std::max(rho * rho - dz * dz, 0.0f)) / arc)),
            field.Samples / 2);
        highest = std::max(highest, field.WindowMaximum(c, centre, width, margin));
    }
    return highest;
}

bool FieldBlocks(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                 std::int64_t centre, float rho, float clearance)
{
    if (field.Heights.empty())
        return radius <= clearance;
    return radius <= FieldEnvelope(field, radius, zmin, zmax, centre, rho) + clearance;
}

} // namespace CoarsePath4d
