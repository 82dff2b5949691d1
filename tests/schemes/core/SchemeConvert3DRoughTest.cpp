// The 3D model scheme's roughing items: top-clearance contours, roughing
// pockets over saved or found faces, large-hole contours and the small-hole
// work deferred to the end of the roughing.

#include "tests/schemes/core/CNC3DSchemeFixture.h"

#include <cmath>
#include <limits>

namespace cnc3dtest {
namespace {

using Kind = StepFaceSelection::Pocket3DAutoFaceSelectionKind;

// Each test fills the fixture's scripted answers (automatic faces, top-clearance groups, holes,
// small holes), puts items in the scheme's lists and calls convert(), then reads the result
// through names(), origins() and as<>(). In an origin string the last number is the item's
// position in its list, and the middle one is 0 for roughing items and 1 for finishing items.
class SchemeConvert3DRough : public CNC3DScheme
{
protected:
    void SetUp() override
    {
        CNC3DScheme::SetUp();
        // The 3 is what shows as [T3] in the names. Operations named without that prefix have no
        // library cutter behind them: the top-clearance contours, and the small-hole work, whose
        // "{small}" is not added here.
        library["{rough}"] = libraryTool("{rough}", 3);
    }

    // A roughing item on those objects with the roughing cutter.
    static Pocket3DSchemeItemInfo item(const Ids& objects, const StepFaceSelectionMap& saved = {})
    {
        Pocket3DSchemeItemInfo rough;
        rough.cutterID = "{rough}";
        rough.lstSelectMashID = objects;
        // The count follows the list, so item({"a", "b"}) counts 2 objects.
        rough.nSelectObjCount = static_cast<int32_t>(objects.size());
        rough.stepmesh_face_selection_map = saved;
        return rough;
    }

    // Builds a usable analysis of the given depth, with contours that overlap on purpose: two
    // share a root, a mesh and face 2, and the third adds only another root. A test then spoils a
    // single property to see the group refused.
    static PocketRoughTopClearanceAnalysis group(double depth)
    {
        PocketRoughTopClearanceAnalysis analysis;
        analysis.valid = true;
        analysis.minClearanceDepth = depth;
        analysis.maxClearanceDepth = 50.0; // never the one read
        PocketRoughTopClearanceContour a;
        a.rootObjectId = "root";
        a.meshId = "mesh";
        a.faceIds = {4, 2};
        PocketRoughTopClearanceContour b = a;
        b.faceIds = {2, 1};
        // This contour names neither mesh nor faces, so it may add an object to the operation but
        // no entry to its face map.
        PocketRoughTopClearanceContour c;
        c.rootObjectId = "other";
        analysis.contours = {a, b, c};
        return analysis;
    }
};

TEST_F(SchemeConvert3DRough, TopClearanceNeedsAUsableGroupDeeperThanAThousandth)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The refused groups start from a good depth of 5.0, so each fails only by the one thing
    // changed in it.
    PocketRoughTopClearanceAnalysis invalid = group(5.0);
    invalid.valid = false;
    PocketRoughTopClearanceAnalysis empty = group(5.0);
    empty.contours.clear();
    PocketRoughTopClearanceAnalysis rootless = group(5.0);
    for (PocketRoughTopClearanceContour& contour : rootless.contours)
        contour.rootObjectId.clear();
    // Only the last two of the eight groups pass. The limit is exclusive, as 0.001 fails and
    // 0.0011 passes, and infinity is refused although it is deeper. Refused groups use up no
    // number: the names run -1 and -2.
    topGroups["m"] = {group(0.001), group(inf), group(std::nan("")), invalid,
                      empty,        rootless,   group(0.0011),       group(3.0)};
    // Gives the item a pocket as well, so that the names show the clearance contours coming before
    // it.
    automatic[{"m", Kind::HorizontalPlanes}] = {{"m", {1}}};
    scheme().lstRoughPocket3DScheme = {item({"m"})};
    convert();

