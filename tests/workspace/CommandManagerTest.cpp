// The undo history: ownership, limits, the redo list, the commands that
// arrive applied or are kept only behind others; the selection command.
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/Command.h"
#include "workspace/commands/SelectCommand.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs what happens to it into a shared journal.
struct Journal
{
    std::vector<std::string> events;
};

// Each event it logs is a prefix plus its tag, such as "redo a", "undo a" or "~a", so a test can
// check the order of calls and the moment of destruction in one list.
struct LoggedCommand : Command
{
    // By default the command arrives not yet applied and may be the first in an empty history; the
    // two flags switch these answers one at a time.
    LoggedCommand(Journal& j, std::string id, bool applied = false, bool keepAlone = true)
        : journal(j), tag(std::move(id)), applied(applied), keepAlone(keepAlone)
    {
        name = tag;
    }
    // Writes through a reference, so the journal must still exist when the manager deletes the
    // command.
    ~LoggedCommand() override { journal.events.push_back("~" + tag); }
    void redo() override { journal.events.push_back("redo " + tag); }
    void undo() override { journal.events.push_back("undo " + tag); }
    bool appliedBeforeAdd() const override { return applied; }
    bool recordOnEmptyHistory() const override { return keepAlone; }
    Journal& journal;
    std::string tag, unused;
    bool applied, keepAlone;
};

class CommandManagerHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = CommandManager::instance();
        // The manager is shared by the tests of this process. Clearing it before the hook is set
        // lets projectChanges start from 0 whatever an earlier test left behind.
        manager->clearHistory();
        CommandManager::setProjectChangedHook([this] { ++projectChanges; });
    }
    void TearDown() override
    {
        // Destroys the remaining commands while the journal, a member of this fixture, is still
        // alive for their last entries.
        manager->clearHistory();
        // The hook captured this fixture, so it must be replaced before the fixture is gone.
        CommandManager::setProjectChangedHook({});
    }
    CommandManager* manager = nullptr;
    Journal journal;
    int projectChanges = 0;
};

} // namespace

TEST_F(CommandManagerHistory, KeepsNineAndDestroysTheOldest)
{
    EXPECT_EQ(CommandManager::instance(), manager);
    for (int i = 0; i < 10; ++i)
        manager->add(new LoggedCommand(journal, std::to_string(i)));
    EXPECT_EQ(manager->undoStack.size(), 9u);
    // The tenth command has run before the oldest is dropped, so "~0" comes after "redo 9".
    EXPECT_EQ(journal.events.back(), "~0");
    EXPECT_EQ(projectChanges, 10);
    manager->add(nullptr);
    EXPECT_EQ(projectChanges, 10);

    // Nine undos and nine redos give the same nine commands back in order.
    const std::deque<Command*> before = manager->undoStack;
    // Twelve calls for nine commands: the last three meet an empty list and must do nothing.
    for (int i = 0; i < 12; ++i)
        manager->undo();
    EXPECT_TRUE(manager->undoStack.empty());
    EXPECT_EQ(manager->redoStack.size(), 9u);
    for (int i = 0; i < 12; ++i)
        manager->redo();
    // Compares pointers, so the very same objects must come back, not equal copies.
    EXPECT_EQ(manager->undoStack, before);
    EXPECT_EQ(projectChanges, 10); // undo and redo never mark the project
}

TEST_F(CommandManagerHistory, AddingDropsTheRedoList)
{
    manager->add(new LoggedCommand(journal, "a"));
    manager->undo();
    ASSERT_EQ(manager->redoStack.size(), 1u);
    manager->add(new LoggedCommand(journal, "b"));
    EXPECT_TRUE(manager->redoStack.empty());
    manager->redo();
    // "b" runs first and "a" is destroyed after it; the redo on the emptied list adds no entry.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"redo a", "undo a", "redo b", "~a"}));
    manager->clearHistory();
    manager->undo();
    EXPECT_EQ(journal.events.back(), "~b");
}

TEST_F(CommandManagerHistory, AppliedCommandsAreOnlyRecorded)
{
    manager->add(new LoggedCommand(journal, "t", true));
    EXPECT_TRUE(journal.events.empty());
    manager->undo();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"undo t"}));
}

TEST_F(CommandManagerHistory, ACommandKeptOnlyBehindOthersRunsAndGoesWhenAlone)
{
    // With nothing before it, the command runs once, is deleted and leaves the project unmarked.
    manager->add(new LoggedCommand(journal, "grid", false, false));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"redo grid", "~grid"}));
    EXPECT_TRUE(manager->undoStack.empty());
    EXPECT_EQ(projectChanges, 0);
    manager->add(new LoggedCommand(journal, "a"));
    // Now "a" is in the history, so the same kind of command is kept and counts as a project
    // change.
    manager->add(new LoggedCommand(journal, "grid2", false, false));
    EXPECT_EQ(manager->undoStack.size(), 2u);
    EXPECT_EQ(projectChanges, 2);
}

TEST_F(CommandManagerHistory, SelectCommandSelectsAndUndoClearsAll)
{
    Scene scene;
    Mesh* a = new Mesh("a", nullptr, MeshType::Model);
    Mesh* b = new Mesh("b", nullptr, MeshType::Model);
    scene.add("m", a);
    scene.add("m", b);
    scene.selectMeshes({b}, true);
    SelectCommand one(&scene, {a}, false);
    EXPECT_EQ(one.name, "select mesh[a]");
    EXPECT_EQ(SelectCommand(&scene, {a, b}, true).name, "select meshes[a...]");
    one.redo();
    // With false as the last argument the mesh joins the selection, so b stays in front of a.
    EXPECT_EQ(scene.selectedMeshes, (std::vector<Mesh*>{b, a}));
    one.undo();
    // Undo does not go back to the earlier selection of b; it leaves nothing selected.
    EXPECT_TRUE(scene.selectedMeshes.empty());
}
