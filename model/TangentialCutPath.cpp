#include "model/TangentialCutPath.h"

TangentialCutPath::TangentialCutPath(const TangentialCutPath* other)
    : TangentialCutPath(other ? *other : TangentialCutPath())
{
}
