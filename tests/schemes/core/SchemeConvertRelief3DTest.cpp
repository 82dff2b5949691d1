// The 3D relief scheme: its pages, and its items turned into relief and
// contour operations over the real item records and operation classes.

#include "model/Contour3DPath.h"
#include "model/Relief3DPath.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "schemes/core/Relief3DStrategy.h"
#include "tests/schemes/core/RecordingSchemeContext.h"
#include "tests/schemes/core/ThrowingTranslator.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Makes a cutter recognisable by its id, which is also its name. The two step-overs, 42 percent
// and 1.25 mm, match none of the values the conversion works out, so a cutter that still shows
// them was not adjusted. Sizes are left at their defaults; a test that depends on one sets it.
Tool reliefCutter(const QString& id, ToolType type = ToolType::BallNose)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(id);
    tool.setToolType(toolTypeCode(type));
    tool.setStepOver(42.0);
    tool.setStepOverMM(1.25);
    return tool;
}

// Makes one scheme item. The object count is taken from the id list, so the two cannot disagree;
// without objects it is 0.
BaseSchemeItemInfo reliefItem(const QList<Tool>& tools,
                              const std::vector<std::string>& objects = {})
{
    BaseSchemeItemInfo item;
    item.lstTools = tools;
    item.lstSelectMashID = objects;
    item.nSelectObjCount = static_cast<int32_t>(objects.size());
    return item;
}

// Every test starts from an empty relief scheme on a 10 mm non-metal stock
// whose model stays well above the bottom, and leaves the project as it
// found it.
class SchemeConvertRelief3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedScheme = project().SchemeInfo3DRelief;
        savedStock = project().stStockInfo;
        savedModel = project().stModelInfo;
        // The order matters: first holds b4DType and second bCurSchemeWidget, and TearDown puts
        // them back by position.
        savedFlags = {project().b4DType, project().bCurSchemeWidget};
        project().SchemeInfo3DRelief = SchemeInfo3DRelief();
        project().stStockInfo.height = 10.0;
        project().stStockInfo.material.metalDuty = 0;
        // A cut of 4 mm into 10 mm of stock leaves 6 mm below it, far from the depth at which
        // relief passes stop at the tabs. Tests of that rule raise this value.
        project().stModelInfo.requiredCutDepth = 4.0f;
    }
    void TearDown() override
    {
        qDeleteAll(paths);
        project().SchemeInfo3DRelief = savedScheme;
        project().stStockInfo = savedStock;
        project().stModelInfo = savedModel;
        project().b4DType = savedFlags.first;
        project().bCurSchemeWidget = savedFlags.second;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static SchemeInfo3DRelief& scheme() { return project().SchemeInfo3DRelief; }

    // Frees the previous result first, so a test can change the project and convert again. The
    // list is cleared before the conversion because a throw skips the assignment; the freed
    // pointers would then stay in the list and TearDown would delete them a second time.
    void convert()
    {
        qDeleteAll(paths);
        paths.clear();
        paths = strategy.convertSchemeToPaths(nullptr);
    }
    // Gives null when the operation at this index is of another class, such as a contour, so
    // callers pass only the indexes of roughing and finishing operations.
    Relief3DPath* relief(int index) const { return dynamic_cast<Relief3DPath*>(paths.at(index)); }

    Relief3DStrategy strategy;
    QList<Paths*> paths;
    SchemeInfo3DRelief savedScheme;
    StockInfo savedStock;
    ModelInfo savedModel;
    std::pair<bool, bool> savedFlags;
};

} // namespace

TEST_F(SchemeConvertRelief3D, TheFactoryMakesIt)
{
    const std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::Relief3D, ProjectRecord(project(), {})));
    EXPECT_TRUE(dynamic_cast<Relief3DStrategy*>(made.get()));
    EXPECT_EQ(made->schemeType(), SchemeType::Relief3D);
}

