// JSON of the scheme item base and of the twelve item kinds.
#include "project/scheme/BaseSchemeItemInfo.h"
#include "project/scheme/Chamfer2DSchemeItemInfo.h"
#include "project/scheme/Chamfer3DSchemeItemInfo.h"
#include "project/scheme/Contour2DSchemeItemInfo.h"
#include "project/scheme/Contour3DSchemeItemInfo.h"
#include "project/scheme/Drill2DSchemeItemInfo.h"
#include "project/scheme/Drill3DSchemeItemInfo.h"
#include "project/scheme/LaserImageSchemeItemInfo.h"
#include "project/scheme/LaserVectorSchemeItemInfo.h"
#include "project/scheme/Pocket2DSchemeItemInfo.h"
#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "project/scheme/Thread2DSchemeItemInfo.h"
#include "project/scheme/Thread3DSchemeItemInfo.h"
#include "tests/project/TestKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using FaceMap = BaseSchemeItemInfo::FaceSelectionMap;

namespace {

// Builds the expected value through Tool's own reader and writer: an empty object is read, then
// written again. The result holds what reading leaves for absent keys, which need not equal a
// freshly constructed Tool. Tests compare it with cutters that were missing or mistyped in their
// input.
QJsonObject emptyCutterJson()
{
    Tool tool;
    tool.fromJson(QJsonObject{});
    return tool.toJson();
}

// Sets just id, name and diameter. Tests tell cutters apart by the id, so two cutters used in one
// item need different ones.
Tool namedTool(const char* id, double diameter)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(QString("cutter ") + id);
    tool.setDiameter(diameter);
    return tool;
}

// Gives the four base members non-default content. The count 3 deliberately disagrees with the two
// mesh ids, so a reader that recounted would turn 3 into 2 and be noticed. The face ids are all
// positive, because others are dropped on writing and would not come back.
void fillBase(BaseSchemeItemInfo& item)
{
    item.nSelectObjCount = 3;
    item.lstSelectMashID = {"{mesh-a}", "{mesh-b}"};
    item.stepmesh_face_selection_map = {{"{step-1}", {4, 7, 12}}};
    item.lstTools = {namedTool("{t1}", 6), namedTool("{t2}", 1.5)};
}

// Written, read into a fresh item and written again: the two objects agree.
template <class Item> void expectStableRoundTrip(const Item& item, const char* kind)
{
    // The comparison is between JSON objects, not items. A member that toJson leaves out goes
    // unnoticed here, and one that fromJson ignores shows up only if its value differs from what a
    // fresh item writes. Callers therefore set values away from the defaults and check key names
    // elsewhere.
    const QJsonObject written = item.toJson();
    Item read;
    read.fromJson(written);
    EXPECT_EQ(read.toJson(), written) << kind << "\n"
                                      << QJsonDocument(written).toJson().constData();
}

} // namespace

// Ids of zero or below are filtered out, while order and duplicates survive. The written form and
// the form read back differ in one point: a mesh with no ids left is still written, as an empty
// array, but reading drops its entry.
TEST(SchemeItemJson, FaceMapKeepsOnlyPositiveIds)
{
    struct Case
    {
        std::vector<int32_t> faces;
        QJsonArray written;
        std::vector<int32_t> read; // empty: the entry is gone after reading
    };
    // In the second row {5, 0, 5, 2} loses just the 0 and becomes [5, 5, 2], so the list is not
    // treated as a set. The first and third rows both end as an empty array, whether the ids were
    // filtered out or never there.
    const Case cases[] = {
        {{0, -3}, QJsonArray{}, {}},
        {{5, 0, 5, 2}, QJsonArray{5, 5, 2}, {5, 5, 2}},
        {{}, QJsonArray{}, {}},
    };
    for (const Case& c : cases) {
        BaseSchemeItemInfo item;
        item.stepmesh_face_selection_map = {{"mesh", c.faces}};
        const QJsonObject json = item.toJson();
        // A missing key would give an undefined value, which is not equal to an empty array. The
        // rows with no valid ids thus also prove that the mesh name is written.
        EXPECT_EQ(json["stepmesh_face_selection_map"].toObject()["mesh"], QJsonValue(c.written));

        BaseSchemeItemInfo read;
        read.fromJson(json);
        if (c.read.empty())
            EXPECT_TRUE(read.stepmesh_face_selection_map.empty());
        else
            EXPECT_EQ(read.stepmesh_face_selection_map, (FaceMap{{"mesh", c.read}}));
    }
}

