#pragma once
// One program line as both G-code readers follow it, once its words are
// read and checked (cutsim/ProgramWords.h): the modes and motion it leaves
// in force, G92's offset, G4, G53 and G28, a drilling cycle's hole, a
// probe (as the feed move towards its target, the motion in force before
// it holding again after its line) and the move it makes. Each reader hands the pieces to its own
// sink in its own number type (this library float, the simulation double) and keeps what only it
// needs: how it cuts arcs, stamps and frames its pieces.
//
// Words are read as the standard interpreters read them: blanks inside a
// number join it ("X 2 0" is X20), and a letter without its number or a
// number in no word refuses the line with its column rather than giving
// another coordinate. P on G2/G3 is the arc's turns; G73 and G83 plunge Q
// at a time. A drilling cycle with neither G98 nor G99 in force retracts
// to the height it started from, as G98 does, where the standard
// interpreter goes back to R: controllers differ in the mode they start
// in, and the higher retract is the one that never drags the drill across
// a clamp or a step between holes; a program that means R says G99.
#include "cutsim/ArcCentre.h"
#include "cutsim/AxisPlacement.h"
#include "cutsim/DrillCycle.h"
#include "cutsim/MotionMode.h"
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramModes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cutsim {

// What a reader keeps from line to line.
template <typename Real> struct ProgramState
{
    glm::vec<3, Real> point{Real(0)};  // X, Y and Z in the program's frame
    glm::vec<3, Real> angles{Real(0)}; // A, B and C
    ProgramModes<Real> modes;
    MotionMode<Real> motion;
    AxisPlacement placement;
};

// What a line did, for what each reader adds.
struct LineOutcome
{
    enum class Kind {
        None,        // nothing moves (a G28 alone, a line of other words)
        BareMotion,  // G0 or G1 without an end point
        Offset,      // G92
        Dwell,       // G4
        MachineMove, // G53 with axis words: the named axes are the machine's
        Hole,        // a hole of the drilling cycle in force
        Move,        // a straight move, a G28 pass or an arc
    };
    Kind kind = Kind::None;
    bool home = false;                      // G28
    bool named[3] = {false, false, false};  // X, Y and Z words on the line
    bool rotary[3] = {false, false, false}; // A, B and C words
};

// Whether a reader's sink times the program: it then takes dwell(seconds)
// for G82's dwell at a hole's bottom.
template <typename Sink, typename = void> struct SinkTakesDwell : std::false_type
{
};
template <typename Sink>
struct SinkTakesDwell<Sink, std::void_t<decltype(std::declval<Sink&>().dwell(0.0))>>
    : std::true_type
{
};

// The most degrees one line may turn A, as both readers follow it (182
// turns): libcutsim's reader cuts a turn into pieces of at most a degree, at
// most 65 536 of them a line, and the simulation's of two degrees. A longer
// turn is refused at its line (longTurnRefusal) rather than cut coarser,
// with chords through the bar.
constexpr double kMaxLineTurnDegrees = 65536.0;

inline std::string longTurnRefusal(double degrees, double mostDegrees = kMaxLineTurnDegrees)
{
    const auto whole = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", std::ceil(std::fabs(v)));
        return std::string(text);
    };
    return "the A axis turns " + whole(degrees) + " degrees on this line, more than the " +
           whole(mostDegrees) + " degrees one line may turn it; split the turn over several lines";
}

// The line's word of `letter` in the reader's number type.
template <typename Real> std::optional<Real> lineValue(const std::vector<Word>& words, char letter)
{
    const Word* word = findWord(words, letter);
    return word ? std::optional<Real>(static_cast<Real>(word->value)) : std::nullopt;
}

