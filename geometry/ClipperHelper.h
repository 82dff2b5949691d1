#pragma once
// 2D contour operations shared by every toolpath generator: layered offsets,
// stroke outlines, contour relations and polygon booleans, over the Clipper2
// layer in geometry/clipper2.
//
// A ring is a list of points joined back to its first point, in open form
// (closing edge implied) or closed form (first point repeated at the end);
// a line is not joined back. Signed area is positive for counter-clockwise
// order with y up; a ring of area >= 0 counts as positive (an outer boundary).

#include "clipper2/Clipper2Core.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Utility {

using Ring = std::vector<glm::dvec2>;
using RingList = std::vector<Ring>;

// Role of one ring of a ring list. Other values leave the ring's order alone.
enum EdgeFlag : std::int32_t {
    EdgeFlagNegative = 0, // a hole: the ring is made negative
    EdgeFlagPositive = 1, // the outer boundary: the ring is made positive
};

struct ContourDef {
    Ring points; // open form
    EdgeFlag flag = EdgeFlagPositive;
};

// Absolute area of a ring in open or closed form; 0 below 2 points.
double calculatePolygonArea(Ring ring);

class ClipperHelper {
public:
    // --- Conversions ------------------------------------------------------
    Ring toCline(const Clipper2Lib::PathD& path, bool closing) const;
    bool isPositive(const Ring& ring) const;

    // --- Layered offsets --------------------------------------------------
    // Level k is the offset of level k - 1; results are rings in open form
    // (generateContour) or closed form (genContour*), level by level.
    RingList generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags,
                             int levels, double offset) const;
    RingList generateContour(const std::vector<ContourDef>& contours, int levels,
                             double offset) const;
    RingList generateContour(const ContourDef& contour, int levels, double offset) const;

    RingList genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                              int levels, double offset) const;
    RingList genContourClosed(const RingList& rings, const std::vector<EdgeFlag>& flags,
                              int levels, double offset, double firstOffset) const;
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

    // --- Parallel union (integer grid of 1/10000) ---------------------------
    RingList unionMeshesFast(const RingList& rings, int unused) const;
    Clipper2Lib::Path64 toPath64(const Ring& ring) const;
    Ring fromPath64(const Clipper2Lib::Path64& path) const;
    RingList fromPaths64(const Clipper2Lib::Paths64& paths) const;
};

} // namespace Utility
