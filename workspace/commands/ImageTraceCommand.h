#pragma once
// The older image trace as a command: stores the record in the workspace's
// image processor and traces the first selected mesh between the record's
// cut-off and threshold into its one trace mesh, in the given colour. Undo
// does nothing: the trace mesh stays until the next trace or a cancel.

#include "scene/Image_Attr.h"
#include "workspace/commands/Command.h"

#include <QColor>

class Scene;

class ImageTraceCommand : public Command
{
public:
    ImageTraceCommand(Scene* scene, const Image_Attr& attr, const QColor& colour);

    void redo() override;
    void undo() override {}

    Scene* scene = nullptr;
    Image_Attr attr;
    QColor colour;
};
