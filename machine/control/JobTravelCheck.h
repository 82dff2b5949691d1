#pragma once
// A job held to the machine's travel before anything of it moves: its own
// moves, read as the simulation reads them (TravelPath), taken into the
// machine's frame under the work origin it will run with, against each
// axis's travel range. A work origin is held to the same before it is
// set: the job as it would run from there, or the origin point itself
// while no job is loaded.

#include "machine/control/MachineTravelRange.h"
#include "machine/control/SafetyLimitsFile.h"
#include "machine/control/TravelPath.h"

#include <functional>
#include <limits>
#include <string>

// The range an axis ('X', 'Y', 'Z', 'A') is checked against, or why it
// has none (a job that moves it is refused with the reason).
using TravelRangeOf = std::function<AxisTravel(char axis)>;

struct JobTravel
{
    TravelBox box;      // machine frame
    std::string reason; // why the program cannot be read ("line 12: ..."), or ""
};

// The machine-frame box of `program` run under `origin` (the machine
// position of its work zero, X, Y, Z, A) from where the machine stands.
// Reading ends at M2 or M30, and at a "%" line that closes one opened
// before.
JobTravel readJobTravel(std::string_view program, const double origin[4], const double standing[4]);
// The same for a program file; a file that cannot be opened is a reason.
JobTravel readJobTravelFile(const std::string& path, const double origin[4],
                            const double standing[4]);

struct JobTravelRules
{
    // The run probes the work's top before it cuts: the Z origin is not
    // known yet, so Z is held only to how far the job spans.
    bool zFromProbe = false;
    // A rotary job turns A without end and measures Z from the axis.
    bool rotary = false;
    // Where the machine stands (machine frame, NaN: not known): an axis
    // without a known range that the job only passes where it stands is
    // not moved by it.
    double standing[TravelBox::kAxes] = {kUnknownStanding, kUnknownStanding, kUnknownStanding,
                                         kUnknownStanding};

    static constexpr double kUnknownStanding = std::numeric_limits<double>::quiet_NaN();
};

// The first axis of `box` that leaves its range: "<what> refused: X would
// leave its travel range (-375.158 to 0.000 mm) by 49.800 mm, reaching
// 49.800 mm", or that moves without a known range: "<what> refused: Z has
// no known travel range: ..."; "" when every axis keeps to its range.
std::string jobTravelRefusal(const char* what, const TravelBox& box, const TravelRangeOf& range,
                             const JobTravelRules& rules = {});
