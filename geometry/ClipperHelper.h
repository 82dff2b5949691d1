#pragma once
// 2D contour operations shared by every toolpath generator: layered offsets,
// stroke outlines, contour relations and polygon booleans, over the Clipper2
// layer in geometry/clipper2.
//
// ClipperHelper is a facade: each member hands over to a free function of
// Utility::contour declared in the header of its topic (ContourOffset.h,
// PolygonBoolean.h, ...), where new contour code goes too. The class itself
// holds only the first-contour cache.
//
// A ring is a list of points joined back to its first point, in open form
// (closing edge implied) or closed form (first point repeated at the end);
// a line is not joined back. Signed area is positive for counter-clockwise
// order with y up; a ring of area >= 0 counts as positive (an outer boundary).

#include "geometry/clipper2/Clipper2Core.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace glm {
struct polygon;
}

namespace Utility {

using Ring = std::vector<glm::dvec2>;
using RingList = std::vector<Ring>;

// Role of one ring of a ring list. Other values leave the ring's order alone.
enum EdgeFlag : std::int32_t {
    EdgeFlagNegative = 0, // a hole: the ring is made negative
    EdgeFlagPositive = 1, // the outer boundary: the ring is made positive
};

struct ContourDef
{
    Ring points; // open form
    EdgeFlag flag = EdgeFlagPositive;
};

// Rings by key: chain number, outer/hole role or group number.
using ContourMap = std::map<int, RingList>;

// Both sides of a band outline cut apart at the ends of its reference line.
struct RibbonSplitResult
{
    bool success = false;
    std::string error; // empty on success
    Clipper2Lib::PathD first;
    Clipper2Lib::PathD second;
};

// A chain of nested rings ordered by area (nested group flattening).
struct AreaGroup
{
    std::vector<const Clipper2Lib::PolyPathD*> nodes; // ascending area
    double maxArea = 0.0;
    double minArea = 0.0;
    const Clipper2Lib::PolyPathD* maxNode = nullptr;
    const Clipper2Lib::PolyPathD* minNode = nullptr;
};

// Absolute area of a ring in open or closed form; 0 below 2 points.
double calculatePolygonArea(Ring ring);

class ClipperHelper
{
public:
    // --- Conversions ------------------------------------------------------
    Ring toCline(const Clipper2Lib::PathD& path, bool closing) const;
    bool isPositive(const Ring& ring) const;

    // --- Layered offsets --------------------------------------------------
    // Level k is the offset of level k - 1; results are rings in open form
    // (generateContour) or closed form (genContour*), level by level.
    RingList generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                             double offset) const;
    RingList generateContour(const std::vector<ContourDef>& contours, int levels,
                             double offset) const;
    RingList generateContour(const ContourDef& contour, int levels, double offset) const;

