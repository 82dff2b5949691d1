// JSON of the machine, stock, material, placement and model-size records.
#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"
#include "project/ModelAutoProcess.h"
#include "project/ModelInfo.h"
#include "project/StockInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Sets sixteen fields, one more than the keys toJson() writes, because the picture stays out of
// the JSON. The values differ from zero and empty, so a field that fromJson() resets can be told
// from one it leaves alone.
cam_MachineInfo filledMachine()
{
    cam_MachineInfo machine;
    machine.id = "m-7";
    machine.model = "OV1Pro";
    machine.company = "Maker";
    machine.description = "Four-axis desktop mill";
    machine.range_x = 410.5;
    machine.range_y = 300;
    machine.range_z = 85.25;
    machine.range_A_Diameter = 80;
    machine.range_A_Length = 220;
    machine.isATC = true;
    machine.ATC_Number = 6;
    machine.maxFeedRate = 3000;
    machine.maxRPM = 24000;
    machine.picture = "PNGDATA";
    machine.g_ID = "g-42";
    machine.lastUpdateDate = "2025-03-01 10:00:00";
    return machine;
}

StockInfo filledStock()
{
    StockInfo stock;
    stock.StockShape = RoundBar;
    stock.length = 150.5;
    stock.width = 60;
    stock.height = 18;
    stock.diameter = 42.5;
    stock.bUsingMaterialSize = true;
    // The ids form a chain: the object names category cat-1 and the specification names object
    // obj-3. The two official flags differ on purpose, false here and true in the specification,
    // so mixing them up would show in the round trip.
    stock.material = {"cat-1", "Wood", "CATPIC", 2, "2025-01-01"};
    stock.materialobj = {"obj-3", "cat-1", "Oak", "2025-01-02", false};
    stock.materialspec = {"spec-9", "obj-3", "Oak 18", "Square", 300, 200, 18, 0, "gs-1", true};
    return stock;
}

} // namespace

TEST(ProjectSubRecords, MachineWritesFifteenKeysAndKeepsItsPictureOnReading)
{
    const QJsonObject json = filledMachine().toJson();
    EXPECT_EQ(json.size(), 15);
    EXPECT_FALSE(json.contains("picture"));
    EXPECT_TRUE(json["isATC"].isBool());

    cam_MachineInfo read;
    // A picture set beforehand separates "left alone" from "cleared": fromJson() must keep these
    // bytes, both for a full object and for an empty one.
    read.picture = "OLD";
    read.fromJson(json);
    EXPECT_EQ(read.picture, QByteArray("OLD"));
    // Writing the record again and comparing whole objects covers each written key at once. The
    // picture needs its own check above since it never reaches the JSON.
    EXPECT_EQ(read.toJson(), json);
    EXPECT_EQ(read.ATC_Number, 6);
    EXPECT_EQ(read.range_z, 85.25);

    // Every key is read: an empty object empties every written field.
    read.fromJson(QJsonObject{});
    EXPECT_TRUE(read.model.isEmpty());
    EXPECT_EQ(read.range_x, 0.0);
    EXPECT_FALSE(read.isATC);
    EXPECT_EQ(read.picture, QByteArray("OLD"));
}

