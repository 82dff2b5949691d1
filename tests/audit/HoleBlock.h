#pragma once
// The STEP block of the 3D hole roads, like a new user's part: 80 x 60 x 25
// with a blind hole of 6.8 mm 18 deep, a 10 mm through-hole under a
// 16 x 6 counterbore, an 8 mm through-hole and a shallower 6.8 mm hole 12
// deep, its top edges chamfered by 2 mm; written through OpenCASCADE in a unit of its own (its
// headers and the program's name some things alike). Sizes in mm, the block's corner at the origin,
// its top at z = kHeight.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace holeblock {

constexpr double kLength = 80.0;
constexpr double kWidth = 60.0;
constexpr double kHeight = 25.0;
constexpr double kChamfer = 2.0;

struct Hole
{
    double x, y;     // the axis, from the block's corner
    double diameter; // the hole's own, below any counterbore
    double depth;    // from the top; kHeight for a through-hole
    double counterboreDiameter = 0.0;
    double counterboreDepth = 0.0;
    bool through() const { return depth >= kHeight; }
    // Where the hole itself starts, below its counterbore.
    double topDepth() const { return counterboreDepth; }
};

constexpr Hole kBlind{20.0, 20.0, 6.8, 18.0};
constexpr Hole kCounterbored{55.0, 30.0, 10.0, kHeight, 16.0, 6.0};
constexpr Hole kThrough{20.0, 42.0, 8.0, kHeight};
constexpr Hole kShallowTap{65.0, 50.0, 6.8, 12.0};

// True when the file was written; `solid`, where given, gets the block's
// triangles as made (audit::meshOf), what the audit measures against.
bool writeBlock(const std::string& path, std::vector<glm::vec3>* solid = nullptr);

// A plain block, its corner at the origin, some of its top edges chamfered
// `chamferWidth` into the top face and `chamferHeight` down the sides; the
// edges in the order front (y = 0), right (x = length), back (y = width),
// left (x = 0), the first `edges` of them.
struct ChamferedBlock
{
    double length, width, height;
    double chamferWidth, chamferHeight;
    int edges;
};

// True when the file was written; `solid` as for writeBlock.
bool writeChamferedBlock(const ChamferedBlock& block, const std::string& path,
                         std::vector<glm::vec3>* solid = nullptr);

// A block another program wrote, read through OpenCASCADE's own reader
// into `solid` as for writeBlock; false when it does not read.
bool readBlock(const std::string& path, std::vector<glm::vec3>& solid);

// The hole kinds' seeded block of `seed` (tests/support/HoleKindLayout.h),
// its corner at the origin and its top at z = 0, written by our own
// writer; `solid` as for writeBlock, `narrow` as for the layout.
bool writeHoleKindBlock(unsigned seed, const std::string& path,
                        std::vector<glm::vec3>* solid = nullptr, bool narrow = false);

} // namespace holeblock
