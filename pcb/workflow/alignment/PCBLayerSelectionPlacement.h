#pragma once
// One Bottom layer root captured when its objects were selected for a move:
// for every captured descendant the matrix that takes the descendant's
// world matrix back to the root's, so a rigid move of all of them can be
// handed on to the root.

#include <glm/mat4x4.hpp>

#include <string>
#include <unordered_map>

struct PCBLayerSelectionPlacement
{
    std::string rootMeshUuid;
    std::unordered_map<std::string, glm::mat4> relativeTransforms;
};
