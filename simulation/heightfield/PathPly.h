#pragma once
// Looking at toolpaths outside the program: ASCII PLY point clouds of a
// path as it is, of a path unrolled around the rotary axis and of plain
// points (the rotary centre line), plus the thinning and distance helpers
// used beside them. Plain values in and out; no GL.
//
// The writers replace the file atomically and write their numbers in the C
// format whatever the locale. They report on the standard streams and
// return false when the file could not be written completely.

#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

bool writePLY(const std::string& path, const std::vector<PathVertex>& vertices);
// x, the angle around x as a strip 20 units wide, the radius.
bool writeCylinderPLY(const std::string& path, const std::vector<PathVertex>& vertices);
bool writeCenterPly(const std::string& path, const std::vector<glm::vec3>& points);

// The 0.05-unit cell of a point as "ix,iy,iz".
std::string getGridIndex(const glm::vec3& p);
// The first point of every 0.05-unit cell the path visits, in path order.
std::vector<glm::vec3> downsamplePoints(const std::vector<PathVertex>& path);

float distancePointToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b);
float distancePointToSegment3D(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
