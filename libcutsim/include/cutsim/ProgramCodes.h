#pragma once
// The words and codes a G-code reader of ours follows, and the plunge of the
// peck cycles: the one grammar of motion this library's reader and the
// simulation's both read by, so that a code is taught to both at once.
// Codes are in tenths: G90.1 is 901.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

namespace cutsim {

// Besides motion, planes, units, distance modes, arc centre modes and
// offsets, the codes that change no geometry here: G28 (home), G53 (machine
// coordinates), G54 to G59 (the work systems: their offsets live in the
// controller, and a program is read against the job's own origin, whichever
// system it selects), G43 (the length offset: positions are the cutter
// tip's), G92.4 (the rotary axis' wrap), G94, and the cancel and path modes
// G40, G49, G80, G61, G64, with the dwell G4; and the probes G38.2 to G38.5
// (isProbe). B and C are known only to be
// refused with their own message; H only on a G43 line and O only as a
// program number on a line of its own; Q only where a peck cycle reads it.
inline constexpr const char* kKnownLetters = "ABCFGHIJKMNOPRSTXYZ";
inline constexpr const char* kPeckingLetters = "ABCFGHIJKMNOPQRSTXYZ";
inline constexpr std::int32_t kKnownGCodes[] = {
    0,   10,  20,  30,  40,  170, 180, 190, 200, 210, 280, 400, 430, 490,
    530, 540, 550, 560, 570, 580, 590, 610, 640, 730, 800, 810, 820, 830,
    900, 901, 910, 911, 920, 921, 924, 940, 980, 990, 382, 383, 384, 385};

// A probe (G38.2 to G38.5) heads for its target at the feed, as G1 does;
// where it touches first, it stopped on the way there. The readers take
// it as that feed move, of its own line alone.
constexpr bool isProbe(std::int64_t tenths)
{
    return tenths >= 382 && tenths <= 385;
}

inline bool isKnownGCode(std::int64_t tenths)
{
    return std::find(std::begin(kKnownGCodes), std::end(kKnownGCodes), tenths) !=
           std::end(kKnownGCodes);
}

// "G92.1" for 921; a code out of every range reads as the bare letter.
inline std::string gCodeName(std::int64_t tenths)
{
    if (tenths < 0)
        return "G";
    std::string text = "G" + std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text;
}

// The drilling cycles followed (peck, plain, dwell and deep peck: each
// leaves a plunge to its bottom).
constexpr bool isFollowedDrillCycle(std::int64_t tenths)
{
    return tenths == 730 || tenths == 810 || tenths == 820 || tenths == 830;
}

// The canned cycles that are not followed: a program using one is refused
// rather than read as the moves around it.
constexpr bool isUnfollowedCannedCycle(std::int64_t tenths)
{
    return tenths == 740 || tenths == 760 || (tenths >= 840 && tenths <= 890);
}

// The modal group of a code that sets a mode the readers follow (0 for
// none): two of one group on a line contradict each other, and taking
// either would guess.
constexpr int modalGroup(std::int64_t tenths)
{
    if ((tenths >= 0 && tenths <= 30 && tenths % 10 == 0) || isFollowedDrillCycle(tenths) ||
        isProbe(tenths))
        return 1; // motion
    if (tenths == 980 || tenths == 990)
        return 10; // cycle retract
    if (tenths == 170 || tenths == 180 || tenths == 190)
        return 2; // plane
    if (tenths == 900 || tenths == 910)
        return 3; // distance
    if (tenths == 901 || tenths == 911)
        return 4; // arc centres
    if (tenths == 200 || tenths == 210)
        return 6; // units
    return 0;
}

constexpr bool codesContradict(std::int64_t earlier, std::int64_t later)
{
    return earlier != later && modalGroup(later) != 0 && modalGroup(earlier) == modalGroup(later);
}

// How far above the depth it left a peck cycle comes back down at rapid
// (G83) or backs off (G73): 0.010 inch in either unit, as the standard
// interpreters have it.
inline constexpr double kPeckClearance = 0.254;

// The plunge of a peck cycle from R to the bottom, Q at a time, as calls
// of move(rapid, z): G73 backs off by the clearance after each peck to
// break the chip, G83 goes back up to R to clear it and comes down to the
// clearance above the depth it left. A depth that is a whole number of
// pecks ends on the bottom whatever number type the reader holds the words
// in: a peck within a part in a million of the bottom is the bottom (in
// float, 2.15 - 8 x 0.37 is a hair above -0.81, and a ninth peck of no
// depth would follow). The caller's move limit ends a Q too small for the
// plunge.
inline double peckTolerance(double r, double bottom)
{
    return 1e-6 * std::max({1.0, std::fabs(r), std::fabs(bottom)});
}

template <typename Move> void peckDown(double r, double bottom, double q, bool backToR, Move&& move)
{
    const double tolerance = peckTolerance(r, bottom);
    for (double k = 1.0;; k += 1.0) {
        const double depth = r - k * q;
        if (!(depth > bottom + tolerance))
            break;
        move(false, depth);
        if (backToR)
            move(true, r);
        move(true, depth + kPeckClearance);
    }
    move(false, bottom);
}

// A G2/G3 line's P is the arc's turns, a whole number from 1 (a helix of
// several turns down a bore); more would draw every turn with a fraction of
// a degree's pieces.
inline constexpr double kMaxArcTurns = 10000.0;
inline const char* const kArcTurnsRefusal =
    "the arc's P (its turns) must be a whole number from 1 to 10000";

inline bool isArcTurns(double p)
{
    return p >= 1.0 && p <= kMaxArcTurns && p == std::floor(p);
}

// The laser section's beam (M321 ... M322) is listed as this tool.
inline constexpr std::int32_t kLaserToolNumber = 321;

} // namespace cutsim
