/*
 * Redo switches the camera to its front view, if one is set.
 */
#include "workspace/commands/ViewFrontCommand.h"

#include "render/core/Camera.h"

void ViewFrontCommand::redo()
{
    if (camera)
        camera->toFrontView(true);
}
