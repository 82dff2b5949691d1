#pragma once
// The tab steps of the helix-retract layer builder: the tab objects become
// tab profiles, and each contour's freshly written passes, each helix lap
// and each scan-line path are lifted over them as they are written. All
// steps work on the builder's output list in place.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/engine/SupportPathProcessing.h"
#include "toolpath/engine/SupportSplice.h"

#include <vector>

struct ContourParam;

namespace OffsetEngine {

using SupportPathProcessingNewNew::SupportProfile;
using ProfileList = std::vector<SupportProfile>;

// What a helix lap needs of the builder: the contour loop and its XY
// perimeter, the operation, the tab profiles and the output list.
struct HelixContext
{
    const std::vector<PathVertex>& loop;
    const double& perimeter;
    const ContourParam& param;
    const ProfileList& profiles;
    std::vector<PathVertex>& out;
};

// One profile per cuboid tab (shape 0) and triangle tab (shape 1), in list
// order; point tabs are skipped. Each reaches half the tab's thickness
// across the path. Throws through the profile engine's `fail` for any other
// kind of tab.
ProfileList collectSupportProfiles(const SupportList& supports);

// The polygon's points as cuts at the working height; a closed polygon's
// loop ends where it starts.
std::vector<PathVertex> contourLoopVertices(const glm::polygon& polygon);

// Appends a cut at the polygon's first point at the working height unless
// the output already ends there (closed polygons only).
void closePassAtContourStart(std::vector<PathVertex>& out, size_t start,
                             const glm::polygon& polygon);

// Closes the contour's passes written from `start` on and lifts them over
// the tabs along the contour.
void liftContourPasses(const ProfileList& profiles, std::vector<PathVertex>& out, size_t start,
                       const glm::polygon& polygon);

// One lap around the loop whose height runs linearly with the arc length
// from `start` to `end` (never below the end depth with `floor`), lifted
// over the tabs and appended to the output. Nothing of a failing lap is
// appended.
void addHelixLoop(const HelixContext& context, bool rapidFirst, bool floor, double start,
                  double end);

// Lifts every run of cuts of the path over the tabs.
void liftPassesByKinds(const ProfileList& profiles, std::vector<PathVertex>& path);

// Starts every run of cuts with a cut at the place of the vertex leading
// into it.
void insertFeedEntryVertices(std::vector<PathVertex>& out);

} // namespace OffsetEngine
