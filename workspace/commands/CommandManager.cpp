/*
 * Runs commands and moves them between two lists, newest at the front. A command is taken off one
 * list before it runs and pushed on the other afterwards; one that is evicted, dropped or cleared
 * is deleted here.
 */
#include "workspace/commands/CommandManager.h"

#include "workspace/commands/Command.h"

#include <cstdio>
#include <utility>

namespace {

std::function<void()>& projectChangedHook()
{
    static std::function<void()> hook;
    return hook;
}

void destroyAll(std::deque<Command*>& stack)
{
    for (Command* command : stack)
        delete command;
    stack.clear();
}

} // namespace

CommandManager* CommandManager::instance()
{
    static CommandManager* manager = new CommandManager();
    return manager;
}

void CommandManager::setProjectChangedHook(std::function<void()> hook)
{
    projectChangedHook() = std::move(hook);
}

void CommandManager::pushFront(std::deque<Command*>& stack, int limit, Command* command)
{
    stack.push_front(command);
    // With a limit of 1 or less the command just pushed is itself the oldest and is deleted, so
    // callers must not touch it after this call.
    if (static_cast<int>(stack.size()) >= limit) {
        delete stack.back();
        stack.pop_back();
    }
}

void CommandManager::add(Command* command)
{
    if (!command)
        return;
    std::printf("Add Command %s\n", command->name.c_str());
    if (!command->appliedBeforeAdd())
        command->redo();
    // A new edit makes the undone ones impossible to replay, even when the new command is dropped
    // below.
    destroyAll(redoStack);
    // A dropped command keeps its effect on the scene, but no change is reported for it.
    if (undoStack.empty() && !command->recordOnEmptyHistory()) {
        delete command;
        return;
    }
    pushFront(undoStack, undoLimit, command);
    if (projectChangedHook())
        projectChangedHook()();
}

void CommandManager::undo()
{
    if (undoStack.empty())
        return;
    Command* command = undoStack.front();
    undoStack.pop_front();
    command->undo();
    pushFront(redoStack, redoLimit, command);
}

void CommandManager::redo()
{
    if (redoStack.empty())
        return;
    Command* command = redoStack.front();
    redoStack.pop_front();
    command->redo();
    pushFront(undoStack, undoLimit, command);
}

void CommandManager::clearHistory()
{
    destroyAll(redoStack);
    destroyAll(undoStack);
}