// A map member that is not an array is skipped as a whole. Within an array, an element that is no
// integer converts to 0 and then falls to the same positive-only filter as a real 0.
TEST(SchemeItemJson, FaceMapReadingSkipsMistypedMembersAndIds)
{
    // In "ids" the text "9", true and -1 go and the two real 9s stay, giving {9, 9}. In
    // "fractions" 3.5 is not rounded but dropped, leaving {2}. "dropped" loses both elements, so
    // its entry disappears too.
    const QJsonObject map{
        {"number", 4},
        {"text", "1,2"},
        {"fractions", QJsonArray{3.5, 2}},
        {"ids", QJsonArray{9, "9", true, -1, 9}},
        {"dropped", QJsonArray{3.5, 0}},
    };
    BaseSchemeItemInfo item;
    // The old entry must be gone after the read, which shows that the map is replaced and not
    // merged.
    item.stepmesh_face_selection_map = {{"old", {1}}};
    item.fromJson(QJsonObject{{"stepmesh_face_selection_map", map}});
    EXPECT_EQ(item.stepmesh_face_selection_map, (FaceMap{{"fractions", {2}}, {"ids", {9, 9}}}));

    // An array in place of the whole map counts as no map: the entries from the previous read are
    // cleared, not kept.
    item.fromJson(QJsonObject{{"stepmesh_face_selection_map", QJsonArray{1}}});
    EXPECT_TRUE(item.stepmesh_face_selection_map.empty());
}

TEST(SchemeItemJson, BaseFieldsRoundTripAndReadEmptyValues)
{
    BaseSchemeItemInfo item;
    fillBase(item);
    const QJsonObject json = item.toJson();
    // QJsonObject::keys() returns the names sorted, so the expected list is in alphabetical order
    // and not in the order of writing.
    EXPECT_EQ(json.keys(), (QStringList{"lstSelectMashID", "lstTools", "nSelectObjCount",
                                        "stepmesh_face_selection_map"}));

    BaseSchemeItemInfo read;
    read.fromJson(json);
    // The count is kept as written, not recounted from the ids.
    EXPECT_EQ(read.nSelectObjCount, 3);
    EXPECT_EQ(read.lstSelectMashID, item.lstSelectMashID);
    EXPECT_EQ(read.stepmesh_face_selection_map, item.stepmesh_face_selection_map);
    // The size is asserted, not just expected, because the next lines index the list and must not
    // run on a shorter one.
    ASSERT_EQ(read.lstTools.size(), 2);
    EXPECT_EQ(read.lstTools[1].getId(), "{t2}");
    EXPECT_EQ(read.lstTools[1].getDiameter(), 1.5);

    // Nothing of the previous content survives a read.
    read.fromJson(QJsonObject{{"lstSelectMashID", QJsonArray{"x", 5, "y"}},
                              {"lstTools", QJsonArray{"cutter"}}});
    // This input has no count key, so the 3 from the earlier read falls back to 0 even though mesh
    // ids are present.
    EXPECT_EQ(read.nSelectObjCount, 0);
    // The number 5 is not skipped but read as an empty string, so "y" keeps its position 2. This
    // differs from the face ids, where a mistyped element vanishes.
    EXPECT_EQ(read.lstSelectMashID, (std::vector<std::string>{"x", "", "y"}));
    EXPECT_TRUE(read.stepmesh_face_selection_map.empty());
    ASSERT_EQ(read.lstTools.size(), 1);
    // The text "cutter" is no object, yet it still yields a list element: a Tool read from an
    // empty object. The list length follows the array and not the number of valid elements.
    EXPECT_EQ(read.lstTools[0].toJson(), emptyCutterJson());

    read.fromJson(QJsonObject{});
    EXPECT_TRUE(read.lstTools.isEmpty());
    EXPECT_TRUE(read.lstSelectMashID.empty());
}

