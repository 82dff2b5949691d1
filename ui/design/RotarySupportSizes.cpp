/*
 * Chooses between the relief's stored support sizes and a full set of defaults: one unset size
 * replaces all three, not just the missing one.
 */
#include "ui/design/RotarySupportSizes.h"

#include <algorithm>

namespace {

constexpr double kUnsetSize = 0.0001;

} // namespace

RotarySupportSizes resolveRotarySupportSizes(const SchemeInfo4DRelief& relief,
                                             const StockInfo& stock, double sectionY,
                                             double sectionZ)
{
    RotarySupportSizes sizes{relief.dDiameter1, relief.dDiameter2, relief.dLength, false};
    if (relief.dLength >= kUnsetSize && relief.dDiameter1 >= kUnsetSize &&
        relief.dDiameter2 >= kUnsetSize)
        return sizes;
    sizes.defaulted = true;
    sizes.diameter1 = stock.StockShape == RoundBar
                          ? stock.diameter
                          : std::min({stock.length, stock.width, stock.height});
    const double least = stock.material.metalDuty == 0 ? 8.0 : 3.0;
    // On a non-metal stock a 20 by 12 mm section gives 12 mm, while 20 by 5 mm gives the floor of
    // 8 mm.
    sizes.diameter2 = std::max(least, std::min(sectionY, sectionZ));
    sizes.length = 5.0;
    return sizes;
}
