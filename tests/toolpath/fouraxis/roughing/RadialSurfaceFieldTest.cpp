// The axial roughing's surface field: the largest radius of a slice's pieces
// on every column, whichever pieces the build tries on which columns.
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using CoarsePath4d::AtomicSegment;
using CoarsePath4d::RoughingLayer;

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
    CoarsePath4d::RadialSurfaceField ends;
    ends.Samples = samples;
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
            radii[c * std::size_t(samples) + std::size_t(j)] = best;
        }
    for (std::size_t c = 0; c < layers.size(); ++c)
        for (const auto& contour : layers[c].Contours)
            for (const AtomicSegment& s : contour)
                for (const glm::vec3& p : {s.Start, s.End}) {
                    const float r = std::hypot(p.x, p.y);
                    if (!(r > 1e-8f))
                        continue;
                    float& sample =
                        radii[c * std::size_t(samples) +
                              std::size_t(ends.ColumnOf(Path4d::WrapAngle(std::atan2(p.y, p.x))))];
                    sample = std::max(sample, r);
                }
    return radii;
}

// The field built, compared with that bit for bit.
testing::AssertionResult sameAsEveryPieceOnEveryColumn(const std::vector<RoughingLayer>& layers,
                                                       std::int32_t samples)
{
    const CoarsePath4d::RadialSurfaceField field =
        CoarsePath4d::BuildRadialSurfaceField(layers, {}, samples);
    const std::vector<float> expected = everyPieceOnEveryColumn(layers, samples);
    if (field.Radii.size() != expected.size())
        return testing::AssertionFailure()
               << field.Radii.size() << " samples for " << expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (field.Radii[i] != expected[i])
            return testing::AssertionFailure()
                   << "sample " << i << ": " << field.Radii[i] << " for " << expected[i];
    return testing::AssertionSuccess();
}

} // namespace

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
        layer.Contours.push_back({piece({-5.0f, 0.3f}, {-5.0f, -0.4f}, layer.Height),
                                  piece({-5.0f, -0.4f}, {-4.0f, -2.0f}, layer.Height)});
        layer.Contours.push_back({piece({-8.0f, 0.0f}, {8.0f, 0.0f}, layer.Height),
                                  piece({-8.0f, 1e-4f}, {8.0f, -1e-4f}, layer.Height),
                                  piece({3.0f, 3.0f}, {3.0f, 3.0f}, layer.Height),
                                  piece({0.0f, 0.0f}, {6.0f, 1.0f}, layer.Height),
                                  piece({9.0f, 9.0f}, {9.5f, 8.0f}, layer.Height)});
    }
    for (const std::int32_t samples : {16, 360, 738, 1021}) {
        SCOPED_TRACE(samples);
        EXPECT_TRUE(sameAsEveryPieceOnEveryColumn(layers, samples));
    }
}

TEST(RadialSurfaceField, PointsAHairFromHalfwayAndEndsAtAColumnAsIfEveryPieceWereTried)
{
    // The build names a point's column and a piece's columns from a cheap
    // angle; where that angle cannot tell, at a hair from halfway between
    // two columns or from a column's own ray, the field is still the one of
    // every piece on every column.
    for (const std::int32_t samples : {360, 738}) {
        SCOPED_TRACE(samples);
        const double step = Math::kTwoPi / double(samples);
        const auto at = [](double radius, double angle) {
            return glm::vec2(float(radius * std::cos(angle)), float(radius * std::sin(angle)));
        };
        const std::vector<double> hairs{0.0,   2e-8,   -2e-8,   5e-8,  -5e-8, 1e-7,  -1e-7,
                                        2e-7,  -2e-7,  3e-7,    -3e-7, 5e-7,  -5e-7, 1e-6,
                                        -1e-6, 1.5e-6, -1.5e-6, 2e-6,  -2e-6, 1e-5,  -1e-5};
        // A slice each, so that no other point hides where one went: short
        // pieces ending a hair from halfway, the highest of their slice,
        // the second within the wedge between two column rays where the
        // first ended; pieces ending and starting a hair from the column's
        // ray; a tiny one across it.
        std::vector<RoughingLayer> layers;
        for (const std::int32_t j : {0, 1, samples / 4, samples / 2, samples - 2, samples - 1})
            for (const double hair : hairs) {
                const double halfway = (double(j) + 0.5) * step + hair;
                const double column = double(j) * step + hair;
                RoughingLayer layer;
                layer.Height = float(layers.size());
                layer.Contours.push_back(
                    {piece(at(20.0, halfway - 0.4 * step), at(20.0, halfway - 0.3 * step),
                           layer.Height),
                     piece(at(20.0, halfway - 0.3 * step), at(20.0, halfway), layer.Height),
                     piece(at(14.0, column - 2.0 * step), at(14.1, column), layer.Height),
                     piece(at(9.0, column), at(9.2, column + 2.0 * step), layer.Height),
                     piece(at(7.0, column - 1e-6), at(7.0, column + 1e-6), layer.Height)});
                layers.push_back(layer);
            }
        EXPECT_TRUE(sameAsEveryPieceOnEveryColumn(layers, samples));
    }
}

