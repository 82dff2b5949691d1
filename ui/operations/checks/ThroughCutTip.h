#pragma once
// A contour cut through the stock frees the part only where the cutter's
// full width reaches the stock's bottom. A ball, a corner radius or a point
// is narrower than the cutter near its tip, so at the bottom it leaves a lip
// of that height standing along the part's edge, joining the part to the
// stock: the part comes out larger at its bottom edge, or not at all.

#include <QString>
#include <QStringList>

class Paths;
class Tool;

// How far above its tip the cutter is narrower than its diameter (mm): a
// ball nose its radius, a bull nose its corner, a V or engraving bit and a
// drill their cone; 0 for a flat end, whatever corner its record holds.
double tipRise(const Tool& tool);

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
