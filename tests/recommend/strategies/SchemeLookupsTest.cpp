// The cutter look-ups of the guided schemes: groups and positions, type and
// diameter searches, cutting data for the stock material, the rounding
// rules and emptying a list of cards.
#include "recommend/strategies/SchemeCommFunc.h"
#include "tests/recommend/strategies/StrategyLibrary.h"

#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <limits>

using namespace strategytest;

namespace {

QStringList idsOf(const QList<Tool>& tools)
{
    QStringList ids;
    for (const Tool& t : tools)
        ids << t.getId();
    return ids;
}

// The stock material "alu" and the collets 3.175 and 6 come from ArrangedLibrary; the groups below
// are chosen so that some cutters miss one or the other.
class SchemeLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ToolProperties alu = cuttingData("p-alu", "alu", 1000);
        const ToolProperties wood = cuttingData("p-wood", "wood", 2000);
        // A group names its parent by id, while the look-up by name is given the parent's name:
        // "root" here, "Official" there.
        library.official({
            group("root", "Official", "", {}),
            group("g-flat", "Flat", "root",
                  {cutter("f6", 1, 6, 6, {alu}), cutter("f4", 1, 4, 4, {alu}),
                   cutter("f3", 1, 3.175, 3.175, {wood}), cutter("f2", 1, 2, 3.175, {alu})}),
            group("g-drill", "Drills", "root",
                  {cutter("d3", 5, 3, 3.175, {alu}), cutter("d32", 5, 3.2, 3.175, {alu})}),
            // Same name, other parent: only the one under "Official" is meant.
            group("g-flat2", "Flat", "other", {cutter("x", 1, 6, 6)}),
        });
        library.user({group("u1", "Mine", "", {cutter("u-f", 1, 6, 6, {alu})})});
    }

    ArrangedLibrary library;
};

