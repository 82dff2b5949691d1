// The tool-number commit before generation, over the project's operations.
#include "ui/operations/rules/ToolNumberCommit.h"

#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"

#include <gtest/gtest.h>

namespace {

// Runs commitToolNumbers against the shared ProjectManager, whose project holds one Coordinates
// that addPath fills with operations. The commit receives the edited cutters, the edited operation
// and a callback for its question, and reports NoTool, Declined or Committed. The callback from
// answering also records the question, so a test can check both what was asked and what then
// changed. Because the manager outlives a test, the fixture resets the project before and after
// it.
class ToolListPanelCommit : public testing::Test
{
protected:
    ToolListPanelCommit()
    {
        manager.resetProjectInfo();
        // addPath looks the object up at 0 and would dereference a null pointer without it.
        manager.getProjectInfo().lstCoordinate.insert(0, new Coordinates);
        // Cleared last, so that setting up the project does not count as a change.
        manager.setIsProjectChanged(false);
    }
    ~ToolListPanelCommit() override
    {
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
    }

    static Tool named(const QString& id, const QString& name, int number)
    {
        Tool tool;
        tool.setId(id);
        tool.setToolName(name);
        tool.setToolNumber(number);
        return tool;
    }

    Paths* addPath(const QString& name, const QList<Tool>& tools)
    {
        // The operation receives its own copies of the tools, so a renumbering has to be read
        // through getTools and not from the list passed in.
        auto* path = new Pocket2DPath;
        path->setPathName(name);
        for (const Tool& tool : tools)
            path->appendTool(new Tool(tool));
        Coordinates* coordinates = manager.getProjectInfo().lstCoordinate.value(0);
        coordinates->setPath(coordinates->getPath() << path);
        return path;
    }

    // Answers every question with `answer` and keeps what was asked.
    std::function<bool(const QString&)> answering(bool answer)
    {
        // The callback captures the fixture by pointer and must not be used after the test ends.
        return [this, answer](const QString& question) {
            asked << question;
            return answer;
        };
    }

    ProjectManager& manager = ProjectManager::getInstance();
    QStringList asked;
};

} // namespace

TEST_F(ToolListPanelCommit, RefusesWithoutANamedCutter)
{
    EXPECT_EQ(commitToolNumbers({}, nullptr, answering(true)), ToolNumberCommit::NoTool);
    EXPECT_EQ(commitToolNumbers({Tool()}, nullptr, answering(true)), ToolNumberCommit::NoTool);
    // One cutter without a name is enough to refuse, even next to a complete one.
    EXPECT_EQ(
        commitToolNumbers({named("{a}", "A", 1), named("{b}", "", 2)}, nullptr, answering(true)),
        ToolNumberCommit::NoTool);
    // The refusal comes before any question, although the callback would have agreed.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(manager.getIsProjectChanged());
}

TEST_F(ToolListPanelCommit, NothingToAskCascadesAndMarks)
{
    Paths* other = addPath("[T1]Other", {named("{a}", "A", 1)});
    Paths* edited = addPath("[T2]Edited", {named("{b}", "B", 2)});
    // The callback would decline, so Committed shows that no question was needed: number 3 is free
    // and no other operation uses this cutter.
    EXPECT_EQ(commitToolNumbers({named("{b}", "B", 3)}, edited, answering(false)),
              ToolNumberCommit::Committed);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(manager.getIsProjectChanged());
    EXPECT_EQ(other->getTools().first()->getToolNumber(), 1);
    // The cascade reaches the edited operation's own stored cutter too.
    EXPECT_EQ(edited->getTools().first()->getToolNumber(), 3);
}

TEST_F(ToolListPanelCommit, ConflictAndTwoRenumberedOperations)
{
    Paths* first = addPath("[T1]First", {named("{a}", "A", 1)});
    Paths* second = addPath("[T1]Second", {named("{a}", "A", 1)});
    addPath("[T5]Third", {named("{c}", "C", 5)});
    // The edited operation holds no cutter itself, so the 2 in the question counts just First and
    // Second.
    Paths* edited = addPath("Edited", {});
    // "A" moves to 5, which "C" holds: a conflict, and two operations renumbered.
    const QList<Tool> tools{named("{a}", "A", 5)};

    // Declining comes first because it must change nothing; the second commit then starts from the
    // same project.
    EXPECT_EQ(commitToolNumbers(tools, edited, answering(false)), ToolNumberCommit::Declined);
    ASSERT_EQ(asked.size(), 1);
    // Both reasons are joined by a blank line and asked as one question.
    EXPECT_EQ(asked.first(),
              "Different tools are using the same tool number. Do you want to continue?\n\n"
              "Changing the tool number will also update 2 other toolpath(s) using the same "
              "tool. Do you want to continue?");
    EXPECT_EQ(first->getTools().first()->getToolNumber(), 1);
    EXPECT_EQ(second->getTools().first()->getToolNumber(), 1);
    EXPECT_EQ(first->getPathName(), "[T1]First");
    EXPECT_FALSE(manager.getIsProjectChanged());

    EXPECT_EQ(commitToolNumbers(tools, edited, answering(true)), ToolNumberCommit::Committed);
    EXPECT_EQ(first->getTools().first()->getToolNumber(), 5);
    EXPECT_EQ(second->getTools().first()->getToolNumber(), 5);
    // The number in the operation's name follows the cutter, from [T1] to [T5].
    EXPECT_EQ(second->getPathName(), "[T5]Second");
    EXPECT_TRUE(manager.getIsProjectChanged());
}

TEST_F(ToolListPanelCommit, QuestionTexts)
{
    ToolNumberPreview preview;
    EXPECT_EQ(toolNumberQuestion(preview), QString());
    preview.hasConflict = true;
    EXPECT_EQ(toolNumberQuestion(preview),
              "Different tools are using the same tool number. Do you want to continue?");
    preview.hasConflict = false;
    // A null entry will do, since the text needs just the number of operations, here 1.
    preview.affectedPaths = {nullptr};
    EXPECT_EQ(toolNumberQuestion(preview),
              "Changing the tool number will also update 1 other toolpath(s) using the same "
              "tool. Do you want to continue?");
}
