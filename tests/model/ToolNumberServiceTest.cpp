// Tool numbers kept consistent across the operations of a project.
#include "model/ToolNumberService.h"
#include "model/CurrentProject.h"
#include "model/Pocket2DPath.h"

#include <gtest/gtest.h>

namespace {

// Coordinate systems of a project of its own, installed as the current
// project's for one test.
class ToolNumberServiceTest : public testing::Test
{
protected:
    // The callback returns the member by reference, so operations added later by addPath are
    // visible to the service. The systems go in as 5, 1, 3, with 3 null, so walks must not rely on
    // insertion order and must skip empty entries.
    ToolNumberServiceTest()
    {
        CurrentProject::setSource(
            [this]() -> const CurrentProject::CoordinateSystems& { return systems; });
        systems.insert(5, new Coordinates);
        systems.insert(1, new Coordinates);
        systems.insert(3, nullptr);
    }
    ~ToolNumberServiceTest() override
    {
        // The source captures `this`, so it is withdrawn before the systems are deleted and the
        // member is gone.
        CurrentProject::setSource(nullptr);
        qDeleteAll(systems);
    }

    static Tool makeTool(const QString& id, const QString& name, int number, int type = 1)
    {
        Tool tool;
        tool.setId(id);
        tool.setToolName(name);
        tool.setToolNumber(number);
        tool.setToolType(type);
        return tool;
    }

    // Adds an operation with copies of the cutters to the coordinate system.
    Paths* addPath(int coordinates, const QString& name, const QList<Tool>& tools)
    {
        // The operation gets its own copies, so the same cutter in two operations is two objects
        // whose numbers the service must keep in step. `coordinates` must be 1 or 5, as the entry
        // for 3 is null.
        auto* path = new Pocket2DPath;
        path->setPathName(name);
        for (const Tool& tool : tools)
            path->appendTool(new Tool(tool));
        Coordinates* target = systems.value(coordinates);
        target->setPath(target->getPath() << path);
        return path;
    }

    CurrentProject::CoordinateSystems systems;
};

} // namespace

TEST_F(ToolNumberServiceTest, IdentityAndAssignability)
{
    // The id identifies a cutter; without one, name and type stand in, as "Mill|2".
    EXPECT_EQ(ToolNumberService::identityKey(makeTool("{a}", "Mill", 1)), "{a}");
    EXPECT_EQ(ToolNumberService::identityKey(makeTool("", "Mill", 1, 2)), "Mill|2");
    EXPECT_TRUE(ToolNumberService::identityKey(nullptr).isNull());
    const Tool unnamed = makeTool("{a}", "", 1);
    EXPECT_FALSE(ToolNumberService::isAssignableTool(&unnamed));
    EXPECT_FALSE(ToolNumberService::isAssignableTool(nullptr));
}

TEST_F(ToolNumberServiceTest, WalkOrderAndLookups)
{
    // Added first but placed in system 5, so it comes after the operation in system 1.
    Paths* later = addPath(5, "b", {makeTool("{x}", "X", 4)});
    Paths* first = addPath(1, "a", {makeTool("", "Y", 2), makeTool("{u}", "", 7)});
    EXPECT_EQ(ToolNumberService::collectAllPaths(), (QList<Paths*>{first, later}));
    EXPECT_EQ(ToolNumberService::findExistingNumber("{x}", nullptr, nullptr), 4);
    EXPECT_EQ(ToolNumberService::findExistingNumber("{x}", nullptr, later), -1);
    EXPECT_EQ(ToolNumberService::findExistingNumber("", nullptr, nullptr), -1);
    EXPECT_EQ(ToolNumberService::findExistingNumber("{u}", nullptr, nullptr),
              -1); // unnamed: never counted
    // Number 2 belongs to the cutter Y, which has no id and so goes by "Y|1": it is occupied for
    // {z} but not for Y itself. 7 is free because its holder is unnamed.
    EXPECT_TRUE(ToolNumberService::isOccupiedByOther("{z}", 2, nullptr));
    EXPECT_FALSE(ToolNumberService::isOccupiedByOther("Y|1", 2, nullptr));
    EXPECT_FALSE(ToolNumberService::isOccupiedByOther("{z}", 7, nullptr));
    EXPECT_FALSE(ToolNumberService::isOccupiedByOther("{z}", 0, nullptr));
}

