// The 2D vector machining scheme: its pages, and its items turned into
// operations over the real item records and operation classes.

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Thread2DPath.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "schemes/core/CNC2DStrategy.h"
#include "tests/schemes/core/RecordingSchemeContext.h"
#include "tests/schemes/core/ThrowingTranslator.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

Tool cutter(const QString& id, const QString& name)
{
    // The name matters as much as the id: a tool without a name counts as not chosen in the
    // conversions below.
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

// Every test starts from an empty 2D scheme and leaves the project as it
// found it.
class SchemeConvert2D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies are taken before the scheme is emptied, since the project is one shared object
        // and later tests would otherwise see what this one put there.
        saved = project().SchemeInfo2DCNC;
        savedStock = project().stStockInfo;
        project().SchemeInfo2DCNC = SchemeInfo2DCNC();
    }
    void TearDown() override
    {
        // The list holds owning pointers to the operations of the last conversion. A test that
        // deletes them itself has to clear the list too.
        qDeleteAll(paths);
        project().SchemeInfo2DCNC = saved;
        project().stStockInfo = savedStock;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static SchemeInfo2DCNC& scheme() { return project().SchemeInfo2DCNC; }

    // Replaces the list without freeing what was in it, so a test that converts twice deletes the
    // first result itself. If the conversion throws, the assignment does not happen and the list
    // keeps its earlier content.
    void convert() { paths = strategy.convertSchemeToPaths(nullptr); }
    SchemePathOrigin origin(int index) const
    {
        // A lookup that fails is reported without stopping the test, and the default origin is
        // returned.
        SchemePathOrigin found;
        EXPECT_TRUE(strategy.findSchemePathOrigin(paths.at(index), found));
        return found;
    }
    QStringList names() const
    {
        QStringList list;
        for (const Paths* path : paths)
            list << path->getPathName();
        return list;
    }

    CNC2DStrategy strategy;
    QList<Paths*> paths;
    SchemeInfo2DCNC saved;
    StockInfo savedStock;
};

} // namespace

TEST_F(SchemeConvert2D, TheFactoryMakesIt)
{
    // The factory hands over ownership, so the result goes straight into a unique_ptr.
    const std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::CNC2D, ProjectRecord(project(), {})));
    EXPECT_TRUE(dynamic_cast<CNC2DStrategy*>(made.get()));
    EXPECT_EQ(made->schemeType(), SchemeType::CNC2D);
}

TEST_F(SchemeConvert2D, FourPagesForANewOrReopenedProject)
{
    // The numbers are PathType values as the recording context prints them. The lists are compared
    // whole, so the order of the pages counts too.
    const QStringList pages{"page 0", "page 9", "page 2", "page 1"};
    RecordingSchemeContext reopened;
    // Reopening adds the pages without editing the coordinate or importing files. The context
    // returns null for each page, so the strategy has to manage without a page widget.
    strategy.initSchemeUI(&reopened);
    EXPECT_EQ(reopened.calls, pages);

    // Both flags start at the opposite of what is expected below, which proves that selecting the
    // scheme writes them.
    project().b4DType = true;
    project().bCurSchemeWidget = false;
    RecordingSchemeContext started;
    strategy.onSelectScheme(&started, {"a.dxf", "b.svg"});
    // The coordinate comes first, with the top shown, no fourth axis and origin value 0, then the
    // import of both files in one call, then the pages.
    EXPECT_EQ(started.calls, QStringList({"editCoordinate 1 0 0", "import a.dxf,b.svg"}) + pages);
    EXPECT_FALSE(project().b4DType);
    EXPECT_TRUE(project().bCurSchemeWidget);
    for (const SchemeStepConfig& page : started.pages) {
        EXPECT_EQ(page.schemeType, SchemeType::CNC2D);
        EXPECT_FALSE(page.finishing);
        EXPECT_TRUE(page.initialMeshIds.empty());
        EXPECT_EQ(page.initialObjectCount, 0);
    }
}

