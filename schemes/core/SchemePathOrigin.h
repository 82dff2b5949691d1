#pragma once
// Where a scheme operation came from: the scheme page (its operation kind
// and stage) and the item on that page.

#include "model/PathType.h"

struct SchemePathOrigin
{
    PathType pathType = PathType::Pocket2D;
    bool finishing = false; // the finishing page of a two-stage kind
    int itemIndex = -1;     // zero-based in its page's list; -1: not known
};
