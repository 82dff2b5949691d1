#pragma once
// The pass builders and outline walks take a ring in open form, with its
// first point not repeated at the end; the Clipper layer and the contour
// maps hand rings back closed.

#include "geometry/ClipperHelper.h"

#include <utility>

inline Utility::Ring openRingForm(Utility::Ring ring)
{
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}
