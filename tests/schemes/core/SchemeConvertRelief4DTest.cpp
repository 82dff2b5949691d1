// The four-axis relief scheme: its ready-made page, and its cutters turned
// into rotary carving operations over the real records and operation class.

#include "model/RotationReliefPath.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "tests/schemes/core/RecordingSchemeContext.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/Relief4DStrategy.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Makes a cutter with an id and a name, leaving its kind and sizes at the defaults. The name
// matters: a default Tool without one stands for a row left at "None", and the conversion makes no
// operation from it.
Tool rotaryCutter(const QString& id)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(id);
    return tool;
}

// Every test starts from an empty four-axis scheme on a non-metal bar and
// leaves the project as it found it.
class SchemeConvertRelief4D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedScheme = project().SchemeInfo4DRelief;
        savedStock = project().stStockInfo;
        // Stored as b4DType and then bCurSchemeWidget; TearDown relies on that order.
        savedFlags = {project().b4DType, project().bCurSchemeWidget};
        project().SchemeInfo4DRelief = SchemeInfo4DRelief();
        project().stStockInfo.StockShape = RoundBar;
        project().stStockInfo.material.metalDuty = 0;
    }
    void TearDown() override
    {
        qDeleteAll(paths);
        project().SchemeInfo4DRelief = savedScheme;
        project().stStockInfo = savedStock;
        project().b4DType = savedFlags.first;
        project().bCurSchemeWidget = savedFlags.second;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static SchemeInfo4DRelief& scheme() { return project().SchemeInfo4DRelief; }

    // Frees the earlier result so that a test can convert repeatedly, and empties the list before
    // the call so that no freed pointer stays behind if the conversion throws. The context
    // supplies the ids of the supports; with null the conversion goes ahead without them.
    void convert(ISchemeContext* context)
    {
        qDeleteAll(paths);
        paths.clear();
        paths = strategy.convertSchemeToPaths(context);
    }
    // Gives null if the operation is of another class.
    RotationReliefPath* rotary(int index) const
    {
        return dynamic_cast<RotationReliefPath*>(paths.at(index));
    }

    Relief4DStrategy strategy;
    QList<Paths*> paths;
    SchemeInfo4DRelief savedScheme;
    StockInfo savedStock;
    std::pair<bool, bool> savedFlags;
};

} // namespace

TEST_F(SchemeConvertRelief4D, TheFactoryMakesIt)
{
    const std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::Relief4D, ProjectRecord(project(), {})));
    EXPECT_TRUE(dynamic_cast<Relief4DStrategy*>(made.get()));
    EXPECT_EQ(made->schemeType(), SchemeType::Relief4D);
}

TEST_F(SchemeConvertRelief4D, ItsOwnPageComesBeforeTheModels)
{
    RecordingSchemeContext reopened;
    strategy.initSchemeUI(&reopened);
    EXPECT_EQ(reopened.calls, QStringList{"widget Relief4DSchemeWgt 1"});
    ASSERT_EQ(reopened.widgets.size(), 1u);
    EXPECT_TRUE(qobject_cast<Relief4DSchemeWgt*>(reopened.widgets[0].get()));
    // The context keeps the page in a smart pointer of its own. A parent widget would be a second
    // owner and would delete the page as well.
    EXPECT_FALSE(reopened.widgets[0]->parent());

    // Here b4DType has to go from false to true, the reverse of the laser and the flat relief
    // schemes, so it starts as false.
    project().b4DType = false;
    project().bCurSchemeWidget = false;
    RecordingSchemeContext started;
    started.modelIds = {"bust"};
    strategy.onSelectScheme(&started, {"bust.stl"});
    // The page is opened before the import, while the other schemes open theirs at the end. The
    // models are still selected after the import, when they exist.
    EXPECT_EQ(started.calls, QStringList({"widget Relief4DSchemeWgt 1", "editCoordinate 1 1 11",
                                          "import bust.stl", "autoSelect"}));
    EXPECT_TRUE(project().b4DType);
    EXPECT_TRUE(project().bCurSchemeWidget);
    // This scheme brings a finished widget, so no page is built from a step configuration.
    EXPECT_TRUE(started.pages.empty());
}

