#pragma once
// The process-wide cache of top-shading flags per STEP face mesh, keyed by
// the mesh's uuid. Lives from first use to the end of the program; used on
// the user-interface thread only (no locks). A mesh's entry goes when its
// face data is rebuilt.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace StepFaceSelection {

struct TopShadedFlagEntry
{
    // The frame's up direction in model coordinates the flags were made for.
    glm::vec3 frameUpInModel{0.0f, 0.0f, 1.0f};
    // The face ids asked for, ascending, each once.
    std::vector<int32_t> faceIds;
    // One per current record (index face id - 1): 1 = shaded.
    std::vector<uint8_t> flags;
};

std::unordered_map<std::string, TopShadedFlagEntry>& topShadedFlagCache();

} // namespace StepFaceSelection
