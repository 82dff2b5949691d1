// JSON of the small records that operations embed.
#include "model/Depth.h"
#include "model/MaterialData.h"
#include "model/Ramping.h"
#include "model/Roughcast.h"
#include "model/SafePosition.h"
#include "model/Tab.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(OperationJson, RecordsOfAnEmptyObjectAreZero)
{
    // Values other than zero are set first, so the zeros below come from fromJson.
    Depth depth(3.0, 8.0);
    depth.setEnableLastLayer(true);
    depth.fromJson(QJsonObject{});
    EXPECT_EQ(depth.getStartDepth(), 0.0);
    EXPECT_EQ(depth.getEndDepth(), 0.0);
    EXPECT_FALSE(depth.getEnableLastLayer());
    EXPECT_EQ(depth.getFinishStepDown(), 0.0);

    SafePosition safe;
    safe.setSafeZ(15);
    // The string "15" is mistyped and is not parsed: the height reads as 0, and the 15 set before
    // is lost.
    safe.fromJson(QJsonObject{{"safeZ", "15"}});
    EXPECT_EQ(safe.getSafeZ(), 0.0);
    // A stored record says its own heights, missing ones 0; only a record
    // never read starts at the shipped heights.
    EXPECT_EQ(safe.toJson(),
              (QJsonObject{{"safeZ", 0.0}, {"startX", 0.0}, {"startY", 0.0}, {"startZ", 0.0}}));
    EXPECT_EQ(SafePosition().getSafeZ(), 10.0);
    EXPECT_EQ(SafePosition().getStartZ(), 3.0);
}

TEST(OperationJson, RampingAndTabRoundTrip)
{
    Ramping ramping;
    ramping.setUseRamping(true);
    ramping.setRampingType(static_cast<RampingType>(1));
    ramping.setAngle(3.5);
    ramping.setRampingZ(1.25);
    ramping.setRampingDistance(6.0);
    const QJsonObject json = ramping.toJson();
    EXPECT_EQ(json["rampingdistance"].toDouble(), 6.0);
    Ramping read;
    read.fromJson(json);
    EXPECT_EQ(read.toJson(), json);

    struct Case
    {
        double stored;
        int count;
    };
    // This count is truncated towards zero, unlike the integer keys of the operations, where a
    // fraction reads as 0: 3.9 gives 3 and -2.5 gives -2. 1e20 does not fit an int and gives 0.
    for (const Case& c : {Case{3.9, 3}, Case{-2.5, -2}, Case{1e20, 0}}) {
        Tab tab;
        tab.fromJson(QJsonObject{{"tabsAutoNums", c.stored}});
        EXPECT_EQ(tab.tabsAutoNums, c.count) << c.stored;
    }
}

TEST(OperationJson, StockFallsBackToThreeAxisValues)
{
    Roughcast stock;
    // Without the 4D keys the 4D length and width are taken from "length" and "width", the square
    // shape is assumed, and the 4D flag reads as false although the object says true.
    stock.fromJson(
        QJsonObject{{"length", 100}, {"width", 50}, {"height", 10}, {"bProcessing4DType", true}});
    EXPECT_TRUE(stock.getbSquareStockShape());
    EXPECT_FALSE(stock.getbProcessing4DType());
    EXPECT_EQ(stock.getLength_4D(), 100.0);
    EXPECT_EQ(stock.getWidth_4D(), 50.0);

    // Zero 4D sizes turn the flag off just as missing ones do; the shape follows its own key once
    // that is present.
    stock.fromJson(QJsonObject{{"length4d", 0},
                               {"width4d", 0},
                               {"height4d", 0},
                               {"length", 5},
                               {"bProcessing4DType", true},
                               {"bSquareStockShape", false}});
    EXPECT_FALSE(stock.getbProcessing4DType());
    EXPECT_FALSE(stock.getbSquareStockShape());

    MaterialData material;
    material.setName("Oak");
    Roughcast written;
    written.setMaterial1(material);
    // A 4D length goes with the flag, as the reads above drop the flag when the 4D sizes are zero
    // or missing.
    written.setLength_4D(20);
    written.setbProcessing4DType(true);
    Roughcast read;
    read.fromJson(written.toJson());
    EXPECT_EQ(read.toJson(), written.toJson());
    EXPECT_EQ(read.getMaterial_4D().getName(), QString()); // its own key wins over "material"
}

TEST(OperationJson, MaterialImageIsBase64OrNull)
{
    MaterialData material;
    EXPECT_TRUE(material.toJson()["image"].isNull());
    // The length 6 is needed: the data contains a zero byte, at which a plain C string would end
    // after four bytes. Six bytes make eight base64 characters without padding.
    material.setImage(QByteArray("\x89PNG\0\1", 6));
    const QJsonObject json = material.toJson();
    EXPECT_EQ(json["image"].toString(), "iVBORwAB");
    MaterialData read;
    read.fromJson(json);
    EXPECT_EQ(read.getImage(), material.getImage());
    read.fromJson(QJsonObject{{"image", QJsonValue()}});
    EXPECT_TRUE(read.getImage().isEmpty());
}
