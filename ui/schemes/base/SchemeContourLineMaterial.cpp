#include "ui/schemes/base/SchemeContourLineMaterial.h"

SchemeContourLineMaterial::SchemeContourLineMaterial(const glm::vec3& colour)
    : WideLineMaterial("SchemeContourLineMaterial", colour, Dashes::RestartEachSegment)
{
}

void SchemeContourLineMaterial::setHighlightState(int state)
{
    const Style style = styleOfState(state);
    currentColor = state < 0 ? dimColor : color;
    lineWidth = style.width;
    dotted = style.dotted;
    dashSize = style.dash;
    gapSize = kGap;
}

void SchemeContourLineMaterial::apply(Camera* camera)
{
    applyLine(camera, lineWidth, dotted, dashSize, gapSize);
}

Material* SchemeContourLineMaterial::clone()
{
    auto* copy = new SchemeContourLineMaterial(color);
    copy->currentColor = currentColor;
    copy->lineWidth = lineWidth;
    copy->dotted = dotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
