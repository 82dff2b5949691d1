// The project record, its JSON and the record operations of the manager.
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "tests/support/TestData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Pins the save date, which toJson stamps into the record, so that two writes of one record
// compare equal. TearDown also resets the manager's record, because some tests fill it in place
// and the manager outlives them.
class ProjectRecordJson : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectInfo::setDateSource([] { return QDate(2025, 1, 5); });
    }
    void TearDown() override
    {
        ProjectInfo::setDateSource({});
        ProjectManager::getInstance().resetProjectInfo();
    }
};

// A coordinate system named `name` holding pocket operations with the given
// ids.
Coordinates* coordinateSystem(const QString& name, const std::vector<std::string>& pathIds = {})
{
    // The result is a raw pointer. The tests hand it to a ProjectInfo by inserting it into
    // lstCoordinate and never delete it themselves.
    auto* system = new Coordinates;
    system->setName(name);
    QList<Paths*> paths;
    for (const std::string& id : pathIds) {
        auto* path = new Pocket2DPath;
        path->setType(PathType::Pocket2D);
        path->setId(id);
        paths.append(path);
    }
    system->setPath(paths);
    return system;
}

Graphics* layer(int id, const QString& name)
{
    auto* graphics = new Graphics;
    graphics->setId(id);
    graphics->setName(name);
    return graphics;
}

// Several tests depend on these exact values. The coordinate keys are 0 and 2 with a gap at 1, and
// emCurMachiningAngle is 2, so the current system is "Front" until a test moves the angle to the
// gap.
void fill(ProjectInfo& info)
{
    info.strProjectName = "Bracket";
    info.emUnit = 1;
    info.machine.model = "OV1";
    info.machine.range_x = 300;
    info.emMachineType = 2;
    info.b4DType = true;
    info.nSchemePageIndex = 3;
    info.strCNC3DSchemePageId = "page-7";
    info.emSchemeType = SchemeType::CNC2D;
    info.strSchemeName = "Plate";
    info.vecClamDiameter = {2, 4};
    info.lstClamDiameter = {6.35, 8};
    info.emCurMachiningAngle = 2;
    info.emOriginPoint = 4;
    // The length is passed explicitly, so the array holds exactly these eight bytes without the
    // literal's closing zero.
    info.arrPrjImage = QByteArray("\x89PNG\r\n\x1a\n", 8);
    info.stStockInfo.length = 200;
    info.stStockInfo.material.name = "Oak";
    info.stModelAutoProcess.bAutoScale = true;
    info.stModelInfo.modelHeight = 12.5f;
    info.em3DBasePosition = 1;
    info.em4DBasePosition = 2;
    info.dClampLength = 15.5;
    info.bEnableTailTop = false;
    Pocket2DSchemeItemInfo pocket;
    pocket.lstSelectMashID = {"{mesh}"};
    info.SchemeInfo2DCNC.lstPocket2DScheme = {pocket};
    info.lstCoordinate.insert(0, coordinateSystem("Top", {"{p1}", "{p2}"}));
    info.lstCoordinate.insert(2, coordinateSystem("Front", {"{p3}"}));
    info.lst3DModels = {layer(1, "Part"), layer(2, "Fixture")};
    info.bShow3DModels = false;
    info.nGraphihcessMaxNum = 2;
    info.nToolPathesMaxNum = 3;
    info.bEnableArcFit = true;
}

