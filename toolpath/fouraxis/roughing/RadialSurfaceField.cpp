#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/rest/RotaryAngles.h"

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

namespace {

float fieldColumnStep(std::int32_t samples)
{
    return Math::kTwoPiF / float(samples);
}

void raiseSample(RadialSurfaceField& field, std::size_t slice, float x, float y)
{
    const float r = std::hypot(x, y);
    if (!(r > 1e-8f))
        return;
    float& sample = field.Radii[slice * std::size_t(field.Samples) +
                                std::size_t(field.ColumnOf(Path4d::WrapAngle(std::atan2(y, x))))];
    sample = std::max(sample, r);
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

    // Rays from the axis: the farthest crossing with the slice's pieces.
    const float step = fieldColumnStep(samples);
    FourAxis::ParallelForLowestError(
        std::int64_t(field.Radii.size()), 256, [&](std::int64_t index) {
            const std::size_t c = std::size_t(index) / std::size_t(samples);
            const std::int64_t j = index % samples;
            const float theta = Path4d::WrapAngle(float(j) * step);
            const float cs = std::cos(theta), sn = std::sin(theta);
            float best = 0.0f;
            for (const auto& contour : collisionLayers[c].Contours)
                for (const AtomicSegment& s : contour) {
                    const float gx = s.End.x - s.Start.x, gy = s.End.y - s.Start.y;
                    const float den = gx * sn - gy * cs;
                    if (std::fabs(den) <= 1e-8f)
                        continue;
                    float t = -(s.Start.x * sn - s.Start.y * cs) / den;
                    if (t < -1e-5f || t > 1.00001f)
                        continue;
                    t = std::clamp(t, 0.0f, 1.0f);
                    const float hit = (s.Start.x + t * gx) * cs + (s.Start.y + t * gy) * sn;
                    if (hit >= 0.0f && hit > best)
                        best = hit;
                }
            field.Radii[std::size_t(index)] = best;
        });

    // The pieces' own points, which a ray between columns may miss.
    for (std::size_t c = 0; c < collisionLayers.size(); ++c)
        for (const auto& contour : collisionLayers[c].Contours)
            for (const AtomicSegment& s : contour) {
                raiseSample(field, c, s.Start.x, s.Start.y);
                raiseSample(field, c, s.End.x, s.End.y);
            }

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
