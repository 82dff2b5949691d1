#pragma once
// What the paste command asks of the project's 3D-model layers before it
// has the hub put layers back: the uuid list of the listed layer with an
// id, or nothing when none is listed. With it, undoing a paste takes away
// only what the paste added, also when a layer of that id was listed before
// it. The facade installs the answer while it stands; unset, no layer
// counts as listed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

using ModelLayerLookup = std::function<std::optional<std::vector<std::string>>(int id)>;

void setModelLayerLookup(ModelLayerLookup lookup);
std::optional<std::vector<std::string>> lookUpModelLayer(int id);
