#pragma once
// Widening a reported selection to whole groups of equal 2D shapes, so that
// one click chooses or unchooses a group. Meshes compare by pointer and
// every list keeps the order of first appearance.

#include <functional>
#include <optional>
#include <vector>

class Mesh;

namespace SameGroupCompletion {

// The group of a mesh (the mesh alone when it is in none).
using GroupOf = std::function<std::vector<Mesh*>(Mesh*)>;
// The selection after toggling the group of the picked mesh in `current`.
using ToggleGroup = std::function<std::vector<Mesh*>(const std::vector<Mesh*>& picked,
                                                     const std::vector<Mesh*>& current)>;

// The completed selection, or nothing when the reported one stands as it
// is. An additive click toggles the group of every mesh it added to or
// removed from `previous` (once per group); a plain click selects the whole
// groups of the reported meshes.
std::optional<std::vector<Mesh*>> complete(const std::vector<Mesh*>& reported,
                                           const std::vector<Mesh*>& previous, bool additive,
                                           const GroupOf& groupOf, const ToggleGroup& toggle);

} // namespace SameGroupCompletion
