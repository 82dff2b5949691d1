// Closed holes seen from above: the feature collectors with their floors,
// order and limits, the shading test of one hole, and the selectable-hole
// questions with their per-mesh shading flags.

#include "cad/step/selection/TopViewHoles.h"
#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/selection/StepTopShadedFlagCache.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopViewSelectableHoles.h"
#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

// A vertical quad in the plane x = `x`, from y0 to y1 and low to high.
Quad wallQuad(float face, float x, float y0, float y1, float low, float high)
{
    // The corners follow the low edge from y0 to y1 and come back along the high edge, so the
    // outline does not cross itself. Swapping the last two would twist the quad.
    return {face, {{{x, y0, low}, {x, y1, low}, {x, y1, high}, {x, y0, high}}}};
}

// A full bore about (x, 0) of the given diameter, z low to high, with its
// quad.
struct Bore
{
    // Record and quad describe the same face and must carry the same face number: the record as an
    // integer, the quad as a float.
    StepFaceRecord record;
    Quad quad;
};
Bore bore(int32_t id, float x, double diameter, float low, float high)
{
    // The quad stands at x + r, so a bore of diameter 6 at x 20 gets its wall at x 23. It is 1
    // wide whatever the diameter, which gives even a bore of 0.05 real triangles.
    const double r = diameter / 2.0;
    return {boreRecord(id, x, 0, r, low, high, Math::kTwoPi),
            wallQuad(float(id), float(x + r), -0.5f, 0.5f, low, high)};
}

class HoleScene : public StepMeshScene
{
protected:
    void TearDown() override
    {
        // The flag cache is reached through a free function and outlives a single test. It is
        // emptied here so that a later test which expects an empty cache, or counts entries, does
        // not see flags kept by an earlier one.
        topShadedFlagCache().clear();
        StepMeshScene::TearDown();
    }

    // Face 1 a top strip at z 10 away from the holes, then the bores.
    Mesh* plate(const std::vector<Bore>& bores, Mesh* parent = nullptr)
    {
        // The strip goes in first, so the first bore is always records[1]. Tests read its hole
        // number from that place, so another record put ahead of the bores would shift them.
        std::vector<StepFaceRecord> records{planeRecord(1, {0, 0, 1})};
        // The strip covers y 5 to 8, while the bore quads stay within y -0.5 to 0.5, so it lies
        // above none of them and cannot shade them.
        std::vector<Quad> quads{level(1, -20, 5, 100, 8, 10)};
        for (const Bore& b : bores) {
            records.push_back(b.record);
            quads.push_back(b.quad);
        }
        // Each record gets an empty neighbour list, so no bore made here has a floor beside it. A
        // test that needs blind holes or split bores has to call stepMesh with its own lists.
        return stepMesh(records, std::vector<std::vector<int32_t>>(records.size()), quads, parent);
    }

    // With the default argument the mesh holds a ready answer that no face is shaded. Leave this
    // call out only where the shading is meant to be computed from the triangles.
    static void presetShading(Mesh* mesh, const Ids& shaded = {})
    {
        presetFeatureShading(mesh, shaded);
    }
};

using TopViewHoles = HoleScene;
using SelectableHoles = HoleScene;

TEST_F(TopViewHoles, DiameterLimitsOfTheTwoCollectors)
{
    struct Case
    {
        double diameter;
        bool normal;
        bool identity;
    };
    // The two collectors have different lower limits. A diameter of 0.05 is too small for the
    // normal one but still reported by the identity one, 0.1 passes both and 0.01 passes neither.
    for (const Case& c : {Case{0.1, true, true}, Case{0.05, false, true}, Case{0.01, false, false},
                          Case{8.0, true, true}}) {
        SCOPED_TRACE(c.diameter);
        Mesh* mesh = plate({bore(2, 20, c.diameter, 0, 10)});
        presetShading(mesh);
        const auto normal = collectTopViewCircularHoleFeaturesFromObjects({mesh->uuid});
        const auto identity = collectTopViewCircularHoleIdentityFeaturesFromObjects({mesh->uuid});
        EXPECT_EQ(normal.size(), c.normal ? 1u : 0u);
        // This has to be an ASSERT, because identity[0] is read next and does not exist when the
        // list is empty.
        ASSERT_EQ(identity.size(), c.identity ? 1u : 0u);
        if (c.identity) {
            EXPECT_NEAR(identity[0].diameter, c.diameter, 1e-12);
        }
        // The mesh leaves the scene before it is deleted, so the scene never holds a dangling
        // pointer, and the next diameter starts without the previous plate.
        scene.remove(mesh);
        delete mesh;
    }
}

