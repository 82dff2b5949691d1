#include "CDLOD.h"

void CDLOD::update(Camera*)
{
}

void CDLOD::updateAnimation(float)
{
}
