#include "workspace/commands/ImageTraceCommand.h"

#include "import/image/ImageProgress.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/commands/WorkspaceServices.h"

ImageTraceCommand::ImageTraceCommand(Scene* scene, const Image_Attr& attr, const QColor& colour)
    : scene(scene), attr(attr), colour(colour)
{
    name = "traceimage";
}

void ImageTraceCommand::redo()
{
    ImageProgress* images = WorkspaceServices::get().imageProgress();
    if (!images)
        return;
    images->toSetImageAttr(attr);
    if (!scene || scene->selectedMeshes.empty() || !scene->selectedMeshes.front())
        return;
    Mesh* image = scene->selectedMeshes.front();
    image->updateBoundingBox();
    images->toTraceImage(scene, image, attr.cutOffValue, attr.thresholdValue, colour);
}