TEST_F(SchemeConvert2D, OneItemOfEachPageGivesFiveOperationsInOrder)
{
    const Tool flat = cutter("{flat}", "Flat 6");
    Pocket2DSchemeItemInfo pocket;
    // The first slot holds a tool without a name. It must be skipped, leaving the operation with
    // one cutter.
    pocket.lstTools = {Tool(), flat};
    pocket.lstSelectMashID = {"m1", "m2"};
    pocket.nSelectObjCount = 2;
    pocket.startDepth = 0.5;
    pocket.endDepth = 4.0;
    scheme().lstPocket2DScheme = {pocket};

    Thread2DSchemeItemInfo thread;
    // Asks for a pilot hole ahead of the thread; openingMethod then chooses milling, so the pilot
    // becomes a pocket operation and not a drill.
    thread.isSetUpToolPath = true;
    thread.openingMethod = true;
    thread.toolSelectedDrill = cutter("{pilot}", "Flat 2");
    thread.toolSelected = cutter("{thread}", "M6 mill");
    thread.toolSelected.setPitch(1.0);
    thread.toolSelected.setDrillDiameter(5.0);
    thread.toolSelected.setThreadSpecification(6.0);
    thread.toolSelected.setThreadAngle(60.0);
    thread.inSide = true;
    thread.startDepth = 1.0;
    thread.endDepth = 7.0;
    scheme().lstThread2DScheme = {thread};

    Drill2DSchemeItemInfo drill;
    // Mode 1 mills the hole, which gives a pocket operation although the item comes from the drill
    // page.
    drill.machiningModel = 1;
    drill.toolSelected = cutter("{drillmill}", "Flat 3");
    drill.tipDepth = 6.5;
    scheme().lstDrill2DScheme = {drill};

    Contour2DSchemeItemInfo contour;
    contour.lstTools = {flat};
    // Must be false for endDepth to count; a through cut would take the stock height instead of
    // 2.0.
    contour.cutThrough = false;
    contour.endDepth = 2.0;
    scheme().lstContour2DScheme = {contour};

    convert();
    // One pocket, a pilot with its thread, one drill and one contour make five. The check stops
    // the test on another count, because the lines below index up to 4.
    ASSERT_EQ(paths.size(), 5);
    // The pocket's cutter and the contour's are one cutter: one number.
    EXPECT_EQ(names(),
              QStringList({"[T1]2D Pocket-1", "[T2]2D Thread-1 (Pilot_M)", "[T3]2D Thread-1",
                           "[T4]2D Pocket-1(Drill Milling)", "[T1]2D Contour-1"}));
    EXPECT_TRUE(dynamic_cast<Pocket2DPath*>(paths[0]));
    EXPECT_TRUE(dynamic_cast<Pocket2DPath*>(paths[1]));
    EXPECT_TRUE(dynamic_cast<Thread2DPath*>(paths[2]));
    EXPECT_TRUE(dynamic_cast<Pocket2DPath*>(paths[3]));
    EXPECT_TRUE(dynamic_cast<Contour2DPath*>(paths[4]));
    // What an operation is and which page it came from are separate facts. They differ at index 1,
    // a pocket made by the thread page, and at index 3, a pocket made by the drill page.
    const QList<PathType> kinds{PathType::Pocket2D, PathType::Pocket2D, PathType::Thread2D,
                                PathType::Pocket2D, PathType::Contour2D};
    const QList<PathType> pages{PathType::Pocket2D, PathType::Thread2D, PathType::Thread2D,
                                PathType::Drill2D, PathType::Contour2D};
    // The form QUuid prints: braces around lower-case hex groups of 8, 4, 4, 4 and 12 digits.
    const QRegularExpression braced(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    QStringList ids;
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paths[i]->getType(), kinds[i]);
        const SchemePathOrigin from = origin(i);
        EXPECT_EQ(from.pathType, pages[i]);
        EXPECT_FALSE(from.finishing);
        EXPECT_EQ(from.itemIndex, 0);
        ASSERT_EQ(paths[i]->getTools().size(), 1);
        const QString id = QString::fromStdString(paths[i]->getId());
        EXPECT_TRUE(braced.match(id).hasMatch()) << id.toStdString();
        ids << id;
    }
    // Five ids left after removing duplicates means that no two operations share one.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 5);

    EXPECT_EQ(paths[0]->getTools()[0]->getId(), "{flat}");
    EXPECT_EQ(paths[0]->getSelectedMeshesUuid(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(paths[0]->getSelectObjCount(), 2);
    EXPECT_DOUBLE_EQ(paths[0]->getDepth()->getStartDepth(), 0.5);
    EXPECT_DOUBLE_EQ(paths[0]->getDepth()->getEndDepth(), 4.0);
    // The pilot takes the thread's depths and its own cutter.
    EXPECT_EQ(paths[1]->getTools()[0]->getId(), "{pilot}");
    EXPECT_DOUBLE_EQ(paths[1]->getDepth()->getStartDepth(), 1.0);
    EXPECT_DOUBLE_EQ(paths[1]->getDepth()->getEndDepth(), 7.0);

    const auto* threadPath = dynamic_cast<Thread2DPath*>(paths[2]);
    ASSERT_TRUE(threadPath);
    EXPECT_EQ(threadPath->getTools()[0]->getId(), "{thread}");
    EXPECT_TRUE(threadPath->inSide);
    // The chosen cutter's own data is copied into the operation: its id into guiGe, its pitch of
    // 1.0 into luoJu and its thread angle of 60 into jiaJiao.
    EXPECT_EQ(threadPath->guiGe, "{thread}");
    EXPECT_DOUBLE_EQ(threadPath->luoJu, 1.0);
    EXPECT_DOUBLE_EQ(threadPath->holeScrew, 5.0);
    EXPECT_DOUBLE_EQ(threadPath->threadDiameter, 6.0);
    EXPECT_DOUBLE_EQ(threadPath->jiaJiao, 60.0);

    // The drill item's tipDepth arrives here as the end depth.
    EXPECT_DOUBLE_EQ(paths[3]->getDepth()->getEndDepth(), 6.5);
    EXPECT_DOUBLE_EQ(paths[4]->getDepth()->getEndDepth(), 2.0);
    // The operations own copies, not the items' cutters.
    EXPECT_NE(paths[0]->getTools()[0], paths[4]->getTools()[0]);
}

TEST_F(SchemeConvert2D, PilotHolesOnlyWhenAsked)
{
    struct Case
    {
        bool setUp;
        bool milled;
        QStringList names;
    };
    // The first case sets milling but no pilot, showing that openingMethod has no effect while
    // isSetUpToolPath is false. No cutters are chosen, so the names carry no tool number.
    for (const Case& c : {Case{false, true, {"2D Thread-1"}},
                          Case{true, false, {"2D Thread-1 (Pilot_D)", "2D Thread-1"}}}) {
        SCOPED_TRACE(c.names.join('|').toStdString());
        Thread2DSchemeItemInfo thread;
        thread.isSetUpToolPath = c.setUp;
        thread.openingMethod = c.milled;
        scheme().lstThread2DScheme = {thread};
        convert();
        EXPECT_EQ(names(), c.names);
        // The name check above does not stop the test, so the size is tested again before the
        // first entry is used.
        if (c.setUp && paths.size() == 2) {
            EXPECT_TRUE(dynamic_cast<Drill2DPath*>(paths[0]));
            EXPECT_EQ(paths[0]->getType(), PathType::Drill2D);
            // The pilot is a drill operation, but it still leads back to the thread item that
            // asked for it.
            EXPECT_EQ(origin(0).pathType, PathType::Thread2D);
        }
        // The next round overwrites the list, so this round's operations are freed here. Clearing
        // it keeps TearDown from deleting the last round's again.
        qDeleteAll(paths);
        paths.clear();
    }
}

TEST_F(SchemeConvert2D, AnUnnamedThreadCutterGivesWayToTheSlots)
{
    Thread2DSchemeItemInfo thread;
    thread.toolSelected.setPitch(1.5); // a default cutter: an id, no name
    // The unnamed first slot is dropped as well, so two tools remain, in slot order.
    thread.lstTools = {Tool(), cutter("{a}", "Thread A"), cutter("{b}", "Thread B")};
    scheme().lstThread2DScheme = {thread, thread};
    convert();
    ASSERT_EQ(paths.size(), 2);
    const auto* first = dynamic_cast<Thread2DPath*>(paths[0]);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->getTools().size(), 2);
    EXPECT_EQ(first->getTools()[0]->getId(), "{a}");
    EXPECT_EQ(first->getTools()[1]->getId(), "{b}");
    // Nothing of the unnamed cutter may reach the operation. Its pitch of 1.5 would show in luoJu,
    // which is compared with a fresh Thread2DPath so that the test does not depend on the
    // default's value.
    EXPECT_TRUE(first->guiGe.isEmpty());
    EXPECT_EQ(first->luoJu, Thread2DPath().luoJu);
    // An operation with several tools lists all their numbers in one prefix. The second item uses
    // the same two cutters and so gets the same numbers again.
    EXPECT_EQ(names(), QStringList({"[T1,2]2D Thread-1", "[T1,2]2D Thread-2"}));
    EXPECT_EQ(origin(1).itemIndex, 1);
}