// Each kind gets values that differ from what reading would supply by itself, and is then written,
// read and written again. The base members are filled for the first two kinds, the others leave
// them at their defaults.
TEST(SchemeItemJson, TwoDimensionalKindsRoundTrip)
{
    Pocket2DSchemeItemInfo pocket;
    fillBase(pocket);
    pocket.startDepth = 0.5;
    pocket.endDepth = 4.25;
    pocket.sameSize = true;
    pocket.minCornerRadius = 1.2f;
    pocket.minLineSpacing = 0.1f;
    expectStableRoundTrip(pocket, "pocket");

    Thread2DSchemeItemInfo thread;
    fillBase(thread);
    thread.startDepth = 1;
    thread.inSide = true;
    // The two cutters of a thread have different ids and diameters, so a reader that mixed up
    // their keys would change the second JSON.
    thread.toolSelected = namedTool("{thread}", 4);
    thread.isSetUpToolPath = true;
    thread.openingMethod = true;
    thread.toolSelectedDrill = namedTool("{drill}", 3.3);
    thread.sameDiameter = true;
    thread.minDiameter = 5.5;
    thread.minLineSpacing = 0.7f;
    expectStableRoundTrip(thread, "thread");
    // The stable round trip compares only JSON, so the drill cutter is also checked in the item
    // itself, by id and diameter.
    Thread2DSchemeItemInfo threadRead;
    threadRead.fromJson(thread.toJson());
    EXPECT_EQ(threadRead.toolSelectedDrill.getId(), "{drill}");
    EXPECT_EQ(threadRead.toolSelectedDrill.getDiameter(), 3.3);

    Drill2DSchemeItemInfo drill;
    drill.machiningModel = 1;
    drill.tipDepth = 2.5;
    drill.minDiameter = 3;
    drill.toolSelected = namedTool("{d}", 3);
    expectStableRoundTrip(drill, "drill");

    Contour2DSchemeItemInfo contour;
    contour.enableTab = true;
    // False is the telling value here, because an absent cutThrough reads as true. A reader that
    // missed the key would turn it back to true.
    contour.cutThrough = false;
    contour.contourPosition = 2;
    contour.endDepth = 12;
    expectStableRoundTrip(contour, "contour");

    Chamfer2DSchemeItemInfo chamfer;
    chamfer.contourPosition = 1;
    chamfer.endDepth = 0.8;
    chamfer.toolSelected = namedTool("{v}", 6);
    expectStableRoundTrip(chamfer, "chamfer");

    LaserVectorSchemeItemInfo vector;
    vector.speed = 1200;
    vector.power = 80;
    vector.autoSelectObj = true;
    vector.laserMode = 1;
    expectStableRoundTrip(vector, "laser vector");

    LaserImageSchemeItemInfo image;
    image.speed = 3000;
    image.power = 35.5;
    expectStableRoundTrip(image, "laser image");
    // Six keys are the four of the base plus speed and power.
    EXPECT_EQ(image.toJson().size(), 6);
}

