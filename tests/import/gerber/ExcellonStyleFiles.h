#pragma once
// Seeded Excellon drill files in the styles other programs write: a
// comment block before the header or not, inch or
// millimetres, leading or trailing zeros kept (said on the unit line or
// not) or decimal points, formats
// given by a comment, the unit line or not at all, tools defined in the
// header or the body, the header ended by "%" or "M95", CRLF,
// comments, modal coordinates, repeat codes, G85 slots and routed slots
// (drilling again on a line of its own or the next hole's), zero offsets,
// unit switches in the body and T0. Each file comes with its true holes
// and slots in millimetres.

#include "tests/import/gerber/GerbvDrill.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace drilltest {

// Unstated: leading zeros left out, as Trailing, under a unit line that
// names neither LZ nor TZ ("METRIC", "INCH,00.0000").
enum class Zeros { Leading, Trailing, Decimal, Unstated };
enum class FormatLine { None, FileFormat, UnitLine };
enum class HeaderEnd { Percent, M95, None };
enum class SlotStyle { None, G85, Routed };

struct DrillStyle
{
    bool inch = false;
    Zeros zeros = Zeros::Decimal;
    FormatLine format = FormatLine::None;
    int integerDigits = 3;
    int decimalDigits = 3;
    HeaderEnd end = HeaderEnd::Percent;
    bool crlf = false;
    bool toolsInBody = false;
    bool modal = false;
    bool repeats = false;
    SlotStyle slotStyle = SlotStyle::None;
    bool unitSwitch = false;
    // "G93X0Y0", a zero offset of nothing.
    bool zeroOffset = false;
    // A comment and a "%" before "M48".
    bool preamble = false;

    std::string describe() const;
};

struct DrillFile
{
    DrillStyle style;
    std::string text;
    std::vector<DrillFeature> truth;
};

DrillStyle randomStyle(std::mt19937& random);
DrillFile makeDrillFile(const DrillStyle& style, std::mt19937& random);

} // namespace drilltest