TEST_F(SchemeConvert2D, DrillsStartAtTheSurfaceAndUnknownModesGiveNothing)
{
    Drill2DSchemeItemInfo drill;
    drill.toolSelected = cutter("{drill}", "Drill 3");
    drill.tipDepth = 4.5;
    // A copy of the valid drill in which just the mode differs, so the mode alone must be what
    // drops it.
    Drill2DSchemeItemInfo unknown = drill;
    unknown.machiningModel = 2;
    scheme().lstDrill2DScheme = {drill, unknown, drill};
    convert();
    ASSERT_EQ(paths.size(), 2);
    // Names follow the item's place in the scheme, not the operation's place in the result. The
    // dropped second item leaves a gap, so the third is Drill-3 and its origin index is 2.
    EXPECT_EQ(names(), QStringList({"[T1]2D Drill-1", "[T1]2D Drill-3"}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dynamic_cast<Drill2DPath*>(paths[i]));
        // The item gives no start depth, so the operation has to begin at exactly zero.
        EXPECT_EQ(paths[i]->getDepth()->getStartDepth(), 0.0);
        EXPECT_DOUBLE_EQ(paths[i]->getDepth()->getEndDepth(), 4.5);
        EXPECT_EQ(origin(i).pathType, PathType::Drill2D);
    }
    EXPECT_EQ(origin(1).itemIndex, 2);
}