// Absent keys do not leave a member as it was constructed. Most fall to 0, false or an empty
// cutter, while the minimum radius and line spacing fall to -1 and cutThrough to true. A change of
// a construction default therefore does not change how an object without that key is read.
TEST(SchemeItemJson, TwoDimensionalKindsReadAbsentKeys)
{
    BaseSchemeItemInfo base;
    fillBase(base);
    // This object has the four base keys and none that a derived kind adds, so every derived
    // member below takes its absent value.
    const QJsonObject baseOnly = base.toJson();

    Pocket2DSchemeItemInfo pocket;
    pocket.fromJson(baseOnly);
    EXPECT_EQ(pocket.startDepth, 0.0);
    EXPECT_EQ(pocket.endDepth, 0.0); // not the construction default 3
    EXPECT_FALSE(pocket.sameSize);
    EXPECT_EQ(pocket.minCornerRadius, -1.0f);
    EXPECT_EQ(pocket.minLineSpacing, -1.0f);
    // The base part is still read from the same object, so both cutters from fillBase arrive
    // although the pocket's own keys are missing.
    EXPECT_EQ(pocket.lstTools.size(), 2);

    // A present null is converted like any value: 0, not the absent -1.
    QJsonObject withNull = baseOnly;
    withNull["minCornerRadius"] = QJsonValue();
    // The same item is read again. The radius changes from -1 to 0 because its key is now present,
    // and the spacing stays at -1 because its key is still absent.
    pocket.fromJson(withNull);
    EXPECT_EQ(pocket.minCornerRadius, 0.0f);
    EXPECT_EQ(pocket.minLineSpacing, -1.0f);

    Thread2DSchemeItemInfo thread;
    // The earlier drill cutter must not survive: an absent key replaces it with an empty cutter
    // instead of leaving "{old}" in place.
    thread.toolSelectedDrill = namedTool("{old}", 8);
    thread.fromJson(baseOnly);
    EXPECT_EQ(thread.toolSelectedDrill.toJson(), emptyCutterJson());
    EXPECT_EQ(thread.minCornerRadius, -1.0f);

    Drill2DSchemeItemInfo drill;
    // 1.5 is not an integer, so the conversion gives the default 0 and does not round or cut it to
    // 1.
    drill.fromJson(QJsonObject{{"machiningModel", 1.5}});
    EXPECT_EQ(drill.machiningModel, 0);
    EXPECT_EQ(drill.tipDepth, 0.0);

    // Written objects always carry the keys that are read only when present.
    const QJsonObject written = Contour2DSchemeItemInfo().toJson();
    EXPECT_EQ(written["minCornerRadius"], QJsonValue(-1.0));
    EXPECT_EQ(written["minLineSpacing"], QJsonValue(-1.0));
    EXPECT_EQ(written["cutThrough"], QJsonValue(true));
}

// Only a missing key gets the default true. A key that is present goes through the plain bool
// conversion, which gives false for anything that is not a JSON bool, so the number 1 and null
// both read as false. The 2D and 3D contours have to follow the same rule.
TEST(SchemeItemJson, ContourCutThroughIsTrueOnlyWhenAbsentOrTrue)
{
    struct Case
    {
        const char* label;
        QJsonObject json;
        bool cutThrough;
    };
    const Case cases[] = {
        {"missing", QJsonObject{}, true},
        {"false", QJsonObject{{"cutThrough", false}}, false},
        {"number 1", QJsonObject{{"cutThrough", 1}}, false},
        {"null", QJsonObject{{"cutThrough", QJsonValue()}}, false},
        {"true", QJsonObject{{"cutThrough", true}}, true},
    };
    for (const Case& c : cases) {
        Contour2DSchemeItemInfo contour2D;
        // The member starts at the opposite of the expected value, so a read that left it
        // untouched would fail in every row.
        contour2D.cutThrough = !c.cutThrough;
        contour2D.fromJson(c.json);
        EXPECT_EQ(contour2D.cutThrough, c.cutThrough) << "2D " << c.label;

        Contour3DSchemeItemInfo contour3D;
        contour3D.cutThrough = !c.cutThrough;
        contour3D.fromJson(c.json);
        EXPECT_EQ(contour3D.cutThrough, c.cutThrough) << "3D " << c.label;
    }
}

// JSON numbers are doubles, so a float is widened when written and narrowed when read. Widening
// loses nothing, and narrowing that same double gives the identical float, which is why exact
// comparison works here.
TEST(SchemeItemJson, FloatFieldsAreWrittenWidenedAndReadBackExactly)
{
    Pocket2DSchemeItemInfo pocket;
    pocket.minLineSpacing = 0.1f;
    const QJsonObject json = pocket.toJson();
    // 0.1f is not the double 0.1: its nearest float, widened, prints as 0.10000000149011612.
    // Rounding the value before writing would change this number in the file.
    EXPECT_EQ(json["minLineSpacing"].toDouble(), 0.10000000149011612);
    // The text is checked as well as the value, so the digits that reach a file are fixed too and
    // not only the number held in memory.
    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact).contains("0.10000000149011612"),
              true);

    Pocket2DSchemeItemInfo read;
    read.fromJson(json);
    EXPECT_EQ(read.minLineSpacing, 0.1f);
}

