// Per-scheme project defaults: one file per guided mode, applied to new
// projects in that mode.
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectInfo.h"
#include "tests/model/AppDataSandbox.h"
#include "tests/project/TestKit.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The database cache of these tests: four machines and one material record
// of each kind.
class FakeCatalog : public MaterialCacheScope
{
public:
    FakeCatalog()
    {
        // The order matters: a defaults file stores the machine as an index into this list, so 2
        // means "Model 2" and an index of 4 or more finds nothing.
        for (int i = 0; i < 4; ++i) {
            cam_MachineInfo machine;
            machine.id = QString("m%1").arg(i);
            machine.model = QString("Model %1").arg(i);
            cache().getLstMachine().append(machine);
        }
        // The three records form a chain by id: the size "oak-20" belongs to "oak", and "oak"
        // belongs to "wood". A lookup that starts at the size can therefore fill in all three
        // names.
        cache().getLstMaterial().append(MaterialInfo{"wood", "Wood", {}, 0, {}});
        cache().getLstMaterialObj().append(MaterialObj{"oak", "wood", "Oak", {}, true});
        cache().getLstMaterialSpec().append(
            MaterialSpec{"oak-20", "oak", "Oak 20", "block", 200, 100, 20, 0, {}, true});
    }
};

// One instance serves all tests here, so what keeps them apart is the sandbox that each creates
// for its files.
ProjectDefaultConfigManager& manager()
{
    return *ProjectDefaultConfigManager::getInstance();
}

void writeDefaults(const AppDataSandbox& sandbox, const char* file, const QJsonObject& root)
{
    sandbox.writeFile(QString("config/ProjectDefault/") + file, QJsonDocument(root).toJson());
}

} // namespace

TEST(ProjectDefaults, SchemeWithoutFileTouchesNothing)
{
    AppDataSandbox sandbox;
    sandbox.writeFile("config/project_default_config.json", "{}");
    ProjectInfo info;
    // A value for which no defaults file exists: the path is empty, and both saving and loading
    // report false.
    info.emSchemeType = static_cast<SchemeType>(7);
    EXPECT_TRUE(manager().configFilePath(info.emSchemeType).isEmpty());
    EXPECT_FALSE(manager().saveFromProjectInfo(info));
    EXPECT_FALSE(manager().loadToProjectInfo(info));
    EXPECT_TRUE(sandbox.allFiles().isEmpty()); // only the older-release file went

    info.emSchemeType = SchemeType::CNC2D;
    // This scheme does have a file name, but nothing has been saved under it yet, which also gives
    // false.
    EXPECT_FALSE(manager().loadToProjectInfo(info)); // no file yet
    EXPECT_TRUE(manager()
                    .configFilePath(SchemeType::Custom4D)
                    .endsWith("/config/ProjectDefault/default_custom_4d.json"));
}

TEST(ProjectDefaults, BoxModeSavesABoxAndLoadsASquareStock)
{
    AppDataSandbox sandbox;
    FakeCatalog catalog;
    ProjectInfo saved;
    saved.emSchemeType = SchemeType::CNC2D;
    saved.emMachineType = 2;
    saved.vecClamDiameter = {1, 3};
    // The shape is deliberately one that this mode does not keep. The file gets length, width and
    // height, and loading gives shape 1, the square one.
    saved.stStockInfo.StockShape = RoundBar;
    saved.stStockInfo.length = 120;
    saved.stStockInfo.width = 60;
    saved.stStockInfo.height = 15;
    saved.stStockInfo.materialspec.materialSpecId = "oak-20";
    ASSERT_TRUE(manager().saveFromProjectInfo(saved));

    const QJsonObject root =
        QJsonDocument::fromJson(sandbox.readFile("config/ProjectDefault/default_2d_cnc.json"))
            .object();
    EXPECT_EQ(root["version"].toInt(), 1);
    // The whole object is compared, so an extra key such as a diameter would fail as well.
    EXPECT_EQ(root["workblank"].toObject()["size"].toObject(),
              (QJsonObject{{"length", 120}, {"width", 60}, {"height", 15}}));

    ProjectInfo loaded;
    loaded.emSchemeType = SchemeType::CNC2D;
    ASSERT_TRUE(manager().loadToProjectInfo(loaded));
    EXPECT_EQ(loaded.emMachineType, 2);
    // The file supplies the index 2; the machine's data comes from the catalog.
    EXPECT_EQ(loaded.machine.model, "Model 2");
    EXPECT_EQ(loaded.vecClamDiameter, (QVector<int>{1, 3}));
    // The diameters are derived from the stored codes: 1 stands for 3.175 and 3 for 6.0.
    EXPECT_EQ(loaded.lstClamDiameter, (QList<double>{3.175, 6.0}));
    EXPECT_EQ(loaded.stStockInfo.StockShape, 1);
    EXPECT_EQ(loaded.stStockInfo.length, 120.0);
    // Only the id of the size was set before saving. Its name and those of the two levels above it
    // are found through the catalog.
    EXPECT_EQ(loaded.stStockInfo.materialspec.materialName, "Oak 20");
    EXPECT_EQ(loaded.stStockInfo.materialobj.materialSubcategoryName, "Oak");
    EXPECT_EQ(loaded.stStockInfo.material.name, "Wood");
}

