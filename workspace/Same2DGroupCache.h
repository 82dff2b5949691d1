#pragma once
// The records of the facade's same-2D group cache, which lets one click of
// a choosing session pick every 2D shape equal to the clicked one, and the
// pick rule it applies.

#include <string>
#include <unordered_map>
#include <vector>

class Mesh;
class Scene;

// What the cache groups: nothing; circles of equal diameter; or circles,
// then rectangles, then the bounding boxes of the remaining outlines.
enum class Choose2DSameGroupMode : int {
    None = 0,
    SameCircle = 1,
    SameShape = 2,
};

// A circle group as the cache keeps it: the diameter of its first member
// and the members' uuids, in search order.
struct Same2DCircleGroup
{
    double diameter = 0.0;
    std::vector<std::string> memberIds;
};

namespace same2dcache {

// The selection after picking `group`: without `toggle` the group itself;
// with it, when no non-null member is in `current`, `current` followed by
// each member not yet in it, else `current` with the first occurrence of
// each member removed.
std::vector<Mesh*> applyPick(const std::vector<Mesh*>& group, const std::vector<Mesh*>& current,
                             bool toggle);

// Every mesh the scene holds now, by uuid (the first in layer order); the
// cache resolves its members through it. Empty for a null scene.
std::unordered_map<std::string, Mesh*> presentMeshes(Scene* scene);

} // namespace same2dcache
