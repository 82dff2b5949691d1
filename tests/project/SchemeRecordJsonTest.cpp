// JSON of the five scheme records.
#include "project/scheme/SchemeInfo2DCNC.h"
#include "project/scheme/SchemeInfo2DLaser.h"
#include "project/scheme/SchemeInfo3DCNC.h"
#include "project/scheme/SchemeInfo3DRelief.h"
#include "project/scheme/SchemeInfo4DRelief.h"
#include "tests/project/TestKit.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Every member of the object is an empty array, and there are `count`.
void expectEmptyArrays(const QJsonObject& json, int count, const char* record)
{
    // The count is checked apart from the loop, because the loop would pass without a single
    // comparison on an object with no members.
    EXPECT_EQ(json.size(), count) << record;
    for (auto it = json.begin(); it != json.end(); ++it)
        EXPECT_EQ(it.value(), QJsonValue(QJsonArray{})) << record << " " << it.key().toStdString();
}

// Makes pockets that differ only in cutterID, which is enough to follow each one through a list.
Pocket3DSchemeItemInfo pocket3D(const char* cutter)
{
    Pocket3DSchemeItemInfo item;
    item.cutterID = cutter;
    return item;
}

} // namespace

// An empty list is written as a key with an empty array, not left out. The 4D relief is not among
// these records because it also writes flags and numbers.
TEST(SchemeRecordJson, EmptyListsAreWrittenAsEmptyArrays)
{
    expectEmptyArrays(SchemeInfo2DCNC().toJson(), 5, "2D CNC");
    expectEmptyArrays(SchemeInfo2DLaser().toJson(), 2, "laser");
    expectEmptyArrays(SchemeInfo3DRelief().toJson(), 3, "3D relief");
    expectEmptyArrays(SchemeInfo3DCNC().toJson(), 6, "3D CNC");

    SchemeInfo3DCNC cnc3D;
    // The list starts with one drill, so it ends up empty only if reading an empty array clears
    // what was there.
    cnc3D.lstDrill3DScheme.append(Drill3DSchemeItemInfo());
    cnc3D.fromJson(SchemeInfo3DCNC().toJson());
    EXPECT_TRUE(cnc3D.lstDrill3DScheme.isEmpty());
}

// A bad element and a bad list are treated differently. An element that is no object still becomes
// an item, with the values that absent keys give, so the list keeps its length. A value that is no
// array gives an empty list.
TEST(SchemeRecordJson, NonObjectElementsReadAsItemsOfAnEmptyObject)
{
    SchemeInfo2DCNC cnc2D;
    cnc2D.fromJson(
        QJsonObject{{"lstPocket2DScheme", QJsonArray{5}}, {"lstContour2DScheme", "not a list"}});
    ASSERT_EQ(cnc2D.lstPocket2DScheme.size(), 1);
    // The number 5 carries no keys, so the pocket gets the absent values 0 for endDepth and -1 for
    // the radius.
    EXPECT_EQ(cnc2D.lstPocket2DScheme[0].endDepth, 0.0);
    EXPECT_EQ(cnc2D.lstPocket2DScheme[0].minCornerRadius, -1.0f);
    EXPECT_TRUE(cnc2D.lstContour2DScheme.isEmpty());

    SchemeInfo3DCNC cnc3D;
    cnc3D.fromJson(QJsonObject{
        {"lstThread3DScheme", QJsonArray{"x", QJsonObject{{"bEnableDrilling", false}}}}});
    ASSERT_EQ(cnc3D.lstThread3DScheme.size(), 2);
    // The text "x" has no bEnableDrilling and so reads as true, while the proper object after it
    // keeps its place at index 1 and its false.
    EXPECT_TRUE(cnc3D.lstThread3DScheme[0].bEnableDrilling);
    EXPECT_FALSE(cnc3D.lstThread3DScheme[1].bEnableDrilling);

    SchemeInfo3DRelief relief;
    relief.fromJson(QJsonObject{
        {"lstFineScheme", QJsonArray{QJsonValue(), QJsonObject{{"nSelectObjCount", 2}}}}});
    ASSERT_EQ(relief.lstFineScheme.size(), 2);
    // A null element is handled like the number and the text above: an item with count 0, and the
    // following item is unaffected.
    EXPECT_EQ(relief.lstFineScheme[0].nSelectObjCount, 0);
    EXPECT_EQ(relief.lstFineScheme[1].nSelectObjCount, 2);
}

