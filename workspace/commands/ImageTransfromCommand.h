#pragma once
// New adjustment values (brightness, contrast, gamma and the rest of the
// record) for an image mesh. Redo shows the new record on the hub and has
// the workspace's image processor recompute the mesh from it; undo does the
// same with the record the mesh carried when the command was made.

#include "scene/Image_Attr.h"
#include "workspace/commands/Command.h"

class Mesh;

class ImageTransfromCommand : public Command
{
public:
    ImageTransfromCommand(Mesh* mesh, Image_Attr& attr);

    void redo() override;
    void undo() override;

    Mesh* mesh = nullptr;
    Image_Attr newAttr;
    Image_Attr oldAttr;

private:
    void apply(const Image_Attr& attr);
};
