// The strategy base's shared operations: the factory's fallbacks, the
// default holding tabs, the project-wide tool numbering and the origin
// table of converted operations.

#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "schemes/core/CustomSchemeStrategies.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeConversionServices.h"
#include "schemes/core/SchemeStrategy.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A conversion that appends what it is told, as the real ones do.
class AppendingStrategy : public SchemeStrategy
{
public:
    // The kind is fixed because these tests look at path bookkeeping, not at a conversion. The
    // using declarations under public let a test call the two base operations directly.
    AppendingStrategy() : SchemeStrategy(SchemeType::CNC2D) {}
    using SchemeStrategy::appendSchemePath;
    using SchemeStrategy::clearSchemePathOrigins;
};

// Returns a bare new cutter with no owner of its own; the tests pass it straight into operation().
// The type defaults to 1, so cutters differ by type just where a test says so.
Tool* tool(const QString& id, const QString& name, int32_t type = 1)
{
    auto* made = new Tool();
    made->setId(id);
    made->setToolName(name);
    made->setToolType(type);
    return made;
}

// A library cutter named as its id.
Tool* tool(const QString& id)
{
    // The name is filled as well as the id, because an empty name is how the numbering test below
    // tells a "None" row from a cutter.
    return tool(id, id);
}

// A row left at "None": no cutter, keeping its group.
Tool* none()
{
    // Both strings are empty. An empty id alone would not do: CuttersWithoutIdGoByNameAndType
    // expects a cutter with a name but no id to get a number.
    return tool(QString(), QString());
}

// An operation owning the given cutters, named `name`.
std::unique_ptr<Paths> operation(const QString& name, QList<Tool*> tools)
{
    auto path = std::make_unique<Paths>();
    path->setPathName(name);
    path->setTools(tools);
    return path;
}

} // namespace

// An integer outside the known kinds, as a stored project might hold, must still give a usable
// object and not a null pointer. The values cover a negative number as well as positive ones.
TEST(SchemeCoreFactory, UnknownKindsGetTheDefaultStrategy)
{
    ProjectInfo unused;
    for (int value : {6, -1, 31}) {
        SCOPED_TRACE(value);
        const std::unique_ptr<SchemeStrategy> strategy(SchemeStrategyFactory::createStrategy(
            static_cast<SchemeType>(value), ProjectRecord(unused, {})));
        // This one asserts because the lines after it dereference the strategy.
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->schemeType(), SchemeType::None);
        EXPECT_TRUE(strategy->convertSchemeToPaths(nullptr).isEmpty());
        // These two calls have no result to compare. They must simply return when given no context
        // and no files; a crash would fail the test.
        strategy->onSelectScheme(nullptr, {});
        strategy->initSchemeUI(nullptr);
    }
}

// Each kind must come back under its own number; a kind that fell through to the default strategy
// would report None.
TEST(SchemeCoreFactory, KnownKindsKeepTheirKind)
{
    ProjectInfo unused;
    const ProjectRecord record(unused, {});
    for (SchemeType type :
         {SchemeType::CNC2D, SchemeType::Laser, SchemeType::Relief3D, SchemeType::Relief4D,
          SchemeType::CNC3D, SchemeType::PCB, SchemeType::Custom3D, SchemeType::Custom4D}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::unique_ptr<SchemeStrategy> strategy(
            SchemeStrategyFactory::createStrategy(type, record));
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->schemeType(), type);
        EXPECT_TRUE(strategy->convertSchemeToPaths(nullptr).isEmpty());
    }
    // The kind number alone does not show which class was built, so the cast checks the concrete
    // type. The temporary unique_ptr lives to the end of the full expression, and the cast pointer
    // is tested for null and not kept.
    EXPECT_TRUE(dynamic_cast<Custom3DStrategy*>(
        std::unique_ptr<SchemeStrategy>(
            SchemeStrategyFactory::createStrategy(SchemeType::Custom3D, record))
            .get()));
}

namespace {

// A page that counts the view changes of a generation's preparation.
class ViewCountingContext : public ISchemeContext
{
public:
    // The overrides do nothing or return empty values, so a strategy that runs against this page
    // changes nothing. The two counters are the only thing it records.
    void editCoordinate(bool, bool, OriginPoint) override {}
    void importModelFiles(const QList<QString>&) override {}
    void autoSelectModels(std::vector<std::string>&, int&) override {}
    SchemeStepWidget* addSchemePage(const SchemeStepConfig&) override { return nullptr; }
    void addSchemeWidget(QWidget*, bool) override {}
    void initCustomMode(bool) override {}
    void getAllImageModelMeshes(std::vector<std::string>&, int&) override {}
    // Preparing and restoring are counted apart, so a test can tell a view that was given back
    // from one that was never changed.
    void prepareSchemeExecutionViewForToolpathGeneration() override { ++prepared; }
    void restoreSchemeExecutionViewAfterToolpathGenerationFailure() override { ++restored; }
    std::vector<std::string> get4DReliefSupportMeshes() override { return {}; }
    std::shared_ptr<SchemeScenePort> pageScene() override { return nullptr; }

