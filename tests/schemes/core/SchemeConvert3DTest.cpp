// The 3D model scheme's finishing, thread, drill and contour items turned
// into operations, and the frame every conversion keeps.

#include "project/ProjectRecord.h"
#include "tests/schemes/core/CNC3DSchemeFixture.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <memory>
#include <stdexcept>

namespace cnc3dtest {
namespace {

using SchemeConvert3D = CNC3DScheme;

// A face map with awkward entries: one under an empty id and one mesh without faces. Only "m0" and
// "m2" have both an id and faces, so only they can be meshes for a pilot contour to run round.
StepFaceSelectionMap holeFaces()
{
    return {{"m2", {7, 3}}, {"", {1}}, {"m1", {}}, {"m0", {5}}};
}

TEST_F(SchemeConvert3D, TheFactoryMakesItAndEmptyListsGiveNothing)
{
    // The test owns the strategy the factory returns, and the unique_ptr frees it even when a
    // check fails.
    const std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::CNC3D, ProjectRecord(project(), {})));
    EXPECT_TRUE(dynamic_cast<CNC3DStrategy*>(made.get()));
    EXPECT_EQ(made->schemeType(), SchemeType::CNC3D);

    // An earlier conversion's origins are forgotten by the next.
    library["{f}"] = libraryTool("{f}", 2);
    // The item names a cutter but no objects, and it still gives one operation.
    Pocket3DSchemeItemInfo fine;
    fine.cutterID = "{f}";
    scheme().lstFinePocket3DScheme = {fine};
    convert();
    ASSERT_EQ(paths.size(), 1);
    // Taken out of the list so that it outlives the next conversion. The lookup below goes by this
    // pointer, and while the object lives no new operation can get the same address.
    const std::unique_ptr<Paths> earlier(paths.takeFirst());

    scheme() = SchemeInfo3DCNC();
    // Drops the calls of the first conversion, so that the single "clear" expected below belongs
    // to the second.
    calls.clear();
    convert();
    EXPECT_TRUE(paths.isEmpty());
    // Filled with values the conversion would not give, so that a failed lookup that still wrote
    // to its output would show.
    SchemePathOrigin untouched{PathType::Drill2D, true, 5};
    EXPECT_FALSE(strategy.findSchemePathOrigin(earlier.get(), untouched));
    EXPECT_EQ(untouched.itemIndex, 5);
    EXPECT_EQ(calls, QStringList{"clear"}) << "the kept analyses are dropped every time";
}

TEST_F(SchemeConvert3D, ChamferItemsGiveNothing)
{
    library["{c}"] = libraryTool("{c}", 1);
    Chamfer3DSchemeItemInfo chamfer;
    chamfer.lstSelectMashID = {"m"};
    chamfer.nSelectObjCount = 1;
    scheme().lstChamfer3DScheme = {chamfer, chamfer};
    // With a model layer and holes present, the empty result comes from the items being chamfers
    // and not from missing geometry.
    meshesWithHoles = {"m"};
    addModelLayer({"m"});
    convert();
    EXPECT_TRUE(paths.isEmpty());
}

