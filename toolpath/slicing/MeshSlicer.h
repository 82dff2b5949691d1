#pragma once
// Slicing of scene meshes with parallel planes along any direction, and the
// outline, conversion and corner-normal operations that work with its
// contours. A plain value type: set a mesh or meshes, run one operation,
// read the result. The meshes stay the scene's; the slicer only points to
// them. The work lives in free functions beside this file (the slicing
// core in IncrementalSlicing and RayCasting, the runs in SlicerRuns, the
// rest in SlicerNormals, SlicerPolygons, SlicerConversions and
// SlicerLargestContour); the members below are thin calls.
//
// The active coordinate system and the main scene come from the installed
// SceneView: without a view, or without an active coordinate-system node,
// the world frame is used, and without a view no preview is drawn.
// Operations that make meshes run where GL buffers may be made (no context
// is needed until they are drawn).

#include "toolpath/slicing/IncrementalSlicing.h"
#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/Aabb.h"
#include "geometry/Polygon.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

class Mesh;
class PathGenerator;
class Scene;
struct ContourParam;
struct StlModel;
struct TriangleData;

class MeshSlicer
{
public:
    // --- slicing (runs print their "Plane:" and "polygon size:" lines) ---
    void setMesh(Mesh* mesh);
    // Stores the meshes and recomputes `box` in the active coordinate system.
    void setMeshes(std::vector<Mesh*> meshes);
    const std::vector<std::vector<struct Contour>>& getSliceContours() const
    {
        return sliceContours;
    }
    const std::vector<std::vector<Triangle>>& getSliceTriangles() const { return sliceTriangles; }

    // `mesh` in world space at a uniform step along `direction`; contours in
    // the slicing frame. With `preview`, draws the sections in red and calls
    // extractHeightContour.
    void process(glm::vec3 direction, float step, bool preview);
    // `mesh` in world space at the given heights (sorted ascending here;
    // heights that are not finite are dropped).
    void processMesh(std::vector<float> heights, glm::vec3 direction);
    // Draws the contours of the last run, back in the space they were
    // sliced from, one random colour per contour.
    void extractHeightContour();
    // `meshes` in the active coordinate system at a uniform step: the
    // segment points of every plane keyed by height, and a white preview.
    std::map<float, std::vector<glm::vec3>> processMeshes(double step, glm::vec3 direction);
    // The same at the given heights (taken from the highest to the lowest,
    // sorted so here; heights that are not finite are dropped); no preview.
    std::map<float, std::vector<glm::vec3>> processMeshes(std::vector<float> heights,
                                                          glm::vec3 direction);
    // Box centres of the sections one unit apart along `direction`, in the
    // active coordinate system, ascending along the direction.
    std::vector<glm::vec3> getCenterLine(glm::vec3 direction);
    // The centre line drawn with its sections, for looking at.
    void processMeshesTest(std::vector<float> unused, glm::vec3 direction);
    // Top and bottom of `meshes` above the active coordinate system's origin.
    void getMeshesSize(double& top, double& bottom);
    // Contours at a step of 0.5 into `allContours` and, for each height
    // (above the active origin), that single plane's contours into
    // `contoursByHeight`. Returns an empty list.
    std::vector<glm::polygon>
    processMeshesNew3(double unused, std::vector<float> heights, glm::vec3 direction,
                      std::vector<std::string>& unusedNames,
                      std::vector<ContourParam>& unusedParams, ContourParam unusedParam,
                      double unusedValue, PathGenerator& unusedGenerator,
                      std::vector<std::vector<struct Contour>>& allContours,
                      std::vector<std::vector<struct Contour>>& contoursByHeight);

    // --- corner normals and stepped points ---
    // Unit normals of a closed polygon's corners, out of it or into it; an
    // error line on standard error and an empty list below three corners.
    static std::vector<glm::dvec2> calculateNormals(const std::vector<glm::dvec2>& polygon,
                                                    bool outward);
    // From every corner along its normal in steps up to `distance`, in the
    // active coordinate system (z -999, w 0). A step that is not above 0
    // or not finite gives every corner an empty list; a normal list
    // shorter than the polygon gives an empty result.
    static std::vector<std::vector<glm::vec4>>
    calculatePoints(const std::vector<glm::dvec2>& polygon, const std::vector<glm::dvec2>& normals,
                    double unused, double distance, double step);
    // The point pairs as segments sampled about every 0.05, in the input's
    // coordinates; an unpaired last point is ignored.
    static std::vector<std::vector<glm::vec4>>
    calculatePoints2(const std::vector<glm::dvec2>& points, const std::vector<glm::dvec2>& unused,
                     double unused1, double unused2, double unused3);

