/*
 * Reads the picture straight from the mesh, after checking for null.
 */
#include "ImageProgress.h"

#include "Mesh.h"

QImage ImageProgress::getImage(Mesh* mesh)
{
    return mesh ? mesh->image : QImage();
}
