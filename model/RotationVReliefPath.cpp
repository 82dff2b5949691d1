/*
 * Builds the operation from a pointer, with null giving the defaults.
 */
#include "model/RotationVReliefPath.h"

RotationVReliefPath::RotationVReliefPath(const RotationVReliefPath* other)
    : RotationVReliefPath(other ? *other : RotationVReliefPath())
{
}
