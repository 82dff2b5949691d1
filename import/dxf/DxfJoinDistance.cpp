/*
 * Turns the digits a DXF text was written with into the gap at which record ends still meet.
 * WrittenPrecision gathers the highest digit count and the unit group by group; joinDistance then
 * combines them with the drawing's extent, so all groups must have gone by first.
 */
#include "import/dxf/DxfJoinDistance.h"

#include "import/dxf/DxfUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace dxfwrap {

namespace {

// X and Y of every point an entity gives (10 to 18, 20 to 28).
bool coordinateGroup(int code)
{
    return (code >= 10 && code <= 18) || (code >= 20 && code <= 28);
}

} // namespace

int significantDigits(std::string_view number)
{
    const std::size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos)
        number = number.substr(0, exponent);
    const std::size_t first = number.find_first_of("123456789");
    const std::size_t last = number.find_last_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    int digits = 0;
    // Zeros between the outer nonzero digits count and the point does not: "100.5" gives 4, "1200"
    // gives 2.
    for (std::size_t k = first; k <= last; ++k)
        digits += number[k] >= '0' && number[k] <= '9';
    return digits;
}

void WrittenPrecision::group(int code, std::string_view value)
{
    if (code == 9) {
        // Any other variable name clears the flag, so its group 70 is not taken for the unit.
        unitsNext_ = value == "$INSUNITS";
        return;
    }
    if (code == 70 && unitsNext_) {
        int units = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), units).ec == std::errc())
            millimetresPerUnit_ = dxfwrap::millimetresPerUnit(units);
        unitsNext_ = false;
        return;
    }
    if (coordinateGroup(code))
        digits_ = std::max(digits_, significantDigits(value));
}

float joinDistance(const WrittenPrecision& precision, double extent)
{
    // The negated test also catches NaN.
    if (!(extent > 0.0) || !std::isfinite(extent))
        return kMinJoinDistance;
    double distance = kMinJoinDistance;
    // The unit of the last digit a number of the drawing's size was
    // written with, in the file's own unit.
    if (precision.digits() > 0) {
        const double unit = precision.millimetresPerUnit();
        const double size = extent / unit;
        // With 6 digits, one millimetre per unit and extent 500, this is 10^(2+1-6) = 0.001, so
        // the distance becomes 0.003.
        const double lastDigit =
            std::pow(10.0, std::floor(std::log10(size)) + 1.0 - precision.digits());
        distance = std::max(distance, 3.0 * lastDigit * unit);
    }
    // The cap keeps the cast within float range.
    const float reach = static_cast<float>(std::min(extent, 1e30));
    const float step = std::nextafter(reach, std::numeric_limits<float>::infinity()) - reach;
    distance = std::max(distance, 2.0 * static_cast<double>(step));
    return static_cast<float>(std::min(distance, static_cast<double>(kMaxJoinDistance)));
}

} // namespace dxfwrap
