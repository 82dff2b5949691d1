#pragma once
// How deep a thread may go in a hole the program itself makes: a drill
// leaves its full diameter only down to where its point begins, and below
// that a thread mill's lowest turns would cut the solid cone the point
// left. A hole milled flat keeps its diameter to its floor.
//
// Depths are positive downwards, in the active work coordinates.

#include <string>
#include <vector>

namespace SpecialPaths {

// One hole an operation of the program makes: where its axis is, how deep
// it keeps its full diameter, and in words which operation makes it so
// ("\"Drill 1\" drills it to 20.00 mm with a 60-degree point").
struct ThreadHoleReach
{
    double x = 0.0;
    double y = 0.0;
    double fullDepth = 0.0;
    std::string madeBy;
};

// The holes of `reaches` on the axis at (x, y).
std::vector<ThreadHoleReach> reachesAt(const std::vector<ThreadHoleReach>& reaches, double x,
                                       double y);

// Empty when the thread's lowest turn at `endDepth` in the hole at (x, y)
// stays within the full diameter of the deepest of the holes the program
// makes there, or when no operation of the program makes one; otherwise
// the refusal naming the depth the thread can reach, and the End Depth
// Offset that takes it there from the one in force (`offset`, none when
// not negative).
std::string threadBelowItsHole(double x, double y, double endDepth, double offset,
                               const std::vector<ThreadHoleReach>& reaches);

} // namespace SpecialPaths