// Three items cover no pilot, a drilled pilot and a milled one. A pilot comes just before its
// thread and shares the thread's number and origin, so three items give five operations numbered
// 1, 2, 2, 3, 3.
TEST_F(SchemeConvert3D, ThreadsWithAndWithoutTheirPilots)
{
    addModelLayer({"m0", "m2"});
    meshesWithHoles = {"m2"};
    library["{thread}"] = libraryTool("{thread}", 4);
    library["{pilot}"] = libraryTool("{pilot}", 5);

    Thread3DSchemeItemInfo plain;
    plain.bEnableDrilling = false;
    plain.cutterID = "{thread}";
    plain.lstSelectMashID = {"m2"};
    plain.nSelectObjCount = 2;
    plain.stepmesh_face_selection_map = {{"m2", {3, 7}}};
    Thread3DSchemeItemInfo drilled = plain;
    drilled.bEnableDrilling = true;
    // With drilling enabled this flag picks the pilot's kind: false gives a Drill3D operation,
    // true a Contour3D one.
    drilled.bDrillMethod = false;
    drilled.drillID = "{pilot}";
    Thread3DSchemeItemInfo milled = drilled;
    milled.bDrillMethod = true;
    // Only the milled item gets the awkward map, as its pilot is the one that has to derive its
    // meshes from the faces.
    milled.stepmesh_face_selection_map = holeFaces();
    scheme().lstThread3DScheme = {plain, drilled, milled};
    convert();

    EXPECT_EQ(names(),
              QStringList({"[T4]3D Thread-1", "[T5]3D Thread-2 (Pilot_D)", "[T4]3D Thread-2",
                           "[T5]3D Thread-3 (Pilot_M)", "[T4]3D Thread-3"}));
    EXPECT_EQ(origins(), QStringList({"12 0 0", "12 0 1", "12 0 1", "12 0 2", "12 0 2"}));
    const std::vector<PathType> kinds{PathType::Thread3D, PathType::Drill3D, PathType::Thread3D,
                                      PathType::Contour3D, PathType::Thread3D};
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i]->getType(), kinds[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(paths[i]->getId().front() == '{' && paths[i]->getId().back() == '}');
        ASSERT_EQ(paths[i]->getTools().size(), 1);
        EXPECT_EQ(paths[i]->getTools()[0]->getStepOver(), 42.0) << "the material's cutting data";
    }
    // These two come from different items with the same cutter and objects, so the ids must be
    // made per operation.
    EXPECT_NE(paths[0]->getId(), paths[2]->getId());
    // The drilled pilot and the threads take the item's objects and faces.
    EXPECT_TRUE(as<Drill3DPath>(1));
    EXPECT_EQ(paths[1]->getSelectedMeshesUuid(), Ids{"m2"});
    EXPECT_EQ(paths[1]->getSelectObjCount(), 2);
    EXPECT_EQ(paths[1]->getStepMeshFaceSelectionMap(), drilled.stepmesh_face_selection_map);
    // The thread keeps the map whole, with the empty id and the mesh without faces; only the
    // pilot's mesh list is filtered.
    EXPECT_EQ(paths[4]->getStepMeshFaceSelectionMap(), holeFaces());

    // The milled pilot runs round the meshes with faces, counted by hole.
    const Contour3DPath* pilot = as<Contour3DPath>(3);
    ASSERT_TRUE(pilot);
    // The list is drawn from the face map and not from the item's objects, which name only "m2".
    EXPECT_EQ(pilot->getSelectedMeshesUuid(), (Ids{"m0", "m2"}));
    EXPECT_EQ(pilot->getModelMeshList(), (Ids{"m0", "m2"}));
    EXPECT_EQ(pilot->getModelObjCount(), 2);
    // Differs from the model count above: 4 matches the faces in the map, 2 + 1 + 0 + 1, while the
    // card itself says 2.
    EXPECT_EQ(pilot->getSelectObjCount(), 4);
    EXPECT_EQ(pilot->getStepMeshFaceSelectionMap(), holeFaces());
    EXPECT_TRUE(pilot->isShowStrategy2);
    EXPECT_FALSE(pilot->selectModel);
    EXPECT_FALSE(pilot->outerContourOnly);
    EXPECT_EQ(pilot->getChooseType(), 1);
    EXPECT_EQ(pilot->getContourPosition(), ContourPosition(1));
    EXPECT_EQ(pilot->getDirection(), Direction(2));
    EXPECT_EQ(pilot->getEndOffset(), 0.0);
}

