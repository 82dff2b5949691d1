#pragma once
// Whether an operation has a cutter to machine with. A card's "None" leaves
// a default cutter in the operation's list: a fresh id, no name, the
// defaults of a 3.175 mm flat end. Such an entry is no cutter anyone chose,
// and an operation with nothing else must never be generated, offered for
// export or written as a program under a made-up tool.

#include "model/Paths.h"
#include "model/Tool.h"

// A cutter someone chose: from the library, a saved scheme or a project.
inline bool isChosenCutter(const Tool* tool)
{
    return tool != nullptr && !tool->getToolName().isEmpty();
}

// The kinds that machine with the cutters of their list: all but the laser
// kinds (they burn) and the four-axis pipeline (a cutter per stage of its
// own).
bool cutsWithListedCutter(const Paths& path);

// An operation of such a kind without a single chosen cutter.
bool lacksCutter(const Paths& path);