TEST_F(ToolNumberServiceTest, CascadeRenamesEveryCopy)
{
    Paths* a = addPath(1, "Pocket", {makeTool("", "Mill", 1)});
    // The part up to the "]" is taken for an earlier number prefix and replaced, so "a]b" becomes
    // "[T3]b".
    Paths* b = addPath(5, "a]b", {makeTool("", "Mill", 1)});
    // The first cutter has the same name but type 2, so its key is "Mill|2" and the cascade leaves
    // it alone.
    Paths* other = addPath(5, "Other", {makeTool("", "Mill", 1, 2), makeTool("{e}", "", 1)});
    EXPECT_EQ(ToolNumberService::cascadeSetNumber("", 3), 0);
    EXPECT_EQ(ToolNumberService::cascadeSetNumber("Mill|1", 3), 2);
    EXPECT_EQ(a->getPathName(), "[T3]Pocket");
    EXPECT_EQ(b->getPathName(), "[T3]b");
    EXPECT_EQ(other->getPathName(), "Other");
    EXPECT_EQ(other->getTools()[1]->getToolNumber(), 1); // unnamed cutter untouched
    EXPECT_EQ(ToolNumberService::cascadeSetNumber("Mill|1", 4), 2);
    EXPECT_EQ(a->getPathName(), "[T4]Pocket");
    EXPECT_EQ(ToolNumberService::cascadeSetNumber("Mill|1", 0), 2);
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 0);
    EXPECT_EQ(a->getPathName(), "[T0]Pocket");
}

TEST_F(ToolNumberServiceTest, NewOperationsFitTheProject)
{
    addPath(1, "p", {makeTool("{one}", "One", 1), makeTool("{two}", "Two", 2)});
    addPath(5, "q", {makeTool("{used}", "Used", 4)});

    Pocket2DPath reused;
    reused.setPathName("Reuse");
    // The project already gives {used} the number 4, which overrides the 9 it arrives with.
    reused.appendTool(new Tool(makeTool("{used}", "Used", 9)));
    ToolNumberService::applyProjectNumbers(&reused);
    EXPECT_EQ(reused.getTools()[0]->getToolNumber(), 4);
    EXPECT_EQ(reused.getPathName(), "[T4]Reuse");

    Pocket2DPath fresh;
    // Numbers 1, 2 and 4 are taken. {n1} has none and gets 3, the lowest free; {n2} asks for 2,
    // which is taken, and gets 5; the second {n1} follows the first to 3, and its 8 is dropped.
    fresh.appendTool(new Tool(makeTool("{n1}", "N1", 0)));
    fresh.appendTool(new Tool(makeTool("{n2}", "N2", 2)));
    fresh.appendTool(new Tool(makeTool("{n1}", "N1", 8)));
    ToolNumberService::applyProjectNumbers(&fresh);
    EXPECT_EQ(fresh.getToolNumberStr(), "[T3,5,3]");
}

TEST_F(ToolNumberServiceTest, IncomingCutterTakesOverAFreeNumber)
{
    addPath(1, "p", {makeTool("{one}", "One", 1)});
    // {new} is unknown to the project and 5 is free, so it inherits the replaced cutter's number;
    // false means no clash.
    Tool previous = makeTool("{old}", "Old", 5);
    Tool target = makeTool("{new}", "New", 0);
    EXPECT_FALSE(ToolNumberService::applyIncomingToolNumber(&target, &previous, nullptr, nullptr));
    EXPECT_EQ(target.getToolNumber(), 5);

    Tool known = makeTool("{one}", "One", 0);
    EXPECT_FALSE(ToolNumberService::applyIncomingToolNumber(&known, nullptr, nullptr, nullptr));
    EXPECT_EQ(known.getToolNumber(), 1);

    // The edited list gives its own numbers; a clash with another cutter is reported.
    const QList<Tool> edited = {makeTool("{one}", "One", 2), makeTool("{two}", "Two", 2)};
    Tool shared = makeTool("{two}", "Two", 0);
    // The number is still set to 2 when a clash is reported: true is a warning, not a refusal.
    EXPECT_TRUE(ToolNumberService::applyIncomingToolNumber(&shared, nullptr, nullptr, &edited));
    EXPECT_EQ(shared.getToolNumber(), 2);

    Tool unnamed = makeTool("{x}", "", 6);
    EXPECT_FALSE(ToolNumberService::applyIncomingToolNumber(&unnamed, nullptr, nullptr, nullptr));
    EXPECT_EQ(unnamed.getToolNumber(), 6);
}

TEST_F(ToolNumberServiceTest, PreviewListsAffectedOperationsAndConflicts)
{
    Paths* a = addPath(1, "a", {makeTool("{k}", "K", 1)});
    Paths* b = addPath(5, "b", {makeTool("{k}", "K", 1)});
    addPath(5, "c", {makeTool("{other}", "Other", 2)});

    const ToolNumberPreview preview =
        ToolNumberService::previewNumberChanges({makeTool("{k}", "K", 2)}, nullptr);
    EXPECT_EQ(preview.affectedPaths, (QList<Paths*>{a, b}));
    EXPECT_TRUE(preview.hasConflict);
    EXPECT_EQ(a->getTools()[0]->getToolNumber(), 1); // nothing changed

    // The second argument leaves `a` out, and 3 is used by no cutter, so there is no conflict.
    const ToolNumberPreview calm =
        ToolNumberService::previewNumberChanges({makeTool("{k}", "K", 3)}, a);
    EXPECT_EQ(calm.affectedPaths, (QList<Paths*>{b}));
    EXPECT_FALSE(calm.hasConflict);
}