    // --- outline polygons, densified to steps of 0.1 to 0.2 ---
    static glm::polygon AABB2Polygon(glm::polygon a, glm::polygon b);
    static glm::polygon getGridMeshePolygon(Scene* scene);
    static glm::polygon getMeshPolygon(Mesh* mesh);
    static glm::polygon getMeshPolygon2(Mesh* mesh);
    static glm::polygon getMeshPolygon3(Mesh* mesh);
    static glm::polygon getMeshPolygon4(Mesh* mesh);
    static std::vector<glm::polygon> getMeshsPolygons(std::vector<Mesh*> meshes);
    // Appends `mesh` to the row (after `head` when the row was empty and the
    // flag clear); a row index out of range changes nothing.
    void processSelectMeshs(std::vector<std::vector<Mesh*>>& rows, Mesh* mesh, Mesh* head,
                            bool& flag, int row);

    // --- conversions; every mesh returned is the caller's ---
    static std::vector<Mesh*> polygonsToMeshs(const std::vector<glm::polygon>& polygons,
                                              bool preview);
    // Throws std::out_of_range for a polygon without points.
    Mesh* GetMeshByPolygon(const glm::polygon& polygon);
    // Sorts each plane's contours by the distance of their first point from
    // the origin (in place), then one outline mesh per contour with points.
    static std::vector<std::vector<Mesh*>>
    ContoursToMeshs(std::vector<std::vector<struct Contour>>& contours);
    static std::vector<struct Contour>
    polygonsToCountours(const std::vector<glm::polygon>& polygons, double height);
    static std::vector<glm::polygon>
    CountoursToPolygons(const std::vector<struct Contour>& contours);
    // Throws std::out_of_range for a model without triangles.
    static Mesh* StlModelToMesh(const StlModel& model);

    // --- the shell building (OuterShellBuild) ---
    // One outer-shell mesh of the list, also made the current `mesh` (the
    // one before is not released); null for an empty list, which changes
    // nothing. STEP model meshes anywhere in the list take the STEP branch
    // over them alone. Prints the branch's time. Throws std::out_of_range,
    // before printing and with `mesh` unchanged, when nothing of the list
    // makes a triangle.
    Mesh* processOriMeshs(const std::vector<Mesh*>& meshes);

    // --- the shell building's conversions (ShellMeshConversions) ---
    // Replaces `patches` with the face patches of the STEP model meshes of
    // the list, with centroids, normals and neighbour lists.
    static void RecoverTriangleDatasFromMeshes(const std::vector<Mesh*>& meshes,
                                               std::vector<TriangleData>& patches);
    // A new triangle mesh of all patches; throws std::out_of_range when no
    // patch has both vertices and indices.
    static Mesh* TriangleDatasToMesh(const std::vector<TriangleData>& patches);
    // Replaces the model's triangles with those of the meshes (an empty list
    // or a null mesh leaves it without any), in world coordinates.
    static void MeshsToStlModel(const std::vector<Mesh*>& meshes, StlModel& model);
    static void MeshToStlModel(Mesh* mesh, StlModel& model);

    // --- largest contour and nesting depth ---
    // The outline mesh of the largest contour of all planes (or the hull of
    // all their points), widened by 1.1 tool radii when `offset`; null when
    // no outline point is left.
    Mesh* GetMaxContourInContours(const std::vector<std::vector<struct Contour>>& contours,
                                  ContourParam param, PathGenerator& generator, bool offset,
                                  bool hull);
    // How many other polygons (of at least 3 points) hold the first point of
    // polygon `index`; -1 for an index out of range, 0 for an empty polygon.
    static int GetPolygonNumberInPolygons(const std::vector<glm::polygon>& polygons, int index);
    static std::vector<int> GetPolygonsNumberInPolygons(const std::vector<glm::polygon>& polygons);
    static int GetContourNumberInContours(const std::vector<struct Contour>& contours, int index);

    glm::AABB box;
    std::vector<Mesh*> meshes;
    Mesh* mesh = nullptr;
    std::vector<std::vector<struct Contour>> sliceContours;
    std::vector<std::vector<Triangle>> sliceTriangles;
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
};

// The contours simplified (Douglas-Peucker in x and y at 0.01) and closed;
// a copy of the input when none remains.
std::vector<struct Contour> getHeightContour(const std::vector<struct Contour>& contours);
// 0 counter-clockwise, 1 clockwise (swapped by `invert`), 2 below three
// corners or an area below 1e-9.
int getPolygonOrientation(const std::vector<glm::dvec2>& polygon, bool invert);
// The segment's y at x; false (height untouched) outside its x range.
bool getIntersectionHeight(const glm::vec2& a, const glm::vec2& b, float x, float& height);
