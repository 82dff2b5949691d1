#pragma once
// The extra operations of a roughing item's small holes, and what they
// need of the item: its objects and its small-hole cutter (the caller
// fills it from the scheme item).

#include <cstdint>
#include <string>
#include <vector>

class Contour3DPath;
class Pocket3DPath;

struct PocketRoughSmallHoleItem
{
    int32_t objectCount = 0;
    std::vector<std::string> objectIds;
    std::string smallHoleCutterId;
};

// New operations the caller owns; null where none is made.
struct PocketRoughSmallHolePaths
{
    Pocket3DPath* pocketPath = nullptr;
    Contour3DPath* contourPath = nullptr;
};