// A file that can't be opened and text that isn't a JSON object both give an empty object, so
// callers must check for emptiness before they trust a comparison.
QJsonObject readJsonFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST_F(ProjectRecordJson, WrittenRecordReadsBackEqual)
{
    ProjectInfo info;
    fill(info);
    const QJsonObject json = info.toJson();
    // Counts the top-level keys of the record. A field added to or dropped from toJson changes
    // this number on purpose.
    EXPECT_EQ(json.size(), 30);
    EXPECT_EQ(json["vecClamDiameter"], QJsonValue(QJsonArray{2, 4}));
    EXPECT_EQ(json["lstCoordinate"].toObject().keys(), (QStringList{"0", "2"}));
    EXPECT_EQ(json["lst3DModels"].toArray().size(), 2);

    ProjectInfo read;
    read.fromJson(json);
    // Comparing the JSON covers every written field at once. The save date can't differ, since
    // both writes take it from the pinned clock.
    EXPECT_EQ(read.toJson(), json);
    EXPECT_EQ(read.arrPrjImage, info.arrPrjImage);
    EXPECT_EQ(read.stModelInfo.modelHeight, 12.5f);
    ASSERT_EQ(read.lstCoordinate.size(), 2);
    EXPECT_EQ(read.lstCoordinate[2]->getName(), "Front");
    // Reading builds its own coordinate systems; a shared pointer value here would mean two
    // records holding one object.
    EXPECT_NE(read.lstCoordinate[2], info.lstCoordinate[2]);
}

TEST_F(ProjectRecordJson, MissingKeysGiveEmptyValuesNotDefaults)
{
    ProjectInfo info;
    // Filled beforehand, so the test shows that reading an empty object clears old content and
    // doesn't merely leave a new record as it was.
    info.SchemeInfo2DCNC.lstDrill2DScheme = {Drill2DSchemeItemInfo()};
    info.fromJson(QJsonObject{});
    // Absent keys read as the zero of their type, which differs from a reset record: there the
    // scheme is None and the page index -1, here they are CNC2D and 0.
    EXPECT_EQ(info.emSchemeType, SchemeType::CNC2D);
    EXPECT_TRUE(info.SchemeInfo2DCNC.lstDrill2DScheme.isEmpty());
    EXPECT_EQ(info.nSchemePageIndex, 0);
    EXPECT_FALSE(info.bCurSchemeWidget);
    EXPECT_FALSE(info.bEnableTailTop);
    EXPECT_FALSE(info.bShow3DModels);
    EXPECT_TRUE(info.vecClamDiameter.isEmpty());
    EXPECT_EQ(info.stStockInfo.StockShape, 0);
    EXPECT_EQ(info.stStockInfo.length, 0.0);
    EXPECT_FALSE(info.stModelAutoProcess.bAutoRotate);
    EXPECT_TRUE(info.lstCoordinate.isEmpty());
    EXPECT_TRUE(info.arrPrjImage.isEmpty());
}

TEST_F(ProjectRecordJson, SaveDateComesFromTheClock)
{
    ProjectInfo info;
    const QJsonObject json = info.toJson();
    // The date is packed as year * 10000 + month * 100 + day: 2025, 1 and 5 give 20250105. Writing
    // also stores it in the record, so toJson changes the object it is called on.
    EXPECT_EQ(json["nSaveDate"], QJsonValue(20250105));
    EXPECT_EQ(info.nSaveDate, 20250105);

    // The source is asked on each write, so a new date shows in a record that was already written
    // once.
    ProjectInfo::setDateSource([] { return QDate(2024, 12, 31); });
    info.toJson();
    EXPECT_EQ(info.nSaveDate, 20241231);
}

TEST_F(ProjectRecordJson, EmptyImageIsNull)
{
    ProjectInfo info;
    const QJsonObject json = info.toJson();
    EXPECT_TRUE(json["arrPrjImage"].isNull());
    // Old bytes are put in first, so a null that was skipped on reading would leave them behind
    // and fail the next check.
    info.arrPrjImage = "old";
    info.fromJson(json);
    EXPECT_TRUE(info.arrPrjImage.isEmpty());

    info.arrPrjImage = QByteArray("\0\xff\x10", 3);
    // The image is stored as base64: bytes 00 ff 10 split into the six-bit groups 0, 15, 60 and
    // 16, which are A, P, 8 and Q. The explicit length keeps the leading zero byte from ending the
    // array.
    EXPECT_EQ(info.toJson()["arrPrjImage"], QJsonValue("AP8Q"));
}

