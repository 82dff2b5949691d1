/*
 * Decides line by line from the prepared text whether a drill file names its unit, and stops at
 * the first line that does.
 */
#include "import/gerber/ExcellonUnit.h"

#include "import/gerber/GerberTextPasses.h"

namespace gerber {

namespace {

bool beginsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

bool excellonUnitLine(const std::string& line)
{
    // METRIC must stand alone or be followed by a comma, while INCH, M71 and M72 match on their
    // prefix.
    return line == "METRIC" || beginsWith(line, "METRIC,") || beginsWith(line, "M71") ||
           beginsWith(line, "INCH") || beginsWith(line, "M72");
}

bool excellonStatesUnit(const std::string& text)
{
    const std::string prepared = prepareExcellonText(text);
    std::size_t from = 0;
    // With <= an empty text still gets one pass; the loop ends once from is past the size.
    while (from <= prepared.size()) {
        std::size_t end = prepared.find('\n', from);
        if (end == std::string::npos)
            end = prepared.size();
        if (excellonUnitLine(prepared.substr(from, end - from)))
            return true;
        from = end + 1;
    }
    return false;
}

const char* excellonUnitAssumedText()
{
    return "the drill file names no unit (METRIC or INCH): its holes were read in millimetres.";
}

} // namespace gerber
