/*
 * Passes a fixed name, the colour and run-on dashes to the wide-line base, and clones from the
 * current colour plus the copied line state.
 */
#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"

PCBRegistrationPinLineMaterial::PCBRegistrationPinLineMaterial(const glm::vec3& colour)
    : WideLineMaterial("PCBRegistrationPinLineMaterial", colour, Dashes::RunOn)
{
}

Material* PCBRegistrationPinLineMaterial::clone()
{
    auto* copy = new PCBRegistrationPinLineMaterial(color);
    copyLineTo(*copy);
    return copy;
}
