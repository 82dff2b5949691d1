// The PCB scheme strategy over a PCB project on a headless application: the
// default stock of a new board project (or the saved defaults' one), the
// six wizard pages in their order with the drill page's side, the factory's
// strategy for the board mode, the project it is made over, and the
// generation hooks' failures.
#include "library/MaterialDataCtrl.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/PCBWizardPages.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBDefaultStock.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "pcb/workflow/wizard/PCBStrategy.h"
#include "project/ProjectDefaultConfigManager.h"
#include "tests/base/LogCollector.h"
#include "tests/model/AppDataSandbox.h"
#include "tests/pcb/PcbProjectFixture.h"
#include "tests/schemes/core/RecordingSchemeContext.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <memory>

namespace {

// A Design page that also records the execution view's preparation and
// restore around a generation run.
class ViewRecordingContext : public RecordingSchemeContext
{
public:
    // Written to the same list as the calls the base records, so the tests can check their order
    // against each other.
    void prepareSchemeExecutionViewForToolpathGeneration() override { calls << "prepareView"; }
    void restoreSchemeExecutionViewAfterToolpathGenerationFailure() override
    {
        calls << "restoreView";
    }
};

// The strategy without a generation object.
class BarePCBStrategy : public PCBStrategy
{
public:
    explicit BarePCBStrategy(ProjectRecord project) : PCBStrategy(std::move(project), nullptr) {}
};

// The material library as the strategy reads it: the board laminate with
// its material and category unless a test leaves one out.
class LibraryScope
{
public:
    // The library is a single shared instance, so it is emptied at both ends: entries left by an
    // earlier test would otherwise count as found. A scope nested in another empties the outer
    // one's entries too.
    LibraryScope() { clear(); }
    ~LibraryScope() { clear(); }
    // The entries are linked by id: specification s1 names material fr4, which names category pcb.
    // Leaving one out breaks the chain at that link while the other two stay in place.
    void add(bool spec, bool material, bool category)
    {
        MaterialDataCtrl& library = *MaterialDataCtrl::getInstance();
        if (category)
            library.getLstMaterial().append(MaterialInfo{"pcb", "PCB", {}, 0, {}});
        if (material)
            library.getLstMaterialObj().append(MaterialObj{"fr4", "pcb", "FR-4", {}, true});
        // A wrong size first: only the board laminate's id counts.
        library.getLstMaterialSpec().append(
            MaterialSpec{"other", "fr4", "FR-4 150", "block", 150, 100, 1.6, 0, "x", true});
        if (spec)
            library.getLstMaterialSpec().append(MaterialSpec{"s1", "fr4", "FR-4 100x80", "block",
                                                             100, 80, 1.6, 0,
                                                             kPcbStockSpecificationId, true});
    }

private:
    static void clear()
    {
        MaterialDataCtrl& library = *MaterialDataCtrl::getInstance();
        library.setLstMaterial({});
        library.setLstMaterialObj({});
        library.setLstMaterialSpec({});
    }
};

// Matched as part of a log line. The tests that expect no warning would still pass if the wording
// changed; the one that expects exactly one is what ties this text to the strategy's.
const char* const kStockWarning = "Initial PCB stock size is not available in the material library";

// Counts lines, not occurrences: a line that holds the text twice adds one.
int linesWith(const QString& text)
{
    int n = 0;
    for (const QString& line : LogCollector::lines())
        n += line.contains(text) ? 1 : 0;
    return n;
}

// The members are built after the base's application and before SetUp runs, and go in reverse
// order, so the log is already collecting during SetUp and the sandbox outlives the page context.
class PcbSchemeStrategy : public PcbProjectFixture
{
protected:
    // The stock of the open project, looked up anew at each call. It is not the stock of a record
    // that a test builds for itself.
    StockInfo& stock() { return ProjectManager::getInstance().getProjectInfo().stStockInfo; }

