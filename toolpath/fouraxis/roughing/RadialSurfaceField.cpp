#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/rest/RotaryAngles.h"

#include "geometry/MathConstants.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoarsePath4d {

namespace {

float fieldColumnStep(std::int32_t samples)
{
    return Math::kTwoPiF / float(samples);
}

// A point of a slice with its radius and its angle about the axis.
struct PolarPoint
{
    float x = 0.0f, y = 0.0f, radius = 0.0f, angle = 0.0f;
};

PolarPoint polarOf(float x, float y)
{
    return {x, y, std::hypot(x, y), std::atan2(y, x)};
}

void raiseSample(RadialSurfaceField& field, std::size_t slice, const PolarPoint& p)
{
    if (!(p.radius > 1e-8f))
        return;
    float& sample = field.Radii[slice * std::size_t(field.Samples) +
                                std::size_t(field.ColumnOf(Path4d::WrapAngle(p.angle)))];
    sample = std::max(sample, p.radius);
}

void raiseSample(RadialSurfaceField& field, std::size_t slice, float x, float y)
{
    raiseSample(field, slice, polarOf(x, y));
}

// Where the ray from the axis along (cs, sn) crosses the piece, as the
// distance along the ray (a small overshoot of either end counts as that
// end); below 0 when it does not.
float rayHit(const AtomicSegment& s, float cs, float sn)
{
    const float gx = s.End.x - s.Start.x, gy = s.End.y - s.Start.y;
    const float den = gx * sn - gy * cs;
    if (std::fabs(den) <= 1e-8f)
        return -1.0f;
    float t = -(s.Start.x * sn - s.Start.y * cs) / den;
    if (t < -1e-5f || t > 1.00001f)
        return -1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (s.Start.x + t * gx) * cs + (s.Start.y + t * gy) * sn;
}

// The columns a piece can be hit on: those between the angles of its ends
// (a piece that misses the axis subtends less than a half turn), two more
// on either side for the overshoot of its ends. A piece passing so near the
// axis that the overshoot could sweep wider is tried on every column.
struct ColumnSpan
{
    std::int64_t first = 0;
    std::int64_t count = 0;
};

ColumnSpan columnsOf(const PolarPoint& a, const PolarPoint& b, std::int32_t samples, float step)
{
    constexpr std::int64_t kMargin = 2;
    const ColumnSpan every{0, samples};
    const glm::vec2 d(b.x - a.x, b.y - a.y);
    const float length = std::hypot(d.x, d.y);
    const float nearest = length > 0.0f ? std::fabs(a.x * d.y - a.y * d.x) / length : a.radius;
    // An overshoot of 1e-5 of the length turns the end by about
    // 1e-5 * length / nearest; it must stay within the margin.
    if (!(nearest * float(kMargin) * step > 2e-5f * length))
        return every;
    const float from = a.angle;
    float turn = b.angle - from;
    if (turn > Math::kPiF)
        turn -= Math::kTwoPiF;
    else if (turn < -Math::kPiF)
        turn += Math::kTwoPiF;
    const float start = turn >= 0.0f ? from : from + turn;
    const auto first = std::int64_t(std::floor(start / step)) - kMargin;
    const auto last = std::int64_t(std::ceil((start + std::fabs(turn)) / step)) + kMargin;
    if (last - first + 1 >= samples)
        return every;
    return {first, last - first + 1};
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

    // Rays from the axis: the farthest crossing with the slice's pieces,
    // each piece tried only on the columns its angle spans. Every slice
    // writes its own row, and a maximum does not hang on the order.
    const float step = fieldColumnStep(samples);
    std::vector<float> cosines(static_cast<std::size_t>(samples));
    std::vector<float> sines(static_cast<std::size_t>(samples));
    for (std::int32_t j = 0; j < samples; ++j) {
        const float theta = Path4d::WrapAngle(float(j) * step);
        cosines[std::size_t(j)] = std::cos(theta);
        sines[std::size_t(j)] = std::sin(theta);
    }
    FourAxis::ParallelForLowestError(
        std::int64_t(collisionLayers.size()), 1, [&](std::int64_t slice) {
            float* row = field.Radii.data() + std::size_t(slice) * std::size_t(samples);
            for (const auto& contour : collisionLayers[std::size_t(slice)].Contours) {
                // A chained piece starts where the one before ended: that
                // point's angle is taken once.
                PolarPoint end;
                bool endKnown = false;
                for (const AtomicSegment& s : contour) {
                    const bool chained = endKnown && s.Start.x == end.x && s.Start.y == end.y;
                    const PolarPoint a = chained ? end : polarOf(s.Start.x, s.Start.y);
                    end = polarOf(s.End.x, s.End.y);
                    endKnown = true;
                    const ColumnSpan span = columnsOf(a, end, samples, step);
                    for (std::int64_t k = span.first; k < span.first + span.count; ++k) {
                        const std::size_t j = std::size_t(((k % samples) + samples) % samples);
                        const float hit = rayHit(s, cosines[j], sines[j]);
                        if (hit >= 0.0f && hit > row[j])
                            row[j] = hit;
                    }
                    // The pieces' own points, which a ray between columns
                    // may miss.
                    if (!chained)
                        raiseSample(field, std::size_t(slice), a);
                    raiseSample(field, std::size_t(slice), end);
                }
            }
        });

    // Mesh vertices on their nearest slice: tips between slices count too.
    if (!field.Heights.empty())
        for (const glm::vec3& v : vertices) {
            auto it = std::lower_bound(field.Heights.begin(), field.Heights.end(), v.z);
            std::size_t c = it == field.Heights.end() ? field.Heights.size() - 1
                                                      : std::size_t(it - field.Heights.begin());
            if (c > 0 &&
                !(std::fabs(field.Heights[c] - v.z) < std::fabs(field.Heights[c - 1] - v.z)))
                --c;
            raiseSample(field, c, v.x, v.y);
        }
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
