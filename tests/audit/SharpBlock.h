#pragma once
// Blocks with sharp top edges, written as STEP by our own writer in a unit of
// its own (OpenCASCADE's headers and the program's name some things alike):
// a box with, as asked, rounded vertical corners, a shoulder stepped down
// along its right end (open to the front, back and right), round holes
// through or blind from the top, 90 degree countersinks and a bore with a
// 45 degree chamfer. The box's corner is at the origin, its top at z =
// height. Sizes in mm, angles in degrees.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sharpblock {

struct Hole
{
    double x = 0.0, y = 0.0, diameter = 0.0;
    double depth = 0.0;       // from the top; 0 or the height for a through-hole
    double countersink = 0.0; // the cone's diameter at the top; 0: none
    double chamfer = 0.0;     // a chamfer this wide round the rim (no countersink); 0: none
    double coneAngle = 90.0;  // the included angle of the countersink's or chamfer's cone

    // The cone's radius at the top; the bore's radius without one.
    double rimRadius() const
    {
        return countersink > 0.0 ? 0.5 * countersink
                                 : 0.5 * diameter + (chamfer > 0.0 ? chamfer : 0.0);
    }
};

// A box taken down from the top: a step or shoulder where it runs out past
// the block's sides (open there), a closed slot where it stays within them.
struct Cut
{
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    double depth = 0.0; // down from the top
};

struct Block
{
    double length = 80.0, width = 60.0, height = 30.0;
    double cornerRadius = 0.0;  // of the four vertical corners; 0: sharp
    double shoulderWidth = 0.0; // along X, from the right end; 0: none
    double shoulderDepth = 0.0; // down from the top
    std::vector<Hole> holes;
    std::vector<Cut> cuts;
    double foot = 0.0; // the height of the block's foot in the file; its top at foot + height

    // The top face's right end: the shoulder's inner wall, or the block's end.
    double topRight() const { return shoulderWidth > 0.0 ? length - shoulderWidth : length; }
};

// A seeded block: 40-100 x 30-70 x 12-40, rounded corners on some seeds, a
// shoulder on some, one to three holes.
Block seeded(std::uint32_t seed);

// A seeded block of 60-90 x 40-65 x 12-18 (rounded vertical corners where
// the seed modulo 4 is 0 or 1) with one step open to the block's side
// `side` (0: left, x = 0; 1: right; 2: front, y = 0; 3: back): across the
// whole side (a shoulder, open on three sides) on even seeds, else a notch
// open on that side alone; with `closedSlot`, a slot closed all round in
// the top instead.
Block seededStep(std::uint32_t seed, int side, bool closedSlot);

// A seeded plate: 60-90 x 40-60 x 8-20, one or two countersunk holes and a
// bore with a chamfer round its rim, each cone of 60 or 90 degrees.
Block seededConePlate(std::uint32_t seed);

// True when the file was written; `solid`, where given, gets the block's
// triangles as made (audit::meshOf), what the audit measures against.
bool write(const Block& block, const std::string& path, std::vector<glm::vec3>* solid = nullptr);

} // namespace sharpblock
