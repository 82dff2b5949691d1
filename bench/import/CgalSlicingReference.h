#pragma once
// CGAL's mesh slicer as the reference for the slicing benchmark, kept in a
// translation unit of its own so that CGAL's headers meet nothing else.

#include <cstdint>
#include <memory>
#include <vector>

class CgalSlicingReference
{
public:
    // An indexed triangle mesh: x, y, z per vertex, three indices a face.
    CgalSlicingReference(const std::vector<float>& xyz, const std::vector<uint32_t>& faces);
    ~CgalSlicingReference();
    CgalSlicingReference(const CgalSlicingReference&) = delete;
    CgalSlicingReference& operator=(const CgalSlicingReference&) = delete;

    // Builds the slicer's AABB tree and cuts the mesh with the planes
    // z = h; the number of closed polylines per plane.
    std::vector<int> closedPolylines(const std::vector<float>& heights) const;

private:
    struct Data;
    std::unique_ptr<Data> data;
};
