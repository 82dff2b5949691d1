#pragma once
// Where a scheme operation came from: the scheme page (its operation kind
// and stage) and the item on that page.

#include "model/PathType.h"

struct SchemePathOrigin
{
    PathType pageType = PathType::Pocket2D;
    bool secondStage = false; // the finishing page of a two-stage kind
    int itemIndex = -1;       // -1: not known
};
