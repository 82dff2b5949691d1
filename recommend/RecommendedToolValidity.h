#pragma once
// When a cutter in a recommendation or a tool slot counts as chosen: a
// default Tool has a fresh id but no name, while a cutter from the library
// or a saved scheme carries its name.

#include "model/Tool.h"

namespace RecommendedToolValidity {

// The slot holds a cutter the user or a saved scheme chose.
inline bool isPersistedSelection(const Tool& tool)
{
    return !tool.getToolName().isEmpty();
}

// A cutter that can fill a slot: it has an id and a name.
inline bool isValidTool(const Tool& tool)
{
    return !tool.getId().isEmpty() && !tool.getToolName().isEmpty();
}

} // namespace RecommendedToolValidity
