#pragma once
// The view cube's geometry and the maths of its clicks, free of OpenGL: the
// 26 regions of its surface (6 faces, 12 edges, 8 corners) as boxes, the
// vertex data of the cube and the home button, the ray pick of a region and
// the camera turn a region click makes.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

class Camera;

namespace ViewCube {

struct Region
{
    int firstVertex;
    int vertexCount;
    glm::vec3 boxMin;
    glm::vec3 boxMax;
};

// Where the workspace puts the cube in its view, in logical pixels: a
// square of kSide whose left edge lies kRightInset from the view's right
// edge and whose bottom lies kBottomInset above the view's bottom.
constexpr int kSide = 128;
constexpr int kRightInset = 129;
constexpr int kBottomInset = 50;

constexpr int kRegionCount = 26;
// Floats per vertex: position, normal, texture coordinate.
constexpr int kFloatsPerVertex = 8;
constexpr int kCubeVertices = 576;
constexpr int kOverlayVertices = 15;

// In table order: face +Z is region 1, face +X region 7.
const std::array<Region, kRegionCount>& regions();

// The 576 cube vertices: each region's grid squares in one contiguous run,
// in region order, textured from the face atlas.
std::vector<float> cubeVertices();
// The home button in the unit square of the cube's viewport: the square
// (vertices 0 to 5), the roof (6 to 8) and the body (9 to 14).
std::vector<float> overlayVertices();

// The cube's camera: looks at the origin from the direction of the view,
// `distance` away, with the view's up vector.
glm::mat4 cubeViewMatrix(const Camera& camera, float distance);
// 45 degree perspective at the cube rectangle's aspect.
glm::mat4 cubeProjection(const Camera& camera);

// The region hit by the ray from `origin` along `direction`: the nearest
// box (widened by 0.001), the lower index on a tie, -1 when none.
int pickRegion(const glm::vec3& origin, const glm::vec3& direction);

// The region under a window point (origin top left, logical pixels), -1
// when the point lies outside the cube rectangle or hits nothing.
int regionAt(const Camera& camera, float distance, int mouseX, int mouseY);

// What the mouse hovers: -1 over the home button (whatever lies behind
// it) and outside the cube, else the region under it.
int hoveredRegion(const Camera& camera, float distance, int mouseX, int mouseY);

// The cube rectangle in device pixels: scaled by the pixel ratio (read as
// at least 1), rounded half away from zero, a side below 2 taken as 1.
std::array<int, 4> deviceViewport(const Camera& camera);

// Whether a window point lies inside the cube rectangle, bounds included.
bool insideRect(const Camera& camera, int x, int y);
// Whether a window point lies over the home button.
bool overHome(const Camera& camera, int x, int y);

// Turns the camera to look from region `index` at its home target: the
// perspective distance is 0.2357 of the home distance, the orthographic
// one the whole of it; up is +Y for straight top and bottom views and +Z
// otherwise.
void turnCamera(Camera& camera, int index);

} // namespace ViewCube
