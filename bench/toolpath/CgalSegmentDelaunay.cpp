/*
 * Inserts the segments one by one into a CGAL graph over plain doubles with filtered predicates,
 * and keeps nothing but the vertex count.
 */
#include "bench/toolpath/CgalSegmentDelaunay.h"

#include <CGAL/Segment_Delaunay_graph_2.h>
#include <CGAL/Segment_Delaunay_graph_filtered_traits_2.h>
#include <CGAL/Simple_cartesian.h>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Traits = CGAL::Segment_Delaunay_graph_filtered_traits_2<Kernel, CGAL::Field_with_sqrt_tag>;
using Graph = CGAL::Segment_Delaunay_graph_2<Traits>;

} // namespace

std::size_t cgalSegmentDelaunayVertices(const std::vector<std::array<double, 4>>& segments)
{
    Graph graph;
    for (const auto& s : segments)
        graph.insert(Graph::Point_2(s[0], s[1]), Graph::Point_2(s[2], s[3]));
    // A lone segment of non-zero length counts three: its two endpoints and its open interior.
    return graph.number_of_vertices();
}
