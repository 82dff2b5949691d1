#pragma once
// Where the facade keeps the workspace view it was handed: at most one
// view, which may go before the seat (it leaves the seat then) or be
// replaced by a view made later. A view sits in one seat at a time. Told
// after each view it takes, in the order the listeners were added: what a
// page installs on a workspace's engines reaches each new one.
//
// Main thread only; the view is not owned.

#include <functional>
#include <map>

class WorkspaceView;

class WorkspaceViewSeat
{
public:
    using Listener = std::function<void(WorkspaceView&)>;

    WorkspaceViewSeat() = default;
    WorkspaceViewSeat(const WorkspaceViewSeat&) = delete;
    WorkspaceViewSeat& operator=(const WorkspaceViewSeat&) = delete;
    ~WorkspaceViewSeat();

    // Holds `view` (null: none), taking it from any other seat, and tells
    // the listeners of a non-null one.
    void take(WorkspaceView* view);
    // The view it holds, or null.
    WorkspaceView* view() const { return held; }

    // Returns the id that removes the listener again; a listener may add or
    // remove listeners (a removed one is not told any more).
    int addListener(Listener listener);
    void removeListener(int id);

private:
    WorkspaceView* held = nullptr;
    std::map<int, Listener> listeners;
    int lastId = 0;
};
