#pragma once
// Flat parts with openings through them, thinner than the default block so
// that they sit below its top when centred in it: a disc with a round bore
// (even seeds), or a plate with a square hole, a slot and a notch into one
// edge (odd seeds), each opening wide enough for a 3.175 mm cutter, the
// notch narrower than some contour cutters. Written as a binary STL.
// What the relief road must cut down to the part's foot wherever one of
// its cutters fits.

#include "tests/audit/AuditFamilies.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace audit {

// One opening in the part, in its file's frame: a circle (`radius` above
// zero), a D (the circle cut by a flat), a hexagon, or an axis-aligned
// rectangle from `low` to `high` (a notch's open side on the part's edge).
// Through the part, or a blind pocket down to `floor`.
struct Opening
{
    glm::dvec2 centre{0.0};
    double radius = 0.0; // a circle's; a hexagon's inscribed circle's
    glm::dvec2 low{0.0}, high{0.0};
    // A D: the circle's side beyond x = centre.x + flat is solid (0: none).
    double flat = 0.0;
    // A hexagon with flats across X: `radius` is half its width across them.
    bool hexagon = false;
    // The part's top inside it above the foot: 0 through the part.
    double floor = 0.0;

    // How far (x, y) lies inside the opening from its nearest wall; below
    // zero outside it.
    double inside(const glm::dvec2& p) const;
    // The box round it.
    glm::dvec2 boxLow() const;
    glm::dvec2 boxHigh() const;
};

struct OpeningPlate
{
    FamilyPart part; // its meshFile the STL, its triangles the solid
    std::vector<Opening> openings;
    double thickness = 0.0;
    int narrowOpening = -1;
};

// With `narrowNotch`, a plate (odd seeds) also has a notch into its -Y
// edge one cell wide (0.8 to 1.2 mm), narrower than the cutters the relief
// road chooses for it: `narrowOpening` is its index among the openings.
OpeningPlate openingPlate(std::uint32_t seed, const std::string& folder, bool narrowNotch = false);

} // namespace audit
