#pragma once
// The facade a test works through, working with the view of the test's own
// workspace, as the Design page hands the facade its 3D view's. Handed once:
// a later call finds the view there and tells the facade's listeners
// nothing again. Links workspace.

#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

inline Interaction& facadeWorkingWith(Interaction& facade, WorkspaceView* view)
{
    if (&facade.view() != view)
        facade.takeView(view);
    return facade;
}
