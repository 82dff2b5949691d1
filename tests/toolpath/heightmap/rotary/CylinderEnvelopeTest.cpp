// The cutter's envelope over a cylinder map against the geometry worked
// out by hand: a turned part (radius 12) with a flat 9 from the axis, its
// normal at angle 0, sampled by rays from a circle of radius 18. A cutter
// standing on the ray 15 degrees round from the flat's middle tilts
// against the flat, and its side farther from the middle goes deepest:
// a flat end's corner at reach 2 must stay on the flat, so its tip stands
// at (9 + 2 sin 15) / cos 15; a ball's centre 2 off the flat, so its tip
// at 11 / cos 15 - 2; a V's flat tip (0.2) as the flat end's corner. On
// the round part's side every cutter stands on the surface (radius 12).

#include "toolpath/heightmap/rotary/CylinderEnvelope.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEnvelopeSampling = 18.0;
constexpr double kEnvelopeRound = 12.0;
constexpr double kEnvelopeFlat = 9.0;
constexpr int kEnvelopeColumns = 2400;
constexpr int kEnvelopeRows = 61;
constexpr double kEnvelopePitch = 0.05;

double flattenedSurfaceAt(double angle)
{
    const double c = std::cos(angle);
    return c > kEnvelopeFlat / kEnvelopeRound ? kEnvelopeFlat / c : kEnvelopeRound;
}

fbvh::HeightMap<glm::vec3> flattenedPart()
{
    fbvh::HeightMap<glm::vec3> map(kEnvelopeColumns, kEnvelopeRows);
    for (int row = 0; row < kEnvelopeRows; ++row)
        for (int column = 0; column < kEnvelopeColumns; ++column)
            map.data[std::size_t(row) * kEnvelopeColumns + std::size_t(column)].z = float(
                kEnvelopeSampling - flattenedSurfaceAt(2.0 * M_PI * column / kEnvelopeColumns));
    return map;
}

struct EnvelopeCase
{
    const char* cutter;
    int kind;
    float angle, tip;
    double degrees;
    double tipRadius;
};

TEST(CylinderEnvelope, ACutterBesideAFlatStaysOnItAtItsOwnAngle)
{
    const double s = std::sin(15.0 * M_PI / 180.0), c = std::cos(15.0 * M_PI / 180.0);
    const EnvelopeCase cases[] = {
        {"flat end", 0, 0.0f, 0.0f, 15.0, (kEnvelopeFlat + 2.0 * s) / c},
        {"ball", 2, 0.0f, 0.0f, 15.0, (kEnvelopeFlat + 2.0) / c - 2.0},
        {"V 30 degrees", 1, 30.0f, 0.2f, 15.0, (kEnvelopeFlat + 0.2 * s) / c},
        {"flat end on the round side", 0, 0.0f, 0.0f, 180.0, kEnvelopeRound},
        {"ball on the round side", 2, 0.0f, 0.0f, 180.0, kEnvelopeRound},
    };
    const fbvh::HeightMap<glm::vec3> map = flattenedPart();
    for (const EnvelopeCase& e : cases) {
        fbvh::FBVH engine;
        engine.cellSize = 0.05f;
        engine.genKnifeHeightMap(e.kind, 4.0f, 4.0f, e.angle, 0.0f, e.tip, 10.0f);
        ASSERT_TRUE(engine.knifeProfile.known()) << e.cutter;
        fbvh::HeightMap<glm::vec3> out;
        fbvh::cylinderCutterEnvelope(map, kEnvelopeSampling, kEnvelopePitch, engine.knifeProfile,
                                     out);
        ASSERT_EQ(out.width, kEnvelopeColumns);
        ASSERT_EQ(out.height, kEnvelopeRows);
        const int column = int(std::lround(e.degrees / 360.0 * kEnvelopeColumns));
        const double tip = kEnvelopeSampling -
                           out.data[std::size_t(kEnvelopeRows / 2) * kEnvelopeColumns + column].z;
        // Never below the surface; above it by no more than the rays'
        // spacing lets the nearest sample stand off.
        EXPECT_GE(tip, e.tipRadius - 0.005) << e.cutter;
        EXPECT_LE(tip, e.tipRadius + 0.02) << e.cutter;
    }
}

// No material under the cutter keeps the cell's own depth; a ray that met
// the part only past the axis stops the tip on it.
TEST(CylinderEnvelope, NoMaterialKeepsTheCellAndStopsOnTheAxis)
{
    fbvh::HeightMap<glm::vec3> map(8, 3);
    for (glm::vec3& cell : map.data)
        cell.z = 100000.0f;
    map.data[std::size_t(1) * 8 + 3].z = float(kEnvelopeSampling + 4.0);
    fbvh::FBVH engine;
    engine.cellSize = 0.05f;
    engine.genKnifeHeightMap(0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    fbvh::HeightMap<glm::vec3> out;
    fbvh::cylinderCutterEnvelope(map, kEnvelopeSampling, 1.0, engine.knifeProfile, out);
    EXPECT_FLOAT_EQ(out.data[0].z, 100000.0f);
    EXPECT_FLOAT_EQ(out.data[std::size_t(1) * 8 + 3].z, float(kEnvelopeSampling));
}

} // namespace