TEST_F(TopViewHoles, FeatureFieldsAndBlindFloors)
{
    // Faces: 1 top strip; 2, 3 halves of a through bore d 6 at (20, 0);
    // 4 a blind bore d 4 at (40, 0), z 6 to 10; 5 its floor at z 6; 6 a
    // floor beside 5 at z 6.145; 7 one beside 6 at z 6.16; 8 a plane at z 6
    // touching no wall; 9 a blind bore d 2 at (60, 0) whose floor 10 does
    // not share an edge with it.
    StepFaceRecord half1 = boreRecord(2, 20, 0, 3, 0, 10, Math::kTwoPi / 2);
    // Each half spans only pi. Neither closes a circle alone; together, and linked as neighbours
    // below, they make one hole of diameter 6.
    StepFaceRecord half2 = boreRecord(3, 20, 0, 3, 0, 10, Math::kTwoPi / 2);
    std::vector<StepFaceRecord> records{planeRecord(1, {0, 0, 1}),
                                        half1,
                                        half2,
                                        boreRecord(4, 40, 0, 2, 6, 10, Math::kTwoPi),
                                        planeRecord(5, {0, 0, 1}),
                                        planeRecord(6, {0, 0, 1}),
                                        planeRecord(7, {0, 0, 1}),
                                        planeRecord(8, {0, 0, 1}),
                                        boreRecord(9, 60, 0, 1, 6, 10, Math::kTwoPi),
                                        planeRecord(10, {0, 0, 1})};
    // Entry i lists the neighbours of record i by face number. The links are 2 with 3, and the
    // chain 4, 5, 6, 7; faces 1, 8, 9 and 10 have none, which keeps floor 10 apart from bore 9.
    std::vector<std::vector<int32_t>> neighbours{{},     {3}, {2}, {5}, {4, 6},
                                                 {5, 7}, {6}, {},  {},  {}};
    Mesh* mesh = stepMesh(records, neighbours,
                          {level(1, -20, 5, 100, 8, 10), wallQuad(2, 23, -0.5f, 0.5f, 0, 10),
                           wallQuad(3, 17, -0.5f, 0.5f, 0, 10), wallQuad(4, 42, -0.5f, 0.5f, 6, 10),
                           level(5, 38, -2, 42, 2, 6), level(6, 42, -2, 44, 2, 6.145f),
                           level(7, 44, -2, 46, 2, 6.16f), level(8, 70, -2, 72, 2, 6),
                           wallQuad(9, 61, -0.5f, 0.5f, 6, 10), level(10, 59, -1, 61, 1, 6)});
    presetShading(mesh);
    const auto features = collectTopViewCircularHoleFeaturesFromObjects({mesh->uuid});
    // The size must be certain before going on: the checks below index up to features[2], and
    // byFaces falls back on features[0].
    ASSERT_EQ(features.size(), 3u);
    // Hole numbers follow the records' grouping; find each by its faces.
    const auto byFaces = [&](const Ids& faces) -> const TopViewCircularHoleFeature& {
        // The whole list is compared, order included, so the faces of a hole are expected in
        // ascending order: {2, 3} matches and {3, 2} would not.
        for (const auto& f : features)
            if (f.faceIds == faces)
                return f;
        // ADD_FAILURE marks the test as failed but does not leave the function, so a valid
        // reference still has to be returned.
        ADD_FAILURE() << "no hole of those faces";
        return features[0];
    };
    const TopViewCircularHoleFeature& through = byFaces({2, 3});
    EXPECT_EQ(through.meshUuid, mesh->uuid);
    EXPECT_NEAR(through.diameter, 6.0, 1e-9);
    EXPECT_FALSE(through.blind);
    EXPECT_TRUE(through.bottomFaceIds.empty());
    EXPECT_DOUBLE_EQ(through.bottomZ, 0.0);
    EXPECT_DOUBLE_EQ(through.topZ, 10.0);
    EXPECT_DOUBLE_EQ(through.depth, 10.0);
    EXPECT_TRUE(through.centerValid);
    EXPECT_DOUBLE_EQ(through.centerX, 20.0);
    EXPECT_DOUBLE_EQ(through.centerY, 0.0);

    const TopViewCircularHoleFeature& blind = byFaces({4});
    EXPECT_TRUE(blind.blind);
    // Depth is top minus bottom, here 10 - 6 = 4.
    EXPECT_DOUBLE_EQ(blind.depth, 4.0);
    // Face 6 lies 0.145 above face 5 and joins the floor. Face 7 lies 0.16 above face 5 but only
    // 0.015 above face 6, and stays out, so being close to the last accepted floor is not enough.
    EXPECT_EQ(blind.bottomFaceIds, (Ids{5, 6})) << "the floor group, not 6.16 up, not apart";

    const TopViewCircularHoleFeature& apart = byFaces({9});
    // Floor 10 lies right under this bore, at the z where the wall ends. Position alone does not
    // make a hole blind; the floor must also be a neighbour of the wall.
    EXPECT_FALSE(apart.blind) << "no floor beside its wall";
    EXPECT_TRUE(apart.bottomFaceIds.empty());
    EXPECT_LT(features[0].closedHoleId, features[1].closedHoleId);
    EXPECT_LT(features[1].closedHoleId, features[2].closedHoleId);
}

