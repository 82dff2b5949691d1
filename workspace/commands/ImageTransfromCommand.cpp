#include "workspace/commands/ImageTransfromCommand.h"

#include "import/image/ImageProgress.h"
#include "scene/Mesh.h"
#include "scene/Sigs.h"
#include "workspace/commands/WorkspaceServices.h"

ImageTransfromCommand::ImageTransfromCommand(Mesh* image, Image_Attr& attr)
    : mesh(image), newAttr(attr)
{
    name = "ImageTransfrom";
    if (mesh)
        oldAttr = *mesh->imageAttr;
}

void ImageTransfromCommand::redo()
{
    apply(newAttr);
}

void ImageTransfromCommand::undo()
{
    apply(oldAttr);
}

void ImageTransfromCommand::apply(const Image_Attr& attr)
{
    // The image panel shows the values before the picture is recomputed.
    Sigs::get()->sigImageAttr(attr);
    ImageProgress* images = WorkspaceServices::get().imageProgress();
    if (mesh && images)
        images->toHandleImage(mesh, attr);
}
