#pragma once
// A number as the audit's descriptions and findings write it: `digits`
// significant digits and a point, whatever the locale the suite runs under.

#include <locale>
#include <sstream>
#include <string>

namespace audit {

inline std::string plainNumber(double value, int digits)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(digits);
    out << value;
    return out.str();
}

} // namespace audit
