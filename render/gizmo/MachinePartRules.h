#pragma once
// The machine fixtures' files and where each sits relative to the stock
// corner that the axis gizmo marks: pure rules, no meshes.

#include "render/gizmo/MachinePartSelection.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>

namespace MachinePartRules {

struct PartFile
{
    const char* key;
    // Relative to the program's folder, UTF-8.
    const char* path;
};

// The twelve fixture models.
const std::array<PartFile, 12>& partFiles();

// The keys `updateFromSelection` walks in each mode, in its order.
const std::array<const char*, 8>& fourAxisKeys();
const std::array<const char*, 5>& threeAxisKeys();

// Whether the selection asks for the key (false for an unknown key).
bool showFlag(const MachinePartSelection& selection, const std::string& key);
// Whether the key belongs to the mode and its show flag is set.
bool wanted(bool fourAxis, const MachinePartSelection& selection, const std::string& key);

float getExtraOffsetX(int jawType);
float getExtraOffsetY(int jawType);
float anchorOffset(int jawType);
// The rotary axis height: the same for every stock height.
float calculateOffset(float height);

// The reference mesh's local axes in world space, normalised.
struct Axes
{
    glm::vec3 x{1.0f, 0.0f, 0.0f};
    glm::vec3 y{0.0f, 1.0f, 0.0f};
    glm::vec3 z{0.0f, 0.0f, 1.0f};
};

// How far the key's model sits from the stock corner; zero for an unknown
// key.
glm::vec3 shiftFromCorner(const std::string& key, bool fourAxis, const glm::vec3& workpiece,
                          const MachinePartSelection& selection, const Axes& axes);

} // namespace MachinePartRules