// This record holds its values directly, not in lists of scheme items. Both flags are true when
// constructed but false when their keys are absent, so reading an empty object is not the same as
// a new record.
TEST(SchemeRecordJson, RotaryReliefReadsEveryField)
{
    SchemeInfo4DRelief relief;
    EXPECT_TRUE(relief.bEnableTailstock);
    EXPECT_TRUE(relief.bAutoTab);
    relief.nSelectObjCount = 4;
    relief.fromJson(QJsonObject{});
    EXPECT_FALSE(relief.bEnableTailstock);
    EXPECT_FALSE(relief.bAutoTab);
    EXPECT_EQ(relief.nSelectObjCount, 0);

    SchemeInfo4DRelief filled;
    filled.bAutoTab = false;
    filled.nSelectObjCount = 2;
    filled.dDiameter1 = 30;
    filled.dDiameter2 = 22.5;
    filled.dLength = 120;
    filled.lstSelectMashID = {"{m1}", "{m2}"};
    Tool rough;
    rough.setId("{rough}");
    Tool fine;
    fine.setId("{fine}");
    filled.lstRoughTools = {rough};
    // The rough cutter also stands second in the fine list, so the two lists have to be written
    // separately and in order.
    filled.lstFineTools = {fine, rough};
    const QJsonObject json = filled.toJson();
    EXPECT_EQ(json.size(), 9);
    EXPECT_TRUE(json["bEnableTailstock"].isBool());

    SchemeInfo4DRelief read;
    read.fromJson(json);
    // The flag was never set in the filled record, so its constructed true was written and came
    // back. Without the key it would read as false.
    EXPECT_TRUE(read.bEnableTailstock);
    EXPECT_FALSE(read.bAutoTab);
    EXPECT_EQ(read.dDiameter2, 22.5);
    EXPECT_EQ(read.lstSelectMashID, filled.lstSelectMashID);
    ASSERT_EQ(read.lstFineTools.size(), 2);
    EXPECT_EQ(read.lstFineTools[0].getId(), "{fine}");
    EXPECT_EQ(read.toJson(), json);
}

// Reading has to clear each list before filling it. If it only appended, the second read would
// give 4 pockets instead of 2.
TEST(SchemeRecordJson, ReadingTwiceReplacesTheLists)
{
    SchemeInfo2DCNC cnc2D;
    cnc2D.lstPocket2DScheme = {Pocket2DSchemeItemInfo(), Pocket2DSchemeItemInfo()};
    cnc2D.lstDrill2DScheme = {Drill2DSchemeItemInfo()};
    cnc2D.lstChamfer2DScheme = {Chamfer2DSchemeItemInfo()};
    const QJsonObject json = cnc2D.toJson();

    SchemeInfo2DCNC read;
    read.fromJson(json);
    read.fromJson(json);
    EXPECT_EQ(read.lstPocket2DScheme.size(), 2);
    EXPECT_EQ(read.lstDrill2DScheme.size(), 1);
    EXPECT_EQ(read.lstChamfer2DScheme.size(), 1);
    EXPECT_EQ(read.lstThread2DScheme.size(), 0);
    EXPECT_EQ(read.toJson(), json);

    SchemeInfo2DLaser laser;
    laser.lstLaserImageScheme = {LaserImageSchemeItemInfo()};
    const QJsonObject laserJson = laser.toJson();
    // The record already holds one image when it reads its own JSON, so appending would leave 3
    // after the two reads.
    laser.fromJson(laserJson);
    laser.fromJson(laserJson);
    EXPECT_EQ(laser.lstLaserImageScheme.size(), 1);
    EXPECT_EQ(laser.toJson(), laserJson);
}

// Order matters within each list, and rough and fine pockets share one item type, so the compiler
// would not notice if their keys were swapped. Four different cutter ids make either mistake
// visible.
TEST(SchemeRecordJson, PocketListsKeepTheirOrder)
{
    SchemeInfo3DCNC cnc3D;
    cnc3D.lstRoughPocket3DScheme = {pocket3D("{r1}"), pocket3D("{r2}")};
    cnc3D.lstFinePocket3DScheme = {pocket3D("{f1}"), pocket3D("{f2}")};
    SchemeInfo3DCNC read;
    read.fromJson(cnc3D.toJson());
    // The sizes are asserted first because the lines below index both lists.
    ASSERT_EQ(read.lstRoughPocket3DScheme.size(), 2);
    ASSERT_EQ(read.lstFinePocket3DScheme.size(), 2);
    EXPECT_EQ(read.lstRoughPocket3DScheme[0].cutterID, "{r1}");
    EXPECT_EQ(read.lstRoughPocket3DScheme[1].cutterID, "{r2}");
    EXPECT_EQ(read.lstFinePocket3DScheme[0].cutterID, "{f1}");
    EXPECT_EQ(read.lstFinePocket3DScheme[1].cutterID, "{f2}");
}

// The key names are part of the file format. Comparing the full sorted lists catches a renamed or
// extra key as well as a missing one.
TEST(SchemeRecordJson, EachRecordWritesExactlyItsKeys)
{
    const struct
    {
        const char* record;
        QJsonObject written;
        QStringList keys;
    } cases[] = {
        {"2D CNC",
         SchemeInfo2DCNC().toJson(),
         {"lstPocket2DScheme", "lstThread2DScheme", "lstDrill2DScheme", "lstContour2DScheme",
          "lstChamfer2DScheme"}},
        {"laser", SchemeInfo2DLaser().toJson(), {"lstLaserVectorScheme", "lstLaserImageScheme"}},
        {"3D relief",
         SchemeInfo3DRelief().toJson(),
         {"lstRoughScheme", "lstFineScheme", "lstContourScheme"}},
        {"4D relief",
         SchemeInfo4DRelief().toJson(),
         {"bEnableTailstock", "bAutoTab", "nSelectObjCount", "dDiameter1", "dDiameter2", "dLength",
          "lstSelectMashID", "lstRoughTools", "lstFineTools"}},
        {"3D CNC",
         SchemeInfo3DCNC().toJson(),
         {"lstRoughPocket3DScheme", "lstFinePocket3DScheme", "lstThread3DScheme",
          "lstDrill3DScheme", "lstContour3DScheme", "lstChamfer3DScheme"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written.keys(), sortedKeys(c.keys)) << c.record;
}
