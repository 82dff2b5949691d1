// The holes of a model sorted into claimed, large and small, in key order,
// and the top-view openings tied to exactly one circular through hole or
// counted as unresolved. Openings are written by hand here; the STEP hole
// questions answer from a fake.

#include "tests/toolpath/heightmap/pocket/HoleScene.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using PocketRoughHoleAnalysis::buildPocketRoughHoleFeatureSets;
using pockettest::FakeHoleTable;
using pockettest::Opening;
using pockettest::PocketRoughScene;
using StepFaceSelection::EnclosedHorizontalPlaneFeature;

// Keeps the order of the holes, so comparing the keys also checks how the sets are sorted.
std::vector<std::string> keysOf(const std::vector<PocketRoughHoleFeature>& holes)
{
    std::vector<std::string> keys;
    for (const PocketRoughHoleFeature& h : holes)
        keys.push_back(h.key);
    return keys;
}

// `holes` puts its fake answers in place when the fixture is built, before SetUp runs. Tests fill
// its records afterwards, since the answers are read at the time of each call.
class HoleClassification : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        part = stepBoxes({{{0, 0, 0}, {40, 30, 8}}});
        id = part->uuid;
    }
    // An opening of the part's top view along `o`.
    PocketRoughThroughContourFeature opening(int32_t index, const Opening& o, bool special = false)
    {
        PocketRoughThroughContourFeature f;
        f.objectId = id;
        f.contourIndex = index;
        f.specialOpening = special;
        // The corners run counter-clockwise from the lower left, and the bounds below repeat the
        // same rectangle.
        f.points = {{o.x0, o.y0}, {o.x1, o.y0}, {o.x1, o.y1}, {o.x0, o.y1}};
        f.hasBounds = true;
        f.minX = o.x0;
        f.maxX = o.x1;
        f.minY = o.y0;
        f.maxY = o.y1;
        // The shorter side counts as the diameter: a slot from 20 to 22 by 5 to 12 gives 2.
        f.diameter = std::min(o.x1 - o.x0, o.y1 - o.y0);
        return f;
    }
    // The wall ids follow from the seed: floor 20 gets walls 21 and 22. `width` becomes the
    // smallest span, the size the floor is sorted by.
    static EnclosedHorizontalPlaneFeature floor(Mesh* mesh, int32_t seed, double width,
                                                bool blindHoleBottom = false)
    {
        EnclosedHorizontalPlaneFeature e;
        e.meshUuid = mesh->uuid;
        e.seedFaceId = seed;
        e.faceIds = {seed};
        e.wallFaceIds = {seed + 1, seed + 2};
        e.isBlindHoleBottom = blindHoleBottom;
        e.minSpan = width;
        e.depth = 2.0;
        return e;
    }

    FakeHoleTable holes;
    Mesh* part = nullptr;
    std::string id;
};

