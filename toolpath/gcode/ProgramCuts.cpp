#include "toolpath/gcode/ProgramCuts.h"

#include "toolpath/gcode/ProgramLines.h"

#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramWords.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gcode {

namespace {

// Whether the pieces the one interpreter makes of a line cut: a feed that
// goes somewhere else (or to a first position of an axis, unknown until
// then), an arc, a drilling cycle's feed.
struct CutFinder
{
    bool toUnknown = false; // the line names an axis no line gave before
    bool cuts = false;

    void straight(bool rapid, const glm::dvec3& from, const glm::dvec3& to,
                  const glm::dvec3& fromAngles, const glm::dvec3& toAngles)
    {
        cuts = cuts || (!rapid && (toUnknown || from != to || fromAngles.x != toAngles.x));
    }

    void hole(bool rapid, const glm::dvec3&, const glm::dvec3&) { cuts = cuts || !rapid; }

    void arc(const glm::dvec3&, const glm::dvec3&, const glm::dvec3&, const glm::dvec3&,
             const cutsim::ArcCentre<double>&, const cutsim::ArcPlaneAxes&, bool, std::int64_t)
    {
        cuts = true;
    }
};

} // namespace

bool programCuts(const std::string& program)
{
    cutsim::ProgramState<double> state;
    CutFinder finder;
    constexpr char kAxes[] = {'X', 'Y', 'Z', 'A'};
    bool given[4] = {false, false, false, false};
    // A line the interpreter cannot follow cuts nothing here; the
    // simulation and the checks refuse it by name.
    forEachProgramLine(
        program,
        [&](const std::vector<cutsim::Word>& words, std::uint64_t lineNumber) {
            const std::vector<std::int32_t> tenths = cutsim::gWordTenths(words);
            // G92.4 sets where A stands and G28 homes: set-ups, no cuts.
            if (std::any_of(tenths.begin(), tenths.end(),
                            [](std::int32_t code) { return code == 924 || code == 280; }))
                return;
            finder.toUnknown = false;
            for (int k = 0; k < 4; ++k) {
                const bool named = cutsim::findWord(words, kAxes[k]) != nullptr;
                finder.toUnknown = finder.toUnknown || (named && !given[k]);
                given[k] = given[k] || named;
            }
            cutsim::interpretLine(words, tenths, lineNumber, state, finder);
        },
        [&] { return finder.cuts; });
    return finder.cuts;
}

} // namespace gcode
