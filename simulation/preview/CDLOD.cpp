/*
 * Both per-frame entry points are empty and change no state.
 */
#include "simulation/preview/CDLOD.h"

void CDLOD::update(Camera*)
{
}

void CDLOD::updateAnimation(float)
{
}
