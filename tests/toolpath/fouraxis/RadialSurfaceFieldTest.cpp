// The axial roughing's surface field: the largest radius of a slice's pieces
// on every column, whichever pieces the build tries on which columns.
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/rest/RotaryAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using CoarsePath4d::AtomicSegment;
using CoarsePath4d::RoughingLayer;

// The bounds are taken per component, so they hold whichever way the segment runs.
AtomicSegment piece(glm::vec2 a, glm::vec2 b, float z)
{
    AtomicSegment s;
    s.Start = glm::vec3(a, z);
    s.End = glm::vec3(b, z);
    s.BoundsMin = glm::min(s.Start, s.End);
    s.BoundsMax = glm::max(s.Start, s.End);
    return s;
}

// Every piece tried on every column, then every piece's ends raised.
std::vector<float> everyPieceOnEveryColumn(const std::vector<RoughingLayer>& layers,
                                           std::int32_t samples)
{
    // Serves only for its ColumnOf, which needs Samples set: the ends below then land in the same
    // column as the field's own rounding puts them.
    CoarsePath4d::RadialSurfaceField ends;
    ends.Samples = samples;
    // One row of samples per layer, column j of layer c at c * samples + j. Zero stands for a
    // column that nothing reaches.
    std::vector<float> radii(layers.size() * std::size_t(samples), 0.0f);
    const float step = Math::kTwoPiF / float(samples);
    for (std::size_t c = 0; c < layers.size(); ++c)
        for (std::int32_t j = 0; j < samples; ++j) {
            const float theta = Path4d::WrapAngle(float(j) * step);
            const float cs = std::cos(theta), sn = std::sin(theta);
            float best = 0.0f;
            for (const auto& contour : layers[c].Contours)
                for (const AtomicSegment& s : contour) {
                    const float gx = s.End.x - s.Start.x, gy = s.End.y - s.Start.y;
                    // The column is a ray from the axis along (cs, sn), and the crossing is where
                    // the piece's cross product with that direction vanishes. A denominator near
                    // zero means a piece parallel to the ray or without length, which counts
                    // through its ends alone.
                    const float den = gx * sn - gy * cs;
                    if (std::fabs(den) <= 1e-8f)
                        continue;
                    // For the ray at angle 0 and a piece from (5, -1) to (5, 1), den = -2 and t =
                    // 0.5, giving a hit at 5.
                    float t = -(s.Start.x * sn - s.Start.y * cs) / den;
                    // The slack keeps a ray through a shared corner from slipping between two
                    // pieces; the clamp then puts the point back on the piece.
                    if (t < -1e-5f || t > 1.00001f)
                        continue;
                    t = std::clamp(t, 0.0f, 1.0f);
                    const float hit = (s.Start.x + t * gx) * cs + (s.Start.y + t * gy) * sn;
                    // A negative hit lies on the far side of the axis and belongs to the column
                    // half a turn away.
                    if (hit >= 0.0f && hit > best)
                        best = hit;
                }
            radii[c * std::size_t(samples) + std::size_t(j)] = best;
        }
    // This pass must follow the first, which assigns its samples and would overwrite raised ones.
    // It catches corners that fall between two rays.
    for (std::size_t c = 0; c < layers.size(); ++c)
        for (const auto& contour : layers[c].Contours)
            for (const AtomicSegment& s : contour)
                for (const glm::vec3& p : {s.Start, s.End}) {
                    const float r = std::hypot(p.x, p.y);
                    // A point on the axis has no angle, so it raises no column.
                    if (!(r > 1e-8f))
                        continue;
                    float& sample =
                        radii[c * std::size_t(samples) +
                              std::size_t(ends.ColumnOf(Path4d::WrapAngle(std::atan2(p.y, p.x))))];
                    sample = std::max(sample, r);
                }
    return radii;
}

} // namespace

// The comparison is exact, so a change to the order of the float operations in either the field or
// the reference can fail it.
TEST(RadialSurfaceField, EveryColumnHoldsTheFarthestPieceAsIfEveryPieceWereTried)
{
    // Closed rings round the axis at many sizes, open chains across the
    // seam at a half turn, pieces through and beside the axis, a piece of
    // no length and a broken chain: the same samples, bit for bit.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<RoughingLayer> layers(4);
    for (std::size_t c = 0; c < layers.size(); ++c) {
        RoughingLayer& layer = layers[c];
        layer.Height = float(c);
        // With 3 corners a single piece crosses many columns; with 400 corners and 16 samples
        // about 25 pieces share the gap between two columns.
        for (const int corners : {3, 7, 50, 400}) {
            std::vector<AtomicSegment> ring;
            const float radius = 2.0f + 20.0f * unit(random);
            const glm::vec2 centre(3.0f * unit(random) - 1.5f, 3.0f * unit(random) - 1.5f);
            for (int k = 0; k < corners; ++k) {
                const float a0 = Math::kTwoPiF * float(k) / float(corners);
                const float a1 = Math::kTwoPiF * float(k + 1) / float(corners);
                ring.push_back(piece(centre + radius * glm::vec2(std::cos(a0), std::sin(a0)),
                                     centre + radius * glm::vec2(std::cos(a1), std::sin(a1)),
                                     layer.Height));
            }
            layer.Contours.push_back(ring);
        }
        // The first piece crosses y = 0 at x = -5, so its ends have angles near +pi and near -pi.
        layer.Contours.push_back({piece({-5.0f, 0.3f}, {-5.0f, -0.4f}, layer.Height),
                                  piece({-5.0f, -0.4f}, {-4.0f, -2.0f}, layer.Height)});
        // The first piece lies along the ray at angle 0 and is skipped there; other rays meet it
        // at the axis with a hit of about 0. Its radius of 8 therefore comes from its ends.
        layer.Contours.push_back({piece({-8.0f, 0.0f}, {8.0f, 0.0f}, layer.Height),
                                  piece({-8.0f, 1e-4f}, {8.0f, -1e-4f}, layer.Height),
                                  piece({3.0f, 3.0f}, {3.0f, 3.0f}, layer.Height),
                                  piece({0.0f, 0.0f}, {6.0f, 1.0f}, layer.Height),
                                  piece({9.0f, 9.0f}, {9.5f, 8.0f}, layer.Height)});
    }
    // Even counts put a column at the half turn, the odd 1021 has none there.
    for (const std::int32_t samples : {16, 360, 738, 1021}) {
        SCOPED_TRACE(samples);
        const CoarsePath4d::RadialSurfaceField field =
            CoarsePath4d::BuildRadialSurfaceField(layers, {}, samples);
        const std::vector<float> expected = everyPieceOnEveryColumn(layers, samples);
        ASSERT_EQ(field.Radii.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(field.Radii[i], expected[i]) << "sample " << i;
    }
}
