#pragma once
// A holding tab: material left standing under the path so the part stays
// attached to the stock. Tabs live in PathHelper::supports, which owns them
// and deletes them through this base; the operations never change a tab.
//
// The whole-path detours (isIntersectYK, isIntersectNew) share one
// contract with PathHelper::applySupportsToPath: the path is a closed pass
// in cutting order. On true, `out` holds the run that replaces the vertices
// strictly between entryIndex and exitIndex, nearestIndex names the first
// vertex of the path segment nearest the tab, and a run that crosses the
// closing point (exitIndex below entryIndex) begins with a copy of the
// vertex at entryIndex. On false the tab leaves the path alone and the
// caller ignores `out` and the indices.

#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <vector>

class PathSupport
{
public:
    PathSupport() = default;
    PathSupport(const PathSupport&) = delete;
    PathSupport& operator=(const PathSupport&) = delete;
    virtual ~PathSupport() = default;

    virtual bool inside(const glm::dvec3& point) const = 0;
    // Tests one straight move and appends the vertices that replace it.
    virtual bool isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                             std::vector<PathVertex>& out) const = 0;
    // No kind of tab fills this list; it is always empty.
    virtual std::vector<glm::vec3> getVertices() const = 0;
    virtual std::vector<glm::vec3> getOutlinePoints() const = 0;
    virtual bool isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                               int& nearestIndex, int& entryIndex, int& exitIndex,
                               int passIndex) const = 0;
    virtual bool isIntersectNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                                int& nearestIndex, int& entryIndex, int& exitIndex) const = 0;

    glm::dvec3 center{0.0}; // a point tab's centre; other kinds keep their own position

protected:
    std::vector<glm::vec3> vertices;
};
