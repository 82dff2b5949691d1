#pragma once
// What the 3D chamfer panel says under "Select Contours": why nothing can
// be chosen yet (no faces, or faces that gave no contour), what the chosen
// chamfer faces are, or what to do when the contours are there.

#include <QString>

namespace ChamferContourHint {

// `faces`: the operation has chosen faces; `contours`: contours were
// generated from them; `picked`: some of them are the chamfer's;
// `facesBeingPicked`: faces clicked in the view, not yet confirmed;
// `chamferFacesHeld`: chosen faces that are the chamfer themselves (the
// model's own chamfer faces, cut as they lie, with no contour to pick).
QString text(bool faces, bool contours, bool picked, int facesBeingPicked = 0,
             int chamferFacesHeld = 0);

} // namespace ChamferContourHint
