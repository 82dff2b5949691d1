// The main roughing's face selection adjusted against the hole analysis:
// the saved selection less the excluded faces, the horizontal automatic
// kind's hole floors, the small-fillet filter of the curved and sloped
// kinds, and the face-map operations under them.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pockettest::PocketRoughScene;
using StepFaceSelection::StepFaceSignature;

// Feeds hand-made hole snapshots and fillet signatures to PocketRoughBuilder and compares the
// whole face map that comes back. The fixture builds a model whose face ids run from 1, and
// fillets() installs a service table that answers with the listed signatures whatever mesh is
// asked about. A fillet test therefore installs its signatures first and asks for the selection
// afterwards. That table stays in force until the next fillets() call or the end of the test. Maps
// are compared with plain equality, so the order of the ids and any leftover empty entry matter.
class RoughFaceAdjust : public ::testing::Test, protected PocketRoughScene
{
protected:
    // A STEP model of faces 1..n (flat squares side by side).
    Mesh* stepFaces(int n)
    {
        pockettest::FaceModel model;
        for (int i = 0; i < n; ++i) {
            // A pitch of 2 for squares 1 wide leaves gaps, so no two faces share an edge: i = 1
            // spans x 2 to 3 and i = 2 spans 4 to 5.
            const float x = 2.0f * float(i);
            model.quad({x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0});
        }
        return stepModel(model);
    }
    // Fillet signatures for faces: (face, kind, radius, valid, group).
    void fillets(std::vector<StepFaceSignature> faces)
    {
        // The parameter hides the fixture's member of the same name, so this-> is needed to reach
        // the table.
        HeightMapServices table = this->faces.table();
        // Captured by value because the lambda lives on in the table after the parameter is gone.
        table.stepSignatures = [faces](Mesh*) { return faces; };
        // With the assignment alone, the new object would be made before the old one is destroyed,
        // and the old one's restore would then undo the new table.
        scripted.reset(); // the previous table goes back before the next one saves it
        scripted = std::make_unique<ScopedHeightMapServices>(table);
    }
    static StepFaceSignature fillet(int32_t id, int32_t kind, double radius, bool valid,
                                    int32_t group)
    {
        StepFaceSignature s;
        s.faceId = id;
        s.filletKind = kind;
        s.filletRadius = radius;
        s.filletValid = valid;
        s.filletGroupId = group;
        return s;
    }
    std::unique_ptr<ScopedHeightMapServices> scripted;
};

TEST_F(RoughFaceAdjust, ValidSelectionsHaveAKeyAndAFace)
{
    EXPECT_FALSE(PocketRoughBuilder::hasValidFaceSelection({}));
    EXPECT_FALSE(PocketRoughBuilder::hasValidFaceSelection({{"", {1}}}));
    EXPECT_FALSE(PocketRoughBuilder::hasValidFaceSelection({{"m", {}}}));
    // One usable entry is enough: the blank key is passed over and "m" still counts, even with 0
    // as its only id.
    EXPECT_TRUE(PocketRoughBuilder::hasValidFaceSelection({{"", {1}}, {"m", {0}}}));
}

TEST_F(RoughFaceAdjust, SavedSelectionLosesTheExcludedFaces)
{
    PocketRoughHoleAnalysisSnapshot snapshot;
    const struct
    {
        // The result is sorted and free of repeats: 7, 3, 5, 3 less 5 gives 3, 7. A key whose
        // faces are all excluded disappears, as do blank keys and empty lists when nothing is
        // excluded. Exclusion goes by key and id together, so face 2 of "other" leaves face 2 of
        // "m" alone.
        StepFaceSelectionMap saved, excluded, expected;
    } cases[] = {
        {{{"m", {7, 3, 5, 3}}}, {{"m", {5}}}, {{"m", {3, 7}}}},
        {{{"m", {3, 5, 7}}, {"n", {1}}}, {{"m", {3, 5, 7}}}, {{"n", {1}}}},
        {{{"m", {3}}, {"", {4}}, {"k", {}}}, {}, {{"m", {3}}}},
        {{{"m", {2}}}, {{"other", {2}}}, {{"m", {2}}}},
    };
    for (const auto& c : cases) {
        snapshot.roughExcludedFaceSelection = c.excluded;
        EXPECT_EQ(PocketRoughBuilder::buildAdjustedSavedRoughFaceSelection(c.saved, snapshot),
                  c.expected);
    }
}

