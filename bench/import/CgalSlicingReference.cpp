/*
 * Cuts a triangle mesh with horizontal planes through CGAL and counts the closed outlines in each.
 * The constructor copies the flat vertex and index arrays into a surface mesh held behind Data,
 * and closedPolylines reads that mesh without changing it. Each call builds its own tree over the
 * mesh's edges, then uses it for all the heights passed in.
 */
#include "bench/import/CgalSlicingReference.h"

#include <CGAL/AABB_halfedge_graph_segment_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include <iterator>
#include <list>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;
using HalfedgeGraphPrimitive = CGAL::AABB_halfedge_graph_segment_primitive<SurfaceMesh>;
using AabbTraits = CGAL::AABB_traits<Kernel, HalfedgeGraphPrimitive>;
using AabbTree = CGAL::AABB_tree<AabbTraits>;
using Slicer = CGAL::Polygon_mesh_slicer<SurfaceMesh, Kernel>;
using Polyline = std::vector<Point>;

} // namespace

struct CgalSlicingReference::Data
{
    SurfaceMesh mesh;
};

CgalSlicingReference::CgalSlicingReference(const std::vector<float>& xyz,
                                           const std::vector<uint32_t>& faces)
    : data(std::make_unique<Data>())
{
    std::vector<SurfaceMesh::Vertex_index> vertices;
    vertices.reserve(xyz.size() / 3);
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        vertices.push_back(data->mesh.add_vertex(Point(xyz[i], xyz[i + 1], xyz[i + 2])));
    // Indices must be below xyz.size() / 3. An incomplete last triple is left out: seven indices
    // give two faces.
    for (std::size_t f = 0; f + 2 < faces.size(); f += 3)
        data->mesh.add_face(vertices[faces[f]], vertices[faces[f + 1]], vertices[faces[f + 2]]);
}

// Defined here because unique_ptr needs the complete Data to delete it.
CgalSlicingReference::~CgalSlicingReference() = default;

std::vector<int> CgalSlicingReference::closedPolylines(const std::vector<float>& heights) const
{
    AabbTree tree(edges(data->mesh).first, edges(data->mesh).second, data->mesh);
    Slicer slicer(data->mesh, tree);
    std::vector<int> counts;
    counts.reserve(heights.size());
    for (float h : heights) {
        std::list<Polyline> polylines;
        // The plane is 0x + 0y + 1z - h = 0, so h = 2.5 cuts at z = 2.5.
        slicer(Kernel::Plane_3(0, 0, 1, -static_cast<double>(h)), std::back_inserter(polylines));
        int closed = 0;
        // CGAL repeats the first point at the end of a closed polyline, so a triangular outline
        // has four points. The size test keeps out a single point, whose front and back are
        // trivially equal.
        for (const Polyline& p : polylines)
            closed += p.size() > 2 && p.front() == p.back();
        counts.push_back(closed);
    }
    return counts;
}