TEST_F(HoleClassification, SizesClaimsAndKeyOrder)
{
    const Opening o{1, 1, 2, 2};
    // The floor face is 100 plus the hole id, so hole 9 has floor 109 and floor ids cannot be
    // confused with the small wall ids.
    auto blind = [&](int32_t hole, double diameter, std::vector<int32_t> walls) {
        StepFaceSelection::TopViewCircularHoleFeature h =
            FakeHoleTable::hole(part, hole, diameter, o, std::move(walls), true);
        h.bottomFaceIds = {100 + hole};
        return h;
    };
    // Hole 9 comes twice, with 3.195 and then 1.0. The first record counts, so it is large; taking
    // the second would make it small. Hole 10 is small at 3.19, hole 11 is claimed and hole 12 is
    // too tiny at 0.05.
    holes.holes = {blind(9, 3.195, {1}), blind(10, 3.19, {2}), blind(9, 1.0, {3}),
                   blind(11, 5.0, {4}), blind(12, 0.05, {5})};
    holes.identities = holes.holes;
    // Floor 20 is an ordinary walled floor and becomes a hole. Floor 30 is marked as the bottom of
    // a blind hole and appears in none of the sets, and floor 40 is too narrow at 0.05.
    holes.floors = {floor(part, 20, 1.5), floor(part, 30, 2.0, true), floor(part, 40, 0.05)};
    // A thread item takes holes 11 and 12; 12 is too small to be a hole.
    holes.items.threadItems = {{{id, {4, 5}}}};

    const PocketRoughHoleFeatureSets sets = buildPocketRoughHoleFeatureSets({part}, {});
    const std::string c = "Circular|" + id + "|";
    // Keys are ordered as text, not by number, so hole 10 and hole 11 come before hole 9, and the
    // circular holes before the walled floor.
    EXPECT_EQ(keysOf(sets.allHoles), (std::vector<std::string>{c + "10", c + "11", c + "9",
                                                               "SpecialBlind|" + id + "|20"}));
    EXPECT_EQ(keysOf(sets.claimedHoles), (std::vector<std::string>{c + "11"}));
    // Hole 11 measures 5.0 but is missing here: a claimed hole is in neither the large nor the
    // small set, and its size class is 0.
    EXPECT_EQ(keysOf(sets.largeHoles), (std::vector<std::string>{c + "9"}));
    EXPECT_EQ(keysOf(sets.smallHoles),
              (std::vector<std::string>{c + "10", "SpecialBlind|" + id + "|20"}));
    EXPECT_EQ(sets.claimedHoles[0].sizeClass, 0);
    EXPECT_TRUE(sets.claimedHoles[0].claimed);
    EXPECT_DOUBLE_EQ(sets.largeHoles[0].circleDiameter, 3.195) << "the first record of a hole";
    // The selection faces are the floor (100 + 9), while the hole's own faces are its walls.
    EXPECT_EQ(sets.largeHoles[0].selectionFaceIds, (std::vector<int32_t>{109}));
    EXPECT_EQ(sets.largeHoles[0].ownFaceSelection, (StepFaceSelectionMap{{id, {1}}}));
    const PocketRoughHoleFeature& walledFloor = sets.smallHoles[1];
    EXPECT_EQ(walledFloor.featureKind, 1);
    EXPECT_TRUE(walledFloor.blind);
    EXPECT_DOUBLE_EQ(walledFloor.classSize, 1.5);
    EXPECT_EQ(walledFloor.selectionFaceIds, (std::vector<int32_t>{20}));
    EXPECT_EQ(walledFloor.ownFaceSelection, (StepFaceSelectionMap{{id, {21, 22}}}));
    EXPECT_EQ(sets.missingClaimedHoleCount, 1) << "hole 12 is claimed but no hole";
    // The tiny hole's walls and floor, the tiny floor's floor and walls.
    EXPECT_EQ(sets.tinyFeatureFaceSelection, (StepFaceSelectionMap{{id, {5, 112, 40, 41, 42}}}));
    // Here the floors are left out: 112 and 40 are in the selection above but not in this one.
    EXPECT_EQ(sets.tinyFeatureOwnFaceSelection, (StepFaceSelectionMap{{id, {5, 41, 42}}}));
    // A claimed hole that is not in the table does not make the sets inconsistent.
    EXPECT_TRUE(sets.setsConsistent);
    // No openings were passed in, so there are no contour indices even though a large hole exists.
    EXPECT_TRUE(sets.largeHoleContourIndices.empty());
}

// The boundary lies between 3.19 and 3.195. Large and small are not opposites: a negative,
// infinite or NaN size is neither. Zero is small here, so the limit that drops a hole of 0.05 is
// not part of this rule.
TEST_F(HoleClassification, TheSizeRuleInDoubles)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double size;
        bool large, small;
    } cases[] = {{3.195, true, false},
                 {3.19, false, true},
                 {3.2, true, false},
                 {0.0, false, true},
                 {-1.0, false, false},
                 {inf, false, false},
                 {std::numeric_limits<double>::quiet_NaN(), false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PocketRoughHoleAnalysis::isLargeHoleSize(c.size), c.large) << c.size;
        EXPECT_EQ(PocketRoughHoleAnalysis::isSmallHoleSize(c.size), c.small) << c.size;
    }
}

TEST_F(HoleClassification, AnOpeningTiesToItsOneThroughHole)
{
    const Opening round{10, 10, 14, 14};
    const Opening slot{20, 5, 22, 12};
    holes.holes = {FakeHoleTable::hole(part, 1, 4.0, round, {7})};
    // The bottom outline equals the round opening, which is what ties opening 0 to hole 1.
    holes.bottoms = {FakeHoleTable::bottom(part, 1, round, 0.0)};
    // Face 8 is listed twice on purpose: the opening's own faces are expected exactly as answered,
    // without removing duplicates.
    holes.walls = {{id, slot, {{id, {8, 9, 8}}}}};

    const std::vector<PocketRoughThroughContourFeature> openings = {opening(0, round),
                                                                    opening(1, slot, true)};
    const PocketRoughHoleFeatureSets sets = buildPocketRoughHoleFeatureSets({part}, openings);
    EXPECT_EQ(keysOf(sets.allHoles),
              (std::vector<std::string>{"Circular|" + id + "|1", "SpecialThrough|" + id + "|1"}));
    // Opening 0 is large through its hole of 4.0, and opening 1 is small with a shorter side of
    // 2.0.
    EXPECT_EQ(sets.largeHoleContourIndices, (std::vector<uint64_t>{0}));
    EXPECT_EQ(sets.smallHoleContourIndices, (std::vector<uint64_t>{1}));
    // at() throws on an empty set, where the index operator would read past its end.
    const PocketRoughHoleFeature& through = sets.smallHoles.at(0);
    EXPECT_EQ(through.rootObjectId, id);
    EXPECT_TRUE(through.objectId.empty());
    EXPECT_FALSE(through.blind);
    EXPECT_FALSE(through.skipped);
    EXPECT_DOUBLE_EQ(through.contourWidth, 2.0);
    EXPECT_EQ(through.ownFaceSelection, (StepFaceSelectionMap{{id, {8, 9, 8}}}))
        << "a small opening's walls are its own faces";
    EXPECT_EQ(sets.skippedContourCount, 0);
    EXPECT_TRUE(sets.setsConsistent);
}

