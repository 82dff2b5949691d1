/*
 * Redo switches the camera to its back view, if one is set.
 */
#include "workspace/commands/ViewBackCommand.h"

#include "render/core/Camera.h"

void ViewBackCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