    int prepared = 0;
    int restored = 0;
};

} // namespace

// The PCB strategy can be created and asked to prepare or commit, but it answers false each time.
// A caller must therefore be ready for a refusal after the view has already been changed.
TEST(SchemeCoreFactory, TheBoardStandInRefusesToGenerate)
{
    ProjectInfo unused;
    const std::unique_ptr<SchemeStrategy> strategy(
        SchemeStrategyFactory::createStrategy(SchemeType::PCB, ProjectRecord(unused, {})));
    // Without a page there is no view to prepare or give back; the answer is still false.
    EXPECT_FALSE(strategy->prepareToolpathGeneration(nullptr, nullptr));
    ViewCountingContext context;
    EXPECT_FALSE(strategy->prepareToolpathGeneration(&context, nullptr));
    // The view it prepared is given back.
    EXPECT_EQ(context.prepared, 1);
    // One restore for one prepare: a refused generation must not leave the page in its execution
    // view.
    EXPECT_EQ(context.restored, 1);
    // In this scope the name hides the none() helper; here it is an empty list of operations.
    // Committing nothing is refused too.
    QList<Paths*> none;
    EXPECT_FALSE(strategy->commitToolpathGeneration(none, nullptr));
}

// Shape 0 is also what enabled tabs report, so the shape cannot tell "off" from "on". The support
// flag is the value that differs.
TEST(SchemeCoreTabs, DisabledTabsAreAllZero)
{
    const Tab tab = SchemeStrategy::calculateSupportTab(false);
    EXPECT_EQ(tab.getSupportTabs(), 0);
    EXPECT_EQ(tab.getTabsShape(), 0);
    EXPECT_EQ(tab.getTabsLayout(), 0);
    EXPECT_EQ(tab.getTabsHeight(), 0.0);
    EXPECT_EQ(tab.getTabsWidth(), 0.0);
    EXPECT_EQ(tab.getTabsDistance(), 0.0);
    EXPECT_EQ(tab.tabsAutoNums, 0);
}

// The size depends on the metal duty of the project's stock: 1 gives tabs 0.8 high and 5 wide,
// while 0 and 2 both give 1.5 by 8. Trying 2 shows that the smaller size belongs to the value 1
// and not to any non-zero duty.
TEST(SchemeCoreTabs, FourTrianglesSizedByTheStock)
{
    struct Case
    {
        int32_t metalDuty;
        double height;
        double width;
    };
    // calculateSupportTab takes no stock argument and reads the project singleton, so the test has
    // to write its cases into shared state.
    MaterialInfo& material = ProjectManager::getInstance().getProjectInfo().stStockInfo.material;
    const int32_t before = material.metalDuty;
    for (const Case& c : {Case{1, 0.8, 5.0}, Case{0, 1.5, 8.0}, Case{2, 1.5, 8.0}}) {
        SCOPED_TRACE(c.metalDuty);
        material.metalDuty = c.metalDuty;
        const Tab tab = SchemeStrategy::calculateSupportTab(true);
        EXPECT_EQ(tab.getSupportTabs(), 1);
        EXPECT_EQ(tab.getTabsShape(), 0);
        EXPECT_EQ(tab.getTabsLayout(), 1);
        EXPECT_DOUBLE_EQ(tab.getTabsHeight(), c.height);
        EXPECT_DOUBLE_EQ(tab.getTabsWidth(), c.width);
        EXPECT_EQ(tab.tabsAutoNums, 4);
        EXPECT_EQ(tab.getTabsDistance(), 0.0);
    }
    // The singleton outlives this test, so the old duty goes back for the tests that follow. The
    // checks above are EXPECTs, which do not return early, so a failed one still reaches this
    // line.
    material.metalDuty = before;
}

