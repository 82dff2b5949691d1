/*
 * Redo switches the camera to its top view, if one is set.
 */
#include "workspace/commands/ViewLeftCommand.h"

#include "render/core/Camera.h"

void ViewLeftCommand::redo()
{
    if (camera)
        camera->toTopView(true);
}