// This flag treats bad input the other way round from cutThrough: a value that is no JSON bool
// falls back to true. Null therefore reads as true here and as false for cutThrough, and the
// number 0 does not switch drilling off. The two conversions cannot be exchanged.
TEST(SchemeItemJson, ThreadDrillingFlagIsTrueUnlessFalse)
{
    struct Case
    {
        const char* label;
        QJsonObject json;
        bool enableDrilling;
    };
    const Case cases[] = {
        {"missing", QJsonObject{}, true},
        {"false", QJsonObject{{"bEnableDrilling", false}}, false},
        {"number 0", QJsonObject{{"bEnableDrilling", 0}}, true},
        {"null", QJsonObject{{"bEnableDrilling", QJsonValue()}}, true},
    };
    for (const Case& c : cases) {
        Thread3DSchemeItemInfo thread;
        // Starting from the opposite value proves that the read assigns the flag in every row, the
        // missing key included.
        thread.bEnableDrilling = !c.enableDrilling;
        thread.fromJson(c.json);
        EXPECT_EQ(thread.bEnableDrilling, c.enableDrilling) << c.label;
    }
}

// The thread a card told its mill goes to the file and comes back; a card
// that told none writes no key, and a damaged one reads as none.
TEST(SchemeItemJson, ThreadToldOnTheCardRoundTrips)
{
    // A default thread has no told values, so the key is left out entirely rather than written
    // with zeros.
    Thread3DSchemeItemInfo own;
    EXPECT_FALSE(own.toJson().contains("toldThread"));
    Thread3DSchemeItemInfo told;
    told.toldNominal = 5.0;
    told.toldPitch = 0.8;
    told.toldPilot = 4.2;
    Thread3DSchemeItemInfo read;
    read.fromJson(told.toJson());
    EXPECT_DOUBLE_EQ(read.toldNominal, 5.0);
    EXPECT_DOUBLE_EQ(read.toldPitch, 0.8);
    EXPECT_DOUBLE_EQ(read.toldPilot, 4.2);
    // The three values stand or fall together. In the first row nominal 5.0 and pilot 4.2 are fine
    // by themselves, but without a pitch all three become 0. Text such as "5" is not converted to
    // a number, and an array is not taken as nominal and pitch by position.
    const struct
    {
        const char* label;
        QJsonValue told;
    } damaged[] = {
        {"no pitch", QJsonObject{{"nominal", 5.0}, {"pilot", 4.2}}},
        {"text", QJsonObject{{"nominal", "5"}, {"pitch", 0.8}}},
        {"negative", QJsonObject{{"nominal", -5.0}, {"pitch", 0.8}}},
        {"an array", QJsonArray{5.0, 0.8}},
    };
    for (const auto& c : damaged) {
        // Each row starts from a copy that already holds 5.0, 0.8 and 4.2, so the zeros expected
        // below must come from the read and not from construction.
        Thread3DSchemeItemInfo thread = told;
        thread.fromJson(QJsonObject{{"toldThread", c.told}});
        EXPECT_EQ(thread.toldNominal, 0.0) << c.label;
        EXPECT_EQ(thread.toldPitch, 0.0) << c.label;
        EXPECT_EQ(thread.toldPilot, 0.0) << c.label;
    }
}

