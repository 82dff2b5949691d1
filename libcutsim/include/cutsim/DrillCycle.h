#pragma once
// The drilling cycles both G-code readers follow (G73, G81, G82, G83): what
// stays in force between holes and the moves of one hole. The readers
// differ in their number type (this library reads in float, the
// simulation in double), so the cycle is a template over it: one
// interpretation, each reader's own arithmetic.
#include "cutsim/ProgramCodes.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace cutsim {

template <typename Real> struct DrillCycle
{
    // The cycle in force in tenths (730, 810, 820 or 830); 0 for none.
    std::int32_t code = 0;
    // R and the bottom in the program's frame, the peck depth and G82's
    // dwell at the bottom in seconds (P), as the cycle's holes last gave
    // them: they stay in force for the next holes.
    std::optional<Real> r, bottom, peck, dwell;
    // The height the tool stood at when the cycle began.
    Real startZ = Real(0);
    // G99 retracts to R; G98, or neither, to the start height.
    bool retractToR = false;

    bool pecking() const { return code == 730 || code == 830; }

    // A cycle code: a new cycle (after none was in force) starts from z and
    // forgets the last cycle's R, bottom and peck.
    void begin(std::int32_t tenths, Real z)
    {
        if (code == 0) {
            startZ = z;
            r.reset();
            bottom.reset();
            peck.reset();
            dwell.reset();
        }
        code = tenths;
    }
};

// One hole's words as its line gives them: X, Y, R and Z in millimetres in
// the program's frame (the units and the offset applied), Q in millimetres,
// P (G82's dwell) in seconds.
template <typename Real> struct HoleWords
{
    std::optional<Real> x, y, r, z, q, p;
};

// Where the cycle is followed: G17 with absolute distances, the rotary axes
// standing still.
struct HoleFrame
{
    bool planeXY = true;
    bool absolute = true;
    bool turnsRotary = false;
};

// One hole of the cycle in force from `at`: up to R if below it, across at
// the height the cutter is at, down to R at rapid, the feed to the bottom
// (Q at a time for G73 and G83), G82's dwell there, back to R (G99) or to
// the start height. Calls piece(rapid, point) for each move and
// pause(seconds) for a dwell above 0, and returns where the tool ends, or
// gives the refusal ("the drilling cycle G81 needs R above its bottom Z")
// to refuse(text), which throws, and moves nothing.
template <typename Real, typename Piece, typename Pause, typename Refuse>
glm::vec<3, Real> drillHole(DrillCycle<Real>& cycle, const HoleWords<Real>& words,
                            const HoleFrame& frame, const glm::vec<3, Real>& at, Piece&& piece,
                            Pause&& pause, Refuse&& refuse)
{
    const std::string where = "the drilling cycle " + gCodeName(cycle.code);
    if (!frame.planeXY || !frame.absolute) {
        refuse(where + " is followed in G17 and G90 only");
        return at;
    }
    if (words.r)
        cycle.r = words.r;
    if (words.z)
        cycle.bottom = words.z;
    if (!cycle.r || !cycle.bottom || !(*cycle.bottom < *cycle.r)) {
        refuse(where + " needs R above its bottom Z");
        return at;
    }
    const bool pecking = cycle.pecking();
    if (pecking && words.q)
        cycle.peck = words.q;
    if (pecking && !(cycle.peck && *cycle.peck > Real(0))) {
        refuse(where + " needs its peck depth Q above 0");
        return at;
    }
    if (frame.turnsRotary) {
        refuse(where + " cannot turn a rotary axis");
        return at;
    }
    using Point = glm::vec<3, Real>;
    const Real x = words.x.value_or(at.x);
    const Real y = words.y.value_or(at.y);
    const Real r = *cycle.r;
    const Real clear = cycle.retractToR ? r : std::max(r, cycle.startZ);
    if (at.z < r)
        piece(true, Point(at.x, at.y, r));
    piece(true, Point(x, y, at.z));
    piece(true, Point(x, y, r));
    if (pecking) {
        peckDown(r, *cycle.bottom, *cycle.peck, cycle.code == 830,
                 [&](bool rapid, double z) { piece(rapid, Point(x, y, static_cast<Real>(z))); });
    } else {
        piece(false, Point(x, y, *cycle.bottom));
    }
    if (cycle.code == 820 && words.p)
        cycle.dwell = words.p;
    if (cycle.code == 820 && cycle.dwell && *cycle.dwell > Real(0))
        pause(*cycle.dwell);
    piece(true, Point(x, y, clear));
    return Point(x, y, clear);
}

// The same without the dwell, for a reader that times nothing.
template <typename Real, typename Piece, typename Refuse>
glm::vec<3, Real> drillHole(DrillCycle<Real>& cycle, const HoleWords<Real>& words,
                            const HoleFrame& frame, const glm::vec<3, Real>& at, Piece&& piece,
                            Refuse&& refuse)
{
    return drillHole(
        cycle, words, frame, at, std::forward<Piece>(piece), [](Real) {},
        std::forward<Refuse>(refuse));
}

} // namespace cutsim