// A card that told its mill the holes' thread hands that thread to the
// operation's cutter; one that told none leaves the mill's own.
TEST_F(SchemeConvert3D, AThreadToldOnTheCardReachesItsMill)
{
    addModelLayer({"m2"});
    meshesWithHoles = {"m2"};
    // The library mill has a thread of its own, 4.0 by 0.7 with a 3.3 pilot, so an override can be
    // told from a value left alone.
    Tool mill = libraryTool("{m4}", 4);
    mill.setThreadSpecification(4.0);
    mill.setPitch(0.7);
    mill.setDrillDiameter(3.3);
    library["{m4}"] = mill;
    Thread3DSchemeItemInfo own;
    own.bEnableDrilling = false;
    own.cutterID = "{m4}";
    own.lstSelectMashID = {"m2"};
    own.nSelectObjCount = 1;
    own.stepmesh_face_selection_map = {{"m2", {3}}};
    // Differs from the first item only in the three told values, and names the same library
    // cutter.
    Thread3DSchemeItemInfo told = own;
    told.toldNominal = 5.0;
    told.toldPitch = 0.8;
    told.toldPilot = 4.2;
    scheme().lstThread3DScheme = {own, told};
    convert();
    ASSERT_EQ(paths.size(), 2);
    const struct
    {
        double nominal, pitch, pilot;
    } expected[] = {{4.0, 0.7, 3.3}, {5.0, 0.8, 4.2}};
    // Both cutters are read after the whole conversion. If the two operations shared one tool, the
    // told 5.0 would show in the first as well.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(paths[i]->getTools().size(), 1);
        const Tool& cutter = *paths[i]->getTools()[0];
        EXPECT_EQ(cutter.getId(), "{m4}");
        EXPECT_DOUBLE_EQ(cutter.getThreadSpecification(), expected[i].nominal) << i;
        EXPECT_DOUBLE_EQ(cutter.getPitch(), expected[i].pitch) << i;
        EXPECT_DOUBLE_EQ(cutter.getDrillDiameter(), expected[i].pilot) << i;
    }
}

// The step-over is fixed at 0.1 mm and the percentage derived from it by the size that counts for
// the cutter kind.
TEST_F(SchemeConvert3D, FinishingStepOverFollowsTheCutterKind)
{
    struct Case
    {
        int32_t type;
        double diameter, tip, corner;
        double percent;
    };
    // Engraving: the tip; tapered ball nose: twice its corner radius; else
    // the diameter; a size of 0 leaves the material's 42 %.
    const Case cases[] = {{3, 6.0, 0.2, 0.0, 50.0},
                          {7, 6.0, 0.0, 0.5, 10.0},
                          {1, 4.0, 0.0, 0.0, 2.5},
                          {3, 6.0, 0.0, 0.0, 42.0}};
    for (const Case& c : cases) {
        Tool tool = libraryTool("{fine}", 3, c.type, c.diameter);
        tool.setTipDiameter(c.tip);
        tool.setCornerRadius(c.corner);
        // The same key is overwritten in each round, so the items can stay alike while the cutter
        // changes.
        library["{fine}"] = tool;
        Pocket3DSchemeItemInfo item;
        item.cutterID = "{fine}";
        item.lstSelectMashID = {"m"};
        item.nSelectObjCount = 1;
        // The faces lie on "f" while the selected object is "m", so the checks after the loop can
        // tell which of the two the operation took.
        item.stepmesh_face_selection_map = {{"f", {2, 1, 4}}};
        scheme().lstFinePocket3DScheme = {item, item};
        convert();
        ASSERT_EQ(paths.size(), 2);
        // value(0) gives a null pointer for an empty list, which the next check reports where an
        // index would run out of range.
        const Tool* made = paths[0]->getTools().value(0);
        ASSERT_TRUE(made);
        // Holds for the last case too: a size of 0 leaves the percentage alone but not the
        // millimetres.
        EXPECT_DOUBLE_EQ(made->getStepOverMM(), 0.1);
        EXPECT_NEAR(made->getStepOver(), c.percent, 1e-9) << c.type;
    }
    // From here on the operations of the last case are read, as the loop's final conversion leaves
    // them in the list.
    EXPECT_EQ(names(), QStringList({"[T3]3D Pocket Finishing-1", "[T3]3D Pocket Finishing-2"}));
    EXPECT_EQ(origins(), QStringList({"7 1 0", "7 1 1"}));
    const Pocket3DPath* fine = as<Pocket3DPath>(0);
    EXPECT_EQ(fine->getFinshingList(), QList<bool>{true});
    EXPECT_EQ(fine->getPocketStrategy(), PocketStrategy(1));
    EXPECT_EQ(fine->getParallelAngle(), 45.0);
    // The faces replace the objects; the count stays the card's.
    EXPECT_EQ(fine->getSelectedMeshesUuid(), Ids{"f"});
    EXPECT_EQ(fine->getSelectObjCount(), 1);
}

