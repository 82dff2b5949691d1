#include "ViewBackCommand.h"

#include "Camera.h"

void ViewBackCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
