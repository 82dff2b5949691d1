#pragma once
// The slice-path generator: cutter-centre polylines that follow a model
// layer by layer. Its work lives in the files beside this one; the members
// are thin calls.

#include "toolpath/slicing/SlicingTypes.h"
#include "toolpath/special/slicepath/SlicePathClHandles.h"
#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <glm/vec3.hpp>

#include <map>
#include <vector>

class Mesh;
struct ContourParam;
struct KnifeSearchTrace;

class SlicePathGenerator
{
public:
    // Per layer, 0 the highest slicing plane, the polylines found there.
    using LayerMap = std::map<int, std::vector<std::vector<glm::vec3>>>;

    // --- drivers (SlicePathDrivers.cpp) ---
    // The meshes' outer shell sliced every 0.5; each layer's outlines
    // corrected for the cutter radius and searched against the triangles of
    // the layer and the three above it. Every plane gets an entry; no mesh
    // with a geometry gives an empty map. The knife search runs on the
    // OpenCL device of the compute rule; when none works, one line on
    // standard error says why and the processor twins give the same points.
    LayerMap generateSlicePath(const std::vector<Mesh*>& meshes, const ContourParam& param);
    // One slice's outlines searched against `sliceTriangles` touching
    // [z, z + 1.5], z the slice height; flags from the corrected outlines.
    std::vector<struct Contour> generateSlicePath(const std::vector<struct Contour>& contours,
                                                  const ContourParam& param);
    // Each mesh sliced every 1.0 and searched on the host against a height
    // map of all the meshes at 0.05 (heights shifted above 0 by the lowest
    // z of all meshes, and back). The int is not used. OpenCL failures of
    // the height map fall back to its processor twin.
    LayerMap generateSingleSlicePath(const std::vector<Mesh*>& meshes, const ContourParam& param,
                                     int unused);
    // The host bisection of one slice against a height map of `cell` and a
    // cutter footprint of N x N points.
    std::vector<struct Contour>
    testGenerateSlicePath(const std::vector<struct Contour>& contours, const ContourParam& param,
                          const glm::vec3& origin, float cell, const std::vector<float>& heightMap,
                          int width, int height, const std::vector<glm::vec3>& footprint, int N);

    // --- knife search with host bisection (KnifeSearchHostBisection.cpp) ---
    // The contour's samples in batches of `batch`, candidates chosen by
    // intersect_aabb (the caller has bound its three buffers, see
    // prepareAabbCandidates) against the batch's box widened by 3r + 2, and
    // ten bisection steps on the host over calc's nearest points; what
    // findNonOverCutPositionGpuTwin computes. The buffers come from
    // initOpenCL with `batch` samples; the two passed by reference are
    // replaced when the candidates, or a capacity larger than they hold,
    // need more room, `triangleCapacity` then holding exactly the count.
    // Throws std::runtime_error for a failed OpenCL call, as initOpenCL.
    std::vector<glm::vec3>
    findNonOverCutPositionGpu(const struct Contour& contour, cl_context context,
                              cl_command_queue queue, cl_kernel calcKernel, cl_mem pointsBuffer,
                              cl_mem& trianglesBuffer, cl_mem& closestInfosBuffer, int batch,
                              int& triangleCapacity, cl_kernel aabbKernel, cl_mem boxBuffer,
                              cl_mem aabbTrianglesBuffer, cl_mem aabbResultBuffer,
                              const std::vector<Triangle_CL>& triangles, const ContourParam& param,
                              KnifeSearchTrace* trace = nullptr) const;

    // --- slice triangles ---
    void setSliceTriangles(const std::vector<std::vector<Triangle>>& layers);
    // The triangles of all layers whose height range meets [zLow, zHigh],
    // each once under the fuzzy order.
    std::vector<Triangle> selectActiveTriangles(float zLow, float zHigh) const;
    // Heights (ascending, 0.001 apart at least) of upward faces totalling
    // more than one square unit, in the meshes' and their children's own
    // coordinates.
    std::vector<float> getHorPlanePositions(const std::vector<Mesh*>& meshes) const;

    std::vector<std::vector<Triangle>> sliceTriangles;

    // Each outer-flagged contour grown by `radius` on its own (holes left
    // out, nothing merged), flags copied, at the height of the first input
    // point. An empty list, or a first contour without points, gives none.
    std::vector<struct Contour> unionSliceContours(const std::vector<struct Contour>& contours,
                                                   float radius) const;

    // For every point, the height of the highest triangle above its x and
    // y less `shift`, or -10000 where none lies above 0. Empty when either
    // list is. Runs on the OpenCL device of the compute rule; when none
    // works, one line on standard error names the failure and the
    // processor twin gives the same heights.
    std::vector<float> generateHeightMap(const std::vector<Point_CL>& points,
                                         const std::vector<Triangle_CL>& triangles,
                                         float shift) const;
    // The cutter's footprint on a square grid of `step` round its centre,
    // row by row from (-r, -r): z 0 inside the radius, 10000 outside.
    // Empty for a step that is not positive.
    std::vector<glm::vec3> generateKniefHeightMap(const ContourParam& param, float step) const;

    // Whether the cutter of `param` standing at `cutter` with its tip at
    // height z touches the model point q, by cutter type (KnifeChecks.h);
    // the half angle is in degrees.
    bool checkKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                             const ContourParam& param) const;
    bool checkBallKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                 const ContourParam& param) const;
    bool checkFlatKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                 const ContourParam& param) const;
    bool checkTraperKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                   const ContourParam& param) const;
};
