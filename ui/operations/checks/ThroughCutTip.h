#pragma once
// A contour cut through the stock frees the part only where the cutter is
// wider than a point at the stock's bottom. A ball or a point leaves the
// part joined to the stock along its bottom edge, a ball with a lip of its
// radius: the part comes out larger at its bottom edge, or not at all.

#include <QString>
#include <QStringList>

class Paths;
class Tool;

// How a cutter's tip meets the stock's bottom in a cut through: flat
// (flat and bull noses, V and engraving bits with a tip of some width) cuts
// the part free; a ball (a ball nose, the tip of a tapered ball nose) leaves
// a lip of its radius joining the part to the stock; a point (a drill, a V
// bit without a tip) leaves the part joined along its bottom edge.
enum class TipShape { Flat, Ball, Point };
TipShape tipShape(const Tool& tool);

// The sentence for `tool` cutting down to `endDepth` (mm below the top) in
// a stock `stockHeight` mm high, where its tip leaves a lip at the bottom;
// empty where it does not, for "None", or with the stock's height unknown.
QString throughCutTipFinding(const Tool& tool, double endDepth, double stockHeight);

// The open project's stock height for these checks: a block's height, 0
// for a round bar (its cuts are judged about its axis).
double projectStockHeightForCuts();

// One sentence per cutter of a contour whose end depth reaches the stock's
// bottom (`stockHeight` mm below the top) with a tip that is not flat; empty
// for every other operation, or when the stock's height is not known.
QStringList throughCutTipFindings(const Paths& path, double stockHeight);

// The same with the open project's stock.
QStringList throughCutTipFindings(const Paths& path);
