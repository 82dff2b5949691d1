#pragma once
// Which 2D outlines of the scene equal each other: the scene-wide searches
// that group the visible drawings (kind 2) by bounding-box size, as
// rectangles of equal sides in any turn, and as circles of equal diameter,
// plus the single-shape tests with their own tolerances. Everything is
// measured in the active coordinate system. Each call walks the scene
// afresh and keeps nothing; the group cache of the facade builds on it.
// The records hold non-owning mesh pointers, valid while the scene keeps
// those meshes.

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <tuple>
#include <vector>

class Mesh;
class Scene;

struct SameSizeGroup2D
{
    double width = 0.0;  // the shorter side of the group's first mesh
    double length = 0.0; // its longer side
    std::vector<Mesh*> meshes;
};

struct SameCircleGroup2D
{
    double diameter = 0.0; // of the group's first mesh
    std::vector<Mesh*> meshes;
};

struct SameGeometry2DMatch
{
    int kind = -1; // -1 none, 0 circle, 1 rectangle, 2 box
    double sizeA = 0.0;
    double sizeB = 0.0;
    std::vector<Mesh*> meshes;
};

struct CircleTest
{
    bool isCircle = false;
    double radius = 0.0; // the mean radius, also when not a circle
};

struct RectangleTest
{
    bool isRectangle = false;
    double sideA = 0.0;
    double sideB = 0.0;
};

struct BoxSize2D
{
    bool valid = false;
    double width = 0.0;
    double height = 0.0;
};

// The key under which equal boxes and rectangles meet: width and length in
// tenths, area in hundredths, each rounded half away from zero.
struct SizeKey
{
    int64_t widthKey = 0;
    int64_t lengthKey = 0;
    int64_t areaKey = 0;
    bool operator<(const SizeKey& o) const
    {
        return std::tie(widthKey, lengthKey, areaKey) <
               std::tie(o.widthKey, o.lengthKey, o.areaKey);
    }
};

namespace sameshape {

SizeKey sizeKey(double width, double length);

// Each is empty when the active coordinate id names no node. Box and
// rectangle groups ascend by width, circle groups by diameter.
std::vector<SameSizeGroup2D> findSameBoxes(Scene& scene);
std::vector<SameSizeGroup2D> findSameRectangles(Scene& scene);
std::vector<SameCircleGroup2D> findSameCircles(Scene& scene);

// The single-shape tests, with `frame` the mesh's matrix into the active
// system.
CircleTest isCircle(const Mesh& mesh, const glm::mat4& frame);
RectangleTest isRectangle(const Mesh& mesh, const glm::mat4& frame);

BoxSize2D boundingBoxSize(const glm::mat4& matrix, Mesh& mesh);

} // namespace sameshape