TEST_F(SchemeConvertRelief3D, ThreePagesForANewOrReopenedProject)
{
    const QStringList pages{"page 6", "page 6", "page 8"};
    // Roughing and finishing share page number 6 and are told apart only by this flag. The contour
    // page is expected to carry it as well.
    const std::vector<bool> finishing{false, true, true};

    RecordingSchemeContext reopened;
    strategy.initSchemeUI(&reopened);
    EXPECT_EQ(reopened.calls, pages);
    for (const SchemeStepConfig& page : reopened.pages) {
        EXPECT_TRUE(page.initialMeshIds.empty());
        EXPECT_EQ(page.initialObjectCount, 0);
    }

    // The flags start opposite to the values expected after the selection, so a call that leaves
    // them alone fails the checks.
    project().b4DType = true;
    project().bCurSchemeWidget = false;
    RecordingSchemeContext started;
    started.modelIds = {"model-a", "model-b"};
    strategy.onSelectScheme(&started, {"relief.stl"});
    // The models are selected after the import and before the pages are opened, so that the pages
    // can start with the selected ids. The reopened project above skips all three steps and its
    // pages start empty.
    EXPECT_EQ(started.calls,
              QStringList({"editCoordinate 1 0 0", "import relief.stl", "autoSelect"}) + pages);
    EXPECT_FALSE(project().b4DType);
    EXPECT_TRUE(project().bCurSchemeWidget);
    // The loop indexes the three expected flags by page number, so a longer page list would read
    // past their end.
    ASSERT_EQ(started.pages.size(), 3u);
    for (size_t i = 0; i < started.pages.size(); ++i) {
        EXPECT_EQ(started.pages[i].schemeType, SchemeType::Relief3D);
        EXPECT_EQ(started.pages[i].finishing, finishing[i]);
        // All three pages, the contour page included, start with the same two models.
        EXPECT_EQ(started.pages[i].initialMeshIds, started.modelIds);
        EXPECT_EQ(started.pages[i].initialObjectCount, 2);
    }
}

