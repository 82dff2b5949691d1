#pragma once
// The through-hole openings a roughing's hole contour works on, as the
// work frame sees them from above, and whether its cutter enters each: an
// opening whose smaller side is no wider than the cutter leaves no room to
// move in, so the contour's generator passes it over. Such openings are
// named after the run, with what serves instead, rather than left uncut
// without a word.

#include <QString>

#include <optional>
#include <vector>

class Mesh;
class Scene;

namespace holeopenings {

struct Opening
{
    double width = 0.0;  // along X of the work frame
    double length = 0.0; // along Y
    double x = 0.0;      // the centre of its bounds
    double y = 0.0;
};

// The outline's bounds in the scene's active frame; none for a mesh
// without points or a scene without a frame.
std::optional<Opening> openingOf(Scene* scene, const Mesh& outline);

// Whether a cutter of `diameter` finds room to move in the opening.
bool cutterEnters(const Opening& opening, double diameter);

// ""Flat End 6 mm" (6.00 mm across) cannot enter 2 through holes, which
// stay uncut: 6.00 mm across at (20.00, 30.00); ..." and what serves
// instead. Empty for none.
QString leftUncutText(const std::vector<Opening>& left, const QString& cutter, double diameter);

} // namespace holeopenings
