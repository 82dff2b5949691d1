// The seed a new library starts with: ids, references, coverage of the tool
// types and shanks, the machines in the order the project's machine box
// indexes them, decodable pictures and the tool-changer flag as meant.
#include "library/CutterLibraryStore.h"
#include "library/DatabaseControl.h"
#include "library/LibraryProvisioning.h"
#include "tests/library/LibraryDbFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using librarytest::LibraryFile;

namespace {

// Checks the built-in seed in two ways: straight from its JSON, and as a provisioned file read
// back through DatabaseControl or CutterLibraryStore. The JSON's "tables" object maps each table
// name to an array of row objects, which these helpers unpack. Qt's JSON getters return an empty
// or zero value for a missing key instead of failing, so the tests also check that lists are not
// empty and numbers are above zero. Tests that read a file must call ensure() first, since the
// readers find their rows in the library it creates.
QJsonObject seedTables()
{
    return QJsonDocument::fromJson(LibraryProvisioning::builtInSeed())
        .object()["tables"]
        .toObject();
}

// Gives one entry per row, in seed order. A column that is missing, misspelt or not a string
// yields an empty entry instead of being skipped, which the id check relies on.
QStringList valuesOf(const QJsonObject& tables, const char* table, const char* column)
{
    QStringList values;
    for (const QJsonValue& row : tables[table].toArray())
        values << row.toObject()[column].toString();
    return values;
}

} // namespace

TEST(LibrarySeed, EveryRowHasAUniqueIdAndRefersToExistingRows)
{
    const QJsonObject tables = seedTables();
    // A seed that fails to parse gives an empty object, and the loops below would then have little
    // or nothing to check.
    ASSERT_FALSE(tables.isEmpty());
    const char* const keys[][2] = {{"t_MachineType", "machineID"},
                                   {"t_MaterialCategory", "materialCategoryID"},
                                   {"t_MaterialList", "materialID"},
                                   {"t_MaterialSpecs", "materialSpecsID"},
                                   {"t_TovrinCutterGroup", "cutterGroupid"},
                                   {"t_TovrinCutterList", "cutterId"},
                                   {"t_TovrinCutterProperties", "propertiesId"},
                                   {"t_SystemParameters", "id"}};
    for (const auto& key : keys) {
        const QStringList ids = valuesOf(tables, key[0], key[1]);
        EXPECT_FALSE(ids.isEmpty()) << key[0];
        // The set drops repeated ids, so a smaller size than the list means a duplicate.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << key[0];
        EXPECT_FALSE(ids.contains(QString())) << key[0];
    }
    EXPECT_EQ(tables["t_MaterialList"].toArray().size(), 12);
    EXPECT_EQ(tables["t_SystemParameters"].toArray().size(), 1);

    struct Reference
    {
        const char* table;
        const char* column;
        const char* target;
        const char* key;
    };
    // JSON keys are case-sensitive, so the columns are spelt as the seed spells them: the
    // properties table says cutterID where the cutter table says cutterId.
    const Reference references[] = {
        {"t_MaterialList", "materialCategoryID", "t_MaterialCategory", "materialCategoryID"},
        {"t_MaterialSpecs", "materialID", "t_MaterialList", "materialID"},
        {"t_TovrinCutterList", "groupId", "t_TovrinCutterGroup", "cutterGroupid"},
        {"t_TovrinCutterProperties", "cutterID", "t_TovrinCutterList", "cutterId"},
        {"t_TovrinCutterProperties", "materialId", "t_MaterialList", "materialID"},
    };
    for (const Reference& r : references) {
        const QStringList targets = valuesOf(tables, r.target, r.key);
        // An empty reference fails too, because the target ids were shown above to hold no empty
        // string.
        for (const QString& value : valuesOf(tables, r.table, r.column))
            EXPECT_TRUE(targets.contains(value))
                << r.table << "." << r.column << " " << value.toStdString();
    }
    // Groups come after their parents.
    QStringList earlier;
    // An empty parentId marks a top group. A group's own id joins the list after its check, so a
    // group naming itself as parent fails as well.
    for (const QJsonValue& row : tables["t_TovrinCutterGroup"].toArray()) {
        const QString parent = row.toObject()["parentId"].toString();
        EXPECT_TRUE(parent.isEmpty() || earlier.contains(parent)) << parent.toStdString();
        earlier << row.toObject()["cutterGroupid"].toString();
    }
    // Every stock size of a material has a length.
    for (const QJsonValue& row : tables["t_MaterialSpecs"].toArray())
        EXPECT_GT(row.toObject()["length"].toDouble(), 0.0);
}

