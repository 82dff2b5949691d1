/*
 * Keeps the pointers of a seat and its view in step, so either may be destroyed first, then tells
 * the listeners.
 */
#include "workspace/WorkspaceViewSeat.h"

#include "workspace/WorkspaceView.h"

#include <utility>

WorkspaceViewSeat::~WorkspaceViewSeat()
{
    if (held)
        held->seat = nullptr;
}

void WorkspaceViewSeat::take(WorkspaceView* view)
{
    if (held)
        held->seat = nullptr;
    held = view;
    if (!view)
        return;
    if (view->seat && view->seat != this)
        view->seat->held = nullptr;
    view->seat = this;
    // Walks a copy because a listener may change the map; a removed id fails the count check, and
    // a nested take() of another view ends the telling.
    const std::map<int, Listener> told = listeners;
    for (const auto& [id, listener] : told)
        if (listener && listeners.count(id) && held == view)
            listener(*view);
}

int WorkspaceViewSeat::addListener(Listener listener)
{
    listeners[++lastId] = std::move(listener);
    return lastId;
}

void WorkspaceViewSeat::removeListener(int id)
{
    listeners.erase(id);
}
