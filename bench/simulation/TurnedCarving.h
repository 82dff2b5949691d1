#pragma once
// A turned part of the bar verdict's seeded family (TurnedFamily.h) carved
// by the rotary relief generator as the guided rotary road makes it: a
// 4 mm flat end roughing leaving 0.4 mm (0.1 mm on the sides), then a
// 4 mm ball finishing across, on a round bar 35 across and 100 long, the
// part centred along it. Each generation stands on a scene of its own;
// the job is written by the four-axis writer and read back as the bar's
// verdict reads a program, each stage its own operation.

#include "simulation/JobVerdict.h"
#include "simulation/TurnedVerdict.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct TurnedJob
{
    std::vector<verdict::Operation> operations; // roughing, then finishing
    std::vector<glm::dvec3> part;               // triangles in the program's frame
    verdict::Bar bar;
};

class TurnedCarving
{
public:
    explicit TurnedCarving(std::uint32_t seed);

    // Both stages generated on a fresh scene; with `job`, the program they
    // make as the verdict reads it. False when a stage made no toolpath.
    bool generate(TurnedJob* job) const;

private:
    std::vector<glm::dvec3> part_; // in the program's frame
};
