#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include <cstring>

namespace FourAxisPipeline {

std::string CompactGCodeNumbers(const std::string& line)
{
    if (line.empty() || line[0] == ';')
        return line;
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ';' || c == '(') {
            out.append(line, i, std::string::npos);
            break;
        }
        out.push_back(c);
        ++i;
        if (std::strchr("XYZABCIJKRF", c) == nullptr || c == '\0')
            continue;
        const std::size_t start = i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-'))
            ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        if (i >= line.size() || line[i] != '.') {
            out.append(line, start, i - start);
            continue;
        }
        ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        std::string number = line.substr(start, i - start);
        while (number.back() == '0')
            number.pop_back();
        if (number.back() == '.')
            number.pop_back();
        if (number.empty() || number == "+" || number == "-")
            number += '0';
        // "-0.00000" compacts to "-0": a zero has no sign on the machine.
        if (number == "-0")
            number = "0";
        out += number;
    }
    return out;
}

} // namespace FourAxisPipeline
