#pragma once
// The short pieces a move is cut into: one dilated tool at one pose each.

#include "ParsedProgram.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tridexel {

struct Box3
{
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
};

struct CutSample
{
    MillingTool tool;
    glm::dvec3 tip{0.0};
    glm::dquat orientation{1.0, 0.0, 0.0, 0.0}; // tool frame into the stock frame
    glm::dquat inverse{1.0, 0.0, 0.0, 0.0};
    double dilation = 0.0;     // how far any tool point strays from the middle pose
    double tipAllowance = 0.0; // how far the cut may reach below the tip
    Box3 bounds;               // every dexel the sample touches meets this
    Box3 cutterBounds;         // the dilated cutter
    bool cuts = false;         // a feed move's piece
};

// The orientation between two stock orientations: spherical, or normalised
// linear above a dot product of 0.9995; a zero quaternion counts as the
// identity and the shorter way round is taken.
glm::dquat interpolateOrientation(const glm::dquat& from, const glm::dquat& to, double t);

// Appends the samples of one move, halving pieces until the dilation is at
// most 0.35 / sqrt(2) of a cell or 16 halvings are reached. `stack` is the
// caller's reused buffer. Rapid moves give no samples (nothing tracks
// collisions of the tool assembly here).
void appendMoveSamples(const ProgramMove& move, const MillingTool& tool, double cell,
                       std::vector<CutSample>& samples, std::vector<glm::dvec3>& stack);

} // namespace tridexel
