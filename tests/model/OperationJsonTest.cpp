// JSON form of the operations: every class reads back what it writes, and
// missing or mistyped keys fall back to the values the model documents.
#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/Support.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VCarvePath.h"
#include "model/VToolPath.h"
#include "tests/model/AllOperations.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// QJsonObject keeps its keys sorted, so two equal objects give the same compact string whatever
// order they were filled in, and a failed comparison prints both documents in full.
std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The zero test strips a fresh object down to these keys and leaves them out of its checks. A key
// in neither this list nor that test's `kept` map has to read as zero, false or empty when
// missing.
const QStringList kBaseKeys = {"id",
                               "type",
                               "pathName",
                               "showstate",
                               "depth",
                               "safe",
                               "tools",
                               "selectedmeshes",
                               "nSelectObjCount",
                               "emPathState",
                               "dPathAngle",
                               "processingTime",
                               "gcodemeshuuidmap",
                               "stepmesh_face_selection_map"};

// Gives every scalar a distinct non-default value (integral numbers, so
// that integer and float fields take them unchanged) and fills the arrays
// that start empty; "type" and the four-axis marker stay as written.
QJsonValue mutate(const QString& key, const QJsonValue& value, int& counter)
{
    if (key == "type" || key == "rotationV4D")
        return value;
    if (value.isBool())
        return !value.toBool();
    // The counter is passed by reference through nested objects and arrays, so no number comes up
    // twice and two fields that swapped their keys would show.
    if (value.isDouble())
        return ++counter;
    if (value.isString())
        return QString("text-%1").arg(++counter);
    if (value.isObject()) {
        // toObject() gives a copy; writing through the iterator changes that copy, so it has to be
        // returned. An empty object passes through unchanged.
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = mutate(it.key(), it.value(), counter);
        return object;
    }
    // The round trip expects a tool list of size 1. The empty key keeps the name tests in this
    // function from matching the cutter object itself.
    if (key == "tools")
        return QJsonArray{mutate("", Tool().toJson(), counter)};
    if (key == "selectedmeshes" || key == "supportmeshesuuid" || key == "lstContourMeshID" ||
        key == "lstModelMeshID")
        return QJsonArray{"{a}", "", "{b}"};
    if (key == "support_tab_list")
        return QJsonArray{mutate("", supportToJson(support()), counter)};
    // 0.25 and 1.5 are exact in binary, so lists held in single precision write back the same
    // numbers; 0.1 would return as 0.10000000149.
    if (key == "radial_allowance" || key == "axial_allowance" || key == "machining_allowance" ||
        key == "lstSideAllowance")
        return QJsonArray{0.25, 1.5};
    if (key == "finshing" || key == "finishing")
        return QJsonArray{true, false};
    if (key == "rotationV4DTools")
        return QJsonArray{QJsonObject{{"toolName", "Rough"}}};
    // Null values and arrays under other names come back as they are, so a new list key needs a
    // case here before the round trip tests its contents.
    return value;
}

QJsonObject filledObject(const Paths& path)
{
    int counter = 0;
    QJsonObject object = mutate("", path.toJson(), counter).toObject();
    object["gcodemeshuuidmap"] =
        QJsonObject{{"-1", QJsonArray{}}, {"2", QJsonArray{"{m1}", "{m2}"}}};
    // Face indices have to be positive here: the writer drops 0 and negative ones, as
    // PreviewMapAndFaceSelection shows, and the texts would then differ.
    object["stepmesh_face_selection_map"] = QJsonObject{{"{step}", QJsonArray{3, 7}}};
    return object;
}

} // namespace

TEST(OperationJson, EveryClassReadsBackWhatItWrites)
{
    for (const OperationKind& kind : allOperationKinds()) {
        SCOPED_TRACE(kind.className);
        // The filled object is read into another instance, so nothing can match through state left
        // in the writer.
        const QJsonObject filled = filledObject(*kind.make());
        auto read = kind.make();
        read->fromJson(filled);
        // A key that is written but not read shows up here, since the second object would write
        // its constructor's value instead of the filled one.
        EXPECT_EQ(text(read->toJson()), text(filled));
        EXPECT_EQ(read->getTools().size(), 1);
        EXPECT_EQ(static_cast<int32_t>(read->getType()), kind.type);
    }
}

