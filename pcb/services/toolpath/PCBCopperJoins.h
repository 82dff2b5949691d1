#pragma once
// Which copper items an isolation cut leaves joined. The board is the
// outline's region, its items the connected pieces of the layer's copper
// on it (a pad with its tracks is one item); what stays of the face
// between them after the cut, the clearance less the cut, joins the items
// each of its pieces touches. A piece narrower than the tolerance (the
// program's hundredths) joins nothing.

#include "geometry/clipper2/Clipper2.h"
#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include <cstddef>
#include <vector>

namespace pcbisolation {

// Uncut copper narrower than twice this, in millimetres, joins nothing.
constexpr double kJoinTolerance = 0.005;

enum class ItemKind { Pad, Track, Area };

struct CopperItem
{
    Clipper2Lib::PathsD shape; // outer ring, then its holes
    ItemKind kind = ItemKind::Pad;
};

// Two items one uncut piece joins, where they come closest beside it.
struct CopperJoin
{
    std::size_t first = 0; // items, in the order of CopperJoins::items
    std::size_t second = 0;
    double gap = 0.0;       // their distance there (mm)
    Clipper2Lib::PointD at; // the middle of that gap
};

struct CopperJoins
{
    std::vector<CopperItem> items;
    // One join for each pair of sets merged: the items that end as one
    // piece of copper are those the joins link.
    std::vector<CopperJoin> joins;
};

// `copper` and `outline` are rings read with even-odd filling, `cut` the
// pieces of the program's sweep, all in one frame. The face left is found
// tile by tile, from the pieces that reach each tile: a union over the
// whole board would weigh every band against every other.
CopperJoins copperJoins(const Clipper2Lib::PathsD& copper, const Clipper2Lib::PathsD& outline,
                        const std::vector<CutPiece>& cut);

// A pad is compact, a track long and thin, an area holds holes.
ItemKind kindOf(const Clipper2Lib::PathsD& item);

} // namespace pcbisolation
