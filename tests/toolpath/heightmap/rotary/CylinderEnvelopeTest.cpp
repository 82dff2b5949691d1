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
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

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

namespace {

constexpr double kEnvelopeFamilySampling = 10.0;
constexpr double kEnvelopeMiss = 100000.0;

// A seeded part as a cylinder map: a section (a body of revolution whose
// radius steps and tapers along the axis, or a polygon turned to a random
// angle) with facet noise, a groove, a few rays that miss and a few that
// meet the part only past the axis.
fbvh::HeightMap<glm::vec3> seededEnvelopePart(std::uint32_t seed, int columns, int rows)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int sides = seed % 3 == 0 ? 0 : int(3 + seed % 5);
    const double turn = unit(random) * 2.0 * M_PI;
    const double base = 4.0 + 3.0 * unit(random), taper = unit(random) * 0.04;
    const int step = int(unit(random) * rows), groove = int(unit(random) * columns);
    fbvh::HeightMap<glm::vec3> map(columns, rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const double angle = 2.0 * M_PI * column / columns;
            double reach = base + taper * row + (row > step ? 0.8 : 0.0);
            if (sides > 0) {
                const double wedge = 2.0 * M_PI / sides;
                const double local = std::remainder(angle - turn, wedge);
                reach = reach * std::cos(M_PI / sides) / std::cos(local);
            }
            if (std::abs(column - groove) < 3)
                reach -= 0.6;
            reach += 0.01 * (unit(random) - 0.5);
            double z = kEnvelopeFamilySampling - reach;
            const double odd = unit(random);
            if (odd < 0.01)
                z = kEnvelopeMiss;
            else if (odd < 0.015)
                z = kEnvelopeFamilySampling + 2.0;
            map.data[std::size_t(row) * std::size_t(columns) + std::size_t(column)].z = float(z);
        }
    return map;
}

// A seeded smooth turned part: a radius that swells and narrows along the
// axis (so a cutter's farthest material often lies rows away from its
// own), round within facet noise, with a few rays that miss.
fbvh::HeightMap<glm::vec3> seededTurnedPart(std::uint32_t seed, int columns, int rows)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double base = 3.0 + 5.0 * unit(random), swell = 0.3 + 1.5 * unit(random);
    const double wave = 0.05 + 0.3 * unit(random), phase = unit(random) * 2.0 * M_PI;
    const double noise = 0.002 + 0.02 * unit(random);
    fbvh::HeightMap<glm::vec3> map(columns, rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const double reach =
                base + swell * std::sin(wave * row + phase) + noise * (unit(random) - 0.5);
            const double z = unit(random) < 0.005 ? kEnvelopeMiss : kEnvelopeFamilySampling - reach;
            map.data[std::size_t(row) * std::size_t(columns) + std::size_t(column)].z = float(z);
        }
    return map;
}

// The envelope by its definition: every ray within the cutter's reach on
// either side, out to a quarter turn, weighed in full.
fbvh::HeightMap<glm::vec3> everyRayWeighed(const fbvh::HeightMap<glm::vec3>& map, double radius,
                                           double pitch, const fbvh::KnifeProfile& knife)
{
    const int width = map.width, height = map.height;
    fbvh::HeightMap<glm::vec3> out = map;
    const auto material = [&](int row, int column) {
        const float z = map.data[std::size_t(row) * std::size_t(width) + std::size_t(column)].z;
        return z <= 10000.0f && radius - double(z) > 0.0 ? radius - double(z) : -1.0;
    };
    const double step = 2.0 * M_PI / width;
    const int quarter = std::min(width / 2, int(std::ceil(M_PI / 2.0 / step)));
    const int window = int(std::floor(knife.reach / pitch));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            double best = -std::numeric_limits<double>::infinity();
            for (int l = std::max(0, j - window); l <= std::min(height - 1, j + window); ++l) {
                const double u = std::fabs((l - j) * pitch);
                const double S = material(l, i);
                if (u < knife.reach && S >= 0.0)
                    best = std::max(best, S + knife.height(u));
            }
            for (int m = 1; m <= quarter; ++m) {
                const double c = std::cos(m * step), s = std::fabs(std::sin(m * step));
                if (c <= 0.0 || s <= 0.0)
                    break;
                for (const int side : {i + m, i - m}) {
                    if (m * 2 == width && side != i + m)
                        continue;
                    const int column = ((side % width) + width) % width;
                    for (int l = std::max(0, j - window); l <= std::min(height - 1, j + window);
                         ++l) {
                        const double v = (l - j) * pitch;
                        const double S = material(l, column);
                        if (std::fabs(v) < knife.reach && S >= 0.0)
                            best = std::max(best, fbvh::cylinderDemand(knife, S, c, s, v));
                    }
                }
            }
            float& z = out.data[std::size_t(j) * std::size_t(width) + std::size_t(i)].z;
            if (best != -std::numeric_limits<double>::infinity())
                z = float(radius - std::max(best, 0.0));
            else if (z <= 10000.0f && double(z) > radius)
                z = float(radius);
        }
    return out;
}

} // namespace

