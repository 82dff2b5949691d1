/*
 * Reads a job's text line by line into a TravelPath, which gathers the box of its moves, and holds
 * that box against each axis's range. readJobTravelFile loads a file and hands its text to
 * readJobTravel. The result's reason has to be looked at before its box, because the box is filled
 * in even when reading stopped at a refused line. jobTravelRefusal works from a box alone and
 * returns the first failure as text.
 */
#include "machine/control/JobTravelCheck.h"

#include "machine/control/MachineTravelRange.h"
#include "machine/protocol/CommandNumberText.h"

#include "cutsim/ProgramWords.h"

#include <fstream>
#include <sstream>

namespace {

// Lines are cut at the line feed only, so the carriage return of a CRLF file counts as blank here;
// a "%" with other text after it does not match.
bool isPercentLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != std::string_view::npos && line[first] == '%' &&
           line.find_first_not_of(" \t\r", first + 1) == std::string_view::npos;
}

// M2 or M30 on the line: the machine reads no further.
bool endsProgram(std::string_view line)
{
    static const cutsim::WordRules rules = cutsim::programWordRules();
    cutsim::WordReader reader(rules);
    std::vector<cutsim::Word> words;
    if (!reader.read(line, words))
        return false;
    return cutsim::hasMWord(words, 2) || cutsim::hasMWord(words, 30);
}

std::string mm(double value)
{
    return command_number::fixedDecimals(value, 3) + " mm";
}

// Indexed like the box and the standing position: 2 is Z and 3 is A, which the rotary and probe
// rules below rely on.
const char kAxisLetters[] = "XYZA";

} // namespace

JobTravel readJobTravel(std::string_view program, const double origin[4], const double standing[4])
{
    JobTravel result;
    TravelPath path(origin, standing, TravelPath::Reading::Program);
    bool opened = false;
    std::size_t at = 0;
    std::uint64_t number = 0;
    while (at <= program.size()) {
        std::size_t end = program.find('\n', at);
        if (end == std::string_view::npos)
            end = program.size();
        std::string_view line = program.substr(at, end - at);
        at = end + 1;
        ++number;
        if (number == 1)
            line = cutsim::withoutByteOrderMark(line);
        if (isPercentLine(line)) {
            if (opened)
                break;
            opened = true;
            continue;
        }
        if (!path.read(line)) {
            result.reason = "line " + std::to_string(number) + ": " + path.refusal();
            break;
        }
        // Tested after path.read, so a move on the same line as M2 or M30 still counts towards the
        // box.
        if (endsProgram(line))
            break;
    }
    result.box = path.box();
    return result;
}

JobTravel readJobTravelFile(const std::string& path, const double origin[4],
                            const double standing[4])
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        JobTravel result;
        result.reason = "the job's file " + path + " cannot be read";
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return readJobTravel(text.str(), origin, standing);
}

std::string jobTravelRefusal(const char* what, const TravelBox& box, const TravelRangeOf& range,
                             const JobTravelRules& rules)
{
    const std::string head = std::string(what) + " refused: ";
    for (int i = 0; i < TravelBox::kAxes; ++i) {
        if (!box.moves(i) || (rules.rotary && (i == 2 || i == 3)))
            continue;
        const char axis = kAxisLetters[i];
        const AxisTravel travel = range(axis);
        if (!travel.known()) {
            // An unknown standing position is NaN, which equals nothing, so the axis is then
            // refused.
            const double at = rules.standing[i];
            if (box.min[i] == at && box.max[i] == at)
                continue;
            return head + unknownTravelText(axis, travel.unknown);
        }
        const AxisLimits& limits = travel.range;
        const std::string named = std::string(1, axis);
        if (i == 2 && rules.zFromProbe) {
            // With a box from -5 to 20 the span is 25; a range of -20 to 0 has room for 20, so the
            // job is refused by 5.000 mm wherever Z zero ends up.
            const double span = box.max[i] - box.min[i];
            const double room = limits.max - limits.min;
            if (span > room + 1e-6)
                return head + named + " spans " + mm(span) + ", more than its travel range " +
                       travelRangeText(limits) + " holds, by " + mm(span - room);
            continue;
        }
        for (const double value : {box.min[i], box.max[i]}) {
            const double outside = distanceOutside(value, limits);
            // Rounding of the program's numbers is no step past the end.
            if (outside > 1e-6)
                return head + named + " would leave its travel range " + travelRangeText(limits) +
                       " by " + mm(outside) + ", reaching " + mm(value);
        }
    }
    return {};
}
