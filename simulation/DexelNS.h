#pragma once
// An older, self-contained dexel model: a tool sampled once into its own map
// of vertical intervals on a 0.1 mm grid, subtracted column by column from a
// Z-dexel volume. Kept beside the tri-dexel engine; positions in X and Y are
// volume cells, heights and interval ends in units of 0.1 mm.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DexelNS {

struct DexelCell
{
    std::int32_t count = 0; // 0 to 12
    struct Interval
    {
        float low = 0.0f;
        float high = 0.0f;
    } intervals[12];
};

struct CompressedVolume
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    DexelCell* cells = nullptr; // width x height, row by row, or null
};

class Tool
{
public:
    virtual ~Tool() = default;

    // Subtracts the map placed at `position` (or at p) from the volume.
    virtual void Intersect(CompressedVolume& volume);
    virtual void IntersectPos(CompressedVolume& volume, const glm::vec3& p);
    // Rebuilds the map when the pose changed or the map is empty.
    virtual void Update() = 0;
    virtual std::uint32_t Width() const;
    virtual std::uint32_t Height() const;

    // x, y in volume cells, z in 0.1 mm, w the tilt about X in degrees.
    void SetPose(const glm::vec4& pose);

    // Debug dumps of the map to name + ".tga" (grey image) and name + ".raw"
    // (32-bit values); false when the file could not be written.
    bool dumpToImage(const std::string& name) const;
    bool dumpToRaw(const std::string& name) const;

    bool poseChanged = false;
    std::vector<DexelCell> cells;
    glm::dvec3 position{0.0};
    glm::dvec3 axis{0.0, 0.0, 1.0};
    double radius = 0.0;
    double length = 0.0;
    std::int32_t minCellX = 0;
    std::int32_t minCellY = 0;
    std::int32_t maxCellX = -1;
    std::int32_t maxCellY = -1;

protected:
    // One sphere on the axis: centre s mm from the tip, radius q.
    struct Sphere
    {
        double s;
        double q;
    };
    // Rebuilds the map from spheres along the axis, with a flat bottom at
    // the tip when `flatBottom`; `margin` is the widest radius.
    void buildMap(const std::vector<Sphere>& spheres, bool flatBottom, double margin);
};

class ToolSphere : public Tool
{
public:
    void Update() override;
};

class ToolCylinder : public Tool
{
public:
    void Update() override;
};

class ToolPyramid : public Tool
{
public:
    void Update() override;
    float topRadius = 0.0f;
};

// Ray against cylinder, in single precision (see the source for the forms).
std::vector<float> rayCylinderIntersection(const glm::vec3& origin, const glm::vec3& direction,
                                           const glm::vec3& base, const glm::vec3& axis,
                                           float radius, float height);
std::optional<std::pair<glm::vec3, glm::vec3>> intersectRayWithCylinder(const glm::vec3& p,
                                                                        const glm::vec3& q, float r,
                                                                        const glm::vec3& o,
                                                                        const glm::vec3& d);
std::optional<std::pair<glm::vec3, glm::vec3>>
intersectRayWithCylinderGist1(const glm::vec3& p, const glm::vec3& q, float r, const glm::vec3& o,
                              const glm::vec3& d);

} // namespace DexelNS