// The envelope passes over the rays its bounds show cannot raise the
// answer: over seeded sections (round with steps, tapers and grooves,
// polygons at random turns, facet noise, missing rays and rays past the
// axis) and every cutter kind, and over smooth turned parts under balls
// of several sizes, with and without an allowance, its answers are bit
// for bit those of every ray weighed in full.
TEST(CylinderEnvelope, TheBoundedWalkAnswersAsEveryRayWeighed)
{
    struct Knife
    {
        const char* name;
        int kind;
        float size, angle, lift, tip, taper;
    };
    const Knife knives[] = {
        {"flat end 2", 0, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f},
        {"V 30 degrees, tip 0.1", 1, 1.6f, 30.0f, 0.05f, 0.1f, 10.0f},
        {"ball 1.5", 2, 1.5f, 0.0f, 0.1f, 0.0f, 10.0f},
        {"tapered ball", 3, 2.0f, 10.0f, 0.0f, 0.3f, 4.0f},
    };
    const Knife balls[] = {
        {"ball 1", 2, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f},
        {"ball 3.175, allowance 0.2", 2, 3.175f, 0.0f, 0.2f, 0.0f, 10.0f},
        {"ball 6", 2, 6.0f, 0.0f, 0.0f, 0.0f, 10.0f},
    };
    struct Part
    {
        std::uint32_t seed;
        bool turned;
    };
    const Part parts[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, true}};
    for (const Part& part : parts) {
        const std::uint32_t seed = part.seed;
        const int columns = part.turned ? 200 + int(seed) * 31 : 90 + int(seed) * 23;
        const int rows = part.turned ? 24 : 14 + int(seed) * 3;
        const double pitch = seed % 2 == 0 ? 0.1 : 0.13;
        const fbvh::HeightMap<glm::vec3> map = part.turned
                                                   ? seededTurnedPart(seed, columns, rows)
                                                   : seededEnvelopePart(seed, columns, rows);
        const auto kinds = part.turned ? std::vector<Knife>(std::begin(balls), std::end(balls))
                                       : std::vector<Knife>(std::begin(knives), std::end(knives));
        for (const Knife& k : kinds) {
            fbvh::FBVH engine;
            engine.cellSize = 0.05f;
            engine.genKnifeHeightMap(k.kind, k.size, k.size, k.angle, k.lift, k.tip, k.taper);
            ASSERT_TRUE(engine.knifeProfile.known()) << k.name;
            fbvh::HeightMap<glm::vec3> out;
            fbvh::cylinderCutterEnvelope(map, kEnvelopeFamilySampling, pitch, engine.knifeProfile,
                                         out);
            const fbvh::HeightMap<glm::vec3> expected =
                everyRayWeighed(map, kEnvelopeFamilySampling, pitch, engine.knifeProfile);
            ASSERT_EQ(out.data.size(), expected.data.size());
            int different = 0;
            std::size_t first = 0;
            for (std::size_t at = 0; at < out.data.size(); ++at)
                if (std::memcmp(&out.data[at], &expected.data[at], sizeof(glm::vec3)) != 0) {
                    first = different++ == 0 ? at : first;
                }
            EXPECT_EQ(different, 0)
                << "seed " << seed << ", " << k.name << ": cell " << first << " is "
                << out.data[first].z << " for " << expected.data[first].z;
        }
    }
}

// The last envelope is kept for the same map and cutter; whatever changed
// since (one ray's depth, the cutter's allowance, the pitch, the sampling
// circle) is weighed anew, and the same map again answers as before.
TEST(CylinderEnvelope, AnythingChangedSinceTheLastEnvelopeIsWeighedAnew)
{
    struct Call
    {
        const char* change;
        double radius, pitch;
        float lift;
        bool raiseOneRay;
    };
    const Call calls[] = {
        {"first", kEnvelopeFamilySampling, 0.1, 0.0f, false},
        {"the same again", kEnvelopeFamilySampling, 0.1, 0.0f, false},
        {"one ray's depth", kEnvelopeFamilySampling, 0.1, 0.0f, true},
        {"the allowance", kEnvelopeFamilySampling, 0.1, 0.2f, true},
        {"the pitch", kEnvelopeFamilySampling, 0.13, 0.2f, true},
        {"the sampling circle", kEnvelopeFamilySampling + 0.5, 0.13, 0.2f, true},
        {"back to the first", kEnvelopeFamilySampling, 0.1, 0.0f, false},
    };
    const fbvh::HeightMap<glm::vec3> first = seededEnvelopePart(7, 120, 16);
    fbvh::HeightMap<glm::vec3> raised = first;
    raised.data[std::size_t(8) * 120 + 40].z -= 0.7f;
    for (const Call& call : calls) {
        fbvh::FBVH engine;
        engine.cellSize = 0.05f;
        engine.genKnifeHeightMap(2, 1.5f, 1.5f, 0.0f, call.lift, 0.0f, 10.0f);
        const fbvh::HeightMap<glm::vec3>& map = call.raiseOneRay ? raised : first;
        fbvh::HeightMap<glm::vec3> out;
        fbvh::cylinderCutterEnvelope(map, call.radius, call.pitch, engine.knifeProfile, out);
        const fbvh::HeightMap<glm::vec3> expected =
            everyRayWeighed(map, call.radius, call.pitch, engine.knifeProfile);
        ASSERT_EQ(out.data.size(), expected.data.size()) << call.change;
        EXPECT_EQ(
            std::memcmp(out.data.data(), expected.data.data(), out.data.size() * sizeof(glm::vec3)),
            0)
            << call.change;
    }
}
