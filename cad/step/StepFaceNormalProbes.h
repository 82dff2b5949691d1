#pragma once
// Normals of STEP faces: the reference normal of a face, the outward normal
// near a point of one of its edges, and whether two faces meet tangentially
// across an edge. Includes OpenCASCADE: only for sources inside cad/step.

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <glm/vec3.hpp>

#include <limits>

namespace StepFaceSelection {

// The plane's normal, or the surface normal at the raw parameters
// (0.5, 0.5) of any other surface, under the face location and negated for
// a reversed face. Throws Standard_ConstructionError when that normal has
// no length, Standard_NullObject for a face without surface.
glm::dvec3 computeFaceReferenceNormal(const TopoDS_Face& face);

// The two faces meet with at least G1 continuity across the edge (0.1
// degree).
bool isEdgeTangentContinuous(const TopoDS_Edge& edge, const TopoDS_Face& faceA,
                             const TopoDS_Face& faceB);

// The outward unit normal of `face` where its curve of `edge` passes at
// `fraction` of its range (or of the reversed range, whichever lies nearer
// `point`); false when neither lies within the edge tolerance of `point`.
bool faceNormalNearEdgePoint(const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Pnt& point,
                             glm::dvec3& normal, double fraction);

} // namespace StepFaceSelection
