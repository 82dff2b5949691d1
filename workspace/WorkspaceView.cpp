#include "workspace/WorkspaceView.h"

#include "workspace/WorkspaceViewSeat.h"

#include <utility>

WorkspaceView::WorkspaceView(std::unique_ptr<WorkspaceServices> services)
    : ownServices(services ? std::move(services) : std::make_unique<WorkspaceServices>())
{
}

WorkspaceView::~WorkspaceView()
{
    // A seat must not hand out a view that is gone.
    if (seat)
        seat->take(nullptr);
}

WorkspaceView& WorkspaceView::idle()
{
    static WorkspaceView idleView;
    return idleView;
}