    AppDataSandbox sandbox;
    LibraryScope library;
    LogCollector log;
    ViewRecordingContext context;
};

TEST_F(PcbSchemeStrategy, ANewBoardTakesTheLaminateFromTheLibrary)
{
    library.add(true, true, true);
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // Both flags start at the opposite of what is expected, so a strategy that left them alone
    // would fail.
    project.b4DType = true;
    project.bCurSchemeWidget = false;

    PCBStrategy strategy(projectRecord());
    strategy.onSelectScheme(&context, {"/boards/a.zip"});
    EXPECT_FALSE(project.b4DType);
    EXPECT_TRUE(project.bCurSchemeWidget);
    EXPECT_EQ(int(stock().StockShape), 1);
    // The figures of specification s1. The 150 x 100 entry stands ahead of it in the list, so
    // taking the first match on material would give 150 here.
    EXPECT_DOUBLE_EQ(stock().length, 100.0);
    EXPECT_DOUBLE_EQ(stock().width, 80.0);
    EXPECT_DOUBLE_EQ(stock().height, 1.6);
    EXPECT_EQ(stock().materialspec.materialSpecId, "s1");
    EXPECT_EQ(stock().materialobj.materialId, "fr4");
    EXPECT_EQ(stock().material.id, "pcb");
    EXPECT_EQ(linesWith(kStockWarning), 0);
    // Fatal, because the next lines index the list. The order matters as well: the coordinate is
    // edited before the file is imported.
    ASSERT_GE(context.calls.size(), 2);
    EXPECT_EQ(context.calls[0], "editCoordinate 1 0 0");
    EXPECT_EQ(context.calls[1], "import /boards/a.zip");
    EXPECT_EQ(context.widgets.size(), 6u);
}

TEST_F(PcbSchemeStrategy, SavedPcbDefaultsKeepTheStockAndTheLibraryIsNotRead)
{
    library.add(true, true, true);
    const QString file =
        ProjectDefaultConfigManager::getInstance()->configFilePath(SchemeType::PCB);
    ASSERT_FALSE(file.isEmpty());
    // The manager supplies the file's name and the sandbox the place to write it. The check that
    // the file exists proves that both mean the same path; without it, a mismatch would look like
    // missing defaults.
    const QString relative = "config/ProjectDefault/" + QFileInfo(file).fileName();
    sandbox.writeFile(relative, "{}");
    ASSERT_TRUE(QFileInfo::exists(file));
    // A length that differs from the laminate's 100, so that a stock taken from the library would
    // show. The library is complete here, which leaves the saved file as the only reason not to
    // use it.
    stock().length = 123.0;

    PCBStrategy(projectRecord()).onSelectScheme(&context, {});
    EXPECT_DOUBLE_EQ(stock().length, 123.0);
    EXPECT_TRUE(stock().materialspec.materialSpecId.isEmpty());
    EXPECT_EQ(linesWith(kStockWarning), 0);
}

TEST_F(PcbSchemeStrategy, AnIncompleteLibraryLogsOnceAndKeepsTheStock)
{
    struct Case
    {
        bool spec, material, category;
    };
    // Each case lacks exactly one link of the chain, so each of the three lookups is seen to fail
    // on its own.
    for (const Case c :
         {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        // Starts each round from an empty library and empties it again at the end of the round, so
        // entries do not pile up and complete a later case.
        LibraryScope scope;
        scope.add(c.spec, c.material, c.category);
        // Without this the warnings of earlier rounds would add up: 1, 2, 3 instead of one each.
        LogCollector::clear();
        stock().length = 77.0;
        PCBStrategy(projectRecord()).onSelectScheme(&context, {});
        EXPECT_DOUBLE_EQ(stock().length, 77.0) << c.spec << c.material << c.category;
        EXPECT_EQ(linesWith(kStockWarning), 1) << c.spec << c.material << c.category;
    }
}

TEST_F(PcbSchemeStrategy, SixPagesInOrderWithTheDrillPageOnItsSide)
{
    struct Case
    {
        PCBBoardMode mode;
        PCBExecutionSide drillSide;
    };
    // Only a board worked from the top alone drills from Top. The other modes, the unknown one
    // included, use Bottom.
    const Case cases[] = {{PCBBoardMode::SingleTop, PCBExecutionSide::Top},
                          {PCBBoardMode::SingleBottom, PCBExecutionSide::Bottom},
                          {PCBBoardMode::DoubleSided, PCBExecutionSide::Bottom},
                          {PCBBoardMode::Unknown, PCBExecutionSide::Bottom}};
    for (const Case& c : cases) {
        pcb().boardMode = c.mode;
        PCBSourceRecord source;
        source.sourceId = "s1";
        source.originalFileName = "top.gbr";
        pcb().sources = {source};
        // A new context per case; a shared one would hold 12 pages after the second round.
        ViewRecordingContext pages;
        PCBStrategy(projectRecord()).initSchemeUI(&pages);
        // Fatal, since pages 0 and 5 are taken by index below.
        ASSERT_EQ(pages.widgets.size(), 6u);
        QStringList ids;
        for (const auto& page : pages.widgets)
            ids << pcbwizard::ownPageId(page.get());
        EXPECT_EQ(ids, QStringList({"layer_mapping", "alignment_top", "alignment_bottom",
                                    "strategy_top", "strategy_bottom", "strategy_drill"}))
            << int(c.mode);
        // The cast gives null for a page of another type, so it checks the kind of page as well as
        // its place.
        auto* mapping = qobject_cast<PCBLayerMappingPanel*>(pages.widgets[0].get());
        ASSERT_NE(mapping, nullptr);
        ASSERT_EQ(mapping->mappings().size(), 1);
        EXPECT_EQ(mapping->mappings()[0].shownName, "top.gbr");
        auto* drill = qobject_cast<PCBStrategyWidget*>(pages.widgets[5].get());
        ASSERT_NE(drill, nullptr);
        EXPECT_TRUE(drill->isDrillPage());
        EXPECT_EQ(drill->side(), c.drillSide) << int(c.mode);
        for (const QString& call : pages.calls)
            EXPECT_TRUE(call.endsWith(" 0")) << call.toStdString(); // handed over unconnected
    }
}

// Two projects exist side by side with different file names and lengths, so a strategy that
// reached for the open project instead of the one handed to it would be caught in either
// direction.
TEST_F(PcbSchemeStrategy, TheStrategySetsUpTheProjectItIsMadeOver)
{
    library.add(true, true, true);
    // A record of the test's own beside the open project, each with a
    // layer file of its own.
    ProjectInfo own;
    own.emSchemeType = SchemeType::PCB;
    own.b4DType = true;
    PCBSourceRecord source;
    source.sourceId = "s1";
    source.originalFileName = "own.gbr";
    own.SchemeInfoPCB.sources = {source};
    // The record was copied into the first list, so the renamed one goes to the open project while
    // the first keeps own.gbr.
    source.originalFileName = "open.gbr";
    pcb().sources = {source};
    project().bCurSchemeWidget = false;
    stock().length = 55.0;

    // The strategy writes through the record into own, as the checks below read the results from
    // there; own is declared earlier and so outlives it.
    PCBStrategy strategy{ProjectRecord(own, {})};
    strategy.onSelectScheme(&context, {});
    EXPECT_FALSE(own.b4DType);
    EXPECT_TRUE(own.bCurSchemeWidget);
    EXPECT_DOUBLE_EQ(own.stStockInfo.length, 100.0);
    EXPECT_FALSE(project().bCurSchemeWidget);
    EXPECT_DOUBLE_EQ(stock().length, 55.0);

    // The pages it adds show the handed record's board.
    ViewRecordingContext pages;
    strategy.initSchemeUI(&pages);
    // The first context got its pages through onSelectScheme and the second through initSchemeUI
    // directly, so both routes are held to the handed record.
    for (ViewRecordingContext* added : {&context, &pages}) {
        ASSERT_EQ(added->widgets.size(), 6u);
        auto* mapping = qobject_cast<PCBLayerMappingPanel*>(added->widgets[0].get());
        ASSERT_NE(mapping, nullptr);
        ASSERT_EQ(mapping->mappings().size(), 1);
        EXPECT_EQ(mapping->mappings()[0].shownName, "own.gbr");
    }
}

TEST_F(PcbSchemeStrategy, TheBoardModeIsKindFiveFromTheFactory)
{
    std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::PCB, projectRecord()));
    ASSERT_NE(dynamic_cast<PCBStrategy*>(made.get()), nullptr);
    EXPECT_EQ(int(made->schemeType()), 5);
    EXPECT_TRUE(made->managesCoordinatePathStorage());
    // The kind belongs to the strategy: it stays 5 although the project it is made over now says
    // otherwise.
    ProjectManager::getInstance().getProjectInfo().emSchemeType = SchemeType::CNC2D;
    EXPECT_EQ(int(PCBStrategy(projectRecord()).schemeType()), 5);
}

