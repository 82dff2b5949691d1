// The ClipperHelper facade: every member hands over to the free function
// that holds the work, in the file named after its topic. Only the
// first-contour cache is the class's own.
#include "geometry/ClipperHelper.h"

#include "geometry/ClosedContourMap.h"
#include "geometry/ContourConversion.h"
#include "geometry/ContourOffset.h"
#include "geometry/ContourRelations.h"
#include "geometry/NestedGroups.h"
#include "geometry/OpenContourMap.h"
#include "geometry/ParallelUnion.h"
#include "geometry/PathUtilities.h"
#include "geometry/PointMath.h"
#include "geometry/PolygonBoolean.h"
#include "geometry/PolygonCrossing.h"
#include "geometry/RecursiveOffset.h"
#include "geometry/RibbonSplit.h"
#include "geometry/StrokeOutline.h"

#include <iostream>

namespace Utility {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

// --- Conversions ----------------------------------------------------------

Ring ClipperHelper::toCline(const PathD& path, bool closing) const
{
    return contour::toRing(path, closing);
}

bool ClipperHelper::isPositive(const Ring& ring) const
{
    return contour::isPositive(ring);
}

// --- Layered offsets ------------------------------------------------------

RingList ClipperHelper::generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                        int levels, double offset) const
{
    return contour::generateContour(rings, flags, levels, offset);
}

RingList ClipperHelper::generateContour(const std::vector<ContourDef>& contours, int levels,
                                        double offset) const
{
    return contour::generateContour(contours, levels, offset);
}

RingList ClipperHelper::generateContour(const ContourDef& def, int levels, double offset) const
{
    // The single definition is wrapped in a list of one. Naming the vector type selects the
    // overload for definitions, so this call and the list version run the same code.
    return contour::generateContour(std::vector<ContourDef>{def}, levels, offset);
}

RingList ClipperHelper::genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                         int levels, double offset) const
{
    // The step is passed twice, so the first level uses the same distance as the later ones: an
    // offset of 0.4 arrives as 0.4 and 0.4. The overload below lets the caller choose the first
    // distance separately.
    return contour::closedLevels(rings, flags, levels, offset, offset);
}

RingList ClipperHelper::genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                                         int levels, double offset, double firstOffset) const
{
    // The step comes before the first offset here and in the other layered calls. Both are
    // doubles, so swapping them still compiles and only shows in the resulting geometry.
    return contour::closedLevels(rings, flags, levels, offset, firstOffset);
}

// Shortcut for one ring: it builds a list of one ring and a list of one flag, which keeps the two
// lists the same length. The ring is always passed with EdgeFlagPositive; a ring that needs
// another flag has to go through genContourClosed.
RingList ClipperHelper::genContourClosedFast(const Ring& ring, int levels, double offset) const
{
    return contour::closedLevels(RingList{ring}, {EdgeFlagPositive}, levels, offset, offset);
}

RingList ClipperHelper::genContourClosedFast(const Ring& ring, int levels, double offset,
                                             double firstOffset) const
{
    return contour::closedLevels(RingList{ring}, {EdgeFlagPositive}, levels, offset, firstOffset);
}

RingList ClipperHelper::genContourOpen(const RingList& lines, int levels, double offset) const
{
    // Open lines carry no edge flags, so unlike the closed version there is no second list to keep
    // in step with the first. The repeated offset again makes the first distance equal to the
    // step.
    return contour::openLevels(lines, levels, offset, offset);
}

RingList ClipperHelper::genContourOpen(const RingList& lines, int levels, double offset,
                                       double firstOffset) const
{
    return contour::openLevels(lines, levels, offset, firstOffset);
}

RingList ClipperHelper::genContourOpenFast(const Ring& line, int levels, double offset) const
{
    return contour::openLevels(RingList{line}, levels, offset, offset);
}

RingList ClipperHelper::genContourOpenFast(const Ring& line, int levels, double offset,
                                           double firstOffset) const
{
    // The one-line form calls the same free function as the list form, so a change to openLevels
    // reaches all four open variants at once.
    return contour::openLevels(RingList{line}, levels, offset, firstOffset);
}

// --- Point helpers of Clipper2 points --------------------------------------

double ClipperHelper::DistSq(const PointD& a, const PointD& b)
{
    return contour::distSq(a, b);
}

double ClipperHelper::Dot(const PointD& a, const PointD& b)
{
    return contour::dot(a, b);
}

PointD ClipperHelper::Sub(const PointD& a, const PointD& b)
{
    return contour::sub(a, b);
}

