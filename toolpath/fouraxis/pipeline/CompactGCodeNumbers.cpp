/*
 * Copies a line character by character and shortens the decimal number that directly follows an
 * axis, offset, radius or feed letter. The string version wraps the appending one, which leaves
 * earlier content of its output untouched.
 */
#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include <cstring>

namespace FourAxisPipeline {

std::string CompactGCodeNumbers(const std::string& line)
{
    if (line.empty() || line[0] == ';')
        return line;
    std::string out;
    out.reserve(line.size());
    AppendCompactGCodeNumbers(line, out);
    return out;
}

void AppendCompactGCodeNumbers(std::string_view line, std::string& out)
{
    if (line.empty() || line[0] == ';') {
        out += line;
        return;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Everything from the comment's start is copied verbatim, even words after a closing
        // parenthesis.
        if (c == ';' || c == '(') {
            out += line.substr(i);
            break;
        }
        out.push_back(c);
        ++i;
        // strchr also finds the terminating zero of its list, hence the separate test for a null
        // character.
        if (std::strchr("XYZABCIJKRF", c) == nullptr || c == '\0')
            continue;
        const std::size_t start = i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-'))
            ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        // Without a point the zeros are significant, so "X100" stays whole.
        if (i >= line.size() || line[i] != '.') {
            out += line.substr(start, i - start);
            continue;
        }
        ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        // Trailing zeros and then a bare point dropped: the point stops the
        // zeros' run.
        std::string_view number = line.substr(start, i - start);
        // The point is always present here, so the run cannot empty the view: "10.500" becomes
        // "10.5" and "-3.000" becomes "-3".
        while (number.back() == '0')
            number.remove_suffix(1);
        if (number.back() == '.')
            number.remove_suffix(1);
        // "-0.00000" compacts to "0": a zero has no sign on the machine.
        if (number.empty() || number == "-" || number == "-0")
            out += '0';
        else if (number == "+")
            out += "+0";
        else
            out += number;
    }
}

} // namespace FourAxisPipeline