TEST(RadialSurfaceField, SlicesGiveTheFieldOfTheirUnoffsetLayers)
{
    // Closed rings repeating their first point, an open chain, a near
    // repeat too short to be a piece, a contour of one point, a slice with
    // no piece at all (no row) and mesh vertices between the slices.
    const auto ring = [](glm::vec2 centre, float radius, int corners, float z) {
        Path4d::SliceContour contour;
        for (int k = 0; k <= corners; ++k) {
            const float a = Math::kTwoPiF * float(k % corners) / float(corners);
            contour.emplace_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)), z);
        }
        return contour;
    };
    Path4d::SlicedLayers slices;
    slices[0] = {ring({0.5f, -0.25f}, 12.0f, 400, 0.0f),
                 {{-3.0f, 1.0f, 0.0f}, {-3.0f, -1.0f, 0.0f}, {-2.0f, -4.0f, 0.0f}}};
    slices[1] = {{{2.0f, 2.0f, 0.5f}}, {}};
    slices[2] = {{{4.0f, 0.0f, 1.0f}},
                 {{5.0f, 0.0f, 1.0f}, {5.0f, 1e-8f, 1.0f}, {5.0f, 2.0f, 1.0f}},
                 {{-6.0f, 0.0f, 1.0f}, {-6.0f, 3.0f, 1.0f}}};
    slices[4] = {ring({0.0f, 0.0f}, 8.0f, 7, 2.0f), ring({0.0f, 0.0f}, 3.0f, 50, 2.0f)};
    const std::vector<glm::vec3> vertices{{13.0f, 0.1f, 0.3f},  {-9.0f, -2.0f, 1.6f},
                                          {0.0f, 20.0f, 5.0f},  {1.0f, 1.0f, -1.0f},
                                          {-7.0f, 0.0f, 0.75f}, {0.0f, 0.0f, 1.0f}};
    const std::vector<RoughingLayer> layers = CoarsePath4d::UnoffsetLayersFromSlices(slices);
    for (const std::int32_t samples : {16, 738}) {
        SCOPED_TRACE(samples);
        const CoarsePath4d::RadialSurfaceField fromSlices =
            CoarsePath4d::BuildRadialSurfaceField(slices, vertices, samples);
        const CoarsePath4d::RadialSurfaceField fromLayers =
            CoarsePath4d::BuildRadialSurfaceField(layers, vertices, samples);
        EXPECT_EQ(fromSlices.Heights, (std::vector<float>{0.0f, 1.0f, 2.0f}));
        EXPECT_EQ(fromSlices.Heights, fromLayers.Heights);
        ASSERT_EQ(fromSlices.Radii.size(), fromLayers.Radii.size());
        for (std::size_t i = 0; i < fromLayers.Radii.size(); ++i)
            ASSERT_EQ(fromSlices.Radii[i], fromLayers.Radii[i]) << "sample " << i;
    }
}