// One hole of the drilling cycle in force, as the grammar draws it.
template <typename Real, typename Sink>
void followHole(const std::vector<Word>& words, std::uint64_t lineNumber, bool rotary,
                ProgramState<Real>& state, Sink& sink)
{
    using Vec = glm::vec<3, Real>;
    const auto word = [&](char letter, Real offset) -> std::optional<Real> {
        const std::optional<Real> value = lineValue<Real>(words, letter);
        return value ? std::optional<Real>(*value * state.modes.unitScale + offset) : std::nullopt;
    };
    HoleWords<Real> hole;
    hole.x = word('X', state.modes.offset.x);
    hole.y = word('Y', state.modes.offset.y);
    hole.r = word('R', state.modes.offset.z);
    hole.z = word('Z', state.modes.offset.z);
    hole.q = state.motion.cycle.pecking() ? word('Q', Real(0)) : std::nullopt;
    hole.p = state.motion.cycle.code == 820 ? lineValue<Real>(words, 'P') : std::nullopt;
    HoleFrame frame;
    frame.planeXY = state.modes.plane == 170;
    frame.absolute = state.modes.absolute;
    frame.turnsRotary = rotary || std::fabs(state.angles.x) > Real(1e-9) ||
                        std::fabs(state.angles.y) > Real(1e-9) ||
                        std::fabs(state.angles.z) > Real(1e-9);
    Vec at = state.point;
    state.point = drillHole(
        state.motion.cycle, hole, frame, state.point,
        [&](bool rapid, const Vec& to) {
            sink.hole(rapid, at, to);
            at = to;
        },
        [&](Real seconds) {
            if constexpr (SinkTakesDwell<Sink>::value)
                sink.dwell(seconds);
        },
        [&](const std::string& refusal) { throw ProgramRefusal(lineNumber, refusal); });
}

// A G2 or G3 line to `target`: its centre from the plane's centre words or
// R, and P whole turns (one without it, as the standard interpreters read
// it).
template <typename Real, typename Sink>
void followArc(const std::vector<Word>& words, std::uint64_t lineNumber, std::optional<Real> radius,
               const ProgramState<Real>& state, const glm::vec<3, Real>& target,
               const glm::vec<3, Real>& targetAngles, Sink& sink)
{
    const ArcPlaneAxes axes = arcPlaneAxes(state.modes.plane);
    ArcCentreWords<Real> centreWords;
    centreWords.u = lineValue<Real>(words, axes.uLetter);
    centreWords.v = lineValue<Real>(words, axes.vLetter);
    centreWords.r = radius;
    const bool g2 = state.motion.motion == 2;
    const ArcCentre<Real> centre = arcCentre(centreWords, state.modes, g2, state.point, target);
    if (!centre.refusal.empty())
        throw ProgramRefusal(lineNumber, centre.refusal);
    std::int64_t turns = 1;
    if (const Word* p = findWord(words, 'P')) {
        if (!isArcTurns(p->value))
            throw ProgramRefusal(lineNumber, kArcTurnsRefusal);
        turns = static_cast<std::int64_t>(p->value);
    }
    sink.arc(state.point, target, state.angles, targetAngles, centre, axes, g2, turns);
}

