#pragma once
// An L block written as STEP through the geometry library in a unit of its
// own (its headers and the program's name some things alike): a base plate
// from the origin and an upright along its end at x 0, as tall as the
// block.

#include <string>

namespace lblock {

struct Block
{
    double length = 60.0;
    double width = 40.0;
    double base = 2.0;     // the plate's top
    double upright = 10.0; // along x
    double height = 12.0;  // the upright's top
};

// True when the file was written.
bool writeBlock(const Block& block, const std::string& path);

} // namespace lblock