TEST_F(RoughFaceAdjust, FaceMapOperations)
{
    using namespace PocketRoughFaceMaps;
    // Normalising drops ids of 0 and below, so "n" ends up with nothing and goes too; the repeated
    // 9 is kept once.
    StepFaceSelectionMap map{{"m", {9, -1, 0, 4, 9, 2}}, {"", {1}}, {"n", {0, -3}}, {"k", {}}};
    normalizeFaceSelectionMap(map);
    EXPECT_EQ(map, (StepFaceSelectionMap{{"m", {2, 4, 9}}}));

    StepFaceSelectionMap merged{{"m", {5}}};
    // Merging keeps the 0 that normalising would drop. The shared 5 appears once, and neither the
    // blank key nor the empty list adds an entry.
    mergeFaceSelectionMap(merged, {{"m", {5, 1, 0}}, {"", {3}}, {"z", {}}});
    EXPECT_EQ(merged, (StepFaceSelectionMap{{"m", {0, 1, 5}}}));

    // With nothing to exclude, entries are left as they stand.
    StepFaceSelectionMap untouched{{"m", {}}};
    removeFaceSelection(untouched, {});
    EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(RoughFaceAdjust, HorizontalKindKeepsOnlyTheLargeHolesFloors)
{
    PocketRoughHoleAnalysisSnapshot snapshot;
    // Face 4 belongs to a hole that is not large, so it goes; 9 is in both maps and stays; 1 is no
    // hole face and is untouched.
    snapshot.allHoleFaceSelection = {{"m", {4, 9}}};
    snapshot.largeHoleFaceSelection = {{"m", {9}}};
    EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                  {{"m", {1, 4, 9}}}, StepFaceSelection::HorizontalPlanes, snapshot),
              (StepFaceSelectionMap{{"m", {1, 9}}}));
    // The exclusion works on top of the hole rule: 1 goes by exclusion, 4 as before, and 9 is
    // left.
    snapshot.roughExcludedFaceSelection = {{"m", {1}}};
    EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                  {{"m", {1, 4, 9}}}, StepFaceSelection::HorizontalPlanes, snapshot),
              (StepFaceSelectionMap{{"m", {9}}}));
}

TEST_F(RoughFaceAdjust, SmallFilletGroupsLeaveTheCurvedAndSlopedKinds)
{
    Mesh* part = stepFaces(6);
    const std::string m = part->uuid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fillet group goes or stays as a whole, and it goes only if every face in it is valid, of
    // one kind and small. 0.4995 already counts as too large, so the limit of 0.5 is applied with
    // a margin. In the last case face 2 goes alone, 5 is too large, and 6 stays despite its 0.2
    // because group 0 is not treated as a group.
    const struct
    {
        const char* what;
        std::vector<StepFaceSignature> signatures;
        std::vector<int> kept;
    } cases[] = {
        {"radii 0.3, 0.4, 0.45",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 1, 0.4, true, 7), fillet(4, 1, 0.45, true, 7)},
         {1, 5, 6}},
        {"0.4995 is not below half a millimetre",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 1, 0.4995, true, 7)},
         {1, 2, 3, 4, 5, 6}},
        {"a face of 0.005 spoils the group",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 1, 0.005, true, 7)},
         {1, 2, 3, 4, 5, 6}},
        {"a radius that is not finite spoils the group",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 1, nan, true, 7)},
         {1, 2, 3, 4, 5, 6}},
        {"two fillet kinds",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 2, 0.3, true, 7)},
         {1, 2, 3, 4, 5, 6}},
        {"an invalid face",
         {fillet(2, 1, 0.3, true, 7), fillet(3, 1, 0.3, false, 7)},
         {1, 2, 3, 4, 5, 6}},
        {"separate groups judged apart",
         {fillet(2, 1, 0.3, true, 7), fillet(5, 1, 0.9, true, 8), fillet(6, 1, 0.2, true, 0)},
         {1, 3, 4, 5, 6}},
    };
    PocketRoughHoleAnalysisSnapshot snapshot;
    for (const auto& c : cases) {
        fillets(c.signatures);
        for (const auto kind : {StepFaceSelection::CurvedFaces, StepFaceSelection::SlopedPlanes})
            EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                          {{m, {1, 2, 3, 4, 5, 6}}}, kind, snapshot),
                      (StepFaceSelectionMap{{m, c.kept}}))
                << c.what << " kind " << kind;
        // The snapshot is empty, so the hole rule takes nothing away either and all six faces must
        // remain.
        EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                      {{m, {1, 2, 3, 4, 5, 6}}}, StepFaceSelection::HorizontalPlanes, snapshot),
                  (StepFaceSelectionMap{{m, {1, 2, 3, 4, 5, 6}}}))
            << c.what << ": no fillet filter for horizontal planes";
    }
    // A group that is all small fillets leaves no entry behind.
    fillets({fillet(1, 1, 0.2, true, 3), fillet(2, 1, 0.2, true, 3)});
    EXPECT_TRUE(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                    {{m, {1, 2}}}, StepFaceSelection::CurvedFaces, snapshot)
                    .empty());
}

TEST_F(RoughFaceAdjust, PlainMeshesAndUnknownIdsOnlyLoseTheExcludedFaces)
{
    Mesh* plain = box({0, 0, 0}, {1, 1, 1});
    // These signatures would remove faces 1 and 2 from a STEP model, as the test above shows; here
    // they must have no effect. "missing" names no mesh, and its list passes through unchanged.
    fillets({fillet(1, 1, 0.2, true, 3), fillet(2, 1, 0.2, true, 3)});
    PocketRoughHoleAnalysisSnapshot snapshot;
    snapshot.roughExcludedFaceSelection = {{plain->uuid, {3}}};
    EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                  {{plain->uuid, {1, 2, 3}}, {"missing", {1, 2}}}, StepFaceSelection::SlopedPlanes,
                  snapshot),
              (StepFaceSelectionMap{{plain->uuid, {1, 2}}, {"missing", {1, 2}}}));
}

} // namespace