TEST_F(ProjectRecordJson, OnlyTheRecordOfTheModeIsWrittenAndRead)
{
    ProjectInfo info;
    info.emSchemeType = SchemeType::Relief3D;
    info.SchemeInfo3DRelief.lstRoughScheme = {BaseSchemeItemInfo()};
    // Belongs to another mode than the one set above, so its content must not reach the file.
    info.SchemeInfo2DCNC.lstPocket2DScheme = {Pocket2DSchemeItemInfo()};
    const QJsonObject schemes = info.toJson()["SchemeInfo"].toObject();
    // The five keys are present in any case; a record that doesn't belong to the mode is written
    // as an empty object rather than left out.
    EXPECT_EQ(schemes.keys(),
              (QStringList{"SchemeInfo2DCNC", "SchemeInfo2DLaser", "SchemeInfo3DCNC",
                           "SchemeInfo3DRelief", "SchemeInfo4DRelief"}));
    EXPECT_EQ(schemes["SchemeInfo3DRelief"].toObject()["lstRoughScheme"].toArray().size(), 1);
    for (const char* other :
         {"SchemeInfo2DCNC", "SchemeInfo2DLaser", "SchemeInfo3DCNC", "SchemeInfo4DRelief"})
        EXPECT_EQ(schemes[other], QJsonValue(QJsonObject{})) << other;

    ProjectInfo read;
    // Both flags are moved off their defaults first. The file holds an empty object for this
    // record, and reading must bring the flags back to true instead of to false as for a missing
    // top-level flag.
    read.SchemeInfo4DRelief.bEnableTailstock = false;
    read.SchemeInfo4DRelief.bAutoTab = false;
    read.fromJson(info.toJson());
    EXPECT_EQ(read.SchemeInfo3DRelief.lstRoughScheme.size(), 1);
    EXPECT_TRUE(read.SchemeInfo4DRelief.bEnableTailstock); // back to its default
    EXPECT_TRUE(read.SchemeInfo4DRelief.bAutoTab);
    EXPECT_TRUE(read.SchemeInfo2DCNC.lstPocket2DScheme.isEmpty());
}

// A guided project that its toolpath run turned custom keeps the records
// of its cards in the file, and only those that hold anything; reading it
// back starts the others anew.
TEST_F(ProjectRecordJson, CustomModesKeepTheSchemeRecordsTheyHold)
{
    for (SchemeType mode : {SchemeType::Custom3D, SchemeType::Custom4D}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ProjectInfo info;
        info.emSchemeType = mode;
        info.SchemeInfo2DCNC.lstPocket2DScheme = {Pocket2DSchemeItemInfo()};
        // One flag off its default is enough for the record to count as holding something, even
        // with no tools or schemes in it.
        info.SchemeInfo4DRelief.bAutoTab = false;
        const QJsonObject json = info.toJson();
        const QJsonObject schemes = json["SchemeInfo"].toObject();
        // Five and not six: the PCB part holds nothing here, so its key is left out altogether,
        // unlike the other records, which shrink to an empty object.
        EXPECT_EQ(schemes.size(), 5);
        EXPECT_EQ(schemes["SchemeInfo2DCNC"].toObject()["lstPocket2DScheme"].toArray().size(), 1);
        EXPECT_EQ(schemes["SchemeInfo4DRelief"], QJsonValue(info.SchemeInfo4DRelief.toJson()));
        for (const char* fresh : {"SchemeInfo2DLaser", "SchemeInfo3DRelief", "SchemeInfo3DCNC"})
            EXPECT_EQ(schemes[fresh], QJsonValue(QJsonObject{})) << fresh;

        ProjectInfo read;
        // This and the PCB line below plant old content that the file doesn't hold, to show that
        // reading starts those records anew.
        read.SchemeInfo3DCNC.lstDrill3DScheme = {Drill3DSchemeItemInfo()};
        read.SchemeInfoPCB.fromJson(QJsonObject{{"schemaVersion", 1}});
        read.fromJson(json);
        EXPECT_EQ(read.emSchemeType, mode);
        EXPECT_EQ(read.SchemeInfo2DCNC.lstPocket2DScheme.size(), 1);
        EXPECT_FALSE(read.SchemeInfo4DRelief.bAutoTab);
        EXPECT_TRUE(read.SchemeInfo3DCNC.lstDrill3DScheme.isEmpty());
        // the PCB part starts anew in every mode
        EXPECT_EQ(read.SchemeInfoPCB.toJson(), SchemeInfoPCB().toJson());
    }
}

