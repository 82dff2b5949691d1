#pragma once
// How far a simulated surface of a 2.5D job lies from the job's exact
// result: the stock box minus the volumes the cutters sweep. The exact solid
// is given by a distance bound (a box and one solid of revolution swept
// along each straight level move or plunge); the largest distance is sampled
// both ways: points spread over every triangle against the exact solid, and
// points of the exact surface (found along axis-parallel rays) against the
// nearest triangle.

#include "simulation/ParsedProgram.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace benchaccuracy {

struct TriangleSoup
{
    std::vector<glm::dvec3> points; // three per triangle
};

struct SurfaceDistance
{
    double meshToExact = 0.0;
    double exactToMesh = 0.0;
    // Where each is reached: on the mesh, and on the exact surface.
    glm::dvec3 meshWorst{0.0};
    glm::dvec3 exactWorst{0.0};
    double largest() const { return meshToExact > exactToMesh ? meshToExact : exactToMesh; }
};

class PlateJobReference
{
public:
    // Empty `error()` when every cutting move is a level move or a plunge of
    // a flat or tapered flat cutter.
    explicit PlateJobReference(const tridexel::ParsedProgram& program);
    const std::string& error() const { return m_error; }

    // Below zero inside the exact solid; its size never exceeds the distance
    // to the exact surface, and equals it near the surface.
    double distanceBound(const glm::dvec3& p) const;

    // Points of the exact surface, on rays along x, y and z `spacing` apart.
    std::vector<glm::dvec3> surfaceSamples(double spacing) const;

    // Both one-sided largest distances: points `spacing` apart on the mesh,
    // rays `raySpacing` apart on the exact surface.
    SurfaceDistance distanceOf(const TriangleSoup& mesh, double spacing, double raySpacing) const;

private:
    struct Sweep
    {
        glm::dvec2 from{0.0};
        glm::dvec2 to{0.0};
        double tipZ = 0.0;
        double tipRadius = 0.0; // the flat bottom's radius
        double radius = 0.0;
        double taperHeight = 0.0; // from the flat bottom to the full radius
    };
    double sweepDistance(const Sweep& sweep, const glm::dvec3& p) const;
    const std::vector<int>& binAt(double x, double y) const;

    std::string m_error;
    glm::dvec3 m_min{0.0};
    glm::dvec3 m_max{0.0};
    std::vector<Sweep> m_sweeps;
    // Sweeps near each bin of a grid over the stock's plan.
    double m_bin = 2.0;
    int m_binsX = 0;
    int m_binsY = 0;
    std::vector<std::vector<int>> m_bins;
};

// A binary or text STL file's triangles; empty when it cannot be read.
TriangleSoup readStl(const std::string& path);

} // namespace benchaccuracy