TEST(ProjectDefaults, FourAxisKeepsBothShapes)
{
    AppDataSandbox sandbox;
    ProjectInfo info;
    info.emSchemeType = SchemeType::Relief4D;
    info.stStockInfo.StockShape = RoundBar;
    info.stStockInfo.length = 150;
    info.stStockInfo.diameter = 40;
    ASSERT_TRUE(manager().saveFromProjectInfo(info));
    // The second save goes into the same file with the other shape. It must update the square
    // block and the current shape but leave the round bar block of the first save alone.
    info.stStockInfo.StockShape = Square;
    info.stStockInfo.length = 90;
    info.stStockInfo.width = 30;
    info.stStockInfo.height = 25;
    ASSERT_TRUE(manager().saveFromProjectInfo(info));

    const QJsonObject workblank =
        QJsonDocument::fromJson(sandbox.readFile("config/ProjectDefault/default_4axis_relief.json"))
            .object()["workblank"]
            .toObject();
    EXPECT_EQ(workblank["stockShape"].toInt(), 1);
    // Each shape has a length of its own: the round bar keeps 150 although the square stock was
    // saved with 90.
    EXPECT_EQ(workblank["size"].toObject()["roundBar"].toObject(),
              (QJsonObject{{"length", 150}, {"diameter", 40}}));
    EXPECT_EQ(workblank["size"].toObject()["square"].toObject()["width"].toDouble(), 30.0);

    ProjectInfo loaded;
    loaded.emSchemeType = SchemeType::Relief4D;
    ASSERT_TRUE(manager().loadToProjectInfo(loaded));
    EXPECT_EQ(loaded.stStockInfo.StockShape, 1);
    EXPECT_EQ(loaded.stStockInfo.length, 90.0);
    EXPECT_EQ(loaded.stStockInfo.height, 25.0);

    writeDefaults(
        sandbox, "default_custom_4d.json",
        QJsonObject{
            {"workblank",
             QJsonObject{{"stockShape", 0},
                         {"size", QJsonObject{{"roundBar", QJsonObject{{"length", 100},
                                                                       {"diameter", 30}}}}}}}});
    ProjectInfo round;
    round.emSchemeType = SchemeType::Custom4D;
    ASSERT_TRUE(manager().loadToProjectInfo(round));
    EXPECT_EQ(round.stStockInfo.StockShape, 0);
    EXPECT_EQ(round.stStockInfo.length, 100.0);
    EXPECT_EQ(round.stStockInfo.diameter, 30.0);
    // A round bar has no width or height in the file. Both take the diameter, 30, so that they
    // enclose the bar.
    EXPECT_EQ(round.stStockInfo.width, 30.0);
    EXPECT_EQ(round.stStockInfo.height, 30.0);
}