TEST_F(SchemeConvertRelief4D, RoughingThenFinishingNumberedOnAndTheLastAcross)
{
    scheme().lstSelectMashID = {"bust", "base"};
    scheme().nSelectObjCount = 2;
    scheme().bEnableTailstock = false;
    scheme().lstRoughTools = {rotaryCutter("{r1}"), rotaryCutter("{r2}")};
    // The cutter {r2} is in both lists. Numbers go by first use: {r1} is T1, {r2} is T2, {f1} is
    // T3, and the second {r2} is T2 again. The number at the end of the name runs from 1 to 4 over
    // both stages and does not restart for the finishing.
    scheme().lstFineTools = {rotaryCutter("{f1}"), rotaryCutter("{r2}")};
    RecordingSchemeContext page;
    // "base" is both a picked part and a support, so the roughing's list has to merge the two
    // without repeating it: the picked parts first, then "support".
    page.supportIds = {"base", "support"};
    convert(&page);
    // The supports are asked for once per conversion, although two roughing operations use them.
    EXPECT_EQ(page.calls, QStringList{"supports"});

    QStringList names;
    for (const Paths* path : paths)
        names << path->getPathName();
    // One cutter in a roughing and a finishing pass keeps one number.
    EXPECT_EQ(names, QStringList({"[T1]Rotary Carving-1", "[T2]Rotary Carving-2",
                                  "[T3]Rotary Carving-3", "[T2]Rotary Carving-4"}));

    // The roughing keeps the direction of its defaults, so the expected value is read from the
    // same file and not written here.
    RotationReliefPath defaults;
    defaults.loadJsonFile("RotationReliefPath.json");
    // Each cutter becomes an operation of its own. The roughing leaves 0.4 on the floor but only
    // 0.1 on the sides, and the finishing leaves nothing. Of the finishing passes only the last
    // has direction 1, which turns it across the one before.
    const struct
    {
        bool finishing;
        double allowance;
        double sideAllowance;
        std::vector<std::string> objects;
        int32_t count;
        int32_t direction; // -1: the defaults'
    } expected[] = {
        // The roughing works round the support too, but counts the parts
        // the user picked.
        {false, 0.4, 0.1, {"bust", "base", "support"}, 2, -1},
        {false, 0.4, 0.1, {"bust", "base", "support"}, 2, -1},
        {true, 0.0, 0.0, {"bust", "base"}, 2, 0},
        {true, 0.0, 0.0, {"bust", "base"}, 2, 1},
    };
    // The table has four rows and is indexed by operation, so a different count has to stop the
    // test here.
    ASSERT_EQ(paths.size(), 4);
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        RotationReliefPath* path = rotary(i);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->getType(), PathType::RotationRelief);
        EXPECT_EQ(path->getTools().size(), 1);
        EXPECT_EQ(path->getListFinishing(), QList<bool>{e.finishing});
        EXPECT_EQ(path->getMachiningAllowance(), QList<double>{e.allowance});
        EXPECT_EQ(path->getLstSideAllowance(), QList<double>{e.sideAllowance});
        EXPECT_EQ(path->getSelectedMeshesUuid(), e.objects);
        EXPECT_EQ(path->getSelectObjCount(), e.count);
        EXPECT_EQ(path->getDirection(), e.direction < 0 ? defaults.getDirection() : e.direction);
        EXPECT_FALSE(path->getHaveTailTop());
        EXPECT_FALSE(path->getIsSquareStockShape());
        SchemePathOrigin origin;
        EXPECT_FALSE(strategy.findSchemePathOrigin(path, origin));
    }
    // These two roughing operations differ only in their cutter and still need separate ids.
    EXPECT_NE(paths[0]->getId(), paths[1]->getId());
    EXPECT_EQ(paths[0]->getId().front(), '{');
}

// A cutter row left at "None" (a default cutter: no qualifying cutter was
// found) makes no operation: it would cut with a made-up flat end. The last
// stage that has a cutter turns across.
TEST_F(SchemeConvertRelief4D, NoToolNoProgramRowsAtNoneMakeNoOperation)
{
    scheme().lstSelectMashID = {"bust"};
    scheme().nSelectObjCount = 1;
    scheme().lstRoughTools = {rotaryCutter("{r1}")};
    // The last finishing row has no cutter, so {f1} is the last real pass. It must get direction
    // 1, which would go missing if the last pass were chosen before the empty rows are dropped.
    scheme().lstFineTools = {rotaryCutter("{f1}"), Tool()};
    RecordingSchemeContext page;
    convert(&page);
    ASSERT_EQ(paths.size(), 2);
    for (const Paths* path : paths)
        EXPECT_FALSE(path->getTools().front()->getToolName().isEmpty());
    EXPECT_EQ(rotary(1)->getListFinishing(), QList<bool>{true});
    EXPECT_EQ(rotary(1)->getDirection(), 1);

    // With nothing but empty rows in both stages there is no operation at all, and convert() has
    // freed the two from before.
    scheme().lstRoughTools = {Tool()};
    scheme().lstFineTools = {Tool()};
    convert(&page);
    EXPECT_TRUE(paths.isEmpty());
}

