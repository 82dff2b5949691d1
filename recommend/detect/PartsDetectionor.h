#pragma once
// Analyses meshes through their faces: weighted face normals and how
// concentrated their directions are (an entropy over direction bins on the
// unit sphere), the share of horizontal and vertical faces, the faces that
// lie on given planes, and level-by-level comparison of slice contours.
// Holds no state; the work lives in PartsNormals.cpp and PartsPlanes.cpp.

#include "geometry/Polygon.h"
#include "recommend/detect/DetectionPlane.h"
#include "recommend/detect/TriangleTopology.h"
#include "toolpath/slicing/SlicingTypes.h"

#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <utility>
#include <vector>

class Mesh;
class Scene;

// A face's unit normal and the length of its cross product (twice its area).
using NormalSample = std::pair<glm::vec3, double>;
// Unit directions per octant (calcNormalDirection's numbering).
using SphericalBins = std::array<std::vector<glm::vec3>, 8>;

// The faces of the meshes in the scene's current coordinate system and the
// ones that lie on each given plane (keyed by the plane's address in the
// caller's list; a plane without faces has no entry). The faces belong to
// `topology`.
struct PlaneFaces
{
    TopoTriangleMap topology;
    std::map<const glm::plane*, std::vector<TvTopoFace*>> faces;
};

class PartsDetectionor
{
public:
    // Every face of the meshes and their descendants, in their own
    // coordinates; faces without area give no sample.
    std::vector<NormalSample> collectionMeshNormals(const std::vector<Mesh*>& meshes);
    // n directions on a golden-angle spiral, sorted into their octants.
    SphericalBins generateSphericalBinCenters(int n);
    int calcNormalDirection(const glm::vec3& normal);
    // -Σ p ln p over the weight per nearest bin; 0 below a total weight of 1.
    float calculateNormalEntropy(const std::vector<NormalSample>& samples, int n);
    // Slices the first mesh when its normals are concentrated (entropy below
    // 3 over 128 bins). Always true.
    bool detectionParts(const std::vector<Mesh*>& meshes);
    // Groups the first mesh's 1 mm slices into runs of matching levels; the
    // runs are not handed out yet.
    void sliceMesh(const std::vector<Mesh*>& meshes, glm::vec3 direction);
    glm::polygon transContourToPolygon(const struct Contour& contour);
    // Same count and, sorted by their lower bound corner, each pair alike.
    bool compareSliceContours(const std::vector<glm::polygon>& a,
                              const std::vector<glm::polygon>& b);
    // Similar bounds (1 %), areas within 0.01 and less than 10 left of p
    // outside q.
    bool compareContour(const glm::polygon& p, const glm::polygon& q);
    // The weight share of faces with |n.z| below 0.001 or above 0.999; 0
    // below a total weight of 1.
    float detectionHorVertPlanes(const std::vector<Mesh*>& meshes);
    // One welded topology per mesh (points never shared between meshes) in
    // the scene's current coordinate system; the returned map owns it all.
    TopoTriangleMap getTopoFaces(Scene* scene, const std::vector<Mesh*>& meshes);
    // Each face under the first plane it lies on: normals within 0.999
    // and its first point nearer than 1.0.
    PlaneFaces getTrianglesOnPlane(Scene* scene, const std::vector<Mesh*>& meshes,
                                   const std::vector<glm::plane>& planes);
    // The six planes of the meshes' united local bounds; nothing reads them
    // yet.
    void decideGenerator(Scene* scene, const std::vector<Mesh*>& meshes);
    void detectionPartsPlanes(const std::vector<Mesh*>& meshes);
};
