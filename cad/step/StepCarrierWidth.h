#pragma once
// The width of a fillet or chamfer band between its two rails (the long
// borders of a carrier group): the closest pair of the rails, then samples
// along every rail edge, each measured as the straight chord or as the
// larger setback along the two support planes. Includes OpenCASCADE: only
// for sources inside cad/step.

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace StepFaceSelection {

// One boundary edge of a carrier group.
struct CarrierBoundaryEdge
{
    TopoDS_Edge edge;
    int32_t ownerFace = -1;     // the group face
    int32_t neighbourFace = -1; // the owner outside the group; -1 for a free edge
    double length = 0.0;
    bool isFree = false;
};

// A connected chain of boundary edges of a group.
struct CarrierBoundaryRun
{
    std::vector<CarrierBoundaryEdge> edges;
    int32_t neighbourFace = -1; // the smallest positive neighbour face; -1 none
    double totalLength = 0.0;
    double freeLength = 0.0;
    int32_t sharedEdgeCount = 0;
};

// How a width measurement went. The status and metric words are constant
// texts ("ok", "support_setback", ...).
struct CarrierWidthReport
{
    const char* status = "not_started";
    const char* metricKind = "";
    double exactDistance = 0.0;
    double exactWidth = 0.0;
    double minSampledWidth = 0.0;
    double maxSampledWidth = 0.0;
    double widthTolerance = 0.0;
};

// The point at parameter first + t (last - first) of the edge's 3D curve
// (location applied, orientation ignored); false without a usable curve or
// point.
bool edgePointAtFraction(const TopoDS_Edge& edge, gp_Pnt& point, double t);

// The closest pair of two shapes; false when the computation fails or finds
// nothing finite.
bool closestPointsBetweenShapes(const TopoDS_Shape& shape1, const TopoDS_Shape& shape2,
                                double& distance, gp_Pnt& point1, gp_Pnt& point2);

// The width of separation `s` (rail A side to rail B side): its length, or
// in setback mode the larger of its components along the two support
// planes across their common line. Accepted width vectors are appended.
bool widthMetric(const glm::dvec3& s, bool setbackMode, const glm::dvec3& normalA,
                 const glm::dvec3& normalB, std::vector<glm::dvec3>& widthVectors, double& width);

// The largest width between the rails. `sharedVertex`: the rails meet at
// their ends, so separations within 0.01 are skipped and edges sampled
// densely. Outputs other than the report are written only on success.
bool measureCarrierGroupWidth(const CarrierBoundaryRun& railA, const CarrierBoundaryRun& railB,
                              bool setbackMode, const glm::dvec3& supportNormalA,
                              const glm::dvec3& supportNormalB, bool sharedVertex, double& maxWidth,
                              glm::dvec3& pointA, glm::dvec3& pointB,
                              std::vector<glm::dvec3>& widthVectors, CarrierWidthReport& report);

} // namespace StepFaceSelection