TEST_F(ProjectRecordJson, PcbPartRoundTripsUnchanged)
{
    const QJsonObject pcb{
        {"schemaVersion", 99},
        {"strCurrentWizardPageId", "alignment"},
        {"sources", QJsonArray{QJsonObject{{"id", "src-1"}, {"fileName", "top.gbr"}}}},
    };
    // The other five records are listed as empty objects because toJson writes them that way in
    // PCB mode; without them the whole-object comparison below would fail.
    QJsonObject schemes;
    for (const char* key : {"SchemeInfo2DCNC", "SchemeInfo2DLaser", "SchemeInfo3DCNC",
                            "SchemeInfo3DRelief", "SchemeInfo4DRelief"})
        schemes[key] = QJsonObject();
    schemes["SchemeInfoPCB"] = pcb;

    ProjectInfo info;
    info.SchemeInfo3DCNC.lstDrill3DScheme = {Drill3DSchemeItemInfo()};
    // Mode 5 is PCB. The part must come back exactly as stored, and the drill scheme planted above
    // must be gone, since the file has an empty object for it.
    info.fromJson(QJsonObject{{"emSchemeType", 5}, {"SchemeInfo", schemes}});
    EXPECT_TRUE(info.SchemeInfo3DCNC.lstDrill3DScheme.isEmpty());
    EXPECT_EQ(info.toJson()["SchemeInfo"], QJsonValue(schemes));

    // Any other mode starts a new PCB part and writes none.
    info.fromJson(QJsonObject{{"emSchemeType", 0}, {"SchemeInfo", schemes}});
    EXPECT_EQ(info.SchemeInfoPCB.toJson(), SchemeInfoPCB().toJson());
    EXPECT_FALSE(info.toJson()["SchemeInfo"].toObject().contains("SchemeInfoPCB"));
}