// Cutter A gets 1 and B gets 2 in the first operation, the second reuses 1 for its own A, and C
// gets 3. The two A cutters are separate objects, so it is the id that makes them the same tool.
TEST(SchemeCoreRenumber, OneNumberPerCutterInOrderOfFirstUse)
{
    // The names start with outdated prefixes on purpose. The numbers in them must not influence
    // the new ones.
    auto first = operation("[T7,9]2D Pocket-1", {tool("A"), tool("B")});
    auto second = operation("[T9]x]2D Contour-1", {tool("A")});
    auto third = operation("[T4]Drill-1", {tool("C")});
    // The null entry must be skipped without using up a number.
    QList<Paths*> paths{first.get(), nullptr, second.get(), third.get()};
    SchemeStrategy::renumberPathToolsGlobally(paths);

    EXPECT_EQ(first->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(first->getTools()[1]->getToolNumber(), 2);
    EXPECT_EQ(second->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(third->getTools()[0]->getToolNumber(), 3);
    // The prefix lists the new numbers in row order, joined by commas, and the text after it is
    // kept.
    EXPECT_EQ(first->getPathName(), "[T1,2]2D Pocket-1");
    // Only the first "]" ends the prefix.
    EXPECT_EQ(second->getPathName(), "[T1]x]2D Contour-1");
    EXPECT_EQ(third->getPathName(), "[T3]Drill-1");
    // Renumbering edits the operations but not the list, so the null entry is still there.
    EXPECT_EQ(paths.size(), 4);
}

// With an empty id the cutter is recognised by name and type together. "Flat" of type 2 gets 1,
// "Flat" of type 3 gets 2, and the second operation's "Flat" of type 2 gets 1 again. A null tool
// in the list is passed over.
TEST(SchemeCoreRenumber, CuttersWithoutIdGoByNameAndType)
{
    auto flat2 = operation("a", {tool("", "Flat", 2), tool("", "Flat", 3)});
    auto again = operation("b", {tool("", "Flat", 2), nullptr});
    QList<Paths*> paths{flat2.get(), again.get()};
    SchemeStrategy::renumberPathToolsGlobally(paths);
    EXPECT_EQ(flat2->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(flat2->getTools()[1]->getToolNumber(), 2);
    EXPECT_EQ(again->getTools()[0]->getToolNumber(), 1);
}

// A "None" row must neither use up a number nor appear in the prefix. In the second case the rows
// None, A, B, C give "[T1]Op0" and "[T2,3]Op1": the None in front does not push A to 2.
TEST(SchemeCoreRenumber, RowsLeftAtNoneTakeNoNumber)
{
    struct Case
    {
        const char* what;
        QList<QList<bool>> rows; // per operation, per row: a cutter (true) or "None"
        QStringList names;
    };
    // Cutters in order of first use are A, B, C...; "None" rows come
    // anywhere: first operation, first row, between cutters, last.
    const Case cases[] = {
        {"an operation at None first", {{false}, {true}}, {"Op0", "[T1]Op1"}},
        {"None as the first row", {{false, true}, {true, true}}, {"[T1]Op0", "[T2,3]Op1"}},
        {"None between cutters", {{true, false, true}}, {"[T1,2]Op0"}},
        {"None everywhere", {{false}, {false, false}}, {"Op0", "Op1"}},
        {"None last", {{true}, {true, false}, {false}}, {"[T1]Op0", "[T2]Op1", "Op2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Paths>> owned;
        QList<Paths*> paths;
        // Counts real cutters across all operations of the case and moves on just for a true row,
        // so the letter of an id also encodes the number expected for it.
        int next = 0;
        for (const QList<bool>& rows : c.rows) {
            QList<Tool*> tools;
            for (bool cutter : rows)
                tools.append(cutter ? tool(QString(QChar('A' + next++))) : none());
            // The size is read before the push, so the operations are called Op0, Op1 and so on.
            // Each name starts with an outdated "[T9]", which an operation without any cutter must
            // lose as well.
            owned.push_back(
                operation("[T9]Op" + QString::number(static_cast<int>(owned.size())), tools));
            // The raw pointer stays valid while the vector grows, because growing moves the
            // unique_ptrs and not the operations they own.
            paths.append(owned.back().get());
        }
        SchemeStrategy::renumberPathToolsGlobally(paths);
        QStringList names;
        for (const Paths* path : paths) {
            names << path->getPathName();
            for (const Tool* cutter : path->getTools()) {
                if (!cutter->getToolName().isEmpty()) {
                    // Id "A" expects 1, "B" expects 2 and "C" expects 3. Rows at None are left
                    // out, since an empty id has no first character to read.
                    EXPECT_EQ(cutter->getToolNumber(), cutter->getId().at(0).unicode() - 'A' + 1)
                        << cutter->getId().toStdString();
                }
            }
        }
        EXPECT_EQ(names, c.names);
    }
}

// With no cutters there is no new prefix to write. A plain name stays as it is, and an old prefix
// is removed rather than kept with a number that no longer means anything.
TEST(SchemeCoreRenumber, NamesOfOperationsWithoutTools)
{
    auto plain = operation("My pocket", {});
    auto prefixed = operation("[T5]Pocket", {});
    QList<Paths*> paths{plain.get(), prefixed.get()};
    SchemeStrategy::renumberPathToolsGlobally(paths);
    EXPECT_EQ(plain->getPathName(), "My pocket");
    EXPECT_EQ(prefixed->getPathName(), "Pocket");
}

// The origin table is keyed by the operation's address and holds one entry for each. A lookup
// reports by its return value whether the origin is known and fills its output just when it is.
TEST(SchemeCoreOrigins, AppendedOperationsRememberTheirItem)
{
    AppendingStrategy strategy;
    QList<Paths*> list;
    // A null operation is neither appended to the list nor entered in the table.
    strategy.appendSchemePath(list, nullptr, PathType::Pocket3D, true, 2);
    EXPECT_TRUE(list.isEmpty());
    // The fields are preset to recognisable values, so a failed lookup that still wrote to its
    // output would show.
    SchemePathOrigin untouched{PathType::Drill2D, true, 7};
    EXPECT_FALSE(strategy.findSchemePathOrigin(nullptr, untouched));
    EXPECT_EQ(untouched.itemIndex, 7);

    // Both operations live on the stack. Appending them hands over no ownership, so neither the
    // list nor the strategy may delete them.
    Paths converted;
    Paths byHand;
    strategy.appendSchemePath(list, &converted, PathType::Contour2D, false, 0);
    // The second append puts the same pointer in the list again, but in the table it overwrites
    // the first origin. The extra list entry is then taken off.
    strategy.appendSchemePath(list, &converted, PathType::Pocket3D, true, 3); // replaces
    list.removeLast();
    ASSERT_EQ(list, QList<Paths*>{&converted});

    SchemePathOrigin origin;
    ASSERT_TRUE(strategy.findSchemePathOrigin(&converted, origin));
    EXPECT_EQ(origin.pathType, PathType::Pocket3D);
    EXPECT_TRUE(origin.finishing);
    EXPECT_EQ(origin.itemIndex, 3);

    SchemePathOrigin kept{PathType::Drill2D, true, 7};
    EXPECT_FALSE(strategy.findSchemePathOrigin(&byHand, kept));
    EXPECT_EQ(kept.pathType, PathType::Drill2D);
    EXPECT_TRUE(kept.finishing);
    EXPECT_EQ(kept.itemIndex, 7);

    // A negative item index is recorded but counts as unknown.
    strategy.appendSchemePath(list, &byHand, PathType::Pocket2D, false, -1);
    EXPECT_FALSE(strategy.findSchemePathOrigin(&byHand, kept));
    // The entry for the converted operation was found earlier in this test, so the failed lookup
    // after the clear shows that the whole table is emptied.
    strategy.clearSchemePathOrigins();
    EXPECT_FALSE(strategy.findSchemePathOrigin(&converted, origin));
}

namespace {

// An operation that tells the test when it goes.
class WatchedPath : public Paths
{
public:
    // In the body the name means the parameter, which refers to the same counter as the member.
    // The counter belongs to the test and must outlive the operation.
    explicit WatchedPath(int& alive) : alive(alive) { ++alive; }
    ~WatchedPath() override { --alive; }

private:
    int& alive;
};

// A conversion over the services table: an operation per item, each
// measured before the next is made.
class MeasuringStrategy : public SchemeStrategy
{
public:
    explicit MeasuringStrategy(int& alive) : SchemeStrategy(SchemeType::CNC2D), alive(alive) {}
    QList<Paths*> convertSchemeToPaths(ISchemeContext*) override
    {
        // Origins are keyed by address, and a new operation may be allocated where a deleted one
        // was. Entries from an earlier run have to go before new ones are added.
        clearSchemePathOrigins();
        // Owns the finished operations until they are released, so an exception in a later item
        // deletes them.
        OwnedPaths owned;
        for (int item = 0; item < 3; ++item) {
            auto path = std::make_unique<WatchedPath>(alive);
            // The measure may throw. At this point the new operation is still held by its own
            // unique_ptr and the earlier ones by the owning list, so none of them leaks. The item
            // number serves as the mesh id, which lets a scripted service react to one chosen
            // item.
            const double depth = SchemeConversionServices::get().depthFromMeshBounds(
                nullptr, {std::to_string(item)});
            path->setDepth(Depth(0.0, depth));
            appendSchemePath(owned, std::move(path), PathType::Contour2D, false, item);
        }
        // A null operation must be dropped here too: the test that follows expects three
        // operations and not four.
        appendSchemePath(owned, nullptr, PathType::Contour2D, false, 9);
        // From here on the caller owns the raw pointers and has to delete them.
        return releaseSchemePaths(owned);
    }

private:
    int& alive;
};

class SchemeCoreConversion : public ::testing::Test
{
protected:
    // The services table is shared by the whole program, so a scripted entry would leak into later
    // tests. Setting an empty table brings the program's own services back, and this runs even
    // after a failed assertion.
    void TearDown() override { SchemeConversionServices::set({}); }
    int alive = 0;
};

} // namespace

// A test scripts just the services it needs; the entries it leaves empty are filled with the
// program's own, so a conversion can call any of them without a check.
TEST_F(SchemeCoreConversion, TheTableDefaultsToTheProgramsServices)
{
    SchemeConversionServices scripted;
    scripted.depthFromMeshBounds = [](Scene*, const std::vector<std::string>&) { return 1.0; };
    SchemeConversionServices::set(scripted);
    const SchemeConversionServices& s = SchemeConversionServices::get();
    EXPECT_EQ(s.depthFromMeshBounds(nullptr, {}), 1.0);
    EXPECT_TRUE(s.findCutterGroup && s.applyMaterialCuttingData && s.reliefFinishingTools &&
                s.clearPreparedThroughContours && s.analyzeAndPrepareThroughContours &&
                s.topClearanceGroups && s.resolveRootObjects && s.hasValidFaceSelection &&
                s.adjustSavedRoughSelection && s.adjustAutomaticRoughSelection &&
                s.smallHolePaths && s.connectedComponents && s.automaticFaceSelection &&
                s.pocketProcessingUnits && s.displayUnits && s.topViewSelectableHoles &&
                s.hasTopViewSelectableHole);
    // Setting a table returns the one it replaces, which still carries the scripted measure of
    // 1.0.
    const SchemeConversionServices replaced = SchemeConversionServices::set({});
    EXPECT_EQ(replaced.depthFromMeshBounds(nullptr, {}), 1.0);
    // The program's measure: no mesh named gives its "none" depth.
    EXPECT_EQ(SchemeConversionServices::get().depthFromMeshBounds(nullptr, {}), -99999.0);
}

TEST_F(SchemeCoreConversion, OperationsAreHandedOutWithTheirOrigins)
{
    SchemeConversionServices scripted;
    // The depth is 1 plus the number in the mesh id, so items 0, 1 and 2 end at 1, 2 and 3, and a
    // mix-up between items shows in the depths.
    scripted.depthFromMeshBounds = [](Scene*, const std::vector<std::string>& ids) {
        return 1.0 + std::stod(ids.front());
    };
    SchemeConversionServices::set(scripted);
    MeasuringStrategy strategy(alive);
    QList<Paths*> paths = strategy.convertSchemeToPaths(nullptr);
    ASSERT_EQ(paths.size(), 3);
    // The conversion's owning list is gone by now. Three living operations show that the release
    // really passed them on.
    EXPECT_EQ(alive, 3);
    for (int i = 0; i < paths.size(); ++i) {
        SchemePathOrigin origin;
        ASSERT_TRUE(strategy.findSchemePathOrigin(paths[i], origin));
        EXPECT_EQ(origin.itemIndex, i);
        EXPECT_EQ(origin.pathType, PathType::Contour2D);
        EXPECT_DOUBLE_EQ(paths[i]->getDepth()->getEndDepth(), 1.0 + i);
    }
    qDeleteAll(paths);
    EXPECT_EQ(alive, 0);
}

// The throw comes at item 2, when two finished operations and a third half-made one exist.
// Unwinding has to delete all three, so the counter returns to zero.
TEST_F(SchemeCoreConversion, AThrowingServiceLeavesNothingAllocated)
{
    SchemeConversionServices scripted;
    scripted.depthFromMeshBounds = [](Scene*, const std::vector<std::string>& ids) -> double {
        if (ids.front() == "2")
            throw std::runtime_error("The faces could not be read.");
        return 1.0;
    };
    SchemeConversionServices::set(scripted);
    MeasuringStrategy strategy(alive);
    EXPECT_THROW(strategy.convertSchemeToPaths(nullptr), std::runtime_error);
    EXPECT_EQ(alive, 0);
}
