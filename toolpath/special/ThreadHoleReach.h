#pragma once
// How deep a thread may go in a hole the program itself makes: a drill
// leaves its full diameter only down to where its point begins, and below
// that a thread mill's lowest turns would cut the solid cone the point
// left. A hole milled flat keeps its diameter to its floor.
//
// Depths are positive downwards, in the active work coordinates.

#include <glm/vec3.hpp>

#include <optional>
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

// A cutter as it leaves a hole's wall: a drill cuts its full diameter
// only above its point; a milling cutter's floor meets the wall in its
// corner (none for a flat end, its radius for a ball). A cutter that has
// no round side of its own (a cone bit, a thread mill) makes no bore.
struct HoleCutter
{
    bool drill = false;
    double radius = 0.0;
    double pointLength = 0.0; // a drill's
    double pointAngle = 0.0;  // a drill's, included, degrees
    double cornerLift = 0.0;  // a milling cutter's
};

// A hole the thread is asked for: its axis, its wall's radius and where
// the wall begins below the work zero.
struct ThreadHole
{
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double topDepth = 0.0;
};

// How deep the feed moves of one toolpath (`feeds`, in the work
// coordinates) leave the hole its full diameter: a drill by its deepest
// point on the hole's axis, a milling cutter by the deepest level at which
// it stands inside the hole against its wall; nothing when the toolpath
// cuts no hole there below the wall's top (a facing pass over it).
// `operation` names it in the words of ThreadHoleReach::madeBy.
std::optional<ThreadHoleReach> reachOfCuts(const std::vector<glm::vec3>& feeds,
                                           const HoleCutter& cutter, const ThreadHole& hole,
                                           const std::string& operation);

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
