#pragma once
// Circles in clouds of 3D points sampled from cylindrical walls: the
// algebraic least-squares fit in a plane of given normal (the 3D thread
// placement measures walls with it), a test that points surround a centre,
// and a detector that combines both with a plausibility check.

#include <glm/vec3.hpp>

#include <vector>

// The least-squares (Kasa) circle of the points in the plane through their
// centroid with the given normal (any length). False for fewer than 3
// points, a singular system or a negative squared radius, the outputs then
// untouched. Otherwise centre and radius are written, and the result says
// whether the radius is finite and positive and, when `rms` is given, the
// root-mean-square radial error (written there) at most 0.3 of the radius.
bool FitCircleFromPoints3D(const std::vector<glm::vec3>& points, const glm::vec3& normal,
                           glm::vec3& center, double& radius, double* rms);

// True when the points leave no angular gap of pi - tolerance or more round
// the centre in the XY plane (false for fewer than 3 points).
bool IsPointsDistributedOverHalfCircle(const std::vector<glm::vec3>& points,
                                       const glm::vec3& center, double tolerance);

// A fitted circle (normal y with `inXZ`, else z) whose radius lies within
// 0.1 to 2 times the mean box extent; its centre when the points surround
// it (at the box's middle height in y, or at `z`), the box centre
// otherwise. False when no plausible circle is found.
bool DetectCircleCenterFromPoints(const std::vector<glm::vec3>& points, bool inXZ,
                                  const glm::vec3& boxMin, const glm::vec3& boxMax, double z,
                                  glm::vec3& center, double& radius);