TEST(LibrarySeed, EveryToolTypeComesOnBothSmallShanksWithSoundCuttingData)
{
    const QJsonObject tables = seedTables();
    // Holds one "type@shank" key per cutter. Numbers are formatted in their shortest form, so type
    // 0 on a 6.0 shank gives "0@6", matching the texts looked up below.
    QSet<QString> typeAndShank;
    for (const QJsonValue& value : tables["t_TovrinCutterList"].toArray()) {
        const QJsonObject cutter = value.toObject();
        typeAndShank << QStringLiteral("%1@%2")
                            .arg(cutter["cutterCategoryId"].toInt())
                            .arg(cutter["cutterDiameter"].toDouble());
        EXPECT_GT(cutter["cutterMaxDiameter"].toDouble(), 0.0);
        // cutterDiameter is the shank here and cutterMaxDiameter the cutting size, which may equal
        // the shank but not exceed it.
        EXPECT_LE(cutter["cutterMaxDiameter"].toDouble(), cutter["cutterDiameter"].toDouble());
    }
    // Eight types on two shanks make 16 keys that must be present; cutters on other shanks are
    // allowed.
    for (int type = 0; type <= 7; ++type)
        for (const char* shank : {"3.175", "6"})
            EXPECT_TRUE(typeAndShank.contains(QStringLiteral("%1@%2").arg(type).arg(shank)))
                << type << " on " << shank;
    for (const QJsonValue& value : tables["t_TovrinCutterProperties"].toArray()) {
        const QJsonObject data = value.toObject();
        EXPECT_GT(data["spindleSpeed"].toInt(), 0);
        EXPECT_GT(data["feedRate"].toInt(), 0);
        EXPECT_GT(data["plungeFeedRate"].toDouble(), 0.0);
        // Plunging may be as fast as the feed but not faster.
        EXPECT_LE(data["plungeFeedRate"].toDouble(), data["feedRate"].toDouble());
        EXPECT_GT(data["stepDown"].toDouble(), 0.0);
    }
}

TEST(LibrarySeed, MachinesInBoxOrderWithDecodablePicturesAndTheToolChangerAsMeant)
{
    LibraryFile file;
    // Demands Created, not just success: a library that already existed would mean the rows read
    // below are not the fresh seed.
    ASSERT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
    DatabaseControl control(QStringLiteral("SeedReads"));
    QList<cam_MachineInfo> machines;
    QList<MaterialInfo> categories;
    ASSERT_TRUE(control.getMachinesDatas(machines));
    ASSERT_TRUE(control.getMaterialsDatas(categories));
    QStringList models, codes;
    QList<bool> changers;
    // Three parallel lists keep the order in which the controller returns the machines, so a
    // swapped pair shows up as well as a wrong value.
    for (const cam_MachineInfo& machine : machines) {
        models << machine.model;
        codes << machine.g_ID;
        changers << machine.isATC;
    }
    EXPECT_EQ(models, (QStringList{"Quenby", "Lisko", "Orvik", "Orvik Pro", "Pemmet", "Dalvo"}));
    EXPECT_EQ(codes, (QStringList{"QB1", "LK1", "OV1", "OV1Pro", "DV1", "DV1ATC"}));
    EXPECT_EQ(changers, (QList<bool>{false, false, false, false, false, true}));
    ASSERT_EQ(categories.size(), 2);
    for (const MaterialInfo& category : categories) {
        // QImage::fromData gives a null image for bytes it cannot decode, so an empty picture
        // fails here too.
        EXPECT_FALSE(QImage::fromData(category.picture).isNull()) << category.name.toStdString();
    }
    EXPECT_EQ(categories[0].metalDuty, 1);
    EXPECT_EQ(categories[1].metalDuty, 0);
}

