#include "tests/audit/FlatTipFamily.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace audit {

FamilyPart flatTipPart(std::uint32_t seed, const std::string& folder)
{
    FamilyPart part = makeFamilyPart(Family::Gear, seed, folder);
    // Tenths of a millimetre from 0.3 to 1.5, and the half angle, the
    // seed's own.
    part.vBitTip = 0.3 + 0.1 * static_cast<double>((seed * 7u + 3u) % 13u);
    part.vBitHalfAngle = 15.0 * static_cast<double>(1u + seed % 3u);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << ", carved with a V-bit of half angle " << part.vBitHalfAngle
         << " whose tip is flat across " << part.vBitTip << " mm";
    part.description += text.str();
    // The gear's own stops are for a three-axis relief of its solid; the
    // carving of its outline meets none.
    part.expectedStops.clear();
    return part;
}

RimReach rimReach(const ProgramRecord& program, const std::vector<Ring>& shape, double top,
                  double diameter, double tip, double halfAngle)
{
    const double slope = std::tan(halfAngle * 3.14159265358979323846 / 180.0);
    RimReach worst;
    for (const Move& m : program.moves) {
        if (m.code == 0 || m.to[2] >= top - 1e-3)
            continue;
        const double rim = std::min(0.5 * diameter, 0.5 * tip + (top - m.to[2]) * slope);
        const double reach = rim - signedEdgeDistance(shape, {m.to[0], m.to[1]});
        if (reach > worst.excursion) {
            worst.excursion = reach;
            worst.line = m.line;
            worst.text = m.text;
        }
    }
    return worst;
}

} // namespace audit
