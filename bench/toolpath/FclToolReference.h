#pragma once
// FCL's exact test of a cylinder against a triangle mesh, the reference for
// the four-axis collision benchmark, kept in a translation unit of its own so
// that FCL's and Eigen's headers meet nothing else.

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class FclToolReference
{
public:
    // Three corners per triangle; the cutter is a cylinder of the radius and
    // length with its flat end at the tip.
    FclToolReference(const std::vector<glm::dvec3>& corners, double radius, double length);
    ~FclToolReference();
    FclToolReference(const FclToolReference&) = delete;
    FclToolReference& operator=(const FclToolReference&) = delete;

    // Whether the cylinder with its tip at tip, pointing along the unit
    // direction, overlaps the mesh.
    bool collides(const glm::dvec3& tip, const glm::dvec3& direction) const;

private:
    struct Data;
    std::unique_ptr<Data> data;
};