    EXPECT_EQ(names(), QStringList({"3D Contour(Top Clearance)-1", "3D Contour(Top Clearance)-2",
                                    "[T3]3D Pocket Rough-1", "[T3]3D Contour(Large Hole)"}));
    // The top-clearance contours keep the type number of the roughing item they come from, 7, not
    // the 8 that contour items give.
    EXPECT_EQ(origins(), QStringList({"7 0 0", "7 0 0", "7 0 0", "7 0 0"}));
    const Contour3DPath* top = as<Contour3DPath>(0);
    EXPECT_TRUE(top->getTools().isEmpty());
    EXPECT_EQ(top->getType(), PathType::Contour3D);
    // Three contours name only two different roots, so "root" is listed once and the count is 2.
    EXPECT_EQ(top->getModelMeshList(), (Ids{"root", "other"}));
    EXPECT_EQ(top->getSelectedMeshesUuid(), (Ids{"root", "other"}));
    EXPECT_EQ(top->getModelObjCount(), 2);
    EXPECT_EQ(top->getSelectObjCount(), 2);
    // Faces {4, 2} and {2, 1} of the same mesh merge into {1, 2, 4}, with the shared 2 kept once.
    EXPECT_EQ(top->getStepMeshFaceSelectionMap(), (StepFaceSelectionMap{{"mesh", {1, 2, 4}}}));
    EXPECT_TRUE(top->selectModel);
    EXPECT_TRUE(top->outerContourOnly);
    EXPECT_FALSE(top->innerContourOnly);
    EXPECT_EQ(top->getChooseType(), 0);
    EXPECT_EQ(top->getWorkDirection(), WorkDirection(1));
    EXPECT_EQ(top->getEndOffset(), 0.0);
    EXPECT_TRUE(top->getContourMeshList().empty());
    EXPECT_EQ(top->getDepth()->getStartDepth(), 0.0);
    EXPECT_FALSE(top->getDepth()->getEnableLastLayer());
    EXPECT_EQ(top->getTab().getSupportTabs(), SupportTabs(0));
}

// Pocket numbers run on through the whole conversion while the large-hole contour carries none, so
// only the origins tell the two contours apart.
TEST_F(SchemeConvert3DRough, AutomaticPocketsCountOnAcrossItems)
{
    automatic[{"a", Kind::HorizontalPlanes}] = {{"a", {3}}};
    automatic[{"b", Kind::CurvedFaces}] = {{"b", {5, 1}}};
    // Face 1 is found by both kinds and mesh "c" comes without faces. The curved and sloped finds
    // of an item merge into one pocket, here "b" with {1, 2, 5} and no entry for "c".
    automatic[{"b", Kind::SlopedPlanes}] = {{"b", {1, 2}}, {"c", {}}};
    scheme().lstRoughPocket3DScheme = {item({"a"}), item({"b"})};
    convert();
    // An automatic pocket brings a large-hole contour even with no hole.
    EXPECT_EQ(names(), QStringList({"[T3]3D Pocket Rough-1", "[T3]3D Contour(Large Hole)",
                                    "[T3]3D Pocket Rough-2", "[T3]3D Contour(Large Hole)"}));
    EXPECT_EQ(origins(), QStringList({"7 0 0", "7 0 0", "7 0 1", "7 0 1"}));
    const Pocket3DPath* curved = as<Pocket3DPath>(2);
    EXPECT_EQ(curved->getStepMeshFaceSelectionMap(), (StepFaceSelectionMap{{"b", {1, 2, 5}}}));
    // The card's count: the part picked, not the regions found on it.
    EXPECT_EQ(curved->getSelectObjCount(), 1);
    const Contour3DPath* large = as<Contour3DPath>(3);
    EXPECT_TRUE(large->innerContourOnly);
    EXPECT_FALSE(large->outerContourOnly);
    EXPECT_TRUE(large->selectModel);
    EXPECT_EQ(large->getModelMeshList(), Ids{"b"});
    EXPECT_EQ(large->getSelectedMeshesUuid(), Ids{"b"});
}

// Horizontal faces and the curved and sloped ones become two pockets, in that order. Only the
// second has its axial allowance replaced; the first keeps the one from the parameter file.
TEST_F(SchemeConvert3DRough, TheCurvedAndSlopedGroupLeavesAnAllowanceByMaterial)
{
    // Read from the same parameter file, so the expectation follows the file when its values are
    // edited.
    const QList<float> fileAllowance = [] {
        Pocket3DPath loaded;
        loaded.loadJsonFile("Pocket3DPath.json");
        return loaded.getAxialAllowanceList();
    }();
    automatic[{"m", Kind::HorizontalPlanes}] = {{"m", {1}}};
    automatic[{"m", Kind::SlopedPlanes}] = {{"m", {2}}};
    scheme().lstRoughPocket3DScheme = {item({"m"})};
    const struct
    {
        int32_t metalDuty;
        float allowance;
    } cases[] = {{0, 0.4f}, {1, 0.1f}, {2, 0.1f}};
    for (const auto& c : cases) {
        project().stStockInfo.material.metalDuty = c.metalDuty;
        convert();
        // Stops the test before the indexing below could run past a shorter list. The size stays 3
        // in each round because a conversion replaces the earlier operations.
        ASSERT_EQ(paths.size(), 3);
        EXPECT_EQ(as<Pocket3DPath>(0)->getAxialAllowanceList(), fileAllowance);
        EXPECT_EQ(as<Pocket3DPath>(1)->getAxialAllowanceList(), QList<float>{c.allowance})
            << c.metalDuty;
    }
    EXPECT_EQ(names(), QStringList({"[T3]3D Pocket Rough-1", "[T3]3D Pocket Rough-2",
                                    "[T3]3D Contour(Large Hole)"}));
}

TEST_F(SchemeConvert3DRough, NothingFoundFallsBackToOnePocket)
{
    // Nothing automatic, no hole: one pocket over the merged selections,
    // no large-hole contour.
    scheme().lstRoughPocket3DScheme = {item({"m"})};
    convert();
    EXPECT_EQ(names(), QStringList{"[T3]3D Pocket Rough-1"});
    EXPECT_EQ(paths[0]->getSelectedMeshesUuid(), Ids{"m"});

    // A hole alone brings the large-hole contour instead.
    holesOf = {"m"};
    // Only the hole differs from the first conversion, so it is the hole that suppresses the
    // fallback pocket.
    convert();
    EXPECT_EQ(names(), QStringList{"[T3]3D Contour(Large Hole)"});
}

TEST_F(SchemeConvert3DRough, ASavedSelectionRoughsItsAdjustedFaces)
{
    const StepFaceSelectionMap saved{{"m", {6, 2}}};
    automatic[{"m", Kind::HorizontalPlanes}] = {{"m", {1}}}; // never asked
    scheme().lstRoughPocket3DScheme = {item({"m"}, saved), item({"m"}, saved)};
    holesOf = {"m"};
    convert();
    EXPECT_EQ(names(), QStringList({"[T3]3D Pocket Rough-1", "[T3]3D Contour(Large Hole)",
                                    "[T3]3D Pocket Rough-2", "[T3]3D Contour(Large Hole)"}));
    // The saved faces {2, 6} are used and the automatic face 1 is not, so a saved selection takes
    // precedence over the search.
    EXPECT_EQ(paths[0]->getStepMeshFaceSelectionMap(), saved);
    EXPECT_EQ(paths[0]->getSelectObjCount(), 1) << "no units counted";

    // Adjusted to nothing: the large-hole contour only while there is a
    // hole, else the item gives only its other work.
    savedAdjusts = false;
    convert();
    EXPECT_EQ(names(), QStringList({"[T3]3D Contour(Large Hole)", "[T3]3D Contour(Large Hole)"}));
    holesOf.clear();
    // Both items pick "m", so the one group gives a contour for each of them, numbered on across
    // the items.
    topGroups["m"] = {group(2.0)};
    convert();
    EXPECT_EQ(names(), QStringList({"3D Contour(Top Clearance)-1", "3D Contour(Top Clearance)-2"}));
}

// Small-hole work is held back until the last roughing item is done, then comes as all pockets
// followed by all contours, still ahead of the finishing.
TEST_F(SchemeConvert3DRough, SmallHoleWorkComesAfterAllRoughing)
{
    automatic[{"a", Kind::HorizontalPlanes}] = {{"a", {1}}};
    automatic[{"c", Kind::HorizontalPlanes}] = {{"c", {1}}};
    // "b" has small holes too, but its item names no cutter for them and so adds nothing to the
    // deferred work.
    smallHolesOf = {"a", "b", "c"};
    Pocket3DSchemeItemInfo first = item({"a"});
    first.smallHoleCutterID = "{small}";
    Pocket3DSchemeItemInfo second = item({"b"}); // no small-hole cutter
    Pocket3DSchemeItemInfo third = item({"c"});
    third.smallHoleCutterID = "{small}";
    scheme().lstRoughPocket3DScheme = {first, second, third};
    Pocket3DSchemeItemInfo fine = item({"f"});
    scheme().lstFinePocket3DScheme = {fine};
    convert();
    EXPECT_EQ(names(), QStringList({"[T3]3D Pocket Rough-1", "[T3]3D Contour(Large Hole)",
                                    "[T3]3D Pocket Rough-2", "[T3]3D Pocket Rough-3",
                                    "[T3]3D Contour(Large Hole)", "3D Pocket Small Hole-1",
                                    "3D Pocket Small Hole-2", "3D Contour(Small Hole)-1",
                                    "3D Contour(Small Hole)-2", "[T3]3D Pocket Finishing-1"}));
    // Deferred operations still point to the item that asked for them: 0 and 2, skipping the item
    // without a small-hole cutter.
    EXPECT_EQ(origins(), QStringList({"7 0 0", "7 0 0", "7 0 1", "7 0 2", "7 0 2", "7 0 0", "7 0 2",
                                      "7 0 0", "7 0 2", "7 1 0"}));
}

// The drop has to come first, or it would throw away what this conversion has just analysed. The
// third item repeats the objects of the first and is still asked for, and the finishing item asks
// for no analysis.
TEST_F(SchemeConvert3DRough, EachItemIsAnalysedOnceAfterTheKeptAnalysesAreDropped)
{
    scheme().lstRoughPocket3DScheme = {item({"a", "b"}), item({"c"}), item({"a", "b"})};
    scheme().lstFinePocket3DScheme = {item({"a"})};
    convert();
    EXPECT_EQ(calls, QStringList({"clear", "analyse a,b", "analyse c", "analyse a,b"}));
}

} // namespace
} // namespace cnc3dtest