TEST_F(TopViewHoles, ShadedAndUnmeasurableHolesAreLeftOut)
{
    // A hole with one of its two halves shaded, and a hole whose wall has
    // no finite axial range (no triangles to measure it from).
    StepFaceRecord noRange = boreRecord(4, 40, 0, 2, 0, 10, Math::kTwoPi);
    noRange.wallZMin = noRange.wallZMax = std::numeric_limits<double>::quiet_NaN();
    Mesh* mesh = stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 20, 0, 3, 0, 10, Math::kPi),
                           boreRecord(3, 20, 0, 3, 0, 10, Math::kPi), noRange},
                          {{}, {3}, {2}, {}},
                          {level(1, -20, 5, 100, 8, 10), wallQuad(2, 23, -0.5f, 0.5f, 0, 10),
                           wallQuad(3, 17, -0.5f, 0.5f, 0, 10)});
    presetShading(mesh, {3});
    EXPECT_TRUE(collectTopViewCircularHoleIdentityFeaturesFromObjects({mesh->uuid}).empty());

    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    // Hole numbers are given when the faces are grouped, so they are read back from the records.
    // Record 1 is face 2, one half of the split bore, and record 3 is the bore without a range.
    const int32_t split = records[1].closedHoleId;
    const int32_t lone = records[3].closedHoleId;
    ASSERT_GE(split, 1);
    ASSERT_GE(lone, 1);
    // One shaded half is enough to shade the whole hole. The lone bore is not shaded at all, so it
    // is its missing range that keeps it out of the collectors.
    EXPECT_TRUE(isClosedHoleTopShaded(records, split));
    EXPECT_FALSE(isClosedHoleTopShaded(records, lone));
    // Number 0, an empty record list and a number no face has all answer shaded, so a caller that
    // skips shaded holes also skips holes it cannot find.
    EXPECT_TRUE(isClosedHoleTopShaded(records, 0));
    EXPECT_TRUE(isClosedHoleTopShaded({}, lone));
    EXPECT_TRUE(isClosedHoleTopShaded(records, 99));

    // The resolver alone: faces always cleared, outputs only on success.
    Ids faces{7};
    // The starting values differ from any right answer: diameter -1 shows whether the output was
    // written, and blind starts true because the hole is a through bore.
    double diameter = -1.0;
    bool blind = true;
    // The diameter of 6 is well above the limit of 0.1, so the refusal comes from the flag before
    // it, which turns shaded holes away.
    EXPECT_FALSE(
        collectClosedHoleFaceIdsWithDiameter(mesh, split, faces, &diameter, &blind, true, 0.1));
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(diameter, -1.0);
    // With that flag off the same hole is resolved, and a NaN limit refuses nothing.
    EXPECT_TRUE(collectClosedHoleFaceIdsWithDiameter(mesh, split, faces, &diameter, &blind, false,
                                                     std::nan("")));
    EXPECT_EQ(faces, (Ids{2, 3}));
    EXPECT_NEAR(diameter, 6.0, 1e-9);
    EXPECT_FALSE(blind);
    // Now the limit alone refuses, as 6 is less than 6.5. The two output pointers may be null.
    EXPECT_FALSE(
        collectClosedHoleFaceIdsWithDiameter(mesh, split, faces, nullptr, nullptr, false, 6.5));
    EXPECT_FALSE(
        collectClosedHoleFaceIdsWithDiameter(nullptr, split, faces, nullptr, nullptr, false, 0.0));
}