// A thread operation made from a seeded thread mill takes its pilot hole
// from the cutter: the hole must be there, leave the thread's flanks to cut
// and let the cutter in, or the thread generator refuses the operation.
TEST(LibrarySeed, ThreadMillsCarryAPilotHoleTheirCutterFitsAndTheThreadCuts)
{
    int threadMills = 0;
    for (const QJsonValue& value : seedTables()["t_TovrinCutterList"].toArray()) {
        const QJsonObject cutter = value.toObject();
        // Category 6 is the thread mill. A cutter without a category reads as 0 and is passed
        // over.
        if (cutter["cutterCategoryId"].toInt() != 6)
            continue;
        ++threadMills;
        const std::string name = cutter["cutterName"].toString().toStdString();
        const double pilot = cutter["drillDiameter"].toDouble();
        const double nominal = cutter["threadSpecification"].toDouble();
        const double pitch = cutter["pitch"].toDouble();
        EXPECT_GT(pitch, 0.0) << name;
        EXPECT_GT(pilot, cutter["cutterMaxDiameter"].toDouble()) << name;
        // Together with the check below this bounds the pilot hole. For a 6 mm thread with a pitch
        // of 1 mm the lower limit is 6 - 1.0825 = 4.9175, so a pilot of 5 passes, 4.9 is too small
        // and 6 would leave no thread to cut.
        EXPECT_LT(pilot, nominal) << name;
        // At least the basic minor diameter, so the pilot leaves no more
        // than the thread's own depth to mill.
        EXPECT_GE(pilot, nominal - 1.0825 * pitch) << name;
    }
    // Without this, a seed with no thread mill would pass with the loop having checked nothing.
    EXPECT_GT(threadMills, 0);
}

// Every thread mill of a new library, as the library reads it, cuts at the
// size its name gives (the cutting diameter shown as DC), on a shank of
// that size, and still enters the pilot hole of its thread.
TEST(LibrarySeed, ThreadMillsCutAtTheSizeTheirNamesGive)
{
    LibraryFile file;
    ASSERT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
    CutterLibraryStore& store = CutterLibraryStore::instance();
    // The store is a single shared instance, so it is loaded explicitly after provisioning;
    // otherwise it could still hold what an earlier test left in it.
    store.getAllToolListFromDatabase();
    // Takes the number just before a closing "mm", with optional decimals: a name ending in "2.4
    // mm" gives 2.4. The anchor at the end ignores other sizes earlier in the name.
    const QRegularExpression size(QStringLiteral("(\\d+(?:\\.\\d+)?) mm$"));
    int threadMills = 0;
    for (const Tools& group : store.getToolGroupList())
        for (const Tool& tool : group.getTools()) {
            if (tool.getToolType() != 6)
                continue;
            ++threadMills;
            const std::string name = tool.getToolName().toStdString();
            const QRegularExpressionMatch named = size.match(tool.getToolName());
            ASSERT_TRUE(named.hasMatch()) << name;
            EXPECT_DOUBLE_EQ(tool.getDiameter(), named.captured(1).toDouble()) << name;
            EXPECT_DOUBLE_EQ(tool.getHandleDiameter(), tool.getDiameter()) << name;
            EXPECT_LT(tool.getDiameter(), tool.getDrillDiameter()) << name;
        }
    // An exact count, so a thread mill lost between the seed and the store is noticed although the
    // loop would simply skip it.
    EXPECT_EQ(threadMills, 4);
}