TEST(OperationJson, OwnKeysOfAnObjectWithOnlyBaseKeysReadAsZero)
{
    // Keys that keep the constructor's value when they are missing.
    const std::map<std::string, QStringList> kept = {
        {"LaserImagePath", {"bidirectional"}},
        {"RotationV4DPath", {"rotationV4D"}},
        {"Thread2DPath", {"fencengshu"}}, // a layer count below 1 reads as 1
        {"Thread3DPath", {"fencengshu"}},
    };
    for (const OperationKind& kind : allOperationKinds()) {
        SCOPED_TRACE(kind.className);
        QJsonObject base = kind.make()->toJson();
        for (const QString& key : base.keys())
            if (!kBaseKeys.contains(key))
                base.remove(key);

        auto read = kind.make();
        read->fromJson(base);
        const QJsonObject written = read->toJson();
        const QStringList keep =
            kept.count(kind.className) ? kept.at(kind.className) : QStringList();
        for (const QString& key : written.keys()) {
            if (kBaseKeys.contains(key) || keep.contains(key))
                continue;
            SCOPED_TRACE(key.toStdString());
            const QJsonValue value = written[key];
            // A null value matches none of these branches and passes unchecked.
            if (value.isDouble())
                EXPECT_EQ(value.toDouble(), 0.0);
            else if (value.isBool())
                EXPECT_FALSE(value.toBool());
            else if (value.isArray())
                EXPECT_TRUE(value.toArray().isEmpty());
            else if (value.isString())
                EXPECT_TRUE(value.toString().isEmpty());
            else if (value.isObject()) {
                for (const QJsonValue member : value.toObject()) {
                    EXPECT_TRUE(member.toDouble() == 0.0 && !member.toBool());
                }
            }
        }
    }
}

TEST(OperationJson, FreshObjectsWriteTheirConstructorDefaults)
{
    EXPECT_EQ(Contour2DPath().toJson()["groupid"].toInt(), -1);
    EXPECT_EQ(Contour2DPath().toJson()["retractLayerDepth"].toDouble(), 2.0);
    EXPECT_EQ(Chamfer2DPath().toJson()["groupid"].toInt(), -1);
    EXPECT_TRUE(Chamfer3DPath().alreadyChamfer);
    EXPECT_TRUE(Contour3DPath().selectModel);
    EXPECT_EQ(Thread2DPath().fencengshu, 1);
    EXPECT_TRUE(Thread2DPath().inSide);
    const QJsonObject laser = LaserVectorPath().toJson();
    EXPECT_EQ(laser["speed"].toDouble(), 100.0);
    EXPECT_EQ(laser["laserpower"].toDouble(), 20.0);
    EXPECT_EQ(laser["linesperinch"].toInt(), 254);
    EXPECT_EQ(laser["passesnum"].toInt(), 1);
    // The field is single precision, so the JSON holds 0.1f widened to double, which does not
    // equal the double 0.1.
    EXPECT_EQ(laser["lineinterval"].toDouble(), static_cast<double>(0.1f));
    EXPECT_TRUE(LaserImagePath().getForward() && LaserImagePath().getBranches() &&
                LaserImagePath().getBidirectional());
    // The JSON stores the kind as a number, so these enum values are part of the format and must
    // not shift.
    EXPECT_EQ(static_cast<int>(VToolPath().getType()), 16);
    EXPECT_EQ(static_cast<int>(RotationV4DPath().getType()), 15);

    const QJsonObject base = Pocket2DPath().toJson();
    const QString id = base["id"].toString();
    EXPECT_TRUE(QRegExp("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}")
                    .exactMatch(id))
        << id.toStdString();
    // These three differ from what reading gives for missing keys: false, 0 and 0, as the next
    // test checks.
    EXPECT_TRUE(base["showstate"].toBool());
    EXPECT_EQ(base["dPathAngle"].toDouble(), -1.0);
    EXPECT_EQ(base["processingTime"].toDouble(), 3120.0);
}