int ClipperHelper::SafeIndex(int i, int n)
{
    return contour::wrapIndex(i, n);
}

int ClipperHelper::FindCutIndex(const PathD& path, const PointD& p)
{
    return contour::findCutIndex(path, p);
}

double ClipperHelper::DistToLine(const PointD& p, const PointD& a, const PointD& b)
{
    return contour::distanceToLine(p, a, b);
}

double ClipperHelper::GetProjectionT(const PointD& p, const PointD& a, const PointD& b)
{
    return contour::projectionParameter(p, a, b);
}

// --- Stroke outlines and self-union ----------------------------------------

RingList ClipperHelper::genContourSimple(const Ring& line, double width) const
{
    return contour::strokeOutline(line, width);
}

RingList ClipperHelper::genContourUnion(const Ring& ring) const
{
    return contour::selfUnion(ring);
}

Ring ClipperHelper::generateLineContour(const Ring& ring, double offset) const
{
    return contour::singleOffset(ring, offset);
}

// --- Contour relations and ring queries ------------------------------------

int ClipperHelper::getPathesPositionalRelationship(PathD a, PathD b) const
{
    // Both paths were taken by value, so the free function works on this call's own copies and the
    // caller's paths stay as they were, at the price of copying them on each call.
    return contour::positionalRelationship(a, b);
}

// Rings are converted to Clipper2 paths first and then compared as in the path version above, so
// the meaning of the integer result is decided in one place for both.
int ClipperHelper::getCLinesPositionalRelationship(Ring a, Ring b) const
{
    return contour::positionalRelationship(contour::toPathD(a), contour::toPathD(b));
}

bool ClipperHelper::DoesACoverB(const PathsD& a, const PathsD& b) const
{
    return contour::covers(a, b);
}

// The segment is given as its two end points, (x1, y1) and (x2, y2). The hit path is a reference
// to the caller's object and is handed on as it is, without being cleared here.
bool ClipperHelper::isIntersection(const PathsD& contours, double x1, double y1, double x2,
                                   double y2, PathD& hit) const
{
    return contour::segmentMeetsContour(contours, x1, y1, x2, y2, hit);
}

bool ClipperHelper::updateCLineObject(PathD& ring, double x, double y) const
{
    contour::rotateToNearest(ring, x, y);
    // The result is true whatever rotateToNearest did, even for an empty ring, so callers can't
    // learn from it whether the ring changed. The ring itself is edited in place.
    return true;
}

// --- Polygon booleans ------------------------------------------------------

RingList ClipperHelper::unionMesh(const Ring& a, const Ring& b) const
{
    return contour::unionOfTwo(a, b);
}

RingList ClipperHelper::subtractMesh(const Ring& a, const Ring& b) const
{
    return contour::subtractRing(a, b);
}

// The type of the second argument alone picks between this overload and the next: true selects the
// orientation version, while 1 selects the body count version. An unsigned or size_t argument
// converts equally well to both and is rejected as ambiguous, so cast a container's size to int.
RingList ClipperHelper::unionMeshes(const RingList& rings, bool keepOrientation) const
{
    return contour::unionRings(rings, keepOrientation);
}

RingList ClipperHelper::unionMeshes(const RingList& rings, int bodyCount) const
{
    return contour::unionBodies(rings, bodyCount);
}

// Takes the same arguments as the body count version of unionMeshes but runs a separate free
// function, so a change to one of them does not carry over to the other.
RingList ClipperHelper::unionMeshes_Precision2(const RingList& rings, int bodyCount) const
{
    return contour::unionBodiesAtCountPrecision(rings, bodyCount);
}

RingList ClipperHelper::unionMeshes2(const RingList& rings, int /*unused*/) const
{
    // Only the rings reach the work; the integer has no name and no influence, so calls with 1 and
    // with 10 give the same result.
    return contour::unionClosingGaps(rings);
}

// Neither trailing argument is passed on. They only take part in matching the call, so changing
// their values can't change the intersection.
RingList ClipperHelper::intersectMeshes(const RingList& rings, int /*unused*/,
                                        bool /*unusedFlag*/) const
{
    return contour::intersectFirstTwo(rings);
}

// The order of the arguments matters, since a difference is not symmetric: the clips are taken
// away from the subjects, and exchanging the lists gives another shape.
RingList ClipperHelper::differenceMesh(const RingList& subjects, const RingList& clips) const
{
    return contour::differenceOf(subjects, clips);
}

// Works on the caller's path in place; keep a copy first if the uncleaned points are still needed.
void ClipperHelper::CleanPathD(PathD& path, double minDist) const
{
    contour::cleanPath(path, minDist);
}