TEST(ProjectSubRecords, MachineNumbersAndFlagsTakeOnlyTheirJsonType)
{
    struct Case
    {
        QJsonObject json;
        int atcNumber;
        bool isAtc;
    };
    // A value of the wrong type reads as zero or false and is not converted: 2.5 is not cut to 2,
    // the string "3" is not parsed, and neither the number 1 nor the string "true" counts as true.
    const Case cases[] = {
        {{{"ATC_Number", 2.5}, {"isATC", true}}, 0, true},
        {{{"ATC_Number", 3}, {"isATC", 1}}, 3, false},
        {{{"ATC_Number", "3"}, {"isATC", "true"}}, 0, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a machine with ATC_Number 6 and isATC true, so an expected 0 or
        // false can only come from fromJson() overwriting the old value.
        cam_MachineInfo machine = filledMachine();
        machine.fromJson(c.json);
        EXPECT_EQ(machine.ATC_Number, c.atcNumber) << QJsonDocument(c.json).toJson().constData();
        EXPECT_EQ(machine.isATC, c.isAtc) << QJsonDocument(c.json).toJson().constData();
    }
}

TEST(ProjectSubRecords, StockRoundTripsWithItsMaterialRecords)
{
    const StockInfo stock = filledStock();
    const QJsonObject json = stock.toJson();
    EXPECT_TRUE(json["bUsingMaterialSize"].isBool());
    EXPECT_EQ(json["materialspec"].toObject()["materialShape"].toString(), "Square");
    EXPECT_FALSE(json["material"].toObject().contains("picture"));
    // Comparing with a QJsonValue also proves that the key exists. A missing key gives an
    // undefined value, which is not equal to false, whereas toBool() would turn it into false and
    // hide the loss. The two records spell their key differently.
    EXPECT_EQ(json["materialobj"].toObject()["btovrinofficial"], QJsonValue(false));
    EXPECT_EQ(json["materialspec"].toObject()["btovrinoffical"], QJsonValue(true));

    StockInfo read;
    // The nested material is read into the existing record and not replaced by a new one, which is
    // why a picture set before reading survives.
    read.material.picture = "KEEP";
    read.fromJson(json);
    EXPECT_TRUE(read.bUsingMaterialSize);
    EXPECT_EQ(read.StockShape, 0);
    EXPECT_EQ(read.length, 150.5);
    EXPECT_EQ(read.materialspec.materialShape, "Square");
    EXPECT_EQ(read.materialspec.length, 300.0);
    EXPECT_TRUE(read.materialspec.official);
    EXPECT_FALSE(read.materialobj.official);
    EXPECT_EQ(read.material.metalDuty, 2);
    EXPECT_EQ(read.material.picture, QByteArray("KEEP"));
    EXPECT_EQ(read.toJson(), json);
}

TEST(ProjectSubRecords, MissingStockReadsAsAnEmptyRoundBar)
{
    // Starting from a filled stock shows that missing keys reset old values. Shape 0 is also what
    // the round bar from filledStock() reads back as.
    StockInfo stock = filledStock();
    stock.fromJson(QJsonObject{});
    EXPECT_EQ(stock.StockShape, 0);
    EXPECT_EQ(stock.length, 0.0);
    EXPECT_EQ(stock.width, 0.0);
    EXPECT_EQ(stock.height, 0.0);
    EXPECT_EQ(stock.diameter, 0.0);
    EXPECT_FALSE(stock.bUsingMaterialSize);
    EXPECT_TRUE(stock.material.id.isEmpty());
    EXPECT_TRUE(stock.materialobj.materialId.isEmpty());
    EXPECT_FALSE(stock.materialobj.official);
    EXPECT_TRUE(stock.materialspec.materialSpecId.isEmpty());

    // Nested values that are not objects read like empty ones.
    StockInfo mistyped = filledStock();
    // A string and an array stand where objects belong. The old name "Wood" and length 300 must
    // still go, so a mistyped record is reset and not skipped.
    mistyped.fromJson(QJsonObject{{"material", "Wood"}, {"materialspec", QJsonArray{1}}});
    EXPECT_TRUE(mistyped.material.name.isEmpty());
    EXPECT_EQ(mistyped.materialspec.length, 0.0);
}

TEST(ProjectSubRecords, EachOfficialFlagIsReadOnlyUnderItsOwnSpelling)
{
    MaterialObj object; // constructed official
    EXPECT_TRUE(object.official);
    // The constructed value is true, yet an object without the flag reads as false: the default
    // set at construction is no fallback for a missing key.
    object.fromJson(QJsonObject{{"materialId", "m"}});
    EXPECT_FALSE(object.official);
    // The flag is already false here, so only accepting the specification's spelling could turn it
    // on.
    object.fromJson(QJsonObject{{"btovrinoffical", true}});
    EXPECT_FALSE(object.official);
    object.fromJson(QJsonObject{{"btovrinofficial", true}});
    EXPECT_TRUE(object.official);

    MaterialSpec spec;
    // The same check the other way round: the spelling that belongs to MaterialObj has no effect
    // on a specification.
    spec.fromJson(QJsonObject{{"btovrinofficial", true}});
    EXPECT_FALSE(spec.official);
    spec.fromJson(QJsonObject{{"btovrinoffical", true}});
    EXPECT_TRUE(spec.official);
}

TEST(ProjectSubRecords, AutoProcessFlagsReadFalseWhenMissing)
{
    ModelAutoProcess flags;
    // A new record has scaling off and the other three flags on, but reading an empty object turns
    // all four off. Code that wants the constructed defaults must therefore not call fromJson()
    // with an empty object. The extra parentheses keep the macro from splitting its argument at
    // the commas inside the braces.
    EXPECT_EQ(flags.toJson(), (QJsonObject{{"bAutoScale", false},
                                           {"bAutoRotate", true},
                                           {"bAutoAlign", true},
                                           {"bAutoAlign2D", true}}));
    flags.fromJson(QJsonObject{});
    EXPECT_FALSE(flags.bAutoScale);
    EXPECT_FALSE(flags.bAutoRotate);
    EXPECT_FALSE(flags.bAutoAlign);
    EXPECT_FALSE(flags.bAutoAlign2D);
}

// A four-axis job's wall depth is kept where it was measured; a file
// without it (a three-axis job, or one written before it was measured)
// reads as not measured, asks the flute the whole cut depth and is written
// back as it was read.
TEST(ProjectSubRecords, TheWallDepthIsKeptOnlyWhereMeasured)
{
    ModelInfo rotary;
    // The two depths differ so that fluteDepth() reveals its source: 3.25 when a wall depth was
    // measured, and the full 12.5 in the older record below.
    rotary.requiredCutDepth = 12.5f;
    rotary.wallDepth = 3.25f;
    ModelInfo read;
    read.fromJson(rotary.toJson());
    EXPECT_EQ(read.wallDepth, 3.25f);
    EXPECT_EQ(read.fluteDepth(), 3.25f);
    EXPECT_TRUE(read.holderJudgedApart());

    const QJsonObject older{{"modelLength", 10.0}, {"requiredCutDepth", 12.5}};
    ModelInfo old;
    old.fromJson(older);
    // A negative depth means "not measured" in memory. toJson() leaves the key out in that case,
    // so reading and saving an older record does not add a measurement it never had.
    EXPECT_LT(old.wallDepth, 0.0f);
    EXPECT_EQ(old.fluteDepth(), 12.5f);
    EXPECT_FALSE(old.holderJudgedApart());
    EXPECT_FALSE(old.toJson().contains("wallDepth"));
}

TEST(ProjectSubRecords, ModelSizesAreSinglePrecision)
{
    ModelInfo typed;
    // Covers four inputs: 12.3 is narrowed to the nearest float, the string "4" reads as 0, the
    // absent height reads as 0, and the whole number 7 is accepted as 7.0f.
    typed.fromJson(
        QJsonObject{{"modelLength", 12.3}, {"modelWidth", "4"}, {"requiredCutDepth", 7}});
    EXPECT_EQ(typed.modelLength, 12.3f);
    EXPECT_EQ(typed.modelWidth, 0.0f);
    EXPECT_EQ(typed.modelHeight, 0.0f);
    EXPECT_EQ(typed.requiredCutDepth, 7.0f);

    // Values such as 0.1f and 33.333f have no exact binary form, and 1e-7f would vanish if a few
    // decimals were kept. Widening a float to double and narrowing it again loses nothing, so
    // exact equality is the right test.
    const ModelInfo written{0.1f, 33.333f, 1e-7f, 2.75f};
    ModelInfo read;
    read.fromJson(written.toJson());
    EXPECT_EQ(read.modelLength, written.modelLength);
    EXPECT_EQ(read.modelWidth, written.modelWidth);
    EXPECT_EQ(read.modelHeight, written.modelHeight);
    EXPECT_EQ(read.requiredCutDepth, written.requiredCutDepth);
    // The JSON holds the widened float, about 0.10000000149, and not the double 0.1. Comparing
    // with a plain 0.1 would fail.
    EXPECT_EQ(written.toJson()["modelLength"].toDouble(), static_cast<double>(0.1f));
}