TEST(OperationJson, BaseKeysFallBackToEmptyValues)
{
    Pocket2DPath path;
    path.appendTool(new Tool);
    path.fromJson(QJsonObject{{"type", 0}});
    EXPECT_FALSE(path.getShowState());
    EXPECT_EQ(path.getPathAngle(), 0.0);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 0.0);
    EXPECT_TRUE(path.getId().empty());
    EXPECT_TRUE(path.getTools().isEmpty()); // the old cutter was deleted, not leaked

    // Values of the wrong kind are not converted: 2.5 is not integral and gives type 0, the number
    // 1 is not a bool, and the string "1" is not a number.
    path.fromJson(QJsonObject{{"type", 2.5}, {"showstate", 1}, {"emPathState", "1"}});
    EXPECT_EQ(static_cast<int>(path.getType()), 0);
    EXPECT_FALSE(path.getShowState());
    EXPECT_EQ(path.getPathState(), PathState::None);
}

TEST(OperationJson, PreviewMapAndFaceSelection)
{
    Pocket2DPath path;
    // Writing keeps the positive face indices in order: {3, 0, -2, 7} becomes [3, 7]. A mesh left
    // with none is still written, with an empty array.
    path.setStepMeshFaceSelectionMap({{"{a}", {3, 0, -2, 7}}, {"{b}", {0, -1}}});
    const QJsonObject faces = path.toJson()["stepmesh_face_selection_map"].toObject();
    EXPECT_EQ(faces["{a}"].toArray(), (QJsonArray{3, 7}));
    EXPECT_EQ(faces["{b}"].toArray(), QJsonArray());

    QJsonObject object = path.toJson();
    // Reading is stricter than writing: "x" is dropped from {a}, {b} has no valid index left and
    // loses its entry, and {c} is not an array.
    object["stepmesh_face_selection_map"] =
        QJsonObject{{"{a}", QJsonArray{3, "x", 7}}, {"{b}", QJsonArray{0}}, {"{c}", 5}};
    // Here bad entries are kept in part: the key "abc" becomes 0, and the number 3 becomes an
    // empty string in its place. An entry whose value is not an array, such as "5", is dropped.
    object["gcodemeshuuidmap"] =
        QJsonObject{{"abc", QJsonArray{"{x}"}}, {"4", QJsonArray{"{y}", 3}}, {"5", "no"}};
    path.fromJson(object);
    const Paths::FaceSelectionMap expectedFaces = {{"{a}", {3, 7}}};
    EXPECT_EQ(path.getStepMeshFaceSelectionMap(), expectedFaces);
    const Paths::GcodeMeshesUuidMap expectedMeshes = {{0, {"{x}"}}, {4, {"{y}", ""}}};
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), expectedMeshes);
}

TEST(OperationJson, ToolNumberPrefix)
{
    struct Case
    {
        std::vector<int> numbers;
        QString prefix;
    };
    // Numbers appear in tool order with repeats kept, so 3, 5, 3 gives "[T3,5,3]"; with no cutters
    // the brackets go too.
    const Case cases[] = {{{}, ""}, {{12}, "[T12]"}, {{-1}, "[T-1]"}, {{3, 5, 3}, "[T3,5,3]"}};
    for (const Case& c : cases) {
        Pocket2DPath path;
        for (int number : c.numbers) {
            auto* tool = new Tool;
            tool->setToolName("Mill");
            tool->setToolNumber(number);
            path.appendTool(tool);
        }
        path.appendTool(nullptr);
        EXPECT_EQ(path.getTools().size(), static_cast<int>(c.numbers.size()));
        EXPECT_EQ(path.getToolNumberStr(), c.prefix);
        // A row left at "None" (no name, the default number 1) adds nothing,
        // wherever it stands.
        path.appendTool(new Tool);
        EXPECT_EQ(path.getToolNumberStr(), c.prefix);
        // The list passed in contains cutters the path already holds, with a new unnamed one in
        // front, so the prefix is checked with blank rows at both ends.
        path.setTools(QList<Tool*>{new Tool} + path.getTools());
        EXPECT_EQ(path.getToolNumberStr(), c.prefix);
    }
}

