#pragma once
// A depth the program measures from a model stops at the stock's bottom
// face: below it lies the machine bed, and a model taller than its stock
// would otherwise lead the cutter there. Only a depth the user types (an
// End Depth Offset, a drill depth of their own) goes deeper, as a
// through-cut does.

#include <QString>

class Contour3DPath;
class Interaction;

namespace MeasuredDepthLimit {

// The depth of the stock's bottom face below the active system's origin
// plane (depths are positive downwards); false without a stock box or on a
// four-axis project, whose depths are radial.
bool stockBottomDepth(Interaction& facade, double& depth);

// `measured` kept above `bottom`: the depth to cut to, and in `note` (when
// given) the warning for the user when it was limited, empty otherwise.
double withinStock(double measured, double bottom, QString* note);

// The depth a 3D contour measures from its outlines (`outlines`, or the
// not-set value it stands for), or, for a contour along whole models'
// outlines, the deeper depth of those models' lowest point inside its
// outlines, where the generator takes it.
double contourEndDepth(Interaction& facade, const Contour3DPath& path, double outlines);

} // namespace MeasuredDepthLimit