// The method is compared without regard to case, and whatever is not milling is drilled, the empty
// text included. Both kinds share one numbering, so the first drill operation is number 4.
TEST_F(SchemeConvert3D, DrillItemsMillOrDrillByTheirMethod)
{
    addModelLayer({"m"});
    meshesWithHoles = {"m"};
    library["{d}"] = libraryTool("{d}", 6);
    QStringList expected;
    const QString methods[] = {"milling", "Milling", "MILLING", "Drilling", ""};
    for (const QString& method : methods) {
        Drill3DSchemeItemInfo item;
        item.drillMethod = method;
        item.cutterID = "{d}";
        item.lstSelectMashID = {"m"};
        item.nSelectObjCount = 1;
        item.stepmesh_face_selection_map = {{"m", {9}}};
        scheme().lstDrill3DScheme.append(item);
    }
    convert();
    EXPECT_EQ(
        names(),
        QStringList({"[T6]3D Contour-1 (Drill Milling)", "[T6]3D Contour-2 (Drill Milling)",
                     "[T6]3D Contour-3 (Drill Milling)", "[T6]3D Drill-4", "[T6]3D Drill-5"}));
    // The milled ones keep type number 10 of the drill items, although the operations made are
    // contours.
    EXPECT_EQ(origins(), QStringList({"10 0 0", "10 0 1", "10 0 2", "10 0 3", "10 0 4"}));
    EXPECT_TRUE(as<Contour3DPath>(0));
    EXPECT_TRUE(as<Drill3DPath>(3));
    EXPECT_EQ(paths[3]->getStepMeshFaceSelectionMap(), (StepFaceSelectionMap{{"m", {9}}}));
}

// When one of the two lists is missing, the other list and its count are taken together, so an
// operation never pairs the ids of one with the count of the other.
TEST_F(SchemeConvert3D, ContourListsStandInForEachOther)
{
    library["{k}"] = libraryTool("{k}", 7);
    // The first four fields go into the item and the last four are what the operation must hold.
    struct Case
    {
        Ids models;
        int32_t modelCount;
        Ids selected;
        int32_t selectedCount;
        Ids wantModels;
        int32_t wantModelCount;
        Ids wantSelected;
        int32_t wantSelectedCount;
    };
    // In the third row "a" is listed but its count is 0, so it is treated as no models and both
    // sides become "s" with 2.
    const Case cases[] = {
        {{"a"}, 1, {"s"}, 2, {"a"}, 1, {"s"}, 2},             // both own
        {{}, 3, {"s"}, 2, {"s"}, 2, {"s"}, 2},                // no models: the selection
        {{"a"}, 0, {"s"}, 2, {"s"}, 2, {"s"}, 2},             // a model count below 1 too
        {{"a", "b"}, 2, {}, 0, {"a", "b"}, 2, {"a", "b"}, 2}, // no selection: the models
        {{}, 0, {}, 0, {}, 0, {}, 0},                         // both empty stay empty
    };
    // All the rows go through one conversion, one item per row, so the position of an operation is
    // also its row.
    for (const Case& c : cases) {
        Contour3DSchemeItemInfo item;
        item.cutterID = "{k}";
        item.lstModelMeshID = c.models;
        item.nModelObjCount = c.modelCount;
        item.lstSelectMashID = c.selected;
        item.nSelectObjCount = c.selectedCount;
        item.cutThrough = false;
        scheme().lstContour3DScheme.append(item);
    }
    convert();
    // Must stop the test on a mismatch, since the loop below indexes the operations by row.
    ASSERT_EQ(paths.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        const Contour3DPath* path = as<Contour3DPath>(i);
        EXPECT_EQ(path->getModelMeshList(), c.wantModels) << i;
        EXPECT_EQ(path->getModelObjCount(), c.wantModelCount) << i;
        EXPECT_EQ(path->getSelectedMeshesUuid(), c.wantSelected) << i;
        EXPECT_EQ(path->getSelectObjCount(), c.wantSelectedCount) << i;
        EXPECT_EQ(path->getPathName(), QStringLiteral("[T7]3D Contour-%1").arg(i + 1));
        EXPECT_TRUE(path->outerContourOnly);
    }
    EXPECT_EQ(origins(), QStringList({"8 0 0", "8 0 1", "8 0 2", "8 0 3", "8 0 4"}));
}

