#include "ViewBottomCommand.h"

#include "Camera.h"

void ViewBottomCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
