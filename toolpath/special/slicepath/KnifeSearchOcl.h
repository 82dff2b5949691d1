#pragma once
// The knife search on the OpenCL device of the compute rule: the OpenCL
// set of initOpenCL (its kernel refine_bisect and the buffers of one
// batch), made by open() and released with the object. It computes
// what findNonOverCutPositionXyGridTwin computes.

#include "toolpath/special/slicepath/KnifeSearchTwin.h"

#include <memory>

class KnifeSearchOcl
{
public:
    KnifeSearchOcl();
    ~KnifeSearchOcl();
    KnifeSearchOcl(const KnifeSearchOcl&) = delete;
    KnifeSearchOcl& operator=(const KnifeSearchOcl&) = delete;

    // Throws std::runtime_error ("OpenCL error at <step>, code=<status>",
    // or "clBuildProgram failed" after the log on standard error).
    // `radiusSquared` goes to calc, which does not read it.
    void open(int batch, int triangleSlots, float radiusSquared = 0.0f);
    // One contour, as the twin does it; the triangle buffer is replaced
    // when a batch needs more slots than `triangleCapacity`, which then
    // holds exactly that count. Throws as open() does.
    std::vector<glm::vec3> search(const struct Contour& contour, const XyGridHost& grid,
                                  const std::vector<Triangle_CL>& triangles,
                                  const ContourParam& param, int& triangleCapacity,
                                  KnifeSearchTrace* trace = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