// The 3D kinds declare a face map with the same name as the base's, which hides it, so one item
// holds two maps. The item's own map is the one that reaches the shared JSON key. Code that works
// through a base reference sees the other map.
TEST(SchemeItemJson, ThreeDimensionalKindsWriteTheirOwnFaceMap)
{
    Pocket3DSchemeItemInfo pocket;
    // The qualified name is needed to reach the base map; the plain name on the next line means
    // the pocket's own.
    pocket.BaseSchemeItemInfo::stepmesh_face_selection_map = {{"A", {1, 2}}};
    pocket.stepmesh_face_selection_map = {{"B", {3, 0, 4}}};
    pocket.cutterID = "{main}";
    pocket.smallHoleCutterID = "{small}";
    const QJsonObject json = pocket.toJson();
    // Mesh "A" from the base map is missing and the 0 in "B" is filtered out, so the own map
    // follows the same positive-only rule as the base one.
    EXPECT_EQ(json["stepmesh_face_selection_map"],
              QJsonValue(QJsonObject{{"B", QJsonArray{3, 4}}}));

    Pocket3DSchemeItemInfo read;
    read.fromJson(json);
    const FaceMap onlyB{{"B", {3, 4}}};
    EXPECT_EQ(read.stepmesh_face_selection_map, onlyB);
    // Reading fills both maps from the one key, so they agree afterwards even though they differed
    // in the item that was written.
    EXPECT_EQ(read.BaseSchemeItemInfo::stepmesh_face_selection_map, onlyB);
    EXPECT_EQ(read.cutterID, "{main}");
    EXPECT_EQ(read.smallHoleCutterID, "{small}");
    EXPECT_EQ(read.minCornerRadius, -1.0f);

    // Every kind carries its own map, not the base one.
    const FaceMap own{{"own", {8}}};
    // The two maps have different mesh names and ids, so the JSON shows which one was written.
    const FaceMap base{{"base", {9}}};
    const QJsonValue ownJson = QJsonObject{{"own", QJsonArray{8}}};
    Thread3DSchemeItemInfo thread;
    thread.stepmesh_face_selection_map = own;
    thread.BaseSchemeItemInfo::stepmesh_face_selection_map = base;
    EXPECT_EQ(thread.toJson()["stepmesh_face_selection_map"], ownJson);
    Drill3DSchemeItemInfo drill;
    drill.stepmesh_face_selection_map = own;
    drill.BaseSchemeItemInfo::stepmesh_face_selection_map = base;
    EXPECT_EQ(drill.toJson()["stepmesh_face_selection_map"], ownJson);
    Contour3DSchemeItemInfo contour;
    contour.stepmesh_face_selection_map = own;
    contour.BaseSchemeItemInfo::stepmesh_face_selection_map = base;
    EXPECT_EQ(contour.toJson()["stepmesh_face_selection_map"], ownJson);
    Chamfer3DSchemeItemInfo chamfer;
    chamfer.stepmesh_face_selection_map = own;
    chamfer.BaseSchemeItemInfo::stepmesh_face_selection_map = base;
    EXPECT_EQ(chamfer.toJson()["stepmesh_face_selection_map"], ownJson);
}

// The 3D kinds go through the same write, read and write check. Selected members are also compared
// in the item itself, because the JSON comparison alone does not look at them.
TEST(SchemeItemJson, ThreeDimensionalKindsRoundTrip)
{
    Pocket3DSchemeItemInfo pocket;
    pocket.minCornerRadius = 2.5f;
    pocket.stepmesh_face_selection_map = {{"s", {1}}};
    expectStableRoundTrip(pocket, "pocket");
    Pocket3DSchemeItemInfo pocketRead;
    pocketRead.fromJson(pocket.toJson());
    EXPECT_EQ(pocketRead.minCornerRadius, 2.5f);

    Thread3DSchemeItemInfo thread;
    thread.bEnableDrilling = false;
    thread.bDrillMethod = true;
    thread.sameDepth = true;
    thread.cutterID = "{c}";
    thread.drillID = "{d}";
    expectStableRoundTrip(thread, "thread");

    Drill3DSchemeItemInfo drill;
    drill.drillMethod = "Milling";
    drill.sameDiameter = true;
    expectStableRoundTrip(drill, "drill");
    Drill3DSchemeItemInfo drillRead;
    drillRead.fromJson(drill.toJson());
    EXPECT_EQ(drillRead.drillMethod, "Milling");

    Contour3DSchemeItemInfo contour;
    fillBase(contour);
    // The count 2 disagrees with the three model mesh ids, so a count derived from the list would
    // break the round trip.
    contour.nModelObjCount = 2;
    contour.nChooseType = 1;
    contour.selectModel = false;
    contour.lstModelMeshID = {"m1", "m2", "m3"};
    contour.lstContourMeshID = {"c1"};
    contour.startDepth = 1;
    contour.endDepth = 9.5;
    contour.bAddSupportTab = false;
    contour.cutterID = "{e}";
    contour.stepmesh_face_selection_map = {{"s", {5}}};
    expectStableRoundTrip(contour, "contour");
    const QJsonObject contourJson = contour.toJson();
    // The ids are written as a plain string array in list order.
    EXPECT_EQ(contourJson["lstModelMeshID"], QJsonValue(QJsonArray{"m1", "m2", "m3"}));
    Contour3DSchemeItemInfo contourRead;
    contourRead.fromJson(contourJson);
    EXPECT_EQ(contourRead.lstModelMeshID, contour.lstModelMeshID);

    Chamfer3DSchemeItemInfo chamfer;
    chamfer.bChamferDir = false;
    chamfer.alreadyChamfer = false;
    chamfer.nChooseType = 2;
    chamfer.lstContourMeshID = {"x", "y"};
    chamfer.cutterID = "{f}";
    expectStableRoundTrip(chamfer, "chamfer");
}