    RingList genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                              double offset) const;
    RingList genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                              double offset, double firstOffset) const;
    RingList genContourClosedFast(const Ring& ring, int levels, double offset) const;
    RingList genContourClosedFast(const Ring& ring, int levels, double offset,
                                  double firstOffset) const;

    RingList genContourOpen(const RingList& lines, int levels, double offset) const;
    RingList genContourOpen(const RingList& lines, int levels, double offset,
                            double firstOffset) const;
    RingList genContourOpenFast(const Ring& line, int levels, double offset) const;
    RingList genContourOpenFast(const Ring& line, int levels, double offset,
                                double firstOffset) const;

    // --- Point helpers of Clipper2 points ----------------------------------
    static double DistSq(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b);
    static double Dot(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b);
    static Clipper2Lib::PointD Sub(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b);
    static int SafeIndex(int i, int n);
    static int FindCutIndex(const Clipper2Lib::PathD& path, const Clipper2Lib::PointD& p);
    static double DistToLine(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                             const Clipper2Lib::PointD& b);
    static double GetProjectionT(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                                 const Clipper2Lib::PointD& b);

    // --- Stroke outlines and self-union ------------------------------------
    RingList genContourSimple(const Ring& line, double width) const;
    RingList genContourUnion(const Ring& ring) const;
    Ring generateLineContour(const Ring& ring, double offset) const;

    // --- Contour relations and ring queries --------------------------------
    // Relation code: 0 separate, 1 a inside b, 2 b inside a, 3 any other case.
    // Throws std::out_of_range for an empty contour.
    int getPathesPositionalRelationship(Clipper2Lib::PathD a, Clipper2Lib::PathD b) const;
    int getCLinesPositionalRelationship(Ring a, Ring b) const;
    bool DoesACoverB(const Clipper2Lib::PathsD& a, const Clipper2Lib::PathsD& b) const;
    bool isIntersection(const Clipper2Lib::PathsD& contours, double x1, double y1, double x2,
                        double y2, Clipper2Lib::PathD& hit) const;
    bool updateCLineObject(Clipper2Lib::PathD& ring, double x, double y) const;

    // --- Polygon booleans --------------------------------------------------
    RingList unionMesh(const Ring& a, const Ring& b) const;
    RingList subtractMesh(const Ring& a, const Ring& b) const;
    RingList unionMeshes(const RingList& rings, bool keepOrientation) const;
    RingList unionMeshes(const RingList& rings, int bodyCount) const;
    RingList unionMeshes_Precision2(const RingList& rings, int bodyCount) const;
    RingList unionMeshes2(const RingList& rings, int unused) const;
    RingList intersectMeshes(const RingList& rings, int unused, bool unusedFlag) const;
    RingList differenceMesh(const RingList& subjects, const RingList& clips) const;
    void CleanPathD(Clipper2Lib::PathD& path, double minDist) const;
    double AreaPathD(const Clipper2Lib::PathD& path) const;

    // --- First-contour cache -----------------------------------------------
    // The only state of the class: the closed maps and the recursive offset
    // append the first rings of a run; callers clear it before and copy it after.
    RingList getFirstClines() const { return firstClines; }
    void clearFirstClines() { firstClines.clear(); }

    // --- Recursive nested-contour offsetting (appends to firstClines) ------
    void getContourRecursiveV(std::vector<Clipper2Lib::PathsD>& holeChains,
                              std::vector<Clipper2Lib::PathsD>& outerChains,
                              const Clipper2Lib::PathsD& contours, int levelCount,
                              int remainingLevels, double offset, int precision,
                              Clipper2Lib::PathsD linkBarrier, double fallbackOffset,
                              double clineMargin);
    void getContourRecursive(std::vector<Clipper2Lib::PathsD>& holeChains,
                             std::vector<Clipper2Lib::PathsD>& outerChains,
                             const Clipper2Lib::PathsD& contours, int remainingLevels,
                             double offset, bool firstLevel, bool ignoredFlag, int precision,
                             Clipper2Lib::PathsD linkBarrier, double fallbackOffset,
                             double clineMargin);

    // --- Closed contour maps (append to firstClines) -----------------------
    // Keys are chain numbers; every ring in closed form, in cutting order.
    ContourMap genContourClosedMap(const RingList& contours, const std::vector<EdgeFlag>& edgeFlags,
                                   int maxcount, double offset, double offset_first,
                                   double sencond_radio);
    ContourMap genContourClosedMapFast(const Ring& contour, int maxcount, double offset,
                                       double offset_first, double sencond_radio);
    // Key 0: every outer ring, key 1: every hole ring, each in chain order.
    ContourMap genContourClosedMapNew(const RingList& contours,
                                      const std::vector<EdgeFlag>& edgeFlags, int maxcount,
                                      double offset, double offset_first, double sencond_radio);
    ContourMap genContourClosedMapFastNew(const Ring& contour, int maxcount, double offset,
                                          double offset_first, double sencond_radio);

    // --- Open contour maps (key 0 only, rings in open form) -----------------
    ContourMap genContourOpenMap(const RingList& contours, int maxcount, double offset,
                                 double offset_first) const;
    ContourMap genContourOpenMapFast(const Ring& contour, int maxcount, double offset,
                                     double offset_first) const;
    ContourMap genContourOpenMapNew(const RingList& contours, int maxcount, double offset,
                                    double offset_first) const;
    ContourMap genContourOpenMapFastNew(const Ring& contour, int maxcount, double offset,
                                        double offset_first) const;
    // True when the segment meets an edge of any polygon (each taken as closed).
    bool isIntersection(const std::vector<glm::polygon>& polygons, double x1, double y1, double x2,
                        double y2) const;

    // --- Ribbon splitting and arc trimming ----------------------------------
    RibbonSplitResult SplitRibbon(const Clipper2Lib::PathD& referenceLine,
                                  const Clipper2Lib::PathsD& outlines) const;
    Clipper2Lib::PathD TrimArcsByProjection(const Clipper2Lib::PathD& side,
                                            const Clipper2Lib::PathD& referenceLine,
                                            double bandWidth) const;

    // --- Nested group flattening -------------------------------------------
    ContourMap FlattenNestedGroups(const RingList& rings) const;
    void FlattenFromNode(const Clipper2Lib::PolyPathD* node,
                         std::vector<Clipper2Lib::PathsD>& groups) const;
    ContourMap FlattenNestedGroupsByArea(const RingList& rings, bool ascending) const;
    std::vector<const Clipper2Lib::PolyPathD*>
    CollectChainByArea(const Clipper2Lib::PolyPathD* node,
                       std::vector<std::vector<const Clipper2Lib::PolyPathD*>>& chains) const;

    // --- Path utilities and silhouette hull ---------------------------------
    RingList projectSilhouetteConvexHull(const RingList& rings) const;
    Clipper2Lib::PathsD TranslatePath(const RingList& rings, double distance, bool rightSide) const;
    Clipper2Lib::PathsD RemoveSelfIntersections(const Clipper2Lib::PathsD& paths) const;
    double GetDistance(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b) const;

    // --- Parallel union (integer grid of 1/10000) ---------------------------
    RingList unionMeshesFast(const RingList& rings, int unused) const;
    Clipper2Lib::Path64 toPath64(const Ring& ring) const;
    Ring fromPath64(const Clipper2Lib::Path64& path) const;
    RingList fromPaths64(const Clipper2Lib::Paths64& paths) const;

private:
    RingList firstClines;
};

} // namespace Utility
