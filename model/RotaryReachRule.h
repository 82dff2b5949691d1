#pragma once
// The one reach rule on a bar turning under the cutter, whichever road
// chose the cutter (the guided rotary wizard's recommendation and lists,
// a rotary carving's check once made): the depths come from the part and
// the bar alone, never from a toolpath, so the same part in the same bar
// asks every road the same figures; and the cutter is asked, in this
// order, that one of the machine's collets holds its shank, that its flute
// reaches the wall its side meets, and that it stands out of its holder
// the whole radial depth, so the holder stays off the bar.

#include "model/RadialCut.h"

#include <QList>
#include <QString>

class Tool;

namespace rotaryreach {

// The part's cut about the bar's axis: from the bar's surface (its
// radius) down to the part's smallest outer radius, the wall being the
// part's own relief (its largest radius less the smallest), never more
// than that radial depth. The radial layers clear the bar round the part
// before going deeper, so only that relief stands beside the cutter.
RadialCut partCut(double barRadius, double smallestOuterRadius, double largestRadius);

// The same cut for a cutter that goes down to the part in one pass, with
// nothing cleared round it first: its side meets the whole radial depth.
RadialCut inOnePass(RadialCut cut);

// The reason the cutter cannot make `cut` held in one of `collets`, as
// one sentence a refusal shows (the collet, the flute against the wall,
// the length below the holder against the radial depth, the first broken
// of these); empty when it can. Unknown lengths are no refusal.
QString refusal(const Tool& tool, const RadialCut& cut, const QList<double>& collets);

} // namespace rotaryreach