// The items hold old or constructed values first, and the read has to overwrite them. Cutter ids
// become empty, flags false and depths 0, with three exceptions: minCornerRadius reads as -1, and
// bEnableDrilling and cutThrough read as true.
TEST(SchemeItemJson, ThreeDimensionalKindsReadAbsentKeys)
{
    // A default base item supplies just the base keys, so everything a 3D kind adds is absent.
    const QJsonObject baseOnly = BaseSchemeItemInfo().toJson();

    Pocket3DSchemeItemInfo pocket;
    pocket.cutterID = "{old}";
    pocket.smallHoleCutterID = "{old small}";
    pocket.minCornerRadius = 2.5f;
    pocket.fromJson(baseOnly);
    EXPECT_TRUE(pocket.cutterID.isEmpty());
    EXPECT_TRUE(pocket.smallHoleCutterID.isEmpty());
    EXPECT_EQ(pocket.minCornerRadius, -1.0f);
    QJsonObject nullRadius = baseOnly;
    // The radius goes from the absent value -1 to 0 once the key exists with null, the same
    // distinction the 2D pocket makes.
    nullRadius["minCornerRadius"] = QJsonValue();
    pocket.fromJson(nullRadius);
    EXPECT_EQ(pocket.minCornerRadius, 0.0f); // present, so converted

    Thread3DSchemeItemInfo thread;
    thread.sameDiameter = thread.sameDepth = true;
    thread.cutterID = "{old}";
    thread.fromJson(baseOnly);
    EXPECT_TRUE(thread.bEnableDrilling);
    EXPECT_FALSE(thread.bDrillMethod);
    EXPECT_FALSE(thread.sameDiameter);
    EXPECT_FALSE(thread.sameDepth);
    EXPECT_TRUE(thread.cutterID.isEmpty());
    EXPECT_TRUE(thread.drillID.isEmpty());

    Drill3DSchemeItemInfo drill;
    drill.cutterID = "{old}";
    // An absent method reads as an empty string, so code that uses drillMethod has to cope with an
    // empty one.
    drill.drillMethod = "Milling";
    drill.sameDiameter = drill.sameDepth = true;
    drill.fromJson(baseOnly);
    EXPECT_TRUE(drill.cutterID.isEmpty());
    EXPECT_TRUE(drill.drillMethod.isEmpty());
    EXPECT_FALSE(drill.sameDiameter);
    EXPECT_FALSE(drill.sameDepth);

    Contour3DSchemeItemInfo contour;
    contour.startDepth = 4;
    contour.fromJson(baseOnly);
    EXPECT_EQ(contour.startDepth, 0.0);
    EXPECT_FALSE(contour.selectModel);    // not the construction default
    EXPECT_FALSE(contour.bAddSupportTab); // not the construction default
    EXPECT_TRUE(contour.cutThrough);
    EXPECT_TRUE(contour.cutterID.isEmpty());

    Chamfer3DSchemeItemInfo chamfer;
    // The number 7 becomes an empty string and "c" stays at index 2, as with the mesh ids of the
    // base.
    chamfer.fromJson(QJsonObject{{"lstModelMeshID", QJsonArray{"a", 7, "c"}}});
    EXPECT_FALSE(chamfer.bChamferDir);
    EXPECT_FALSE(chamfer.selectModel);
    EXPECT_FALSE(chamfer.alreadyChamfer);
    EXPECT_EQ(chamfer.lstModelMeshID, (std::vector<std::string>{"a", "", "c"}));
}

