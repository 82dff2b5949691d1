#pragma once
// The motion in force and the drilling cycle beside it, as both G-code
// readers follow them. Controllers power up in G0, so axis words before
// any motion code are a rapid: reading them as nothing would drop a move
// the machine makes. A drilling cycle's code leaves no motion in force
// (its lines are holes) until a line names one; G0 to G3 and G80 end the
// cycle. A template over the reader's number type, as the cycle is.
#include "cutsim/DrillCycle.h"
#include "cutsim/ProgramCodes.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace cutsim {

template <typename Real> struct MotionMode
{
    // G0 to G3 as 0 to 3; -1 after a drilling cycle until a line names one.
    std::int32_t motion = 0;
    DrillCycle<Real> cycle;

    bool arc() const { return motion == 2 || motion == 3; }

    // One code of a line, in tenths and line order; z is where the tool
    // stands, the height a new cycle starts from.
    void apply(std::int32_t tenths, Real z)
    {
        if (tenths == 0 || tenths == 10 || tenths == 20 || tenths == 30) {
            motion = tenths / 10;
            cycle.code = 0;
        } else if (isFollowedDrillCycle(tenths)) {
            cycle.begin(tenths, z);
            motion = -1;
        } else if (tenths == 800) {
            cycle.code = 0;
        } else if (tenths == 980 || tenths == 990) {
            cycle.retractToR = tenths == 990;
        }
    }

    // A line that moves an axis in the motion in force: the refusal when
    // there is none, or "".
    std::string noMotionRefusal(bool moves) const
    {
        return moves && motion < 0 ? "no motion is in force after G80: the line needs G0 or G1"
                                   : std::string();
    }
};

// Q is the peck of G73 and G83: on their own lines, and on the holes of
// one in force, which a motion code or G80 on the line ends.
template <typename Real, typename Codes>
bool qIsPeck(const DrillCycle<Real>& cycle, const Codes& tenths)
{
    const auto has = [&](std::int64_t code) {
        return std::find(tenths.begin(), tenths.end(), code) != tenths.end();
    };
    return has(730) || has(830) ||
           (cycle.pecking() && std::none_of(tenths.begin(), tenths.end(), [](std::int64_t g) {
                return modalGroup(g) == 1 || g == 800;
            }));
}

} // namespace cutsim