double ClipperHelper::AreaPathD(const PathD& path) const
{
    return contour::absoluteArea(path);
}

// --- Recursive nested-contour offsetting -----------------------------------

void ClipperHelper::getContourRecursiveV(std::vector<PathsD>& holeChains,
                                         std::vector<PathsD>& outerChains, const PathsD& contours,
                                         int levelCount, int remainingLevels, double offset,
                                         int precision, PathsD linkBarrier, double fallbackOffset,
                                         double clineMargin)
{
    // firstClines is the one piece of state the members here share: both recursive variants and
    // the closed contour maps hand it over. None of these functions resets it beforehand, so it
    // enters with whatever the object already holds. The barrier was taken by value and is moved
    // on, which spares a second copy, but linkBarrier must not be read after this call.
    contour::nestedLevelsCounted(firstClines, holeChains, outerChains, contours, levelCount,
                                 remainingLevels, offset, precision, std::move(linkBarrier),
                                 fallbackOffset, clineMargin);
}

// Two bools stand side by side, and only the first one, firstLevel, is passed on. Exchanging them
// compiles, yet the intended value would then be dropped. This variant also takes no separate
// level count, just the remaining levels.
void ClipperHelper::getContourRecursive(std::vector<PathsD>& holeChains,
                                        std::vector<PathsD>& outerChains, const PathsD& contours,
                                        int remainingLevels, double offset, bool firstLevel,
                                        bool /*ignoredFlag*/, int precision, PathsD linkBarrier,
                                        double fallbackOffset, double clineMargin)
{
    contour::nestedLevelsFlagged(firstClines, holeChains, outerChains, contours, remainingLevels,
                                 offset, firstLevel, precision, std::move(linkBarrier),
                                 fallbackOffset, clineMargin);
}

// --- Closed contour maps ---------------------------------------------------

ContourMap ClipperHelper::genContourClosedMap(const RingList& contours,
                                              const std::vector<EdgeFlag>& edgeFlags, int maxcount,
                                              double offset, double offset_first,
                                              double sencond_radio)
{
    // Uses the object's firstClines, which is why this member is not const while the open maps
    // are. Calls on one object therefore can't be assumed independent of each other, for instance
    // when they come from several threads.
    return contour::closedContourMap(firstClines, contours, edgeFlags, maxcount, offset,
                                     offset_first, sencond_radio);
}

ContourMap ClipperHelper::genContourClosedMapFast(const Ring& ring, int maxcount, double offset,
                                                  double offset_first, double sencond_radio)
{
    // Printed on each call before any work starts. std::endl also flushes the stream, so calling
    // this in a tight loop costs more than the geometry alone; genContourClosedMapFastNew prints
    // nothing.
    std::cout << "offset=" << offset << ",offset_first=" << offset_first
              << ",sencond_radio=" << sencond_radio << ",maxcount=" << maxcount << std::endl;
    // Goes through the member rather than the free function, so the single-ring form picks up
    // firstClines in the same way as the list form. One ring is paired with one flag.
    return genContourClosedMap({ring}, {EdgeFlagPositive}, maxcount, offset, offset_first,
                               sencond_radio);
}

ContourMap ClipperHelper::genContourClosedMapNew(const RingList& contours,
                                                 const std::vector<EdgeFlag>& edgeFlags,
                                                 int maxcount, double offset, double offset_first,
                                                 double sencond_radio)
{
    // Same arguments and same cache as genContourClosedMap, but another free function does the
    // work. An object used for both kinds of map passes the same firstClines to each of them.
    return contour::closedContourMapByRole(firstClines, contours, edgeFlags, maxcount, offset,
                                           offset_first, sencond_radio);
}

ContourMap ClipperHelper::genContourClosedMapFastNew(const Ring& ring, int maxcount, double offset,
                                                     double offset_first, double sencond_radio)
{
    return genContourClosedMapNew({ring}, {EdgeFlagPositive}, maxcount, offset, offset_first,
                                  sencond_radio);
}

// --- Open contour maps -----------------------------------------------------

ContourMap ClipperHelper::genContourOpenMap(const RingList& contours, int maxcount, double offset,
                                            double offset_first) const
{
    // No cache, no edge flags and no second ratio are involved here: the result comes from the
    // four arguments, and the object's own state plays no part.
    return contour::openContourMap(contours, maxcount, offset, offset_first);
}

ContourMap ClipperHelper::genContourOpenMapFast(const Ring& ring, int maxcount, double offset,
                                                double offset_first) const
{
    return contour::openContourMap({ring}, maxcount, offset, offset_first);
}