TEST_F(ProjectRecordJson, PcbProjectTurnedCustom3DKeepsItsPcbPart)
{
    // The smallest part worth writing: one source that refers to a graphics object. Its reference
    // is set to Valid in memory, a state that doesn't survive a reload, as checked further down.
    PCBSourceRecord source;
    source.sourceId = "s-1";
    source.layerType = PCBLayerType::Copper;
    source.objectReference.graphicsId = 4;
    source.objectReference.referenceState = PCBReferenceState::Valid;
    SchemeInfoPCB withSource;
    withSource.sources = {source};
    withSource.boardMode = PCBBoardMode::SingleTop;
    SchemeInfoPCB readOnly;
    const QJsonObject newer{{"schemaVersion", 7}, {"anything", "kept"}};
    // A part read with schema version 7 becomes read-only and keeps the whole stored object,
    // including keys the record has no field for.
    readOnly.fromJson(newer);
    SchemeInfoPCB pinsOnly; // no sources: nothing worth a key
    pinsOnly.registrationPins.enabled = true;

    // Each row gives a mode, a part and whether the key must appear in the file. In PCB mode the
    // part is written, in Custom 3D only if it has sources or is read-only, and in 2D CNC not even
    // with a source.
    const struct
    {
        const char* name;
        SchemeType mode;
        SchemeInfoPCB part;
        bool written;
    } cases[] = {
        {"custom 3D with a source", SchemeType::Custom3D, withSource, true},
        {"custom 3D, read-only part", SchemeType::Custom3D, readOnly, true},
        {"custom 3D without sources", SchemeType::Custom3D, pinsOnly, false},
        {"PCB", SchemeType::PCB, withSource, true},
        {"2D CNC", SchemeType::CNC2D, withSource, false},
    };
    for (const auto& c : cases) {
        ProjectInfo info;
        info.emSchemeType = c.mode;
        info.SchemeInfoPCB = c.part;
        const QJsonObject json = info.toJson();
        const QJsonObject schemes = json["SchemeInfo"].toObject();
        EXPECT_EQ(schemes.contains("SchemeInfoPCB"), c.written) << c.name;

        ProjectInfo read;
        read.fromJson(json);
        // The expected part passes through its own JSON, because reading changes it: a Valid
        // reference comes back Unresolved. Comparing with c.part directly would fail for the rows
        // with a source. For unwritten rows it stays a new part.
        SchemeInfoPCB expected;
        if (c.written)
            expected.fromJson(c.part.toJson());
        EXPECT_EQ(read.SchemeInfoPCB, expected) << c.name;
    }
    ProjectInfo reopened;
    ProjectInfo turned;
    turned.emSchemeType = SchemeType::Custom3D;
    turned.SchemeInfoPCB = withSource;
    reopened.fromJson(turned.toJson());
    ASSERT_EQ(reopened.SchemeInfoPCB.sources.size(), 1);
    EXPECT_EQ(reopened.SchemeInfoPCB.sources[0].sourceId, "s-1");
    // The reference is stored, but its state has to be established again after loading, so a
    // reopened project never starts out with Valid here.
    EXPECT_EQ(reopened.SchemeInfoPCB.sources[0].objectReference.referenceState,
              PCBReferenceState::Unresolved);
    // Reuses the reopened record, so the read-only part must fully replace the sources read just
    // before.
    turned.SchemeInfoPCB = readOnly;
    reopened.fromJson(turned.toJson());
    EXPECT_TRUE(reopened.SchemeInfoPCB.bReadOnly);
    EXPECT_EQ(reopened.toJson()["SchemeInfo"].toObject()["SchemeInfoPCB"], QJsonValue(newer));

    // Other modes ignore a stored part; a Custom 3D file without one, or
    // with a value that is no object, reads a new part.
    QJsonObject schemes = turned.toJson()["SchemeInfo"].toObject();
    // Replaces the read-only part with an ordinary one, so that it's the mode and not the kind of
    // part that makes the next read ignore it.
    schemes["SchemeInfoPCB"] = withSource.toJson();
    reopened.fromJson(QJsonObject{{"emSchemeType", 0}, {"SchemeInfo", schemes}});
    EXPECT_EQ(reopened.SchemeInfoPCB, SchemeInfoPCB());
    schemes["SchemeInfoPCB"] = "text";
    reopened.fromJson(QJsonObject{{"emSchemeType", 30}, {"SchemeInfo", schemes}});
    EXPECT_EQ(reopened.SchemeInfoPCB, SchemeInfoPCB());
    schemes.remove("SchemeInfoPCB");
    // Refilled because the previous read left a new part; otherwise the last check would pass even
    // if a missing key left the record untouched.
    reopened.SchemeInfoPCB = withSource;
    reopened.fromJson(QJsonObject{{"emSchemeType", 30}, {"SchemeInfo", schemes}});
    EXPECT_EQ(reopened.SchemeInfoPCB, SchemeInfoPCB());
}

