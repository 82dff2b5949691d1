#include "toolpath/gcode/ProgramTime.h"

#include "toolpath/gcode/ProgramLines.h"

#include "geometry/MathConstants.h"

#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramModes.h"
#include "cutsim/ProgramWords.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gcode {

namespace {

// The length of a move over the work: the path with the turn of A along
// the circle it sweeps at the tool's mean distance from the X axis.
double withTurn(double path, const glm::dvec3& from, const glm::dvec3& to, double fromA, double toA)
{
    const double radius = 0.5 * (std::hypot(from.y, from.z) + std::hypot(to.y, to.z));
    const double turn = Math::radiansOf(std::fabs(toA - fromA)) * radius;
    return std::hypot(path, turn);
}

// The time of the pieces the one interpreter makes of each line: feeds at
// the feed in force, rapids (and feeds before any F word) at the rapid
// speed.
struct TimedMoves
{
    double rapidFeed;
    double feed = 0.0; // mm/min
    double seconds = 0.0;

    void add(bool rapid, double length)
    {
        const double speed = rapid || feed <= 0.0 ? rapidFeed : feed;
        seconds += length / speed * 60.0;
    }

    void straight(bool rapid, const glm::dvec3& from, const glm::dvec3& to,
                  const glm::dvec3& fromAngles, const glm::dvec3& toAngles)
    {
        add(rapid, withTurn(glm::length(to - from), from, to, fromAngles.x, toAngles.x));
    }

    void hole(bool rapid, const glm::dvec3& from, const glm::dvec3& to)
    {
        add(rapid, glm::length(to - from));
    }

    void arc(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& fromAngles,
             const glm::dvec3& toAngles, const cutsim::ArcCentre<double>& centre,
             const cutsim::ArcPlaneAxes& axes, bool clockwise, std::int64_t turns)
    {
        add(false, withTurn(cutsim::arcPathLength(from, to, centre, axes, clockwise, turns), from,
                            to, fromAngles.x, toAngles.x));
    }
};

} // namespace

double programSeconds(const std::string& program, double rapidFeed)
{
    if (!(rapidFeed > 0.0))
        return 0.0;
    cutsim::ProgramState<double> state;
    TimedMoves moves{rapidFeed};
    // A line the interpreter cannot follow moves nothing to time; the
    // simulation and the checks refuse it by name.
    forEachProgramLine(
        program, [&](const std::vector<cutsim::Word>& words, std::uint64_t lineNumber) {
            const std::vector<std::int32_t> tenths = cutsim::gWordTenths(words);
            const auto has = [&](std::int32_t code) {
                return std::find(tenths.begin(), tenths.end(), code) != tenths.end();
            };
            // G92.4 sets where A stands and G28 homes the machine: set-ups,
            // no moves to time.
            if (has(924)) {
                if (const cutsim::Word* a = cutsim::findWord(words, 'A'))
                    state.angles.x = a->value;
                return;
            }
            if (has(280))
                return;
            if (const cutsim::Word* f = cutsim::findWord(words, 'F'); f && f->value > 0.0) {
                cutsim::ProgramModes<double> modes = state.modes;
                for (const std::int32_t code : tenths)
                    modes.apply(code);
                moves.feed = f->value * modes.unitScale;
            }
            cutsim::interpretLine(words, tenths, lineNumber, state, moves);
        });
    return moves.seconds;
}

} // namespace gcode
