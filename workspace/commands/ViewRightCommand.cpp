#include "ViewRightCommand.h"

#include "Camera.h"

void ViewRightCommand::redo()
{
    if (camera)
        camera->toTopView(true);
}