// A real depth turns into an end offset that carries the cut down to the stock's bottom. A depth
// that only marks "not known" must leave the offset from the parameter file, or the cut would end
// at a senseless height.
TEST_F(SchemeConvert3D, CutThroughReachesTheStockBottomUnlessTheDepthIsAMarker)
{
    // The tab height expected further down depends on this.
    project().stStockInfo.material.metalDuty = 1;
    Contour3DSchemeItemInfo item;
    item.selectModel = false;
    item.nChooseType = 2;
    item.lstContourMeshID = {"outline"};
    item.stepmesh_face_selection_map = {{"s", {1}}};
    item.bAddSupportTab = true;
    // These three leave cutThrough at its default, which is on, as the offset expected for the
    // first one shows.
    for (const char* selected : {"deep", "none", "mixed"}) {
        item.lstSelectMashID = {selected};
        item.nSelectObjCount = 1;
        scheme().lstContour3DScheme.append(item);
    }
    // The list holds copies, so changing the item now affects only the fourth entry. It repeats
    // "deep", which does have a usable depth, to show that the switch alone holds the offset back.
    item.cutThrough = false;
    item.bAddSupportTab = false;
    item.lstSelectMashID = {"deep"};
    scheme().lstContour3DScheme.append(item);
    // One marker is far too large and the other is negative, so both ends of the range are
    // covered.
    depths = {{"deep", 12.5}, {"mixed", 123456789.0}}; // "none" answers -99999

    const double fileOffset = [] {
        Contour3DPath loaded;
        loaded.loadJsonFile("Contour3DPath.json");
        return loaded.getEndOffset();
    }();
    convert();
    ASSERT_EQ(paths.size(), 4);
    // With the stock's bottom at 20 and the selection reaching 12.5, the remaining 7.5 becomes the
    // offset.
    EXPECT_DOUBLE_EQ(as<Contour3DPath>(0)->getEndOffset(), 20.0 - 12.5);
    EXPECT_EQ(as<Contour3DPath>(1)->getEndOffset(), fileOffset);
    EXPECT_EQ(as<Contour3DPath>(2)->getEndOffset(), fileOffset);
    EXPECT_EQ(as<Contour3DPath>(3)->getEndOffset(), fileOffset);

    const Contour3DPath* tabbed = as<Contour3DPath>(0);
    EXPECT_TRUE(paths[0]->getTools().isEmpty()) << "an unknown cutter leaves none";
    EXPECT_EQ(paths[0]->getPathName(), "3D Contour-1");
    EXPECT_FALSE(tabbed->selectModel);
    EXPECT_EQ(tabbed->getChooseType(), 2);
    EXPECT_EQ(tabbed->getContourMeshList(), Ids{"outline"});
    EXPECT_EQ(tabbed->getStepMeshFaceSelectionMap(), item.stepmesh_face_selection_map);
    EXPECT_EQ(tabbed->getTab().getSupportTabs(), SupportTabs(1));
    EXPECT_EQ(tabbed->getTab().getTabsHeight(), 0.8) << "metal stock";
    // The fourth item turned the tabs off after the first three had been copied into the list.
    EXPECT_EQ(as<Contour3DPath>(3)->getTab().getSupportTabs(), SupportTabs(0));
}

// Counters kept from the first conversion would make the second start its pockets at -3, so
// comparing the two name lists is enough to catch it.
TEST_F(SchemeConvert3D, NamesRestartInEveryConversion)
{
    library["{r}"] = libraryTool("{r}", 1);
    Pocket3DSchemeItemInfo rough;
    rough.cutterID = "{r}";
    rough.lstSelectMashID = {"m"};
    rough.nSelectObjCount = 1;
    scheme().lstRoughPocket3DScheme = {rough, rough};
    Pocket3DSchemeItemInfo fine = rough;
    scheme().lstFinePocket3DScheme = {fine, fine};
    // An item with nothing set still gives an operation, and its place at the end shows contours
    // coming after finishing.
    scheme().lstContour3DScheme = {Contour3DSchemeItemInfo()};
    convert();
    // Kept as a copy, because the next conversion replaces the operations the names are read from.
    const QStringList first = names();
    convert();
    EXPECT_EQ(names(), first);
    EXPECT_EQ(first.filter("Finishing"),
              QStringList({"[T1]3D Pocket Finishing-1", "[T1]3D Pocket Finishing-2"}));
    EXPECT_EQ(first.filter("Rough"),
              QStringList({"[T1]3D Pocket Rough-1", "[T1]3D Pocket Rough-2"}));
    EXPECT_EQ(first.last(), "3D Contour-1");
}

