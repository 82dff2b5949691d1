#pragma once
// The records the signal hub carries from the 3D engine to the user
// interface. Each slot receives its own copy.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A transform report: named vectors, matrices and boxes (minimum and
// maximum corner). The list table is carried but nothing fills it.
struct MessageTransform
{
    std::string name;
    std::map<std::string, glm::vec3> vectors;
    std::map<std::string, glm::mat4> matrices;
    std::map<std::string, std::vector<glm::vec3>> lists;
    std::map<std::string, glm::AABB> boxes;
};

// A move report: "position" (the mean world position of the moved meshes)
// and "translation" (the move). Same shape as a transform report.
struct MessageTranslate : MessageTransform
{
};

// Reports of rotations and scales; nothing emits them yet.
struct MessageRotate
{
    std::string name;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float degrees = 0.0f;
};

struct MessageScale
{
    std::string name;
    glm::vec3 factors{1.0f, 1.0f, 1.0f};
};
