#include "ViewLeftCommand.h"

#include "Camera.h"

void ViewLeftCommand::redo()
{
    if (camera)
        camera->toTopView(true);
}