TEST(OperationJson, IntegerKeysTakeOnlyIntegralNumbers)
{
    struct Case
    {
        QJsonValue value;
        int expected;
    };
    // Fractions are not truncated (1.5 gives 0, not 1), strings and bools are not converted, and
    // 1e12 lies outside a 32-bit int, so it gives 0 as well. Negative integers such as -3 pass.
    const Case cases[] = {{2.0, 2},          {1.5, 0}, {"1", 0}, {true, 0},
                          {QJsonValue(), 0}, {-3, -3}, {1e12, 0}};
    for (const Case& c : cases) {
        QJsonObject object = Contour2DPath().toJson();
        object["contourPosition"] = c.value;
        object["pathOrder"] = c.value;
        Contour2DPath contour;
        contour.fromJson(object);
        EXPECT_EQ(contour.getContourPosition(), c.expected);
        EXPECT_EQ(contour.getPathOrder(), c.expected);

        Drill2DPath drill;
        drill.fromJson(QJsonObject{{"retract_position", c.value}});
        EXPECT_EQ(drill.getRetractPosition(), c.expected);
        LaserVectorPath laser;
        laser.fromJson(QJsonObject{{"lasermode", c.value}});
        EXPECT_EQ(laser.getLaserMode(), c.expected);
        Pocket2DPath pocket;
        pocket.fromJson(QJsonObject{{"direction", c.value}});
        EXPECT_EQ(pocket.getDirection(), c.expected);
    }
}

TEST(OperationJson, KeySpellingsOfTheClasses)
{
    // Each class reads only its own spelling of the start-position switch.
    Chamfer2DPath chamfer;
    chamfer.fromJson(QJsonObject{{"enablestartposition", true}});
    EXPECT_FALSE(chamfer.getEnableStartPosition());
    Drill2DPath drill;
    drill.fromJson(QJsonObject{{"bEnableStartPosition", true}});
    EXPECT_FALSE(drill.getEnableStartPosition());
    Pocket3DPath pocket;
    pocket.fromJson(QJsonObject{{"enablestartposition", true}});
    EXPECT_FALSE(pocket.getStartPositionEnable());

    // The tangential cut writes what the 2D contour writes, but its kind.
    Contour2DPath contour;
    // Kind and id are set by hand: the kinds are checked as 1 and 17, and a fresh object gets an
    // id of its own, which would make the texts differ.
    contour.setType(PathType::Contour2D);
    contour.setId("{same}");
    TangentialCutPath knife;
    knife.setType(PathType::TangentialCut);
    knife.setId("{same}");
    QJsonObject contourJson = contour.toJson();
    QJsonObject knifeJson = knife.toJson();
    EXPECT_EQ(contourJson["type"].toInt(), 1);
    EXPECT_EQ(knifeJson["type"].toInt(), 17);
    contourJson.remove("type");
    knifeJson.remove("type");
    EXPECT_EQ(text(contourJson), text(knifeJson));
}

