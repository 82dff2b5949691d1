/*
 * Builds a 2D contour from a pointer, null giving a default one.
 */
#include "model/Contour2DPath.h"

Contour2DPath::Contour2DPath(const Contour2DPath* other)
    : Contour2DPath(other ? *other : Contour2DPath())
{
}
