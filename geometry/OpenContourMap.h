#pragma once
// Repeated offsets of open polylines into rings, under key 0 of a contour
// map, in open form. A count of 0 or less gives an empty map.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// Level 0 widens each contour into a band |offset_first| wide; each later
// level grows the previous rings by |offset| / 2. A step of 0 repeats the
// level before.
ContourMap openContourMap(const RingList& contours, int maxcount, double offset,
                          double offset_first);

// As openContourMap, but each level keeps one line: the largest band
// outline cut at the ends of the first contour, the side running along it
// for a positive step and the other for a negative one, its end caps
// trimmed (an empty ring when the cut fails); the next level widens that
// line again. Stops when a band vanishes.
ContourMap openContourMapAlongLine(const RingList& contours, int maxcount, double offset,
                                   double offset_first);

} // namespace Utility::contour