// The pieces a line asks of a reader's sink:
//   straight(rapid, from, to, fromAngles, toAngles)
//   arc(from, to, fromAngles, toAngles, centre (offsets from `from` in the
//       plane's axes), axes, clockwise, turns)
//   hole(rapid, from, to), a piece of a drilling cycle's hole
//   dwell(seconds), G82's dwell at a hole's bottom, if the sink has it
template <typename Real, typename Sink>
LineOutcome followLine(const std::vector<Word>& words, const std::vector<std::int32_t>& tenths,
                       std::uint64_t lineNumber, ProgramState<Real>& state, Sink& sink)
{
    using Vec = glm::vec<3, Real>;
    const auto has = [&](std::int32_t code) {
        return std::find(tenths.begin(), tenths.end(), code) != tenths.end();
    };
    const auto valueOf = [&](char letter) { return lineValue<Real>(words, letter); };
    const auto refuse = [&](const std::string& reason) {
        if (!reason.empty())
            throw ProgramRefusal(lineNumber, reason);
    };
    for (const std::int32_t code : tenths) {
        state.modes.apply(code);
        state.motion.apply(code, state.point.z);
    }
    // An axis word past a float is refused in every reader, whatever number
    // type it holds it in, in the words libcutsim's reader refuses any such
    // word with: the float reader could only hold infinity, and the others
    // would follow a move no machine makes.
    for (const char letter : {'X', 'Y', 'Z', 'A', 'B', 'C'}) {
        if (const Word* word = findWord(words, letter); word && !withinFloat(word->value))
            refuse(wordRangeRefusal(letter));
    }
    LineOutcome out;
    const std::optional<Real> axis[3] = {valueOf('X'), valueOf('Y'), valueOf('Z')};
    const std::optional<Real> turn[3] = {valueOf('A'), valueOf('B'), valueOf('C')};
    for (int i = 0; i < 3; ++i) {
        out.named[i] = axis[i].has_value();
        out.rotary[i] = turn[i].has_value();
    }
    const bool linear = out.named[0] || out.named[1] || out.named[2];
    const bool rotary = out.rotary[0] || out.rotary[1] || out.rotary[2];
    out.home = has(280);
    const bool machineFrame = has(530), setOffset = has(920);
    if (state.motion.cycle.code != 0 && !out.home && !machineFrame && !setOffset &&
        (linear || findWord(words, 'R'))) {
        refuse(state.placement.refusal(out.named, true, false, state.modes.absolute));
        followHole(words, lineNumber, rotary, state, sink);
        out.kind = LineOutcome::Kind::Hole;
        return out;
    }
    if (has(40)) {
        // A dwell moves nothing; some controls write its time as X.
        if (out.named[1] || out.named[2] || rotary)
            refuse("a dwell (G4) cannot move an axis");
        out.kind = LineOutcome::Kind::Dwell;
        return out;
    }
    if ((out.home || machineFrame) && rotary)
        refuse(machineRotaryRefusal(out.home));
    if (machineFrame && linear) {
        // A move in machine coordinates goes where the program's frame does
        // not say; the axes it names are unknown until given again.
        for (int i = 0; i < 3; ++i) {
            if (out.named[i])
                state.placement.placeOnMachine(i);
        }
        out.kind = LineOutcome::Kind::MachineMove;
        return out;
    }
    refuse(state.motion.noMotionRefusal(!out.home && !setOffset && (linear || rotary)));
    // An arc line's centre words without an end point make a full circle,
    // or are refused with the arc's reason: centre letters off the plane
    // give no centre, and R alone no chord. On a G92.4 line R is the
    // rotary wrap's.
    const bool wrap = has(924);
    const bool arc = !out.home && !setOffset && state.motion.arc();
    const std::optional<Real> radius = wrap ? std::nullopt : valueOf('R');
    const bool centreOnly =
        arc && (findWord(words, 'I') || findWord(words, 'J') || findWord(words, 'K') || radius);
    if (linear || rotary || centreOnly)
        refuse(state.placement.refusal(out.named, arc, setOffset, state.modes.absolute));
    if (setOffset) {
        refuse(offsetRefusal(linear, rotary));
        for (int i = 0; i < 3; ++i) {
            if (axis[i])
                state.modes.setOffset(i, *axis[i], state.point[i]);
        }
        out.kind = LineOutcome::Kind::Offset;
        return out;
    }
    if (!linear && !rotary && !centreOnly) {
        // A G28 alone is our writers' last word, read as moving nothing.
        const bool bare = !out.home && (has(0) || has(10));
        out.kind = bare ? LineOutcome::Kind::BareMotion : LineOutcome::Kind::None;
        return out;
    }
    Vec target = state.point;
    Vec targetAngles = state.angles;
    for (int i = 0; i < 3; ++i) {
        if (axis[i])
            target[i] = state.modes.target(i, *axis[i], state.point[i]);
        if (turn[i])
            targetAngles[i] = *turn[i] + (state.modes.absolute ? Real(0) : state.angles[i]);
    }
    for (int i = 0; i < 3; ++i) {
        // Relative moves or inch scaling can push a finite word past the
        // largest number the reader holds.
        if (!std::isfinite(target[i]) || !std::isfinite(targetAngles[i]))
            refuse("the position is not finite");
    }
    if (!arc) {
        // G28's words name the point it passes at rapid on the way home,
        // whatever the motion mode; from there the named axes go home.
        sink.straight(out.home || state.motion.motion == 0, state.point, target, state.angles,
                      targetAngles);
    } else {
        followArc(words, lineNumber, radius, state, target, targetAngles, sink);
    }
    state.point = target;
    state.angles = targetAngles;
    for (int i = 0; i < 3; ++i) {
        if (out.named[i])
            state.placement.moved(i, out.home);
    }
    out.kind = LineOutcome::Kind::Move;
    return out;
}

template <typename Real, typename Sink>
LineOutcome interpretLine(const std::vector<Word>& words, const std::vector<std::int32_t>& tenths,
                          std::uint64_t lineNumber, ProgramState<Real>& state, Sink& sink)
{
    if (std::none_of(tenths.begin(), tenths.end(), [](std::int32_t c) { return isProbe(c); }))
        return followLine(words, tenths, lineNumber, state, sink);
    std::vector<std::int32_t> asFeed = tenths;
    std::replace_if(
        asFeed.begin(), asFeed.end(), [](std::int32_t c) { return isProbe(c); }, 10);
    const MotionMode<Real> before = state.motion;
    const LineOutcome out = followLine(words, asFeed, lineNumber, state, sink);
    state.motion = before;
    return out;
}

} // namespace cutsim