TEST_F(TopViewHoles, WalkOrderAndRepeats)
{
    Mesh* first = plate({bore(2, 20, 6, 0, 10), bore(3, 40, 4, 0, 10)});
    Mesh* second = plate({bore(2, 20, 5, 0, 10)}, first);
    Mesh* hidden = plate({bore(2, 20, 3, 0, 10)});
    hidden->show(false);
    Mesh* below = plate({bore(2, 20, 2, 0, 10)}, hidden);
    for (Mesh* m : {first, second, hidden, below})
        presetShading(m);
    EXPECT_TRUE(collectTopViewCircularHoleFeaturesFromObjects({}).empty());
    // The list mixes a hidden mesh, an empty and an unknown id, a child named before its parent
    // and a repeat. None of this may change the result or its order.
    const auto features = collectTopViewCircularHoleFeaturesFromObjects(
        {hidden->uuid, "", second->uuid, first->uuid, second->uuid, "unknown"});
    // The four are two bores of first, one of second and one of below, which is reached although
    // its parent is hidden.
    ASSERT_EQ(features.size(), 4u) << "the child is reached twice, reported once";
    for (std::size_t i = 1; i < features.size(); ++i) {
        const auto& a = features[i - 1];
        const auto& b = features[i];
        // The order is by mesh id, then by hole number. The comparison is strict, so a hole
        // reported twice would fail here too.
        EXPECT_TRUE(a.meshUuid < b.meshUuid ||
                    (a.meshUuid == b.meshUuid && a.closedHoleId < b.closedHoleId));
    }
    for (const auto& f : features)
        EXPECT_NE(f.meshUuid, hidden->uuid);
    // This step comes last because it takes away the view through which the ids are looked up;
    // after it even a known id gives nothing.
    SceneView::install(nullptr);
    EXPECT_TRUE(collectTopViewCircularHoleFeaturesFromObjects({first->uuid}).empty());
}

TEST_F(SelectableHoles, SizesAndExclusion)
{
    struct Case
    {
        double diameter;
        bool small;
        bool selectable;
    };
    // The limit for a small hole lies between 3.18 and 3.195. Selectable holes have no upper limit
    // up to 24, but 0.05 is too small for either question.
    for (const Case& c :
         {Case{3.18, true, true}, Case{3.195, false, true}, Case{6.75, false, true},
          Case{6.8, false, true}, Case{24.0, false, true}, Case{0.05, false, false}}) {
        SCOPED_TRACE(c.diameter);
        Mesh* mesh = plate({bore(2, 20, c.diameter, 0, 10)});
        presetShading(mesh);
        EXPECT_EQ(hasTopViewSelectableSmallCircularHoleFromObjects({mesh->uuid}, {}), c.small);
        EXPECT_EQ(hasTopViewSelectableHoleFromObjects({mesh->uuid}), c.selectable);
        scene.remove(mesh);
        delete mesh;
    }

    Mesh* a = plate({bore(2, 20, 3, 0, 10)});
    Mesh* b = plate({bore(2, 20, 3, 0, 10)});
    presetShading(a);
    presetShading(b);
    const int32_t hole = a->stepFaceCache->stepFaceWorldRecords[1].closedHoleId;
    EXPECT_FALSE(hasTopViewSelectableSmallCircularHoleFromObjects({a->uuid}, {{a->uuid, hole}}));
    // An exclusion is a pair of mesh id and hole number. The number of a's hole under b's id
    // therefore leaves a's hole in play.
    EXPECT_TRUE(hasTopViewSelectableSmallCircularHoleFromObjects({a->uuid}, {{b->uuid, hole}}));
    EXPECT_TRUE(
        hasTopViewSelectableSmallCircularHoleFromObjects({a->uuid, b->uuid}, {{a->uuid, hole}}));
    EXPECT_FALSE(hasTopViewSelectableSmallCircularHoleFromObjects({}, {}));
    EXPECT_FALSE(hasTopViewSelectableHoleFromObjects({}));
}