TEST_F(SchemeConvert3D, AThrowingServiceFailsTheConversionWithNothingLeft)
{
    library["{t}"] = libraryTool("{t}", 1);
    // Starts from the services in use, so only the cutter lookup changes and the rest keep their
    // scripted answers.
    SchemeConversionServices throwing = SchemeConversionServices::get();
    throwing.findCutterGroup = [this](const QString&, QList<Tool>& group, int& index) {
        // Failing on the fourth of five items means that three lookups have succeeded and there is
        // built work to free.
        if (++lookups == 4)
            throw std::runtime_error("library gone");
        group = {library["{t}"]};
        index = 0;
        return true;
    };
    // set() hands back the services it replaces; they are kept so that they can be put back at the
    // end.
    const SchemeConversionServices scripted = SchemeConversionServices::set(throwing);
    Pocket3DSchemeItemInfo fine;
    fine.cutterID = "{t}";
    scheme().lstFinePocket3DScheme = {fine, fine, fine, fine, fine};
    // Built operations and their cutters are freed as the error leaves;
    // the sanitizer builds would report them otherwise.
    EXPECT_THROW(convert(), std::runtime_error);
    EXPECT_TRUE(paths.isEmpty());
    // The fifth item is never looked up: the error ends the conversion and does not just skip an
    // item.
    EXPECT_EQ(lookups, 4);
    // The checks above are all EXPECT and do not leave the test early, so this line is reached
    // even when one of them fails and the throwing lookup does not stay installed.
    SchemeConversionServices::set(scripted);
}

} // namespace
} // namespace cnc3dtest

namespace cnc3dtest {
namespace {

using FacePickFlagHealed = CNC3DScheme;

// A guided 3D contour saved while a face pick on another card switched it to
// single faces: the project file holds its own models with selectModel
// false, single faces and the other card's faces. Reloaded and converted, it
// runs around the whole part again (to its foot, not the base's top); a
// contour of chosen outlines without models keeps its flag.
TEST_F(FacePickFlagHealed, AContourSavedAfterAnotherCardsFacePickCutsAroundItsModels)
{
    Contour3DSchemeItemInfo faulty;
    faulty.lstModelMeshID = {"part"};
    faulty.nModelObjCount = 1;
    faulty.selectModel = false;
    faulty.nChooseType = 1; // single faces
    faulty.stepmesh_face_selection_map = {{"part", {4}}};
    faulty.cutThrough = false;
    // Also has selectModel false, but lists no models. That is what separates a deliberate choice
    // of outlines from the flag to be put right.
    Contour3DSchemeItemInfo outlines;
    outlines.selectModel = false;
    outlines.nChooseType = 2;
    outlines.lstContourMeshID = {"outline"};
    outlines.lstSelectMashID = {"outline"};
    outlines.nSelectObjCount = 1;
    outlines.cutThrough = false;
    SchemeInfo3DCNC saved;
    saved.lstContour3DScheme = {faulty, outlines};
    // Goes through the JSON form and back, so the flags reach the conversion just as a project
    // file would deliver them.
    scheme().fromJson(saved.toJson());
    ASSERT_EQ(scheme().lstContour3DScheme.size(), 2);
    // The correction belongs to the conversion and not to the reading, so the loaded scheme still
    // shows the saved flag.
    EXPECT_FALSE(scheme().lstContour3DScheme[0].selectModel) << "the file is read as written";

    convert();
    ASSERT_EQ(paths.size(), 2);
    const Contour3DPath* healed = as<Contour3DPath>(0);
    EXPECT_TRUE(healed->selectModel);
    // The flag and the choice have to change together; with single faces left chosen, the contour
    // would still follow the other card's faces.
    EXPECT_EQ(healed->getChooseType(), Contour3DSchemeItemInfo::kWholeModelsChoice);
    EXPECT_TRUE(healed->cutsAroundWholeModels());
    EXPECT_EQ(healed->getModelMeshList(), Ids{"part"});
    const Contour3DPath* chosen = as<Contour3DPath>(1);
    EXPECT_FALSE(chosen->selectModel);
    EXPECT_EQ(chosen->getChooseType(), 2);
}

} // namespace
} // namespace cnc3dtest