TEST_F(ProjectRecordJson, CoordinateKeysAreDecimalNamesAndLaterDuplicatesWin)
{
    // QJsonObject yields its keys in string order: "0", "10", "2", "x". The key "x" is no number
    // and reads as 0, and as it comes after "0" it takes that place, which is why system 0 ends up
    // named "x".
    const QJsonObject systems{
        {"0", QJsonObject{{"name", "zero"}}},
        {"2", QJsonObject{{"name", "two"}}},
        {"10", QJsonObject{{"name", "ten"}}},
        {"x", QJsonObject{{"name", "x"}}},
    };
    ProjectInfo info;
    // Key 5 is not in the file, so it must vanish: reading replaces the map and doesn't merge into
    // it.
    info.lstCoordinate.insert(5, coordinateSystem("old"));
    info.fromJson(QJsonObject{{"lstCoordinate", systems}});
    EXPECT_EQ(info.lstCoordinate.keys(), (QList<int>{0, 2, 10}));
    EXPECT_EQ(info.lstCoordinate[0]->getName(), "x");
    EXPECT_EQ(info.lstCoordinate[10]->getName(), "ten");
}

TEST_F(ProjectRecordJson, ClampArraysReadIntegersAndDoubles)
{
    ProjectInfo info;
    info.fromJson(QJsonObject{{"vecClamDiameter", QJsonArray{2.5, 3, "4"}},
                              {"lstClamDiameter", QJsonArray{2.5, true}}});
    // Elements are converted one by one and a bad one becomes zero in its place, so the length is
    // kept. As integers, 2.5 isn't whole and "4" is a string, so both give 0; as doubles, 2.5
    // stays and true gives 0.0.
    EXPECT_EQ(info.vecClamDiameter, (QVector<int>{0, 3, 0}));
    EXPECT_EQ(info.lstClamDiameter, (QList<double>{2.5, 0.0}));
}

TEST_F(ProjectRecordJson, GoldenProjectReadsAndWritesBackEqual)
{
    const QJsonObject file = readJsonFile(brenwick::test::dataPath("project/golden-project.json"));
    const QJsonObject project = file["project"].toObject();
    ASSERT_FALSE(project.isEmpty());
    // Writing stamps the current date, so the clock is set to the stored one or the final
    // comparison would fail. A stored 20240315 would split into 2024, 3 and 15. The lambda
    // captures by value because it stays installed until TearDown, after this local is gone.
    const int savedOn = project["nSaveDate"].toInt();
    ProjectInfo::setDateSource(
        [savedOn] { return QDate(savedOn / 10000, savedOn / 100 % 100, savedOn % 100); });

    ProjectInfo info;
    info.fromJson(project);
    EXPECT_EQ(info.strProjectName, "Golden");
    EXPECT_EQ(info.SchemeInfo2DCNC.lstThread2DScheme.size(), 1);
    EXPECT_EQ(info.lstCoordinate.size(), 2);
    EXPECT_EQ(info.toJson(), project);
}

TEST_F(ProjectRecordJson, CopiesOwnTheirCoordinateSystemsAndLayers)
{
    ProjectInfo original;
    fill(original);
    const QJsonObject json = original.toJson();

    ProjectInfo copy(original);
    EXPECT_EQ(copy.toJson(), json);
    // Copying must be deep. With shared pointers, the rename below would show in the copy, and two
    // records would hold the same objects.
    EXPECT_NE(copy.lstCoordinate[0], original.lstCoordinate[0]);
    EXPECT_NE(copy.lst3DModels[0], original.lst3DModels[0]);
    original.lstCoordinate[0]->setName("changed");
    EXPECT_EQ(copy.lstCoordinate[0]->getName(), "Top");

    // Assignment over a filled record releases what it held.
    ProjectInfo target;
    fill(target);
    // Key 7 exists only in the target, so it shows whether assignment replaces the map or merges
    // into it.
    target.lstCoordinate.insert(7, coordinateSystem("extra", {"{p9}"}));
    target = copy;
    EXPECT_EQ(target.toJson(), json);
    EXPECT_FALSE(target.lstCoordinate.contains(7));
    // Self-assignment must leave the record whole; an operator that released its own systems
    // before copying would have nothing left to copy from.
    const ProjectInfo& self = target;
    target = self;
    EXPECT_EQ(target.toJson(), json);

    // Null entries are copied as null.
    ProjectInfo withNull;
    withNull.lstCoordinate.insert(3, nullptr);
    ProjectInfo nullCopy(withNull);
    // The default passed to value() is a non-null marker that is never dereferenced. Getting
    // nullptr back therefore proves that key 3 exists and holds null, which a plain lookup
    // couldn't tell from a missing key.
    EXPECT_EQ(nullCopy.lstCoordinate.value(3, reinterpret_cast<Coordinates*>(1)), nullptr);

    // Re-reading a record that holds coordinate systems replaces them.
    target.fromJson(json);
    // The second read meets systems and layers created by the first one; the counts must stay at
    // two each rather than grow.
    target.fromJson(json);
    EXPECT_EQ(target.lstCoordinate.size(), 2);
    EXPECT_EQ(target.lst3DModels.size(), 2);
}