TEST_F(SelectableHoles, ShadingFromTheSlotOrFromFlags)
{
    // Cached feature shading with one shaded half: no.
    Mesh* split = stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 20, 0, 1.5, 0, 10, Math::kPi),
                            boreRecord(3, 20, 0, 1.5, 0, 10, Math::kPi)},
                           {{}, {3}, {2}},
                           {level(1, -20, 5, 100, 8, 10), wallQuad(2, 21.5f, -0.5f, 0.5f, 0, 10),
                            wallQuad(3, 18.5f, -0.5f, 0.5f, 0, 10)});
    presetShading(split, {2});
    EXPECT_FALSE(hasTopViewSelectableSmallCircularHoleFromObjects({split->uuid}, {}));
    EXPECT_FALSE(hasTopViewSelectableHoleFromObjects({split->uuid}));
    EXPECT_TRUE(topShadedFlagCache().empty()) << "the cached slot answers";

    // No slot: shading computed for the hole faces alone, from the
    // triangles (nothing above the wall), and kept.
    Mesh* open = plate({bore(2, 20, 3, 0, 10)});
    EXPECT_TRUE(hasTopViewSelectableSmallCircularHoleFromObjects({open->uuid}, {}));
    // The count is asserted before the lookup, since operator[] on the next line would otherwise
    // create an empty entry and hide a missing one.
    ASSERT_EQ(topShadedFlagCache().count(open->uuid), 1u);
    TopShadedFlagEntry& entry = topShadedFlagCache()[open->uuid];
    EXPECT_EQ(entry.faceIds, Ids{2});
    // Flags are indexed by record position, not by face number: two records give two flags, and
    // face 2 is flags[1]. The flag of face 1 is present though it was not asked for.
    ASSERT_EQ(entry.flags.size(), 2u);
    EXPECT_EQ(entry.flags[1], 0);
    // Asked again for the same faces: the kept flags answer (marked here
    // as shaded to show it).
    entry.flags[1] = 1;
    EXPECT_FALSE(hasTopViewSelectableSmallCircularHoleFromObjects({open->uuid}, {}));
    std::vector<uint8_t> flags;
    // The repeated 2 counts once, so the request still matches the kept entry. The 1 in the result
    // is the planted value; a new computation would have given 0.
    ASSERT_TRUE(computeTopShadedFlagsForFaces(open, {2, 2}, flags));
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1}));
    // A rebuild of the face data drops them: computed again.
    resetStepFaceDerivedCaches(open);
    // The 0 can only come from a fresh computation. The reference entry must not be used after the
    // reset, which may have removed what it refers to.
    ASSERT_TRUE(computeTopShadedFlagsForFaces(open, {2}, flags));
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0}));

    // A face without triangles: the computation fails, the hole answers no
    // and nothing is cached.
    Mesh* bare =
        stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 20, 0, 1.5, 0, 10, Math::kTwoPi)},
                 {{}, {}}, {level(1, -20, 5, 100, 8, 10)});
    EXPECT_FALSE(hasTopViewSelectableHoleFromObjects({bare->uuid}));
    EXPECT_FALSE(computeTopShadedFlagsForFaces(bare, {2}, flags));
    // The vector held two flags from the call before, so a failed call also clears its output.
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(topShadedFlagCache().count(bare->uuid), 0u);
    EXPECT_FALSE(computeTopShadedFlagsForFaces(bare, {}, flags));
    EXPECT_FALSE(computeTopShadedFlagsForFaces(nullptr, {2}, flags));
}

TEST_F(SelectableHoles, FilterKeepsWholeUnshadedHoles)
{
    // Faces 2 and 3: the halves of a bore d 5; face 4 a shaded bore d 5.
    Mesh* mesh =
        stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 20, 0, 2.5, 0, 10, Math::kPi),
                  boreRecord(3, 20, 0, 2.5, 0, 10, Math::kPi),
                  boreRecord(4, 40, 0, 2.5, 0, 10, Math::kTwoPi)},
                 {{}, {3}, {2}, {}},
                 {level(1, -20, 5, 100, 8, 10), wallQuad(2, 22.5f, -0.5f, 0.5f, 0, 10),
                  wallQuad(3, 17.5f, -0.5f, 0.5f, 0, 10), wallQuad(4, 42.5f, -0.5f, 0.5f, 0, 10)});
    Mesh* other = plate({bore(2, 20, 5, 0, 10)});
    presetShading(mesh, {4});
    presetShading(other);
    // The entry for mesh holds one half of a good hole, a shaded bore, the plane and a face number
    // that does not exist. The hole in other is good, but that mesh is not among the objects asked
    // for.
    const StepFaceSelectionMap selection{
        {mesh->uuid, {3, 4, 1, 99}}, {other->uuid, {2}}, {"elsewhere", {2}}};
    const StepFaceSelectionMap filtered =
        filterTopViewSelectableHoleSelectionMap(selection, {mesh->uuid});
    EXPECT_EQ(filtered, (StepFaceSelectionMap{{mesh->uuid, {2, 3}}}))
        << "the whole unshaded hole; the shaded one, the plane and unreached models drop";
    // A mesh with nothing left gets no entry at all, rather than an entry with an empty list.
    EXPECT_TRUE(filterTopViewSelectableHoleSelectionMap({{mesh->uuid, {1}}}, {mesh->uuid}).empty());
    EXPECT_TRUE(filterTopViewSelectableHoleSelectionMap({}, {mesh->uuid}).empty());
    EXPECT_TRUE(filterTopViewSelectableHoleSelectionMap(selection, {}).empty());
}

} // namespace
