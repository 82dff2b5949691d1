#include "simulation/HeightReplay.h"

#include "simulation/CutterProfile.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace verdict {

namespace {

constexpr double kStepZ = 0.02;

bool turnsStock(const tridexel::ProgramMove& move)
{
    const auto level = [](const glm::dquat& q) { return std::fabs(std::fabs(q.w) - 1.0) < 1e-9; };
    return !level(move.startOrientation) || !level(move.endOrientation);
}

// The distance of points from the segment from s to t.
class SegmentDistance
{
public:
    SegmentDistance(const glm::dvec2& s, const glm::dvec2& t)
        : s_(s), d_(t - s), dd_(glm::dot(d_, d_))
    {
    }
    double operator()(const glm::dvec2& q) const
    {
        const double f = dd_ > 0.0 ? std::clamp(glm::dot(q - s_, d_) / dd_, 0.0, 1.0) : 0.0;
        return glm::length(q - (s_ + d_ * f));
    }

private:
    glm::dvec2 s_, d_;
    double dd_;
};

class Sweep
{
public:
    Sweep(const Operation& operation, ReplayGrids& grids, double tolerance)
        : operation_(operation), grids_(grids), tolerance_(tolerance),
          cutInMove_(grids.material.size(), 0), beforeMove_(grids.material.size(), 0.0)
    {
        // A negative allowance lets the cut go that much into the part.
        intoPartLimit_ = tolerance - std::min(0.0, operation.allowance);
    }

    // A piece at height z from `from` to `to`.
    void piece(const CutterProfile& cutter, const glm::dvec2& from, const glm::dvec2& to, double z,
               const tridexel::ProgramMove& move)
    {
        const GridLayout& grid = grids_.grid;
        const double reach = cutter.outerRadius();
        const int c0 = std::max(0, grid.columnOf(std::min(from.x, to.x) - reach));
        const int c1 = std::min(grid.columns - 1, grid.columnOf(std::max(from.x, to.x) + reach));
        const int r0 = std::max(0, grid.rowOf(std::min(from.y, to.y) - reach));
        const int r1 = std::min(grid.rows - 1, grid.rowOf(std::max(from.y, to.y) + reach));
        const bool rapid = move.rapid != 0;
        const bool judgesPart = rapid || !operation_.shapesPart;
        const double l = intoPartLimit_;
        const double lifted = z + l; // the shrunk cutter's tip
        const SegmentDistance distanceTo(from, to);
        const glm::dvec3 tip(from, z);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                const std::size_t i = grid.index(column, row);
                double& material = grids_.material[i];
                // What a rapid or a shank meets is the material as it stood
                // before this move: a steep move's pieces would otherwise
                // each find only the last 0.02 mm the piece above took.
                const double standing = cutInMove_[i] == move_ ? beforeMove_[i] : material;
                const double top = grids_.part[i];
                // Every part of the tool stands at or above its tip, so
                // where nothing stands above the tip, and the shrunk tool's
                // tip is above the part, the tool changes nothing and finds
                // nothing here.
                if (standing <= z && (!judgesPart || lifted >= top))
                    continue;
                const double d = distanceTo(grid.centre(column, row));
                if (d > reach)
                    continue;
                const double cut = cutter.cutBottom(d);
                const double body = cutter.bodyBottom(d);
                const double bottom = z + std::min(cut, body);
                if (rapid) {
                    if (standing > bottom + tolerance_)
                        keepFault(faults_.cannotCut, move.sourceLine, standing - bottom,
                                  Piece::Rapid, tip);
                } else if (standing > z + body + tolerance_) {
                    const Piece piece = cutter.inCore(d) ? Piece::Core
                                        : d <= cutter.cuttingRadius() && cutter.tapered()
                                            ? Piece::ConeBody
                                            : Piece::Shank;
                    keepFault(faults_.cannotCut, move.sourceLine, standing - (z + body), piece,
                              tip);
                }
                if (!std::isfinite(bottom))
                    continue;
                // Into the part: the cutter shrunk by the limit all round
                // still reaches below the part's top here, so the tool is
                // more than the limit inside it (on a side as on a top).
                if (judgesPart && top != kNoHeight && lifted < top) {
                    const double shrunk =
                        lifted + std::min(cutter.cutBottom(d + l), cutter.bodyBottom(d + l));
                    if (shrunk < top) {
                        // How deep: down from the top, and in from the side.
                        const bool core = cutter.inCore(d + l);
                        const bool edge = d + l <= cutter.cuttingRadius() && !core;
                        const double depth =
                            std::min(top - bottom,
                                     (edge ? cutter.cuttingRadius() : cutter.outerRadius()) - d);
                        keepFault(faults_.intoPart, move.sourceLine, depth,
                                  rapid  ? Piece::Rapid
                                  : core ? Piece::Core
                                  : edge ? Piece::Flute
                                         : Piece::Shank,
                                  tip);
                    }
                }
                if (bottom < material) {
                    if (cutInMove_[i] != move_) {
                        cutInMove_[i] = move_;
                        beforeMove_[i] = material;
                    }
                    material = bottom;
                }
            }
    }

