#include "workspace/WorkspaceView.h"

#include <map>
#include <utility>

namespace {

WorkspaceView* boundView = nullptr;

std::map<int, WorkspaceView::BindListener>& viewBindListeners()
{
    static std::map<int, WorkspaceView::BindListener> listeners;
    return listeners;
}

} // namespace

WorkspaceView::~WorkspaceView()
{
    // A view that forgot to unbind must not be reached once it is gone.
    if (boundView == this)
        boundView = nullptr;
}

void WorkspaceView::bind(WorkspaceView* view)
{
    boundView = view;
    WorkspaceServices::bind(view);
    if (!view)
        return;
    // A copy: a listener may add or remove listeners (a removed one is not
    // told any more).
    const std::map<int, BindListener> listeners = viewBindListeners();
    for (const auto& [id, listener] : listeners)
        if (listener && viewBindListeners().count(id))
            listener(*view);
}

void WorkspaceView::unbind(WorkspaceView* view)
{
    if (boundView != view)
        return;
    boundView = nullptr;
    WorkspaceServices::unbind(view);
}

WorkspaceView* WorkspaceView::bound()
{
    return boundView;
}

WorkspaceView& WorkspaceView::idle()
{
    static WorkspaceView idleView;
    return idleView;
}

int WorkspaceView::addBindListener(BindListener listener)
{
    static int lastId = 0;
    viewBindListeners()[++lastId] = std::move(listener);
    return lastId;
}

void WorkspaceView::removeBindListener(int id)
{
    viewBindListeners().erase(id);
}