TEST_F(ProjectRecordJson, ManagerReplacesTheRecordAndForgetsTheEditedOperation)
{
    ProjectManager& manager = ProjectManager::getInstance();
    ProjectInfo given;
    fill(given);
    manager.setProjectInfo(given);
    ProjectInfo& current = manager.getProjectInfo();
    // setProjectInfo takes a deep copy, so given stays usable and is passed in again below.
    EXPECT_NE(current.lstCoordinate[0], given.lstCoordinate[0]);
    EXPECT_EQ(manager.getPrjWorkblankInfo().length, 200.0);
    EXPECT_EQ(manager.getPrjMaterial().name, "Oak");

    // The current system is looked up by emCurMachiningAngle as the map key: 2 finds "Front", and
    // 1, which has no entry, gives null instead of a neighbour.
    EXPECT_EQ(manager.getCurCoordinates(), current.lstCoordinate[2]);
    current.emCurMachiningAngle = 1;
    EXPECT_EQ(manager.getCurCoordinates(), nullptr);

    // The edited operation is a raw pointer into the current record. Replacing or resetting the
    // record must forget it, or getCurPath would return a pointer to an operation of the old
    // record.
    manager.setCurPath(current.lstCoordinate[0]->getPath()[0]);
    manager.setProjectInfo(given);
    EXPECT_EQ(manager.getCurPath(), nullptr);

    // Taken anew from the manager, since the pointers obtained before the second setProjectInfo
    // belonged to the replaced content.
    manager.setCurPath(manager.getProjectInfo().lstCoordinate[0]->getPath()[0]);
    EXPECT_TRUE(manager.resetProjectInfo());
    EXPECT_EQ(manager.getCurPath(), nullptr);
    EXPECT_TRUE(manager.getProjectInfo().lstCoordinate.isEmpty());
    EXPECT_EQ(manager.getProjectInfo().emSchemeType, SchemeType::None);
    EXPECT_EQ(manager.getProjectInfo().nSchemePageIndex, -1);
}

TEST_F(ProjectRecordJson, PathLookupPrefersTheHighestKey)
{
    // Fills the manager's own record in place; the fixture's TearDown empties it again.
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    info.lstCoordinate.insert(4, coordinateSystem("four", {"{a}", "{b}", "{b}"}));
    info.lstCoordinate.insert(1, coordinateSystem("one", {"{a}", "{c}"}));
    // A null system sits between the two filled ones, so the lookup has to step over it to find
    // "{c}" under key 1 as well as "{a}" under key 4.
    info.lstCoordinate.insert(2, nullptr);

    ProjectManager& manager = ProjectManager::getInstance();
    // "{a}" is in both systems, and key 4 wins over key 1 although it was inserted first.
    EXPECT_EQ(manager.getPathFromID("{a}"), info.lstCoordinate[4]->getPath()[0]);
    EXPECT_EQ(manager.getPathFromID("{c}"), info.lstCoordinate[1]->getPath()[1]);
    EXPECT_EQ(manager.getPathFromID("{b}"),
              info.lstCoordinate[4]->getPath()[2]); // the later of two
    EXPECT_EQ(manager.getPathFromID("{missing}"), nullptr);
}