TEST_F(SchemeConvert2D, CutThroughEndsAtTheStockHeight)
{
    // Chosen to differ from the items' endDepth of 5, so the two sources of the end depth can be
    // told apart.
    project().stStockInfo.height = 18.0;
    project().stStockInfo.material.metalDuty = 0;
    Contour2DSchemeItemInfo through;
    through.cutThrough = true;
    through.endDepth = 5.0;
    through.enableTab = true;
    through.contourPosition = 1;
    Contour2DSchemeItemInfo partial = through;
    partial.cutThrough = false;
    partial.enableTab = false;
    partial.contourPosition = 2;
    scheme().lstContour2DScheme = {through, partial};
    convert();
    ASSERT_EQ(paths.size(), 2);
    const auto* first = dynamic_cast<Contour2DPath*>(paths[0]);
    const auto* second = dynamic_cast<Contour2DPath*>(paths[1]);
    ASSERT_TRUE(first && second);
    // The through cut ignores its own 5.0 and takes the stock's 18.0, while the partial one keeps
    // 5.0.
    EXPECT_DOUBLE_EQ(first->getDepth()->getEndDepth(), 18.0);
    EXPECT_DOUBLE_EQ(second->getDepth()->getEndDepth(), 5.0);
    EXPECT_EQ(first->getContourPosition(), 1);
    EXPECT_EQ(second->getContourPosition(), 2);
    // Turning tabs on gives mode 1. The item sets neither count nor height here, so 4 tabs of 1.5
    // are the defaults.
    EXPECT_EQ(first->getTab().getSupportTabs(), 1);
    EXPECT_EQ(first->getTab().tabsAutoNums, 4);
    EXPECT_DOUBLE_EQ(first->getTab().getTabsHeight(), 1.5);
    EXPECT_EQ(second->getTab().getSupportTabs(), 0);
    // Without a chosen cutter: no tools, no prefix.
    EXPECT_EQ(names(), QStringList({"2D Contour-1", "2D Contour-2"}));
    EXPECT_TRUE(first->getTools().isEmpty());
}

TEST_F(SchemeConvert2D, ChamfersHaveNoPage)
{
    // Chamfer items in the record are passed over without an operation or an error.
    scheme().lstChamfer2DScheme = {Chamfer2DSchemeItemInfo(), Chamfer2DSchemeItemInfo()};
    convert();
    EXPECT_TRUE(paths.isEmpty());
}

TEST_F(SchemeConvert2D, AThrowPartWayLeavesNothingAllocated)
{
    // Declared before the translator, so it is destroyed after it.
    TranslatingApplication application;
    // Throws when the contour's name is translated. Contours are converted after pockets, so both
    // pockets already exist at that moment.
    auto translator = std::make_unique<ThrowingTranslator>("2D Contour-");
    Pocket2DSchemeItemInfo pocket;
    pocket.lstTools = {cutter("{flat}", "Flat 6")};
    scheme().lstPocket2DScheme = {pocket, pocket};
    scheme().lstContour2DScheme = {Contour2DSchemeItemInfo()};
    // The pockets made before the throw are freed (the sanitizer run
    // checks that nothing leaks).
    EXPECT_THROW(convert(), std::runtime_error);
    // The exception left convert() before its assignment, so the list is still empty and TearDown
    // has nothing stale to delete.
    EXPECT_TRUE(paths.isEmpty());
    // With the translator gone the same strategy converts the same scheme, two pockets and a
    // contour, which shows that the failed run left nothing behind that blocks the next.
    translator.reset();
    convert();
    EXPECT_EQ(paths.size(), 3);
}
