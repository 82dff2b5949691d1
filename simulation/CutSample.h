#pragma once
// The short pieces a move is cut into: one dilated tool at one pose each.

#include "simulation/ParsedProgram.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tridexel {

struct Box3
{
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
};

// What each block of rows reads of a sample comes first, so that a block
// meets few of its cache lines.
struct CutSample
{
    glm::dvec3 tip{0.0};
    glm::dquat orientation{1.0, 0.0, 0.0, 0.0}; // tool frame into the stock frame
    glm::dquat inverse{1.0, 0.0, 0.0, 0.0};
    bool cuts = false; // a feed move's piece
    bool hasPart[3] = {false, false, false};
    double dilation = 0.0;     // how far any tool point strays from the middle pose
    double tipAllowance = 0.0; // how far the cut may reach below the tip
    Box3 cutterBounds;         // the dilated cutter
    Box3 bounds;               // every dexel the sample touches meets this
    MillingTool tool;
    // The shoulder and shank, collar and holder (collision bits 1, 2, 4),
    // each only when collision tracking is on and its box meets the stock;
    // hasPart tells which.
    Box3 partBounds[3];
};

// What the samples need of a stock that tracks collisions of the tool
// assembly: its bounds, which the part boxes must meet.
struct CollisionSampling
{
    glm::dvec3 stockMin{0.0};
    glm::dvec3 stockMax{0.0};
};

// The orientation between two stock orientations: spherical, or normalised
// linear above a dot product of 0.9995; a zero quaternion counts as the
// identity and the shorter way round is taken.
glm::dquat interpolateOrientation(const glm::dquat& from, const glm::dquat& to, double t);

// Appends the samples of one move, halving pieces until the dilation is at
// most 0.35 / sqrt(2) of a cell or 16 halvings are reached. `stack` is the
// caller's reused buffer. Without collision tracking (null `tracking`) rapid
// moves give no samples; with it, a mechanical tool's samples carry the
// part boxes that meet the stock, and a rapid move keeps only the samples
// with such a part.
void appendMoveSamples(const ProgramMove& move, const MillingTool& tool, double cell,
                       std::vector<CutSample>& samples, std::vector<glm::dvec3>& stack,
                       const CollisionSampling* tracking = nullptr);

} // namespace tridexel