TEST(ProjectDefaults, ColletsMachineAndSizeValues)
{
    AppDataSandbox sandbox;
    FakeCatalog catalog;
    struct Case
    {
        QJsonArray collets;
        QVector<int> codes;
        QList<double> diameters;
    };
    // In the first case the second 1 is dropped as a duplicate, 7 is no known code, "3" is text,
    // and 4.0 counts as the whole number 4, which leaves {1, 4}. A fraction is still a number and
    // reads as 0, so 2.5 gives code 0 with its diameter 3.0. When no code remains, the project
    // keeps its own list.
    const Case cases[] = {
        {{1, 1, 7, "3", 4.0}, {1, 4}, {3.175, 6.35}},
        {{2.5}, {0}, {3.0}},
        {{}, {1}, {}},  // unchanged
        {{9}, {1}, {}}, // unchanged
    };
    for (const Case& c : cases) {
        writeDefaults(
            sandbox, "default_3d_cnc.json",
            QJsonObject{{"emMachineType", 5},
                        {"vecClamDiameter", c.collets},
                        {"workblank", QJsonObject{{"size", QJsonObject{{"length", 0},
                                                                       {"width", "20"},
                                                                       {"height", 8}}}}}});
        ProjectInfo info;
        info.emSchemeType = SchemeType::CNC3D;
        info.machine.model = "mine";
        // One usable part is enough for true, even though the machine index is out of range.
        EXPECT_TRUE(manager().loadToProjectInfo(info)); // the workblank applies
        EXPECT_EQ(info.machine.model, "mine");          // index 5 of four machines
        EXPECT_EQ(info.vecClamDiameter, c.codes);
        EXPECT_EQ(info.lstClamDiameter, c.diameters);
        // A length of 0 and a width given as text are not taken, so both stay at 100; only the
        // height of 8 is.
        EXPECT_EQ(info.stStockInfo.length, 100.0);
        EXPECT_EQ(info.stStockInfo.width, 100.0);
        EXPECT_EQ(info.stStockInfo.height, 8.0);
    }

    // The fraction is not accepted as a machine index and the file holds nothing else, so nothing
    // applies and the load reports false. The array root below ends the same way.
    writeDefaults(sandbox, "default_pcb.json", QJsonObject{{"emMachineType", 1.5}});
    ProjectInfo pcb;
    pcb.emSchemeType = SchemeType::PCB;
    EXPECT_FALSE(manager().loadToProjectInfo(pcb));
    sandbox.writeFile("config/ProjectDefault/default_pcb.json", "[1]");
    EXPECT_FALSE(manager().loadToProjectInfo(pcb));
}

TEST(ProjectDefaults, MaterialLookupFallsBackToOther)
{
    AppDataSandbox sandbox;
    FakeCatalog catalog;
    struct Case
    {
        QString specId;
        QString objId;
        QString infoId;
        QString specName;
        QString objName;
        QString infoName;
    };
    // With a known size the levels above are found from it. An unknown size becomes "other" as
    // long as its subcategory is known. If only the category is known, the two names below it are
    // emptied. If none of the three ids is found, the project's material stays untouched.
    const Case cases[] = {
        {"oak-20", "", "", "Oak 20", "Oak", "Wood"},
        {"missing", "oak", "", "other", "Oak", "Wood"},
        {"other_id", "oak", "", "other", "Oak", "Wood"},
        {"", "missing", "wood", "", "", "Wood"},
        {"", "", "missing", "keep", "keep", "keep"},
    };
    for (const Case& c : cases) {
        writeDefaults(
            sandbox, "default_2d_laser.json",
            QJsonObject{{"workblank",
                         QJsonObject{{"material", QJsonObject{{"materialSpecId", c.specId},
                                                              {"materialObjId", c.objId},
                                                              {"materialInfoId", c.infoId}}}}}});
        ProjectInfo info;
        info.emSchemeType = SchemeType::Laser;
        // Marker names that tell a field left alone ("keep") from one that was emptied ("").
        info.stStockInfo.materialspec.materialName = "keep";
        info.stStockInfo.materialobj.materialSubcategoryName = "keep";
        info.stStockInfo.material.name = "keep";
        EXPECT_TRUE(manager().loadToProjectInfo(info));
        EXPECT_EQ(info.stStockInfo.materialspec.materialName, c.specName) << c.specId.toStdString();
        EXPECT_EQ(info.stStockInfo.materialobj.materialSubcategoryName, c.objName);
        EXPECT_EQ(info.stStockInfo.material.name, c.infoName);
        if (c.specName == "other") {
            // The fallback sets the id together with the name, so the unknown id "missing" does
            // not stay in the project.
            EXPECT_EQ(info.stStockInfo.materialspec.materialSpecId, "other_id");
        }
    }
}
