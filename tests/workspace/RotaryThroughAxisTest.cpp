// Rotary carving of parts of revolution through the facade, from a fresh
// data folder with the shipped defaults, on the default 35 mm bar (round
// and square): the part of the report (radius 8 to 18 over 70 mm, a groove
// and a flat across its belly, so it stands out of the bar) and a seeded
// family of others (flats, grooves, bellies just under and over the bar,
// ends off the centre). Each is carved as the guided road makes it (a
// roughing and a finishing operation) and as a custom "Rotary Carving"
// with one cutter, the job exported, and the program judged against the
// part's exact surface: no cut past the axis, no cutter inside the part
// beyond the grid's tolerance, every lateral and rotary rapid 3 mm clear
// of the bar and clear of the part. ROTARY_SEEDS=N runs N seeds.

#include "tests/workspace/RotaryCarving.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace turned = brenwick::test::turned;

// The tip at its own angle stays within the cylinder map's cell (0.05) and
// the writer's merging of heights within 0.05; the whole cutter besides
// within the 0.1 the passes' fill moves may dip below the map and the
// footprint's cells on a curved surface.
constexpr double kTipTolerance = 0.1;
constexpr double kCutterTolerance = 0.2;
constexpr double kBarClearance = 3.0;

using rotarycarving::Carving;

class RotaryThroughAxis : public rotarycarving::RotaryCarving
{
protected:
    turned::Verdict carve(Carving& carving)
    {
        QList<Paths*> paths;
        for (auto& path : carving.operations) {
            EXPECT_EQ(Interaction::getInstance()->generateRotationReliefPath(path.get()), 0);
            EXPECT_FALSE(path->getMapGcodeMeshesUuid().empty());
            paths.push_back(path.get());
        }
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode(paths, false, false);
        EXPECT_FALSE(program.empty());
        if (const char* keep = std::getenv("ROTARY_KEEP_JOB"))
            std::ofstream(std::string(keep) + "-" + std::to_string(++kept) + ".nc") << program;
        return turned::judgeProgram(program, *part, placed, carving.cutters);
    }

    void expectSound(const turned::Verdict& v, const char* road)
    {
        SCOPED_TRACE(road);
        EXPECT_GT(v.moves, 100u);
        EXPECT_EQ(v.cutsPastAxis, 0u) << "deepest " << v.lowestCut.say();
        EXPECT_GE(v.lowestCut.value, 0.0) << v.lowestCut.say();
        EXPECT_LE(v.tipGouge(), kTipTolerance) << v.tipClearance.say();
        EXPECT_LE(v.gouge(), cutterTolerance) << v.clearance.say();
        const double clear = std::max(barRadius + kBarClearance, part->largestRadius());
        EXPECT_GE(v.lowestSideRapid.value, clear - 0.01) << v.lowestSideRapid.say();
        std::cout << "[ rotary ] " << road << ": lowest cut Z " << v.lowestCut.value << ", gouge "
                  << v.gouge() << " (the tip " << v.tipGouge() << "), lowest lateral rapid "
                  << v.lowestSideRapid.value - barRadius << " above the bar\n";
    }

    void carveBoth(const turned::TurnedPart& shape, bool round)
    {
        part = &shape;
        ASSERT_NO_FATAL_FAILURE(openPart(shape, round));
        Carving g = guided();
        expectSound(carve(g), "guided");
        Carving c = custom();
        expectSound(carve(c), "custom");
    }

    int kept = 0;
    double cutterTolerance = kCutterTolerance;
    const turned::TurnedPart* part = nullptr;
};

TEST_F(RotaryThroughAxis, TheBellyWithAFlatOnTheRoundBar)
{
    carveBoth(turned::bellyWithFlatAndGroove(), true);
}

TEST_F(RotaryThroughAxis, TheBellyWithAFlatOnTheSquareBar)
{
    carveBoth(turned::bellyWithFlatAndGroove(), false);
}

// A shape the carving was not tuned on: a slender part, half the bar's
// size (so a cutter's width spans three times the angle it spans on the
// sampling circle), with two flats off the Y = 0 plane that overlap along
// the axis, one across a groove. A flat end's corner beside a flat stands
// where the part's surface is three times as far round as on the circle:
// the whole cutter stays within the 0.1 a finish may leave.
TEST_F(RotaryThroughAxis, TwoFlatsAtOtherAnglesOnASlenderPart)
{
    cutterTolerance = 0.1;
    turned::TurnedPart slender;
    slender.profile = {{0, 6}, {12, 9}, {40, 9}, {55, 7}};
    slender.grooves = {{30, 33, 1.5}};
    slender.flats = {{8, 36, 6.0, 70.0 * M_PI / 180.0}, {20, 50, 6.5, 215.0 * M_PI / 180.0}};
    slender.shift = 7.0;
    SCOPED_TRACE(slender.describe());
    carveBoth(slender, true);
}

// One part a seed, on a fresh facade each; the seed and the part are said
// on failure.
class RotaryThroughAxisFamily : public RotaryThroughAxis,
                                public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(RotaryThroughAxisFamily, NoCutPastTheAxisOrIntoThePart)
{
    const uint32_t seed = GetParam();
    const turned::TurnedPart shape = turned::seededPart(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + shape.describe());
    carveBoth(shape, seed % 2 == 0);
}

std::vector<uint32_t> familySeeds()
{
    const char* asked = std::getenv("ROTARY_SEEDS");
    const int n = asked ? std::max(1, std::atoi(asked)) : 4;
    std::vector<uint32_t> seeds;
    for (int k = 0; k < n; ++k)
        seeds.push_back(uint32_t(1820 + k));
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeded, RotaryThroughAxisFamily, ::testing::ValuesIn(familySeeds()));

} // namespace
