#pragma once
// Rules every written program keeps, checked over its text: after a tool
// change the tool rises to the clearance height before it moves across the
// work (the change leaves it at a height nobody knows), no lift comes after
// a move across, no height line repeats the line before it, and no rapid
// goes to where the tool already stands. Each check gives the offending line, or an empty text when
// the program keeps the rule.

#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace brenwick::test {

namespace programrules {

inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

// The value of word `letter` in a motion line, if the line has one.
inline bool wordIn(const std::string& line, char letter, double* value)
{
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != letter || (at > 0 && line[at - 1] != ' '))
            continue;
        double read = 0.0;
        const char* first = line.data() + at + 1;
        const auto parsed = std::from_chars(first, line.data() + line.size(), read);
        if (parsed.ec != std::errc() || parsed.ptr == first)
            continue;
        if (value)
            *value = read;
        return true;
    }
    return false;
}

inline bool isMotion(const std::string& line)
{
    return line.rfind("G0 ", 0) == 0 || line.rfind("G1 ", 0) == 0 || line.rfind("G2 ", 0) == 0 ||
           line.rfind("G3 ", 0) == 0;
}

inline bool hasWord(const std::string& line, char letter)
{
    return wordIn(line, letter, nullptr);
}

inline bool movesAcross(const std::string& line)
{
    return hasWord(line, 'X') || hasWord(line, 'Y') || hasWord(line, 'A');
}

// Follows the height through a program's lines: unknown at the start and
// after a tool change.
struct HeightTrack
{
    double z = std::numeric_limits<double>::quiet_NaN();

    void read(const std::string& line)
    {
        if (line.find(" M6") != std::string::npos) {
            z = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        double value = 0.0;
        if (isMotion(line) && wordIn(line, 'Z', &value))
            z = value;
    }
};

} // namespace programrules

// The first X or Y move after a tool change that comes before a move of Z
// alone up to `clearance` or higher.
inline std::string travelBeforeLift(const std::string& program, double clearance)
{
    bool changed = false;
    for (const std::string& line : programrules::textLines(program)) {
        if (line.find(" M6") != std::string::npos) {
            changed = true;
            continue;
        }
        if (!changed || !programrules::isMotion(line))
            continue;
        const bool plane =
            programrules::wordIn(line, 'X', nullptr) || programrules::wordIn(line, 'Y', nullptr);
        double z = 0.0;
        const bool height = programrules::wordIn(line, 'Z', &z);
        if (plane)
            return line;
        if (height && z >= clearance)
            changed = false;
    }
    return std::string();
}

// The first "G0 Z.." line that repeats the line before it.
inline std::string repeatedHeightLine(const std::string& program)
{
    std::string previous;
    for (const std::string& line : programrules::textLines(program)) {
        if (line == previous && line.rfind("G0 Z", 0) == 0)
            return line;
        previous = line;
    }
    return std::string();
}

// The first rapid across (a G0 line with an X or Y word) whose every axis
// word names where the tool already is, by the motion lines before it.
inline std::string rapidToWhereItStands(const std::string& program)
{
    const char axes[] = {'X', 'Y', 'Z'};
    double at[3] = {0.0, 0.0, 0.0};
    bool known[3] = {false, false, false};
    for (const std::string& line : programrules::textLines(program)) {
        if (!programrules::isMotion(line))
            continue;
        bool moves = false;
        bool across = false;
        for (int axis = 0; axis < 3; ++axis) {
            double value = 0.0;
            if (!programrules::wordIn(line, axes[axis], &value))
                continue;
            across = across || axis < 2;
            moves = moves || !known[axis] || value != at[axis];
            at[axis] = value;
            known[axis] = true;
        }
        if (across && !moves && line.rfind("G0 ", 0) == 0)
            return line;
    }
    return std::string();
}

// The first line of a run of rapids (G0 lines, with only non-motion lines
// between them) that rises after the run moved across with no descent in
// between, or that rises and moves across at once.
inline std::string riseAfterTravel(const std::string& program)
{
    programrules::HeightTrack height;
    bool travelled = false;
    int number = 0;
    for (const std::string& line : programrules::textLines(program)) {
        ++number;
        const double before = height.z;
        height.read(line);
        if (line.find(" M6") != std::string::npos)
            travelled = false; // the change leaves the tool where it will
        if (!programrules::isMotion(line))
            continue;
        if (line.rfind("G0 ", 0) != 0) {
            travelled = false;
            continue;
        }
        const bool rises = programrules::hasWord(line, 'Z') && !(height.z <= before);
        if (rises && (travelled || programrules::movesAcross(line)))
            return "line " + std::to_string(number) + ": " + line;
        // Gone down since, the tool travelled above where it now stands.
        if (programrules::hasWord(line, 'Z') && height.z < before)
            travelled = false;
        travelled = travelled || programrules::movesAcross(line);
    }
    return std::string();
}

} // namespace brenwick::test
