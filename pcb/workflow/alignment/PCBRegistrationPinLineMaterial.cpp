#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"

PCBRegistrationPinLineMaterial::PCBRegistrationPinLineMaterial(const glm::vec3& colour)
    : WideLineMaterial("PCBRegistrationPinLineMaterial", colour, Dashes::RunOn)
{
}

void PCBRegistrationPinLineMaterial::setHighlightState(int state)
{
    const Style style = styleOfState(state);
    currentColor = state < 0 ? dimColor : color;
    bDotted = style.dotted;
    lineWidth = style.width;
    dashSize = style.dash;
    gapSize = kGap;
}

void PCBRegistrationPinLineMaterial::apply(Camera* camera)
{
    applyLine(camera, lineWidth, bDotted, dashSize, gapSize);
}

Material* PCBRegistrationPinLineMaterial::clone()
{
    auto* copy = new PCBRegistrationPinLineMaterial(color);
    copy->currentColor = currentColor;
    copy->lineWidth = lineWidth;
    copy->bDotted = bDotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
