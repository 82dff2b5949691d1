#pragma once
// The time a program's moves take, summed by the audit on its own: its own
// reading of the words (no reader of the product's), its own kinematics
// (the tool's path over the work, a turn of A followed along the part as it
// turns under the tool), feeds as written and rapids at the header's
// MAXFEEDRATE. The header's TIME is checked against this sum, so a fault in
// the product's time model cannot also hide in the figure it is checked
// against. Links nothing but the standard library.

#include <string>

namespace audit {

// Rapids run at this where the header names no feed ceiling.
constexpr double kRapidWithoutCeiling = 3000.0; // mm/min

struct TimeSum
{
    double seconds = 0.0;
    double rapidFeed = 0.0; // mm/min the rapids were timed at
    int moves = 0;
    double headerSeconds = -1.0; // the header's TIME, -1 where it says none
};

TimeSum sumProgramTime(const std::string& program);

// The same with rapids at `rapidFeed` whatever the header says.
TimeSum sumProgramTime(const std::string& program, double rapidFeed);

} // namespace audit
