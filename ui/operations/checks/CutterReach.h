#pragma once
// Whether the chosen cutters' flutes reach the operation's cut depth. A
// cutter chosen on a card stays when the stock or the part changes later;
// where its flute no longer reaches the end depth the shank would go into
// the material, so the operation is refused before any toolpath is made.
// The rule is the recommendation's: a known flute at least as long as the
// depth below the stock's top.

#include <QString>
#include <QStringList>

class Paths;
class Tool;

// The sentence for a cutter whose flute falls short of `depth` (mm below
// the stock's top); empty when it reaches, or when its flute is unknown.
QString shortFluteFinding(const Tool& tool, double depth);

// One sentence per chosen cutter of the operation that falls short of its
// end depth. Only the kinds whose end depth is the depth their flutes cut
// below the top are checked: the 2D pocket, contour, drill and chamfer,
// the 3D contour and drill; the others find their own bottom, or cut with
// a profile shorter than their reach (the thread mills).
QStringList cutterReachFindings(const Paths& path);
