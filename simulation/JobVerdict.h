#pragma once
// One verdict for every operation of a three-axis job: the operations'
// programs are replayed in order on the job's stock, each with its cutter's
// whole shape (the flute, the body above a cone, the shank), and the
// material they leave is compared with the part from +Z, the direction the
// tool comes from.
//
// - Into the part: the cutter shrunk all round by the tolerance (loosened
//   by a negative allowance the operation states) still reaches below the
//   part's top: the tool is that far inside the part, on a side as on a
//   top; the depth told is the least of how far down and how far in.
// - Cutting what it cannot cut: material met by the part of the tool that
//   does not cut (a cone's body, the shank above the flute, a thread
//   mill's core: a thread milled where no hole was made for it), or by a
//   rapid.
// - Left standing: material above the part, plus the smallest allowance of
//   the job's operations, plus the tolerance, where one of the job's
//   cutters would reach: its drop envelope over the part (the lowest its
//   cutting edge can go from above without entering the part, the shank
//   held out of the part too), within the reach of the part's outline.
//
// The tolerance, stated once: 0.1 mm, the generators' own approximation.
// The replay's cell is tied to the allowance: it is 2 x (tolerance +
// smallest allowance), so that on a flank of 45 degrees the most a cell
// can hide between two centres is the allowance plus the tolerance, and
// never more than a quarter of the finest cutter's radius, so that every
// cutter covers several cells; it grows only to keep the grid within
// kMaxCells. Heights are measured exactly at the cells' centres (the tool
// swept along each move in steps of at most 0.02 mm in Z): a fault or a
// region narrower than a cell may pass between two centres, every wider
// one is found.
//
// What is not replayed here: a program that turns the stock (a job on a
// bar is judged by judgeTurnedJob, radially), a laser's, and sides a tool
// cannot see from +Z (undercuts). An operation that is not replayed is
// marked so, and its readers fall back on the part check that follows
// generation.

#include "simulation/ParsedProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace verdict {

constexpr double kTolerance = 0.1;
constexpr std::size_t kMaxCells = 4'000'000;

struct Operation
{
    tridexel::ParsedProgram program; // its own program, header and all
    double allowance = 0.0;          // what it says it leaves on the part
    // The most it leaves anywhere by design (a roughing's floor where its
    // sides keep less); below `allowance`: the same.
    double leaves = 0.0;
    // Chamfers and threads cut into the model's edges and holes on
    // purpose: only the tool's non-cutting parts are judged on them.
    bool shapesPart = false;
    // The thickness of the holding tabs it leaves on purpose (0: none).
    double tabHeight = 0.0;
};

// What met the material: the cutting edge (into the part), the body above
// a cone, the shank above the flute, a thread mill's core inside its
// teeth, or any part of the tool on a rapid.
enum class Piece { Flute, ConeBody, Shank, Core, Rapid };

struct Fault
{
    std::uint64_t line = 0; // the program line of the first move found
    double depth = 0.0;     // the deepest over the operation's moves
    Piece piece = Piece::Flute;
    glm::dvec3 at{0.0}; // the tip at the first move found
};

// Keeps the first move found and the deepest depth over all found.
void keepFault(std::optional<Fault>& fault, std::uint64_t line, double depth, Piece piece,
               const glm::dvec3& at);

struct OperationFaults
{
    bool replayed = false;
    std::optional<Fault> intoPart;
    std::optional<Fault> cannotCut;
};

// Why no operation cut a region it could have.
enum class Reason {
    NotCut,      // a cutter of the job reaches it, its toolpath does not go there
    BeyondFlute, // deeper below the stock's top than the flute of every cutter reaching it
    Web,         // a thin layer over no part: the part is still joined to the stock
    Tab,         // a holding tab its contour leaves on purpose, as the card sets
    // Within the allowance the cutter that reaches it leaves, where no
    // cutter of the job that leaves less fits (a groove's corner for the
    // finishing ball): named on the card of the finer one that reaches
    // nearest, with the size it would take.
    NoCutterFits
};

struct Region
{
    std::size_t operation = 0; // the card that should have cut it
    glm::dvec2 low{0.0}, high{0.0};
    double area = 0.0;      // square millimetres
    double height = 0.0;    // the most it stands above what a cutter reaches
    double top = 0.0;       // the highest material in it
    double thickness = 0.0; // how far its top stands above the part's foot
    glm::dvec2 at{0.0};     // where it stands highest above what a cutter reaches
    Reason reason = Reason::NotCut;
    double cutterDiameter = 0.0; // of the finest cutter that reaches it
    double fluteLength = 0.0;
    // NoCutterFits: the largest cutter of the named card's kind that would
    // come within the tolerance there, and the allowance the cutter that
    // reaches it leaves.
    double neededDiameter = 0.0;
    double leftAllowance = 0.0;
    // On a bar: low, high and at are (X, A in degrees) and height is radial.
    bool aroundAxis = false;
    // A thin layer over no part near the part's foot: a web, or a side's
    // foot left rounded where the ground beyond it is cut through.
    bool layer = false;
};

struct Verdict
{
    bool replayed = false; // false when no operation could be replayed
    // Every operation that moves was replayed: only then are regions
    // judged (one left out would have cut what the others leave).
    bool whole = false;
    // What stands was judged: every operation replayed, a part given and
    // at least one operation that machines it (not only chamfers, threads
    // and the kinds that work on drawings).
    bool standingJudged = false;
    double cell = 0.0;
    double tolerance = kTolerance;
    std::vector<OperationFaults> operations; // one per operation, in order
    std::vector<Region> regions;             // largest first
};

// `part` is the part's triangles (three corners each) in the programs'
// frame; the stock is the box the first replayed program's header names.
Verdict judgeJob(const std::vector<Operation>& operations, const std::vector<glm::dvec3>& part);

// The replay's cell for a job whose smallest allowance and finest cutter
// radius are given, on a footprint of `width` x `depth` (the rule above).
double replayCell(double allowance, double finestRadius, double width, double depth);

} // namespace verdict