TEST(OperationJson, OlderKeys)
{
    Contour3DPath contour;
    // The older key fills the field, but writing uses the new name alone, so a file changes over
    // when it is saved again.
    contour.fromJson(QJsonObject{{"fineHoleInnerContourOnly", true}});
    EXPECT_TRUE(contour.smallHoleInnerContourOnly);
    EXPECT_TRUE(contour.toJson()["smallHoleInnerContourOnly"].toBool());
    EXPECT_FALSE(contour.toJson().contains("fineHoleInnerContourOnly"));
    // The field is true from the first read, so false shows that the new key wins even when the
    // older one says otherwise.
    contour.fromJson(
        QJsonObject{{"fineHoleInnerContourOnly", true}, {"smallHoleInnerContourOnly", false}});
    EXPECT_FALSE(contour.smallHoleInnerContourOnly);

    struct IndentCase
    {
        QJsonObject object;
        float indent;
    };
    // The older key is a switch: true means an indent of 1.0, and a number under it is ignored, so
    // 0.5 gives 0. A "fIndentDistance" beside it wins, giving 2.5.
    const IndentCase indents[] = {
        {{{"indentdisatance", true}}, 1.0f},
        {{{"indentdisatance", 0.5}}, 0.0f},
        {{{"indentdisatance", true}, {"fIndentDistance", 2.5}}, 2.5f},
    };
    for (const IndentCase& c : indents) {
        LaserVectorPath laser;
        laser.fromJson(c.object);
        EXPECT_EQ(laser.getIndentDistance(), c.indent);
    }

    LaserImagePath image;
    image.fromJson(QJsonObject{{"bidirecttional", true}, {"bidirectional", false}});
    EXPECT_FALSE(image.getBidirectional());
    LaserImagePath older;
    // Set to false first, because the constructor's true would otherwise hide a key that was not
    // read.
    older.setBidirectional(false);
    older.fromJson(QJsonObject{{"bidirecttional", true}});
    EXPECT_TRUE(older.getBidirectional());
    LaserImagePath neither;
    neither.fromJson(QJsonObject{});
    EXPECT_TRUE(neither.getBidirectional());
}

TEST(OperationJson, ListsAndSinglePrecisionFields)
{
    Pocket3DPath pocket;
    // A mistyped list element becomes 0 and keeps its place, while a value that is not an array
    // gives an empty list.
    pocket.fromJson(QJsonObject{{"radial_allowance", QJsonArray{0.2, "x"}}, {"finshing", "no"}});
    EXPECT_EQ(pocket.getRadialAllowanceList(), (QList<float>{0.2f, 0.0f}));
    EXPECT_TRUE(pocket.getFinshingList().isEmpty());

    Relief3DPath relief;
    relief.fromJson(QJsonObject{{"finishing", QJsonArray{true, 1}}, {"bound_offset", 0.1}});
    EXPECT_EQ(relief.getListFinishing(), (QList<bool>{true, false}));
    EXPECT_EQ(relief.getBoundOffset(), 0.1f);
    // Reading 0.1 and writing it again gives 0.10000000149, because the value passes through a
    // float.
    EXPECT_EQ(relief.toJson()["bound_offset"].toDouble(), static_cast<double>(0.1f));

    Contour2DPath contour;
    contour.fromJson(QJsonObject{
        {"support_tab_list", QJsonArray{QJsonObject{{"length", 0.1}, {"idmesh", "{t}"}}, 3}}});
    // ASSERT stops the test before the indexing below could run past a shorter list. The element 3
    // is not an object but still counts as a support.
    ASSERT_EQ(contour.getSupportList().size(), 2);
    EXPECT_EQ(contour.getSupportList()[0].length, 0.1f);
    EXPECT_EQ(contour.getSupportList()[0].idmesh, "{t}");
    EXPECT_EQ(contour.toJson()["support_tab_list"].toArray()[0].toObject()["length"].toDouble(),
              static_cast<double>(0.1f));
}