TEST_F(SchemeConvertRelief4D, StockMaterialShapeAndTailstockReachEveryOperation)
{
    // Both metal duties lower the roughing's floor allowance from 0.4 to 0.1, while its side
    // allowance is 0.1 in every case. The shape made from the number 5 is neither of the two named
    // here and must not count as square.
    const struct
    {
        int metalDuty;
        StockShapeType shape;
        bool tailstock;
        double roughAllowance;
        bool square;
    } cases[] = {
        {0, RoundBar, true, 0.4, false},
        {1, Square, false, 0.1, true},
        {2, StockShapeType(5), true, 0.1, false},
    };
    scheme().lstRoughTools = {rotaryCutter("{r}")};
    scheme().lstFineTools = {rotaryCutter("{f}")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metalDuty);
        project().stStockInfo.material.metalDuty = c.metalDuty;
        project().stStockInfo.StockShape = c.shape;
        scheme().bEnableTailstock = c.tailstock;
        // Without a context there are no supports to ask for, and the conversion still has to make
        // both operations.
        convert(nullptr);
        ASSERT_EQ(paths.size(), 2);
        EXPECT_EQ(rotary(0)->getMachiningAllowance(), QList<double>{c.roughAllowance});
        EXPECT_EQ(rotary(0)->getLstSideAllowance(), QList<double>{0.1});
        EXPECT_EQ(rotary(1)->getMachiningAllowance(), QList<double>{0.0});
        // A single finishing pass is the last one.
        EXPECT_EQ(rotary(1)->getDirection(), 1);
        // The stock shape and the tailstock concern the whole setup, so the roughing and the
        // finishing must both carry them.
        for (int i : {0, 1}) {
            EXPECT_EQ(rotary(i)->getIsSquareStockShape(), c.square) << i;
            EXPECT_EQ(rotary(i)->getHaveTailTop(), c.tailstock) << i;
        }
    }
}

TEST_F(SchemeConvertRelief4D, NoCuttersNoOperationsAndNoObjectsOnlyTheSupports)
{
    RecordingSchemeContext page;
    // The same support is reported twice, and the roughing's object list below must hold it once.
    page.supportIds = {"support", "support"};
    // Supports alone make no operation as long as neither stage has a cutter.
    convert(&page);
    EXPECT_TRUE(paths.isEmpty());

    scheme().lstRoughTools = {rotaryCutter("{r}")};
    scheme().lstFineTools = {rotaryCutter("{f}")};
    convert(&page);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0]->getSelectedMeshesUuid(), std::vector<std::string>{"support"});
    // The supports alone are no part picked: Generate refuses the roughing
    // as it does the finishing.
    EXPECT_EQ(paths[0]->getSelectObjCount(), 0);
    // The finishing does not take the supports, so with no part picked its list is empty.
    EXPECT_TRUE(paths[1]->getSelectedMeshesUuid().empty());
    EXPECT_EQ(paths[1]->getSelectObjCount(), 0);
}

// The guided road's operations stand round the bar as one added by hand
// does: their clearance and retract heights 3 mm above the bar's surface
// (a round bar's radius, a square one's corner), the cut starting on it.
// At the bar's own radius every lateral rapid would graze the stock.
TEST(RotaryRapidClearance, GuidedOperationsClearTheBarAsAddedByHand)
{
    // This test has no fixture, so it saves the scheme and the stock itself and puts them back at
    // the end.
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfo4DRelief savedScheme = project.SchemeInfo4DRelief;
    const StockInfo savedStock = project.stStockInfo;
    struct Case
    {
        StockShapeType shape;
        double size;
        double surface;
    };
    // The surface is the farthest point of the section from the axis: half the diameter for a
    // round bar, 35 / 2 = 17.5, and half the diagonal for a square one, 35 x 1.41421 / 2 =
    // 24.7487.
    for (const Case& c :
         {Case{RoundBar, 35.0, 17.5}, Case{Square, 35.0, 24.7487}, Case{RoundBar, 60.0, 30.0}}) {
        SCOPED_TRACE(c.size);
        project.SchemeInfo4DRelief = SchemeInfo4DRelief();
        project.stStockInfo.StockShape = c.shape;
        project.stStockInfo.length = 100.0;
        // All three sizes get the same value, so the bar fits the case whichever of them its shape
        // is measured by.
        project.stStockInfo.width = project.stStockInfo.height = project.stStockInfo.diameter =
            c.size;
        project.SchemeInfo4DRelief.lstSelectMashID = {"part"};
        project.SchemeInfo4DRelief.nSelectObjCount = 1;
        project.SchemeInfo4DRelief.lstRoughTools = {rotaryCutter("{r}")};
        project.SchemeInfo4DRelief.lstFineTools = {rotaryCutter("{f}")};
        Relief4DStrategy strategy;
        const QList<Paths*> paths = strategy.convertSchemeToPaths(nullptr);
        ASSERT_EQ(paths.size(), 2);
        for (const Paths* path : paths) {
            // For the round bar of 35 both heights must be 17.5 + 3 = 20.5. The tolerance allows
            // for the square's surface being written with four decimals.
            EXPECT_NEAR(path->getSafePosition().getSafeZ(), c.surface + 3.0, 1e-3);
            EXPECT_NEAR(path->getSafePosition().getStartZ(), c.surface + 3.0, 1e-3);
            // The start depth has the opposite sign to the heights, so a surface at 17.5 is stored
            // as -17.5.
            EXPECT_NEAR(path->getDepth()->getStartDepth(), -c.surface, 1e-3);
        }
        // The list is local to the case, so its operations have to be freed before the next case
        // makes its own.
        qDeleteAll(paths);
    }
    project.SchemeInfo4DRelief = savedScheme;
    project.stStockInfo = savedStock;
}