TEST_F(SchemeConvertRelief3D, RoughingThenFinishingThenContoursWithOneNumbering)
{
    const Tool ball = reliefCutter("{ball}");
    const Tool flat = reliefCutter("{flat}", ToolType::FlatEnd);
    // Cutter numbers follow first use over the whole scheme. The flat cutter comes first and is
    // T1, the ball nose first appears in the second roughing and is T2, and both keep their
    // numbers in the later finishing and contour operations. The number at the end of a name
    // starts again at 1 for each kind.
    scheme().lstRoughScheme = {reliefItem({flat}, {"m1"}), reliefItem({flat, ball})};
    scheme().lstFineScheme = {reliefItem({ball}, {"m1", "m2"})};
    // The second contour has no cutter. It still becomes an operation, but its name has no
    // bracketed part.
    scheme().lstContourScheme = {reliefItem({flat}), reliefItem({})};
    convert();

    QStringList names;
    for (const Paths* path : paths)
        names << path->getPathName();
    EXPECT_EQ(names,
              QStringList({"[T1]3D Relief Roughing-1", "[T1,2]3D Relief Roughing-2",
                           "[T2]3D Relief Finishing-1", "[T1]3D Contour-1", "3D Contour-2"}));
    const PathType kinds[] = {PathType::Relief3D, PathType::Relief3D, PathType::Relief3D,
                              PathType::Contour3D, PathType::Contour3D};
    // Ids are expected as lower-case hexadecimal groups of 8, 4, 4, 4 and 12 digits in braces,
    // with nothing before or after.
    const QRegularExpression braced(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    // A set drops duplicates, so comparing its size with the number of operations at the end shows
    // that no two share an id.
    std::set<std::string> ids;
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i]->getType(), kinds[i]) << i;
        EXPECT_TRUE(braced.match(QString::fromStdString(paths[i]->getId())).hasMatch())
            << paths[i]->getId();
        ids.insert(paths[i]->getId());
        // The relief scheme records no origins.
        SchemePathOrigin origin{PathType::VCarve, true, 7};
        // The origin was filled with an index of 7 beforehand, which shows that a failed lookup
        // leaves the caller's value alone.
        EXPECT_FALSE(strategy.findSchemePathOrigin(paths[i], origin));
        EXPECT_EQ(origin.itemIndex, 7);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(paths.size()));

    EXPECT_EQ(paths[0]->getSelectedMeshesUuid(), (std::vector<std::string>{"m1"}));
    EXPECT_EQ(paths[0]->getSelectObjCount(), 1);
    EXPECT_EQ(paths[2]->getSelectedMeshesUuid(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(paths[2]->getSelectObjCount(), 2);
    // The operations own copies of the item's cutters.
    ASSERT_EQ(paths[1]->getTools().size(), 2);
    EXPECT_EQ(paths[1]->getTools()[1]->getId(), "{ball}");
    // Both entries come from the same flat cutter, so the pointers can differ only if each
    // operation has its own copy.
    EXPECT_NE(paths[1]->getTools()[0], paths[0]->getTools()[0]);
    EXPECT_TRUE(paths[4]->getTools().isEmpty());

    // On this non-metal stock both roughing operations leave 0.4 on the floor and on the sides for
    // the finishing to remove.
    for (int i : {0, 1}) {
        EXPECT_EQ(relief(i)->getListFinishing(), QList<bool>{false});
        EXPECT_EQ(relief(i)->getMachiningAllowance(), QList<double>{0.4});
        EXPECT_EQ(relief(i)->getLstSideAllowance(), QList<double>{0.4});
    }
    // A single finishing pass is the last one: no allowance, its cutter as
    // the item holds it.
    EXPECT_EQ(relief(2)->getListFinishing(), QList<bool>{true});
    EXPECT_EQ(relief(2)->getMachiningAllowance(), QList<double>{0.0});
    EXPECT_EQ(relief(2)->getLstSideAllowance(), QList<double>{0.0});
    EXPECT_DOUBLE_EQ(paths[2]->getTools()[0]->getStepOverMM(), 1.25);
    EXPECT_DOUBLE_EQ(paths[2]->getTools()[0]->getStepOver(), 42.0);
}

TEST_F(SchemeConvertRelief3D, FinishingPassesBeforeTheLastLeaveALayer)
{
    project().stStockInfo.material.metalDuty = 2; // metal for the allowances
    Tool engraver = reliefCutter("{engraver}", ToolType::Engraving);
    // The tip is the size an engraving cutter's percentage refers to: a step-over of 0.3 mm on a
    // tip of 0.6 gives 50 percent.
    engraver.setTipDiameter(0.6);
    Tool tapered = reliefCutter("{tapered}", ToolType::TaperedBallNose);
    tapered.setCornerRadius(1.5);
    Tool flat = reliefCutter("{flat}", ToolType::FlatEnd);
    flat.setDiameter(6.0);
    Tool pointless = reliefCutter("{pointless}", ToolType::Engraving);
    pointless.setTipDiameter(0.0);
    scheme().lstRoughScheme = {reliefItem({flat})};
    // Two items stand before the last one. The engraver is used in the first and in the last, so
    // the same cutter is seen once adjusted and once as chosen.
    scheme().lstFineScheme = {reliefItem({engraver, tapered}), reliefItem({flat, pointless}),
                              reliefItem({engraver})};
    convert();
    ASSERT_EQ(paths.size(), 4);

    // Metal lowers the roughing allowance from 0.4 to 0.1.
    EXPECT_EQ(relief(0)->getMachiningAllowance(), QList<double>{0.1});
    EXPECT_EQ(relief(0)->getLstSideAllowance(), QList<double>{0.1});
    // The roughing cutter keeps its step-over.
    EXPECT_DOUBLE_EQ(paths[0]->getTools()[0]->getStepOverMM(), 1.25);

    // On metal, a finishing pass before the last gets a step-over of 0.3 mm, and its percentage is
    // worked out again to match: 0.3 / 0.6 is 50, 0.3 / 1.5 is 20 and 0.3 / 6 is 5 percent. The
    // pointless engraver has a tip of 0, which cannot be divided by, so it takes the 0.3 mm but
    // keeps its 42 percent.
    const struct
    {
        int path;
        int tool;
        double stepOverMM;
        double percent; // of the kind's reference size
    } tools[] = {
        {1, 0, 0.3, 50.0}, // an engraving cutter's tip
        {1, 1, 0.3, 20.0}, // a tapered ball nose's corner radius itself
        {2, 0, 0.3, 5.0},  // the diameter
        {2, 1, 0.3, 42.0}, // no size to refer to: the percentage stays
        {3, 0, 1.25, 42.0} // the last pass keeps the item's cutter
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(testing::Message() << "operation " << t.path << " tool " << t.tool);
        const Tool* tool = paths[t.path]->getTools().at(t.tool);
        EXPECT_DOUBLE_EQ(tool->getStepOverMM(), t.stepOverMM);
        EXPECT_DOUBLE_EQ(tool->getStepOver(), t.percent);
    }
    // The finishing passes before the last leave the same layer as the roughing, and only the last
    // one goes down to the final surface.
    for (int i : {1, 2}) {
        EXPECT_EQ(relief(i)->getMachiningAllowance(), QList<double>{0.1});
        EXPECT_EQ(relief(i)->getLstSideAllowance(), QList<double>{0.1});
    }
    EXPECT_EQ(relief(3)->getMachiningAllowance(), QList<double>{0.0});
    EXPECT_EQ(relief(3)->getLstSideAllowance(), QList<double>{0.0});
    // The scheme's own record is untouched.
    EXPECT_DOUBLE_EQ(scheme().lstFineScheme[0].lstTools[0].getStepOverMM(), 1.25);

    // Off metal the layer is thicker and the cutters stay as chosen.
    project().stStockInfo.material.metalDuty = 0;
    // The second run reads the same scheme items, so an adjustment written back by the first run
    // would show up here as 0.3.
    convert();
    EXPECT_EQ(relief(1)->getMachiningAllowance(), QList<double>{0.4});
    EXPECT_DOUBLE_EQ(paths[1]->getTools()[0]->getStepOverMM(), 1.25);
}

TEST_F(SchemeConvertRelief3D, ACutThroughTheStockStopsTheReliefAtTheTabs)
{
    // The relief stops early only if a contour follows and the cut comes close to the bottom of
    // the 10 mm stock or passes it: 9.95, 10.05 and 12 count, 9.5 does not. The depth is then the
    // stock height less the tab height, 10 - 1.5 = 8.5, or 10 - 0.8 = 9.2 with the lower tabs of
    // metal duty 1.
    const struct
    {
        const char* name;
        float cutDepth;
        int metalDuty;
        bool contour;
        bool tabbed;
        double finishStepDown;
    } cases[] = {
        {"within 0.1 of the bottom", 10.05f, 0, true, true, 8.5},
        {"within 0.1, tabs for metal", 10.05f, 1, true, true, 9.2},
        {"just above the bottom", 9.95f, 0, true, true, 8.5},
        {"below the bottom", 12.0f, 0, true, true, 8.5},
        {"well above the bottom", 9.5f, 0, true, false, 0.0},
        {"no contour to free the part", 10.05f, 0, false, false, 0.0},
    };
    // Untabbed passes keep the depth of their defaults.
    Relief3DPath defaults;
    defaults.loadJsonFile("Relief3DPath.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project().stModelInfo.requiredCutDepth = c.cutDepth;
        project().stStockInfo.material.metalDuty = c.metalDuty;
        scheme().lstRoughScheme = {reliefItem({reliefCutter("{a}")})};
        scheme().lstFineScheme = {reliefItem({reliefCutter("{b}")})};
        // The scheme is shared by the cases, so the contour of an earlier one has to go before a
        // case that has none.
        scheme().lstContourScheme.clear();
        if (c.contour)
            scheme().lstContourScheme = {reliefItem({reliefCutter("{c}")})};
        convert();
        // Operations 0 and 1 are the roughing and the finishing, and both must stop at the same
        // depth. A contour, if there is one, follows at index 2 and is not checked here.
        for (int i : {0, 1}) {
            const Depth* depth = paths[i]->getDepth();
            const Depth* expected = defaults.getDepth();
            // A tabbed case must have the last layer switched on, whatever the defaults say; the
            // others must match the defaults.
            EXPECT_EQ(depth->getEnableLastLayer(), c.tabbed || expected->getEnableLastLayer()) << i;
            EXPECT_DOUBLE_EQ(depth->getFinishStepDown(),
                             c.tabbed ? c.finishStepDown : expected->getFinishStepDown())
                << i;
        }
    }
}

TEST_F(SchemeConvertRelief3D, ContoursAlwaysHoldThePartByTabs)
{
    // Only metal duty 1 gets the lower and narrower tabs. Duty 2 has the same tabs as non-metal,
    // although the allowances treat it as metal.
    const struct
    {
        int metalDuty;
        double height;
        double width;
    } cases[] = {{0, 1.5, 8.0}, {1, 0.8, 5.0}, {2, 1.5, 8.0}};
    // The cut stays far above the stock's bottom.
    project().stModelInfo.requiredCutDepth = 2.0f;
    // The item is set once. Each conversion reads the metal duty from the project again, so
    // changing that is enough for the next case.
    scheme().lstContourScheme = {reliefItem({reliefCutter("{c}")}, {"outline"})};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metalDuty);
        project().stStockInfo.material.metalDuty = c.metalDuty;
        convert();
        ASSERT_EQ(paths.size(), 1);
        auto* contour = dynamic_cast<Contour3DPath*>(paths[0]);
        ASSERT_TRUE(contour);
        const Tab tab = contour->getTab();
        EXPECT_EQ(tab.getSupportTabs(), SupportTabs(1));
        EXPECT_EQ(tab.getTabsShape(), TabsShape(0));
        EXPECT_EQ(tab.getTabsLayout(), TabLayout(1));
        EXPECT_EQ(tab.tabsAutoNums, 4);
        EXPECT_DOUBLE_EQ(tab.getTabsHeight(), c.height);
        EXPECT_DOUBLE_EQ(tab.getTabsWidth(), c.width);
        EXPECT_EQ(contour->getContourPosition(), ContourPosition(0));
        // The contour frees the finished part from its stock, so only the outer outline is cut.
        EXPECT_TRUE(contour->outerContourOnly);
        EXPECT_FALSE(contour->innerContourOnly);
        EXPECT_EQ(contour->getSelectedMeshesUuid(), (std::vector<std::string>{"outline"}));
    }
}

TEST_F(SchemeConvertRelief3D, AThrowPartWayLeavesNothingAllocated)
{
    // Contours are converted last, so a throw on their name strikes when the roughing and the
    // finishing operation already exist.
    auto translator = std::make_unique<ThrowingTranslator>("3D Contour-");
    scheme().lstRoughScheme = {reliefItem({reliefCutter("{a}")})};
    scheme().lstFineScheme = {reliefItem({reliefCutter("{b}")})};
    scheme().lstContourScheme = {reliefItem({reliefCutter("{c}")})};
    // The relief operations made before the throw are freed (the sanitizer
    // run checks that nothing leaks).
    EXPECT_THROW(convert(), std::runtime_error);
    // convert() had emptied the list before the throw, and the assignment was skipped.
    EXPECT_TRUE(paths.isEmpty());
    // The translator has to go before the next conversion, or the contour name would throw again.
    translator.reset();
    convert();
    EXPECT_EQ(paths.size(), 3);
}
