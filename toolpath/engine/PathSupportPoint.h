#pragma once
// The point tab: a sphere around `center`. Single moves through it become
// lifted moves; it takes no part in the whole-path detours.

#include "toolpath/engine/PathSupport.h"

class PathSupportPoint : public PathSupport
{
public:
    PathSupportPoint(const glm::dvec3& centre, double radius);

    bool inside(const glm::dvec3& point) const override;
    // Appends the entry (a cut, or a rapid when `from` is inside), the exit
    // (a rapid) when the move leaves the sphere at least 0.01 after the
    // entry, and always `to` (a rapid when inside). True on a hit, or when
    // the whole move lies inside.
    bool isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                     std::vector<PathVertex>& out) const override;
    std::vector<glm::vec3> getVertices() const override;
    // Six points, the sphere's extent along -x, +x, -y, +y, -z, +z.
    std::vector<glm::vec3> getOutlinePoints() const override;
    bool isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                       int& nearestIndex, int& entryIndex, int& exitIndex,
                       int passIndex) const override;
    bool isIntersectNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                        int& nearestIndex, int& entryIndex, int& exitIndex) const override;

    double radius = 0.0;
};