TEST_F(SchemeLookups, RoundingRules)
{
    struct Case
    {
        double x;
        double rounded;
        double ceiled;
    };
    // Halves round up, as 0.15 to 0.2 and 2.25 to 2.3, and negative values give 0. Rounding up to
    // the next tenth forgives an excess of 0.0001: 2.0001 stays 2.0, but 2.00011 becomes 2.1.
    const Case cases[] = {
        {0.0001, 0, 0},   {0.00011, 0, 0.1},  {0.04, 0, 0.1},      {0.05, 0.1, 0.1},
        {0.15, 0.2, 0.2}, {2.25, 2.3, 2.3},   {3.175, 3.2, 3.2},   {-1, 0, 0},
        {2.0, 2.0, 2.0},  {2.0001, 2.0, 2.0}, {2.00011, 2.0, 2.1}, {2.05, 2.1, 2.1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SchemeCommFunc::roundToolParamToTenth(c.x), c.rounded) << c.x;
        EXPECT_DOUBLE_EQ(SchemeCommFunc::ceilToolParamToTenth(c.x), c.ceiled) << c.x;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(SchemeCommFunc::sameToolParam(1.0, 1.05, 0.1));
    EXPECT_FALSE(SchemeCommFunc::sameToolParam(1, 2, 0.5));
    // The tolerance is inclusive: a difference of exactly 0.5 passes.
    EXPECT_TRUE(SchemeCommFunc::sameToolParam(1, 1.5, 0.5));
    // NaN in a value or in the tolerance makes the answer false, even for two equal values.
    EXPECT_FALSE(SchemeCommFunc::sameToolParam(1, 1, nan));
    EXPECT_FALSE(SchemeCommFunc::sameToolParam(nan, 1, 1));
}

TEST_F(SchemeLookups, GroupOfANamedCutter)
{
    QList<Tool> tools;
    int index = -1;
    // The whole group is copied out in order, including f3, which has no data for the stock
    // material; index is the cutter's position in that group.
    EXPECT_TRUE(
        SchemeCommFunc::findCutterGroupFromSql("name f3", "Flat", "Official", tools, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(idsOf(tools), QStringList({"f6", "f4", "f3", "f2"}));

    tools.clear();
    index = -1;
    // "x" sits in the other "Flat" group, so the name is not found and index keeps its starting
    // value.
    EXPECT_FALSE(
        SchemeCommFunc::findCutterGroupFromSql("name x", "Flat", "Official", tools, index));
    EXPECT_EQ(index, -1);
    // The group under the right parent was searched (and copied) all the same.
    EXPECT_EQ(tools.size(), 4);
}

TEST_F(SchemeLookups, GroupOfACutterById)
{
    QList<Tool> tools;
    int index = -1;
    EXPECT_TRUE(SchemeCommFunc::findCutterGroupFromSql(QStringLiteral("d32"), tools, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(idsOf(tools), QStringList({"d3", "d32"}));

    // A user group's cutter is found like an official one.
    tools.clear();
    index = -1;
    EXPECT_TRUE(SchemeCommFunc::findCutterGroupFromSql(QStringLiteral("u-f"), tools, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(idsOf(tools), QStringList({"u-f"}));

    // An unknown id leaves both out-arguments.
    QList<Tool> untouched;
    // Start from -1: the answer is read from index, so an untouched 0 looks like a cutter found at
    // the first position.
    int none = -1;
    EXPECT_FALSE(
        SchemeCommFunc::findCutterGroupFromSql(QStringLiteral("nothing"), untouched, none));
    EXPECT_TRUE(untouched.isEmpty());
    EXPECT_EQ(none, -1);
    // A caller that starts from 0 always hears true.
    int zero = 0;
    QList<Tool> ignored;
    EXPECT_TRUE(SchemeCommFunc::findCutterGroupFromSql(QStringLiteral("nothing"), ignored, zero));
}

TEST_F(SchemeLookups, GroupCuttersThatFitTheProject)
{
    // Collets 3.175 and 6, stock "alu": f4 misses the collet, f3 the data.
    QList<Tool> tools{cutter("kept", 1, 1, 1)};
    int index = -1;
    // Fitting cutters are appended, so "kept" stays in front. The index is f4's position in the
    // unfiltered group and must not be used on this list: f4 is not in it, and tools[1] is f6.
    EXPECT_TRUE(SchemeCommFunc::findToolsFromSqlAndFilter("f4", tools, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(idsOf(tools), QStringList({"kept", "f6", "f2"}));
}

TEST_F(SchemeLookups, CuttersByTypeAndDiameter)
{
    // Official groups come before user groups. Neither collet nor material matters here, so f4, f3
    // and the data-less x are all listed.
    EXPECT_EQ(idsOf(SchemeCommFunc::findToolsByTypeFromCutterLib(1)),
              QStringList({"f6", "f4", "f3", "f2", "x", "u-f"}));
    EXPECT_TRUE(SchemeCommFunc::findToolsByTypeFromCutterLib(6).isEmpty());
    // A type number that no cutter has gives an empty list, not an error.
    EXPECT_TRUE(SchemeCommFunc::findToolsByTypeFromCutterLib(42).isEmpty());
    // A tolerance of 0 still finds equal diameters.
    EXPECT_EQ(idsOf(SchemeCommFunc::findToolsByTypeAndDiameterFromCutterLib(1, 6, 0)),
              QStringList({"f6", "x", "u-f"}));
    // 3 and 3.2 both lie 0.1 from 3.1, within 0.11. Below, 3.2 lies 0.2 from 3.0 and misses the
    // tolerance of 0.05.
    EXPECT_EQ(idsOf(SchemeCommFunc::findDrillToolsByDiameterFromCutterLib(3.1, 0.11)),
              QStringList({"d3", "d32"}));
    EXPECT_EQ(idsOf(SchemeCommFunc::findDrillToolsByDiameterFromCutterLib(3.0, 0.05)),
              QStringList({"d3"}));
}

TEST_F(SchemeLookups, CuttingDataOfTheStockMaterial)
{
    // Two entries fit "alu"; the first in list order, a1, is applied and a2 is ignored.
    Tool tool = cutter("t", 1, 6, 6,
                       {cuttingData("w", "wood", 5), cuttingData("a1", "alu", 1000),
                        cuttingData("a2", "alu", 3000)});
    SchemeCommFunc::setToolPropFromMaterial(tool);
    EXPECT_EQ(tool.getFeedrate(), 1000);
    EXPECT_EQ(tool.getPlungeFeedrate(), 500);
    EXPECT_EQ(tool.getSpindleSpeed(), 10000);
    EXPECT_EQ(tool.getMaterialPropertyId(), "a1");
    EXPECT_EQ(tool.getMaterial(), "alu name");
    // The percentage and the millimetre value are separate fields, each copied from its own entry:
    // 40 % of the 6 mm diameter is the 2.4 below.
    EXPECT_EQ(tool.getStepOver(), 40.0);
    EXPECT_EQ(tool.getStepOverMM(), 2.4);
    EXPECT_EQ(tool.getCoolant(), 1);

    // Without an entry for the stock material the cutter is left as it was, so values set earlier
    // survive.
    Tool other = cutter("o", 1, 6, 6, {cuttingData("w", "wood", 5)});
    other.setMaterial("kept");
    other.setFeedrate(77);
    SchemeCommFunc::setToolPropFromMaterial(other);
    EXPECT_EQ(other.getMaterial(), "kept");
    EXPECT_EQ(other.getFeedrate(), 77);
}

TEST_F(SchemeLookups, ClearListWidget)
{
    QListWidget list;
    auto* card = new QWidget;
    // QPointer turns null when its widget is destroyed, which lets the test watch the deletion
    // without touching a dangling pointer.
    QPointer<QWidget> watched(card);
    auto* withCard = new QListWidgetItem(&list);
    // Only this item has a widget; the plain ones check that clearing copes with items that have
    // none.
    list.setItemWidget(withCard, card);
    new QListWidgetItem("plain", &list);
    new QListWidgetItem("plain", &list);

    SchemeCommFunc::clearListWidget(&list);
    EXPECT_EQ(list.count(), 0);
    // Deferred: the card still exists until the event loop deletes it.
    EXPECT_FALSE(watched.isNull());
    // No event loop runs in this test, so the pending deletions are delivered by hand; a null
    // receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());

    QListWidget plain;
    new QListWidgetItem("a", &plain);
    SchemeCommFunc::clearListWidget(&plain);
    EXPECT_EQ(plain.count(), 0);
    // A null list is accepted and ignored.
    SchemeCommFunc::clearListWidget(nullptr);
}

} // namespace