    void move(const CutterProfile& cutter, const tridexel::ProgramMove& move)
    {
        const glm::dvec3& a = move.startPosition;
        const glm::dvec3& b = move.endPosition;
        const glm::dvec2 from(a), to(b);
        const double rise = std::fabs(b.z - a.z);
        ++move_;
        // Straight down or up: the whole move stands at its lowest point.
        if (glm::length(to - from) < 1e-9 || rise <= kStepZ) {
            piece(cutter, from, to, std::min(a.z, b.z), move);
            return;
        }
        const int pieces = int(std::min(100000.0, std::ceil(rise / kStepZ)));
        for (int k = 0; k < pieces; ++k) {
            const double t0 = double(k) / pieces;
            const double t1 = double(k + 1) / pieces;
            const glm::dvec3 p0 = a + (b - a) * t0;
            const glm::dvec3 p1 = a + (b - a) * t1;
            piece(cutter, glm::dvec2(p0), glm::dvec2(p1), std::min(p0.z, p1.z), move);
        }
    }

    OperationFaults faults() const { return faults_; }

private:
    const Operation& operation_;
    ReplayGrids& grids_;
    double tolerance_;
    double intoPartLimit_ = 0.0;
    OperationFaults faults_;
    // The move that last cut each cell, and the cell's height before it.
    std::vector<std::uint32_t> cutInMove_;
    std::vector<double> beforeMove_;
    std::uint32_t move_ = 0;
};

} // namespace

OperationFaults replayOperation(const Operation& operation, ReplayGrids& grids, double tolerance)
{
    const tridexel::ParsedProgram& program = operation.program;
    OperationFaults none;
    for (std::size_t m = program.knownFrom; m < program.moves.size(); ++m) {
        const tridexel::ProgramMove& move = program.moves[m];
        if (turnsStock(move))
            return none;
        // A cutter the header does not describe (a record without its
        // flute, say) would be replayed as the reader's stand-in: what
        // that leaves says nothing of the job.
        if (program.tools.count(move.toolNumber) == 0)
            return none;
    }
    Sweep sweep(operation, grids, tolerance);
    std::map<std::int32_t, CutterProfile> cutters;
    const auto cutterOf = [&](std::int32_t number) -> const CutterProfile& {
        auto found = cutters.find(number);
        if (found != cutters.end())
            return found->second;
        const auto known = program.tools.find(number);
        const tridexel::MillingTool& tool =
            known == program.tools.end() ? program.activeTool : known->second;
        return cutters.emplace(number, CutterProfile(tool)).first->second;
    };
    // Before the program names a whole position the reader's start is a
    // stand-in: a move from there says nothing of where the tool goes.
    for (std::size_t m = program.knownFrom; m < program.moves.size(); ++m) {
        const tridexel::ProgramMove& move = program.moves[m];
        const CutterProfile& cutter = cutterOf(move.toolNumber);
        if (!cutter.tool().mechanicalTool || !(cutter.tool().radius > 0.0))
            continue;
        sweep.move(cutter, move);
    }
    OperationFaults faults = sweep.faults();
    faults.replayed = true;
    return faults;
}

} // namespace verdict
