#pragma once
// The pictures of image meshes. For now only the lookup the job export
// needs: the picture an image mesh shows.

#include <QImage>

class Mesh;

class ImageProgress
{
public:
    // The picture the mesh shows; a null image for a null mesh.
    static QImage getImage(Mesh* mesh);
};