ContourMap ClipperHelper::genContourOpenMapNew(const RingList& contours, int maxcount,
                                               double offset, double offset_first) const
{
    return contour::openContourMapAlongLine(contours, maxcount, offset, offset_first);
}

ContourMap ClipperHelper::genContourOpenMapFastNew(const Ring& ring, int maxcount, double offset,
                                                   double offset_first) const
{
    // Wraps the line in a list of one and calls the function that genContourOpenMapNew uses, so
    // both give the same map for a single line.
    return contour::openContourMapAlongLine({ring}, maxcount, offset, offset_first);
}

// Told apart from the path version by its polygon list and by the missing output path: this one
// answers only yes or no and can't report where the segment meets an outline.
bool ClipperHelper::isIntersection(const std::vector<glm::polygon>& polygons, double x1, double y1,
                                   double x2, double y2) const
{
    return contour::segmentCrossesPolygons(polygons, x1, y1, x2, y2);
}

// --- Ribbon splitting and arc trimming --------------------------------------

RibbonSplitResult ClipperHelper::SplitRibbon(const PathD& referenceLine,
                                             const PathsD& outlines) const
{
    return contour::splitRibbon(referenceLine, outlines);
}

// The side comes first and the reference line second, whereas SplitRibbon takes its reference line
// first. Both are plain paths here, so the compiler won't notice if they are exchanged.
PathD ClipperHelper::TrimArcsByProjection(const PathD& side, const PathD& referenceLine,
                                          double bandWidth) const
{
    return contour::trimArcsByProjection(side, referenceLine, bandWidth);
}

// --- Nested group flattening -----------------------------------------------

ContourMap ClipperHelper::FlattenNestedGroups(const RingList& rings) const
{
    return contour::flattenNestedGroups(rings);
}

// Results go into the caller's groups vector, which is passed on without being emptied here. The
// node is only read, through a pointer to const, and stays the property of the tree it belongs to.
void ClipperHelper::FlattenFromNode(const Clipper2Lib::PolyPathD* node,
                                    std::vector<PathsD>& groups) const
{
    contour::flattenFromNode(node, groups);
}

ContourMap ClipperHelper::FlattenNestedGroupsByArea(const RingList& rings, bool ascending) const
{
    return contour::flattenNestedGroupsByArea(rings, ascending);
}

// The returned list and the chains hold raw pointers that own nothing. A Clipper2 tree destroys
// its child nodes along with itself, so the tree behind node has to outlive any use of either
// container.
std::vector<const Clipper2Lib::PolyPathD*> ClipperHelper::CollectChainByArea(
    const Clipper2Lib::PolyPathD* node,
    std::vector<std::vector<const Clipper2Lib::PolyPathD*>>& chains) const
{
    return contour::collectChainByArea(node, chains);
}

// --- Path utilities and silhouette hull -------------------------------------

RingList ClipperHelper::projectSilhouetteConvexHull(const RingList& rings) const
{
    return contour::convexHullOfRings(rings);
}

// Takes rings but returns Clipper2 paths, unlike the hull function above. A caller that needs
// rings again can convert each path with toCline, choosing there whether it should be closed.
PathsD ClipperHelper::TranslatePath(const RingList& rings, double distance, bool rightSide) const
{
    return contour::translatePaths(rings, distance, rightSide);
}

PathsD ClipperHelper::RemoveSelfIntersections(const PathsD& paths) const
{
    return contour::removeSelfIntersections(paths);
}

double ClipperHelper::GetDistance(const PointD& a, const PointD& b) const
{
    return contour::pointDistance(a, b);
}

// --- Parallel union --------------------------------------------------------

RingList ClipperHelper::unionMeshesFast(const RingList& rings, int /*unused*/) const
{
    // The integer is ignored here too. It lets a call written for the body count version of
    // unionMeshes switch to this one by name alone, but the count then has no effect.
    return contour::unionFast(rings);
}

// Path64 stores 64-bit integer points, so fractions survive only as far as the conversion scales
// them up. Whatever scaling this direction applies, fromPath64 and fromPaths64 have to undo it;
// change the three together, or rings come back at another size.
Clipper2Lib::Path64 ClipperHelper::toPath64(const Ring& ring) const
{
    return contour::toPath64(ring);
}

Ring ClipperHelper::fromPath64(const Clipper2Lib::Path64& path) const
{
    return contour::fromPath64(path);
}

RingList ClipperHelper::fromPaths64(const Clipper2Lib::Paths64& paths) const
{
    return contour::fromPaths64(paths);
}

} // namespace Utility