TEST_F(HoleClassification, UnresolvedOpeningsAreSkipped)
{
    // Holes 2 and 3 lie in one opening; holes 4 and 5 have an opening each
    // but 5 has no bottom outline; hole 6's bottom differs from its opening.
    const Opening twin{0, 0, 10, 5};
    const Opening single{12, 0, 16, 4};
    const Opening bare{20, 0, 24, 4};
    const Opening off{26, 0, 30, 4};
    const Opening offBottom{26.1f, 0, 30, 4};
    // The centres (2.5, 2.5) and (7.5, 2.5) both lie inside `twin`.
    const Opening left{1, 1, 4, 4};
    const Opening right{6, 1, 9, 4};
    holes.holes = {
        FakeHoleTable::hole(part, 2, 3.0, left, {2}), FakeHoleTable::hole(part, 3, 3.0, right, {3}),
        FakeHoleTable::hole(part, 4, 4.0, single, {4}),
        FakeHoleTable::hole(part, 5, 4.0, bare, {5}), FakeHoleTable::hole(part, 6, 4.0, off, {6})};
    // Holes 2 and 3 both have the outline of `twin`, so neither is the better match. Hole 4 fits
    // `single` exactly, so the cases built on it fail only for the reason each one names.
    holes.bottoms = {FakeHoleTable::bottom(part, 2, twin, 0.0),
                     FakeHoleTable::bottom(part, 3, twin, 0.0),
                     FakeHoleTable::bottom(part, 4, single, 0.0),
                     FakeHoleTable::bottom(part, 6, offBottom, 0.0)};

    // Without this flag the opening would tie to hole 4.
    PocketRoughThroughContourFeature ambiguous = opening(1, single);
    ambiguous.ambiguousBottomMatch = true;
    PocketRoughThroughContourFeature shapeless = opening(5, single);
    // Only the points are cut down; the bounds still describe `single`.
    shapeless.points.resize(2);
    const struct
    {
        const char* what;
        std::vector<PocketRoughThroughContourFeature> openings;
        int skipped;
    } cases[] = {
        {"two holes in one opening", {opening(0, twin)}, 1},
        {"two openings of one hole", {opening(0, single), opening(1, single)}, 2},
        {"an ambiguous bottom match", {ambiguous}, 1},
        {"a hole without a bottom outline", {opening(0, bare)}, 1},
        {"a bottom outline 0.1 away", {opening(0, off)}, 1},
        {"fewer than 3 points", {shapeless}, 1},
    };
    for (const auto& c : cases) {
        const PocketRoughHoleFeatureSets sets = buildPocketRoughHoleFeatureSets({part}, c.openings);
        EXPECT_EQ(sets.skippedContourCount, c.skipped) << c.what;
        EXPECT_FALSE(sets.setsConsistent) << c.what;
        EXPECT_TRUE(sets.largeHoleContourIndices.empty()) << c.what;
        EXPECT_TRUE(sets.smallHoleContourIndices.empty()) << c.what;
        // Only the records made from openings are marked as skipped; the circular holes of the
        // part stay usable. Finding the prefix by rfind at position 0 tests how the key begins.
        for (const PocketRoughHoleFeature& h : sets.allHoles)
            EXPECT_EQ(h.skipped, h.key.rfind("SpecialThrough|", 0) == 0) << c.what << h.key;
    }
}

TEST_F(HoleClassification, AHiddenRootIsNotAnalysed)
{
    // The hole and the floor would both give features if the part were shown, so the empty result
    // comes from hiding it.
    holes.holes = {FakeHoleTable::hole(part, 1, 2.0, {1, 1, 3, 3}, {1}, true)};
    holes.floors = {floor(part, 20, 1.5)};
    part->show(false);
    // The part is passed twice, and neither entry may lead to a question.
    const PocketRoughHoleFeatureSets sets = buildPocketRoughHoleFeatureSets({part, part}, {});
    EXPECT_TRUE(sets.allHoles.empty());
    // Zero calls show that the questions are not even asked, rather than asked and their answers
    // dropped.
    EXPECT_EQ(holes.holeCalls, 0);
    EXPECT_EQ(holes.floorCalls, 0);
    EXPECT_TRUE(sets.setsConsistent);
}

} // namespace
