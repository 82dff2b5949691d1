#include "ViewTopCommand.h"

#include "Camera.h"

void ViewTopCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