// Each hook returns false and logs one line with a prefix of its own, which tells the failing
// stage apart.
TEST_F(PcbSchemeStrategy, EachHookLogsItsFailure)
{
    PCBStrategy strategy(projectRecord());
    // Without the workspace nothing can be prepared; the reason follows
    // the log line's prefix.
    EXPECT_FALSE(strategy.prepareToolpathGeneration(&context, nullptr));
    // The view is switched before the workspace is checked, so a failed preparation has to switch
    // it back itself.
    EXPECT_EQ(context.calls, QStringList({"prepareView", "restoreView"}));
    EXPECT_EQ(linesWith("PCB toolpath preparation failed: PCB toolpath interaction is "
                        "unavailable."),
              1);

    EXPECT_FALSE(strategy.activateToolpathGenerationContext(nullptr, pcbScene.context()));
    // Only the prefix is compared; the reason after it is left free.
    EXPECT_EQ(linesWith("PCB toolpath coordinate activation failed:"), 1);

    QList<Paths*> none;
    EXPECT_FALSE(strategy.commitToolpathGeneration(none, pcbScene.context()));
    EXPECT_EQ(linesWith("PCB toolpath coordinate commit failed:"), 1);

    // Drops the calls of the failed preparation, so the one restore that follows is seen alone.
    context.calls.clear();
    strategy.restoreToolpathGenerationContext(&context, pcbScene.context());
    EXPECT_EQ(context.calls, QStringList({"restoreView"}));

    PCBExecutionSide side = PCBExecutionSide::Top;
    PCBLayerType layer = PCBLayerType::Copper;
    EXPECT_FALSE(strategy.findToolpathFailureOrigin(nullptr, side, layer));
    // With no context there is no view to prepare or restore, and the hook still has to return
    // false rather than use the pointer.
    EXPECT_FALSE(strategy.prepareToolpathGeneration(nullptr, pcbScene.context()));
}

