#pragma once
// Seeded plates like a user's first part, written as STEP through
// OpenCASCADE in a unit of its own (its headers and the program's name
// some things alike): a pocket with a round island 3 mm lower than the top
// in the back half, and a row of four through holes along the front: on
// the deeper plates two as wide as the 6 mm roughing cutter, one a little
// and one well wider; on the shallow ones just above the 3.2 mm a hole
// needs to be the roughing's rather than a small-hole cutter's.
// Even seeds are 14 to 15 mm deep (the 6 mm cutter's plates), odd ones
// 8 mm (the 3.175 mm cutter's). Sizes in mm, the corner at the origin.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace holeplate {

struct Hole
{
    double x, y, diameter; // from the plate's corner
};

struct Plate
{
    double length = 0.0, width = 0.0, height = 0.0;
    std::vector<Hole> holes;
};

Plate plateOf(std::uint32_t seed);

// True when the file was written; `solid`, where given, gets the plate's
// triangles as made (audit::meshOf), for the fit question's Apply.
bool writePlate(const Plate& plate, const std::string& path,
                std::vector<glm::vec3>* solid = nullptr);

} // namespace holeplate
