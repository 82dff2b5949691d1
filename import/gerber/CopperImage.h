#pragma once
// The copper of one layer from its outlines in drawing order. Dark and clear
// objects are applied one after the other, as a photoplotter exposes them:
// a dark object adds copper, a clear object erases the copper drawn before
// it (and nothing drawn after it), so a dark object on top of a clear one
// draws again. A hole ring (an aperture's hole, the cleared part of a macro)
// belongs to the object it lies in and leaves what lies under it untouched.

#include "geometry/ClipperHelper.h"

#include <vector>

namespace gerber {

struct ImageRing
{
    Utility::Ring ring; // millimetres; either orientation
    bool clear = false; // drawn under clear polarity
    bool hole = false;  // cut out of its own object, not out of the image
};

// The simplification tolerance of the united copper for a layer whose
// narrowest feature is `narrowest` millimetres wide: a small fraction of it
// (so a thin track keeps its area), never above 0.01 mm.
double copperTolerance(double narrowest);

// A width measure of a closed ring: twice its area over its perimeter (the
// width of a long band, the radius of a disc). 0 for a degenerate ring.
double ringWidth(const Utility::Ring& ring);

// The layer's copper: closed rings with outer boundaries positive and holes
// negative, simplified within `tolerance`.
Utility::RingList composeCopper(const std::vector<ImageRing>& objects, double tolerance);

} // namespace gerber
