/*
 * Decides which slice triangles count as duplicates and turns triangle collections into the flat
 * records the kernels read. The comparison orders the set, so a triangle equivalent to one already
 * held is not inserted; the conversions then copy what the container yields, in its own order,
 * into a new vector.
 */
#include "toolpath/special/slicepath/SliceTriangleSets.h"

#include <cmath>

bool FuzzyTriangleLess::operator()(const Triangle& a, const Triangle& b) const
{
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k) {
            // The first pair at least 0.001 apart decides: a.x of 1.0 against 1.0005 passes on to
            // a.y, where 2.0 against 2.5 puts a first.
            const float p = a.vertices[v][k], q = b.vertices[v][k];
            if (std::fabs(p - q) < 0.001f)
                continue;
            return p < q;
        }
    // No pair differed enough, so neither triangle comes before the other and the set treats them
    // as one.
    return false;
}

namespace {

Triangle_CL toRecord(const Triangle& t)
{
    auto point = [](const glm::vec3& v) { return Point_CL{v.x, v.y, v.z}; };
    return {point(t.vertices[0]), point(t.vertices[1]), point(t.vertices[2])};
}

} // namespace

std::vector<Triangle_CL> toTriangleRecords(const SliceTriangleSet& set)
{
    std::vector<Triangle_CL> records;
    records.reserve(set.size());
    for (const Triangle& t : set)
        records.push_back(toRecord(t));
    return records;
}

std::vector<Triangle_CL> toTriangleRecords(const std::vector<Triangle>& triangles)
{
    std::vector<Triangle_CL> records;
    records.reserve(triangles.size());
    for (const Triangle& t : triangles)
        records.push_back(toRecord(t));
    return records;
}
