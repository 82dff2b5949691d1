/*
 * Builds CNCToolInfo records from a header line, from a tool-table comment or from fixed laser
 * values. In all three cases the dimensions are filled in first and BuildToolProfile runs last, so
 * a field set after that call would not be seen by it. A header line without a usable tool number
 * throws, while a comment that does not fit the table form is refused with false and leaves the
 * caller's record as it was. The table path reads its values through tableValue, which looks for
 * one key at a time.
 */
#include "libcutsim/src/ToolRecords.h"

#include "libcutsim/src/HeaderNumbers.h"
#include "libcutsim/src/NumberText.h"

#include "cutsim/HeaderFields.h"
#include "cutsim/ProgramRefusal.h"

#include <cmath>

namespace cutsim {

namespace {

bool isTableDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of "K=" standing at the line start or after a blank; an
// occurrence without a number after it is passed over.
bool tableValue(const std::string& line, const std::string& key, std::uint64_t lineNumber,
                float& value)
{
    const std::string pattern = key + "=";
    // The search goes on past hits inside longer keys. In "(T1 SD=8 D=6)" the first "D=" follows
    // an "S" and is skipped; the second follows a blank and gives 6.
    for (std::size_t at = line.find(pattern); at != std::string::npos;
         at = line.find(pattern, at + 1)) {
        if (at > 0 && !isSpaceC(line[at - 1]))
            continue;
        const std::size_t begin = at + pattern.size();
        std::size_t end = begin;
        // The scan takes signs and points wherever they stand and leaves their order to
        // requireFloat; an exponent letter ends the number.
        while (end < line.size() && (isTableDigit(line[end]) || line[end] == '+' ||
                                     line[end] == '-' || line[end] == '.'))
            ++end;
        if (end == begin)
            continue;
        value = requireFloat(line.substr(begin, end - begin), lineNumber, pattern);
        return true;
    }
    return false;
}

// Expects text already in lower case, since the phrases are compared as they stand. A line with
// none of them counts as a flat end mill.
std::string tableType(const std::string& lowered)
{
    const auto has = [&](const char* text) { return lowered.find(text) != std::string::npos; };
    if (has("flat end mill") || has("flat end"))
        return "flat end";
    if (has("ball end mill") || has("ball nose"))
        return "ball nose";
    if (has("tapered ball"))
        return "tapered ball nose";
    if (has("v-bit") || has("engraving"))
        return "engraving";
    return "flat end";
}

} // namespace

CNCToolInfo parseHeaderTool(const std::string& line, std::uint64_t lineNumber)
{
    const auto text = [&](const char* key) { return headerString(line, key); };
    CNCToolInfo tool;
    const std::optional<std::int32_t> number = headerToolNumber(line);
    if (!number)
        throw ProgramRefusal(lineNumber, toolNumberRefusal(line));
    tool.number = *number;
    tool.id = text("id");
    tool.name = text("name");
    tool.type = lowerAscii(text("type"));
    tool.handleDiameter = headerFloat(line, "handlediameter");
    tool.stickLength = headerFloat(line, "sticklength");
    tool.shoulderLength = headerFloat(line, "shoulderlength");
    tool.fluteLength = headerFloat(line, "flutelength");
    tool.diameter = headerFloat(line, "diameter");
    tool.cornerRadius = headerFloat(line, "cornerradius");
    tool.angle = headerFloat(line, "angle");
    tool.halfAngle = headerFloat(line, "halfAngle");
    // The tip falls back to the cutting diameter, so diameter has to be read before this line.
    tool.tipDiameter = headerFloat(line, "tipdiameter", tool.diameter);
    BuildToolProfile(tool);
    return tool;
}

bool parseToolTableLine(const std::string& raw, CNCToolInfo& tool, std::uint64_t lineNumber)
{
    const std::string line = trimLine(raw);
    // "(T1)" is the shortest text that gets past this test; it is turned away further down for
    // want of a D value.
    if (line.size() < 4 || line[0] != '(')
        return false;
    std::size_t at = 1;
    while (at < line.size() && isSpaceC(line[at]))
        ++at;
    if (at >= line.size() || line[at] != 'T')
        return false;
    const std::size_t digitsBegin = ++at;
    while (at < line.size() && isTableDigit(line[at]))
        ++at;
    if (at == digitsBegin)
        return false;
    float diameter = 0.0f;
    // D is what tells a table line from a comment that happens to start with T. The negated
    // comparison turns away NaN as well as zero and negative diameters.
    if (!tableValue(line, "D", lineNumber, diameter) || !(diameter > 0.0f))
        return false;
    // The number is converted only once the line is known to be a table
    // line, so an ordinary comment that starts with a long T number is
    // still just a comment.
    const std::string digits = line.substr(digitsBegin, at - digitsBegin);
    const std::int32_t number = requireInt(digits, lineNumber, "T");

    tool = CNCToolInfo();
    tool.number = number;
    tool.id = "T" + std::to_string(number);
    const std::size_t close = line.rfind(')');
    // The name is the text between the parentheses: in "(T1 D=6)" the last ")" is at index 7, so
    // six characters from index 1 give "T1 D=6". Without a ")" the rest of the line is taken.
    tool.name = trimLine(
        line.substr(1, close == std::string::npos || close < 1 ? std::string::npos : close - 1));
    tool.diameter = diameter;
    float value = 0.0f;
    if (tableValue(line, "SD", lineNumber, value))
        tool.handleDiameter = value;
    // A TD that is missing or not above zero gives way to the cutting diameter. The && keeps a
    // value left over from an earlier key from being used.
    tool.tipDiameter = tableValue(line, "TD", lineNumber, value) && value > 0.0f ? value : diameter;
    if (tableValue(line, "FL", lineNumber, value))
        tool.fluteLength = value;
    if (tableValue(line, "SL", lineNumber, value))
        tool.shoulderLength = value;
    if (tableValue(line, "BL", lineNumber, value))
        tool.stickLength = value;
    // Must follow the SL and FL reads. With BL=0, SL=25 and FL=20 the stick length becomes 25;
    // without a positive shoulder length it becomes 20.
    if (!(tool.stickLength > 0.0f))
        tool.stickLength = tool.shoulderLength > 0.0f ? tool.shoulderLength : tool.fluteLength;
    tool.type = tableType(lowerAscii(line));
    BuildToolProfile(tool);
    return true;
}

void ensureLaserTool(CNC& program)
{
    if (program.toolIndex.count(kLaserToolNumber) != 0)
        return;
    CNCToolInfo laser;
    laser.number = kLaserToolNumber;
    laser.id = "M321";
    laser.name = "Laser";
    laser.type = "laser";
    laser.diameter = 0.4f;
    laser.tipDiameter = 0.4f;
    laser.fluteLength = 10.0f;
    laser.stickLength = 10.0f;
    BuildToolProfile(laser);
    // The index is taken before the push, so it names the slot the laser is about to fill: with
    // three tools present it is 3.
    program.toolIndex[kLaserToolNumber] = static_cast<std::uint32_t>(program.tools.size());
    program.tools.push_back(std::move(laser));
}

} // namespace cutsim
