#pragma once
// The motion lines of a four-axis program as world moves: modal X, Y, Z, A
// of every G0 and G1 line, turned back by A about the program's X axis and
// through the program's simulation transform into the model's frame.

#include "tests/support/fouraxis/MachineAxes.h"

#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::fouraxis {

struct WorldBlock
{
    bool rapid = false;
    glm::dvec3 position{0.0};  // world tool point
    glm::dvec3 direction{0.0}; // world tool axis
    glm::dvec3 planning{0.0};  // (Y, Z, X) turned back by A: the planning point
};

// Modal X, Y, Z, A of every motion line, turned back by A and through m.
inline std::vector<WorldBlock> worldBlocks(const std::string& gcode, const glm::mat4& m)
{
    std::vector<WorldBlock> blocks;
    MachineAxes axes{};
    std::istringstream in(gcode);
    for (std::string line; std::getline(in, line);) {
        const MotionLine read = readMotionLine(line, axes);
        if (!read.motion)
            continue;
        EXPECT_TRUE(read.readable) << line;
        const ToolCollision::Pose world = worldPose(axes, m);
        WorldBlock b;
        b.rapid = read.rapid;
        b.position = world.position;
        b.direction = world.direction;
        b.planning = planningPose(axes).position;
        blocks.push_back(b);
    }
    return blocks;
}

} // namespace brenwick::test::fouraxis
