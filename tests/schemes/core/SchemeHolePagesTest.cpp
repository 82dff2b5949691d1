// The 3D model scheme's page row and its thread and drill items against
// the holes the visible models offer: only the setup step edits the
// items; opening a project or converting it only reads the hole test.

#include "tests/schemes/core/CNC3DSchemeFixture.h"
#include "tests/schemes/core/RecordingSchemeContext.h"

namespace cnc3dtest {
namespace {

using SchemeHolePages = CNC3DScheme;

// Turns each page into "path type, finishing flag", so "7 1" is path type 7 as a finishing page.
// It also checks the fields that every page must share; those are EXPECTs because an ASSERT cannot
// be used in a function that returns a value.
QStringList described(const std::vector<SchemeStepConfig>& configs)
{
    QStringList list;
    for (const SchemeStepConfig& config : configs) {
        EXPECT_EQ(config.schemeType, SchemeType::CNC3D);
        EXPECT_TRUE(config.initialMeshIds.empty());
        EXPECT_EQ(config.initialObjectCount, 0);
        list
            << QStringLiteral("%1 %2").arg(static_cast<int>(config.pathType)).arg(config.finishing);
    }
    return list;
}

// The first number is the integer value of the path type, so renumbering that enum changes these
// strings. Without holes the first two pages drop out and the other three keep their order.
const QStringList kFivePages{"12 0", "10 0", "7 0", "7 1", "8 0"};
const QStringList kThreePages{"7 0", "7 1", "8 0"};

// The count of 9 does not match the faces the tests pass in, so it shows at once whether an item
// was recounted or left alone.
Thread3DSchemeItemInfo threadOn(const Ids& objects, const StepFaceSelectionMap& faces)
{
    Thread3DSchemeItemInfo item;
    item.bEnableDrilling = false;
    item.lstSelectMashID = objects;
    item.nSelectObjCount = 9;
    item.stepmesh_face_selection_map = faces;
    // The item declares a face map with the same name as the one in its base, which hides it. Both
    // have to be written, and the tests expect both to be filtered alike.
    item.BaseSchemeItemInfo::stepmesh_face_selection_map = faces;
    return item;
}

TEST_F(SchemeHolePages, TheConfigurationsWithAndWithoutHoles)
{
    EXPECT_EQ(described(CNC3DStrategy::schemePageConfigs(true)), kFivePages);
    EXPECT_EQ(described(CNC3DStrategy::schemePageConfigs(false)), kThreePages);
}

TEST_F(SchemeHolePages, ANewProjectSetsUpWithoutPages)
{
    // Both flags start opposite to the expected result, so the test fails if the selection leaves
    // either untouched.
    project().b4DType = true;
    project().bCurSchemeWidget = false;
    RecordingSchemeContext context;
    strategy.onSelectScheme(&context, {"part.step"});
    // The list is compared whole, so an extra recorded call or a different order fails too.
    EXPECT_EQ(context.calls, QStringList({"editCoordinate 1 0 0", "import part.step"}));
    EXPECT_FALSE(project().b4DType);
    EXPECT_TRUE(project().bCurSchemeWidget);
}

// The empty id, the hidden layer, the layer of graphics type 1 and the null layer contribute
// nothing, and the repeated "b" is asked for once. The result is a single test of a, b and c.
TEST_F(SchemeHolePages, TheHoleTestReadsVisibleModelLayersOnce)
{
    addModelLayer({"a", "", "b"});
    addModelLayer({"hidden"}, false);
    Graphics* picture = addModelLayer({"image"});
    picture->setType(GraphicsType(1));
    addModelLayer({"b", "c"});
    project().lst3DModels.append(nullptr);
    CNC3DStrategy::updateHolePageState(project());
    ASSERT_EQ(holeTests.size(), 1u);
    EXPECT_EQ(holeTests[0], (Ids{"a", "b", "c"}));
}

TEST_F(SchemeHolePages, NoPickableHoleRemovesTheHoleItems)
{
    // Models without holes, and no visible model at all.
    for (bool anyModel : {true, false}) {
        // The layers are deleted and the list is cleared together; otherwise the second pass would
        // walk over dangling pointers.
        qDeleteAll(project().lst3DModels);
        project().lst3DModels.clear();
        if (anyModel)
            addModelLayer({"plain"});
        // The thread item has a selected face, so it cannot be removed merely for being empty. The
        // contour item is there to show that other kinds of item survive.
        scheme().lstThread3DScheme = {threadOn({"m"}, {{"m", {1}}})};
        scheme().lstDrill3DScheme = {Drill3DSchemeItemInfo()};
        scheme().lstContour3DScheme = {Contour3DSchemeItemInfo()};
        EXPECT_FALSE(CNC3DStrategy::updateHolePageState(project()));
        EXPECT_TRUE(scheme().lstThread3DScheme.isEmpty());
        EXPECT_TRUE(scheme().lstDrill3DScheme.isEmpty());
        EXPECT_EQ(scheme().lstContour3DScheme.size(), 1);
    }
}

// Face 9 of m1 and face 8 of m3 are not pickable. That leaves face 4 on m1 and faces 2 and 3 on
// m2, so the count is 3 faces and not 2 meshes. In the mesh list the repeated m2 is kept once, and
// m1, known just from the face map, follows it.
TEST_F(SchemeHolePages, HoleItemsKeepOnlyPickableFaces)
{
    addModelLayer({"m1", "m2", "m3"});
    meshesWithHoles = {"m2"};
    pickableFaces = {2, 3, 4};
    // Own order first (m3 lost its faces), then the other kept meshes.
    scheme().lstThread3DScheme = {
        threadOn({"m3", "m2", "m2"}, {{"m1", {4, 9}}, {"m2", {2, 3}}, {"m3", {8}}}),
        threadOn({"m1"}, {{"m1", {9}}})};
    Drill3DSchemeItemInfo drill;
    drill.lstSelectMashID = {"m1"};
    drill.stepmesh_face_selection_map = {{"m1", {3}}};
    scheme().lstDrill3DScheme = {drill};

    EXPECT_TRUE(CNC3DStrategy::updateHolePageState(project()));
    const Thread3DSchemeItemInfo& kept = scheme().lstThread3DScheme[0];
    const StepFaceSelectionMap filtered{{"m1", {4}}, {"m2", {2, 3}}};
    EXPECT_EQ(kept.lstSelectMashID, (Ids{"m2", "m1"}));
    EXPECT_EQ(kept.nSelectObjCount, 3);
    EXPECT_EQ(kept.stepmesh_face_selection_map, filtered);
    EXPECT_EQ(kept.BaseSchemeItemInfo::stepmesh_face_selection_map, filtered);

    // An item that loses its last face stays in the list with nothing selected. Items are removed
    // altogether just when no hole can be picked.
    const Thread3DSchemeItemInfo& emptied = scheme().lstThread3DScheme[1];
    EXPECT_TRUE(emptied.stepmesh_face_selection_map.empty());
    EXPECT_TRUE(emptied.lstSelectMashID.empty());
    EXPECT_EQ(emptied.nSelectObjCount, 0);
    EXPECT_EQ(scheme().lstDrill3DScheme[0].lstSelectMashID, Ids{"m1"});
    EXPECT_EQ(scheme().lstDrill3DScheme[0].nSelectObjCount, 1);
}

TEST_F(SchemeHolePages, OpeningAProjectChoosesThePagesAndEditsNothing)
{
    Graphics* layer = addModelLayer({"m"});
    meshesWithHoles = {"m"};
    const Thread3DSchemeItemInfo thread = threadOn({"m"}, {{"m", {5}}});
    Drill3DSchemeItemInfo drill;
    drill.lstSelectMashID = {"m"};
    drill.nSelectObjCount = 1;
    drill.stepmesh_face_selection_map = {{"m", {6}}};
    scheme().lstThread3DScheme = {thread};
    scheme().lstDrill3DScheme = {drill};

    RecordingSchemeContext withHoles;
    strategy.initSchemeUI(&withHoles);
    EXPECT_EQ(described(withHoles.pages), kFivePages);

    // Saved with its model layer hidden: three pages, and the thread and
    // drill items stay for when the layer is shown again, unconverted.
    layer->setShowState(false);
    RecordingSchemeContext hidden;
    strategy.initSchemeUI(&hidden);
    EXPECT_EQ(described(hidden.pages), kThreePages);
    strategy.initSchemeUI(nullptr);
    ASSERT_EQ(scheme().lstThread3DScheme.size(), 1);
    ASSERT_EQ(scheme().lstDrill3DScheme.size(), 1);
    EXPECT_EQ(scheme().lstThread3DScheme[0].stepmesh_face_selection_map,
              thread.stepmesh_face_selection_map);
    // Still 9 although one face is selected: opening the project did not recount the item.
    EXPECT_EQ(scheme().lstThread3DScheme[0].nSelectObjCount, 9);
    EXPECT_EQ(scheme().lstDrill3DScheme[0].lstSelectMashID, Ids{"m"});
    // The hidden layer offers no holes, so the conversion makes nothing from the items but leaves
    // them in place. Once the layer is shown again, the same items convert.
    convert();
    EXPECT_TRUE(paths.isEmpty());

    layer->setShowState(true);
    convert();
    EXPECT_EQ(names(), QStringList({"3D Thread-1", "3D Drill-1"}));
}

} // namespace
} // namespace cnc3dtest
