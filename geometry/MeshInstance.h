#pragma once
// An instance of a mesh in a two-level hierarchy: a name and one 64-bit value.

#include <cstdint>
#include <string>

struct MeshInstance
{
    std::string name;
    uint64_t value = 0;
};
