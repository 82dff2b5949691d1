#pragma once
// The process-wide undo history: the undo and redo lists, newest first, each
// evicting its oldest command once it holds `limit` of them (so at most
// limit - 1 are kept). The history owns every command in either list.
// Main thread only.

#include <deque>
#include <functional>

class Command;

class CommandManager
{
public:
    // The one history, made empty on first use and never destroyed.
    static CommandManager* instance();

    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    // Takes ownership; runs the command unless it is already applied, drops
    // the redo list, records it and marks the project changed. Null is
    // ignored.
    void add(Command* command);
    // Takes back the newest command and moves it to the redo list.
    void undo();
    // Runs the newest redo entry again and moves it back.
    void redo();
    // Destroys the commands of both lists.
    void clearHistory();

    // Called when `add` records a command: the layer that owns the project
    // marks it changed. Nothing by default.
    static void setProjectChangedHook(std::function<void()> hook);

    std::deque<Command*> redoStack;
    int redoLimit = 10;
    std::deque<Command*> undoStack;
    int undoLimit = 10;

private:
    CommandManager() = default;
    ~CommandManager() = default;
    // Puts the command in front and evicts the oldest at the limit.
    static void pushFront(std::deque<Command*>& stack, int limit, Command* command);
};