// Whole key lists are compared, so a renamed, missing or extra key fails for its kind. The names
// are the file format: changing one makes existing files read that member as absent.
TEST(SchemeItemJson, EachKindWritesExactlyItsKeys)
{
    const QStringList base{"nSelectObjCount", "lstSelectMashID", "stepmesh_face_selection_map",
                           "lstTools"};
    // Each row lists only what the kind adds. The 3D kinds have no extra entry for their own face
    // map because it shares the base key, and the 3D thread has no "toldThread" because a default
    // item does not write it.
    const struct
    {
        const char* kind;
        QJsonObject written;
        QStringList own;
    } cases[] = {
        {"base", BaseSchemeItemInfo().toJson(), {}},
        {"pocket 2D",
         Pocket2DSchemeItemInfo().toJson(),
         {"startDepth", "endDepth", "sameSize", "minCornerRadius", "minLineSpacing"}},
        {"thread 2D",
         Thread2DSchemeItemInfo().toJson(),
         {"startDepth", "endDepth", "inSide", "toolSelected", "isSetUpToolPath", "openingMethod",
          "toolSelectedDrill", "sameDiameter", "minDiameter", "minCornerRadius", "minLineSpacing"}},
        {"drill 2D",
         Drill2DSchemeItemInfo().toJson(),
         {"machiningModel", "tipDepth", "sameDiameter", "minDiameter", "toolSelected"}},
        {"contour 2D",
         Contour2DSchemeItemInfo().toJson(),
         {"startDepth", "endDepth", "enableTab", "cutThrough", "contourPosition", "minCornerRadius",
          "minLineSpacing"}},
        {"chamfer 2D",
         Chamfer2DSchemeItemInfo().toJson(),
         {"startDepth", "endDepth", "contourPosition", "toolSelected"}},
        {"laser vector",
         LaserVectorSchemeItemInfo().toJson(),
         {"speed", "power", "autoSelectObj", "laserMode"}},
        {"laser image", LaserImageSchemeItemInfo().toJson(), {"speed", "power"}},
        {"pocket 3D",
         Pocket3DSchemeItemInfo().toJson(),
         {"cutterID", "smallHoleCutterID", "minCornerRadius"}},
        {"thread 3D",
         Thread3DSchemeItemInfo().toJson(),
         {"bEnableDrilling", "bDrillMethod", "sameDiameter", "sameDepth", "cutterID", "drillID"}},
        {"drill 3D",
         Drill3DSchemeItemInfo().toJson(),
         {"cutterID", "drillMethod", "sameDiameter", "sameDepth"}},
        {"contour 3D",
         Contour3DSchemeItemInfo().toJson(),
         {"startDepth", "endDepth", "bAddSupportTab", "cutThrough", "nModelObjCount", "nChooseType",
          "selectModel", "lstModelMeshID", "lstContourMeshID", "cutterID"}},
        {"chamfer 3D",
         Chamfer3DSchemeItemInfo().toJson(),
         {"bChamferDir", "nModelObjCount", "nChooseType", "selectModel", "alreadyChamfer",
          "lstModelMeshID", "lstContourMeshID", "cutterID"}},
    };
    // The expected names are sorted since keys() returns them sorted, so the order inside the
    // table does not matter.
    for (const auto& c : cases)
        EXPECT_EQ(c.written.keys(), sortedKeys(base + c.own)) << c.kind;
}