TEST_F(PcbSchemeStrategy, WithoutAGenerationEveryHookFailsQuietly)
{
    BarePCBStrategy strategy(projectRecord());
    EXPECT_FALSE(strategy.prepareToolpathGeneration(&context, pcbScene.context()));
    // Unlike the strategy with a generation, this one gives up before touching the view, so there
    // is nothing to restore.
    EXPECT_TRUE(context.calls.isEmpty());
    EXPECT_FALSE(strategy.activateToolpathGenerationContext(nullptr, pcbScene.context()));
    QList<Paths*> none;
    EXPECT_FALSE(strategy.commitToolpathGeneration(none, pcbScene.context()));
    EXPECT_TRUE(strategy.convertSchemeToPaths(&context).isEmpty());
    strategy.restoreToolpathGenerationContext(&context, pcbScene.context());
    // Restoring the view does not depend on a generation: a caller that asks for it gets it even
    // here.
    EXPECT_EQ(context.calls, QStringList({"restoreView"}));
    PCBExecutionSide side;
    PCBLayerType layer;
    EXPECT_FALSE(strategy.findToolpathFailureOrigin(nullptr, side, layer));
    // The filter matches the text shared by the preparation, activation and commit prefixes, so
    // one check covers all three.
    EXPECT_TRUE(LogCollector::lines().filter("PCB toolpath").isEmpty());
}

} // namespace
