/*
 * Finds the bounding box of a triangle list by bounding index ranges of it as separate pool tasks
 * and merging the partial boxes in the calling thread. The tasks only read the shared list and
 * each fills its own box, so they need no lock.
 */
#include "geometry/GetBndBox.h"

#include "geometry/StlNumbers.h"
#include "geometry/ThreadPool.h"

namespace {

BoundingBox boundsOf(const std::vector<Triangle_T>& triangles, int begin, int end)
{
    BoundingBox box;
    for (int k = begin; k < end; ++k) {
        const Triangle_T& t = triangles[static_cast<size_t>(k)];
        box.xMin = Utility::min(t.p0.x, t.p1.x, t.p2.x, box.xMin);
        box.xMax = Utility::max(t.p0.x, t.p1.x, t.p2.x, box.xMax);
        box.yMin = Utility::min(t.p0.y, t.p1.y, t.p2.y, box.yMin);
        box.yMax = Utility::max(t.p0.y, t.p1.y, t.p2.y, box.yMax);
        box.zMin = Utility::min(t.p0.z, t.p1.z, t.p2.z, box.zMin);
        box.zMax = Utility::max(t.p0.z, t.p1.z, t.p2.z, box.zMax);
    }
    return box;
}

} // namespace

BoundingBox GetBndBox::forTriangles(const std::vector<Triangle_T>& triangles)
{
    BoundingBox result;
    ThreadPool pool(11);
    std::vector<std::future<BoundingBox>> parts;
    // std::cref avoids a copy of the list per task, so the caller's vector must stay unchanged
    // until the results are collected below.
    for (const auto& [begin, end] : ThreadPool::twelfths(static_cast<int>(triangles.size())))
        parts.push_back(pool.enqueue(boundsOf, std::cref(triangles), begin, end));
    for (std::future<BoundingBox>& part : parts)
        result.expand(part.get());
    return result;
}

BoundingBox GetBndBox::forStlModel(const StlModel& model)
{
    return forTriangles(model.triangles);
}
