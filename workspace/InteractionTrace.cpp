// Image tracing in preview and final form, hiding a traced image and the
// outline of 3D models as a drawing layer: forwarded to SceneTrace.
#include "workspace/Interaction.h"

#include "workspace/SceneTrace.h"

#include <QColor>

void Interaction::setTraceImage(int cutOff, int threshold, QColor colour, bool first,
                                double smoothness, double optimize)
{
    tracing->preview(cutOff, threshold, colour, first, smoothness, optimize);
}

void Interaction::setTraceImageEnd(int cutOff, int threshold, QColor colour, double smoothness,
                                   double optimize)
{
    tracing->confirm(cutOff, threshold, colour, smoothness, optimize);
}

void Interaction::cancelTraceImage()
{
    tracing->cancel();
}

void Interaction::highGraphicImage()
{
    tracing->hideSelectedImageLayers();
}

int Interaction::trace3DModelToVector()
{
    return tracing->outlineSelectedModels();
}
