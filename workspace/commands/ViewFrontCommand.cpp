#include "ViewFrontCommand.h"

#include "Camera.h"

void ViewFrontCommand::redo()
{
    if (camera)
        camera->toFrontView(true);
}