TEST(OperationJson, ConditionalKeysOfTheRotaryAndThreadClasses)
{
    RotationReliefPath rotary;
    rotary.setIsSquareStockShape(true);
    // A missing key leaves the value already set, here true; a key with a mistyped value sets
    // false.
    rotary.fromJson(QJsonObject{});
    EXPECT_TRUE(rotary.getIsSquareStockShape());
    rotary.fromJson(QJsonObject{{"bIsSquareStockShape", "yes"}});
    EXPECT_FALSE(rotary.getIsSquareStockShape());

    RotationV4DPath fourAxis;
    fourAxis.fromJson(QJsonObject{{"type", 3}, {"rotationV4DProgram", 5}});
    EXPECT_EQ(fourAxis.getType(), PathType::Rotation4D);
    EXPECT_TRUE(fourAxis.getProgramText().empty());

    // A layer count below 1 would be divided by: it reads as 1.
    for (const QJsonValue& count : {QJsonValue(), QJsonValue(0), QJsonValue(-4), QJsonValue(3)}) {
        Thread2DPath thread;
        thread.fromJson(QJsonObject{{"fencengshu", count}});
        EXPECT_EQ(thread.fencengshu, count.isDouble() && count.toInt() > 0 ? count.toInt() : 1);
        EXPECT_FALSE(thread.inSide);
    }
    Thread3DPath thread3D;
    // Setting the field directly bypasses the limit in fromJson, so layerCount() has to apply the
    // limit itself.
    thread3D.fencengshu = 0;
    EXPECT_EQ(thread3D.layerCount(), 1);

    VCarvePath carve;
    // The carving tool does not travel in the JSON: maxDepth comes back, the cutter's name does
    // not.
    carve.carvingTool.setToolName("V60");
    carve.maxDepth = 1.5;
    VCarvePath read;
    read.fromJson(carve.toJson());
    EXPECT_EQ(read.maxDepth, 1.5);
    EXPECT_TRUE(read.carvingTool.getToolName().isEmpty());
}

// What the check after generation found of the tool in the part: written
// only when there is a finding, so the files of operations without one keep
// their keys; read back as written; a file without the key reads as none.
TEST(CollisionNotSuccess, TheFindingIsStoredOnlyWhenThereIsOne)
{
    Relief3DPath path;
    path.setPathState(PathState::Success);
    EXPECT_FALSE(path.toJson().contains("partCollision"));

    const QString finding = "The tool meets the part: the toolpath goes 2.00 mm into the model.";
    path.setPartCollision(finding);
    const QJsonObject written = path.toJson();
    EXPECT_EQ(written["partCollision"].toString(), finding);
    Relief3DPath read;
    read.fromJson(written);
    EXPECT_EQ(read.getPartCollision(), finding);
    EXPECT_EQ(read.getPathState(), PathState::Success);

    QJsonObject older = written;
    older.remove("partCollision");
    // `read` still holds the finding from the first read, so an empty result shows that a missing
    // key clears it.
    read.fromJson(older);
    EXPECT_TRUE(read.getPartCollision().isEmpty());
    // A copy is a toolpath to make again, with nothing found yet.
    EXPECT_TRUE(Relief3DPath(path).getPartCollision().isEmpty());
}

// A board's finding of copper left joined is said as such: the mark is
// stored beside the finding only when set, and goes with it.
TEST(CollisionNotSuccess, CopperLeftJoinedIsMarkedWithItsFinding)
{
    Relief3DPath path;
    path.setPartCollision("Track and pad at X 1 Y 2 stay joined: gap 0.10 mm.", true);
    EXPECT_TRUE(path.getCopperJoined());
    Relief3DPath read;
    read.fromJson(path.toJson());
    EXPECT_TRUE(read.getCopperJoined());
    EXPECT_EQ(read.getPartCollision(), path.getPartCollision());

    // Without the second argument the mark is off, so a new finding of another sort clears the old
    // mark.
    path.setPartCollision("The tool meets the part: the toolpath goes 2.00 mm into the model.");
    EXPECT_FALSE(path.getCopperJoined());
    EXPECT_FALSE(path.toJson().contains("copperJoined"));
    // A mark needs a finding: with an empty text it is refused even when asked for.
    path.setPartCollision(QString(), true);
    EXPECT_FALSE(path.getCopperJoined());
    // A mark without its finding reads as none.
    QJsonObject alone = path.toJson();
    alone.insert("copperJoined", true);
    // `read` still carries the mark from the earlier read, and this object has no finding because
    // the text was emptied above.
    read.fromJson(alone);
    EXPECT_FALSE(read.getCopperJoined());
}
