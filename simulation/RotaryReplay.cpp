#include "simulation/RotaryReplay.h"

#include "geometry/MathConstants.h"
#include "simulation/RadialCutter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace verdict {

namespace {

constexpr double kStepRadial = 0.02;
constexpr double kStepAcross = 0.05;

// Where the machine stands for a point of the stock's frame: the tip turned
// back by the bar's turn (the reader turns the stock by -A about X).
struct Pose
{
    double x = 0.0, y = 0.0, z = 0.0;
    double a = 0.0; // radians
};

Pose poseOf(const glm::dvec3& p, const glm::dquat& q)
{
    Pose pose;
    pose.a = -2.0 * std::atan2(q.x, q.w);
    const double c = std::cos(pose.a), s = std::sin(pose.a);
    pose.x = p.x;
    pose.y = p.y * c - p.z * s;
    pose.z = p.y * s + p.z * c;
    return pose;
}

// A stretch of a move: the tip anywhere along [x0, x1] and at any turn in
// [a0, a1], held at `z` with its axis `y` beside the bar's.
struct Stand
{
    double x0, x1, a0, a1, y, z;
};

class TurnedSweep
{
public:
    TurnedSweep(const Operation& operation, RotaryGrids& grids, double tolerance)
        : operation_(operation), grids_(grids), tolerance_(tolerance)
    {
        intoPartLimit_ = tolerance - std::min(0.0, operation.allowance);
    }

    void move(const RadialCutter& cutter, const tridexel::ProgramMove& move)
    {
        const Pose from = poseOf(move.startPosition, move.startOrientation);
        Pose to = poseOf(move.endPosition, move.endOrientation);
        to.a = from.a + std::remainder(to.a - from.a, Math::kTwoPi);
        const double arc = std::fabs(to.a - from.a) * std::max({from.z, to.z, 0.0});
        const double pieces =
            std::max({1.0, std::ceil(std::fabs(to.z - from.z) / kStepRadial),
                      std::ceil(std::fabs(to.y - from.y) / kStepRadial),
                      std::ceil(std::min(std::fabs(to.x - from.x), arc) / kStepAcross)});
        const int n = int(std::min(pieces, 100000.0));
        // A rapid is judged against the material as it stood before it:
        // its pieces would otherwise each cut what the next one meets.
        if (move.rapid) {
            lowering_ = false;
            sweep(cutter, move, from, to, n);
            lowering_ = true;
            judging_ = false;
        }
        sweep(cutter, move, from, to, n);
        judging_ = true;
    }

    OperationFaults faults() const { return faults_; }

private:
    void sweep(const RadialCutter& cutter, const tridexel::ProgramMove& move, const Pose& from,
               const Pose& to, int n)
    {
        for (int k = 0; k < n; ++k) {
            const double t0 = double(k) / n, t1 = double(k + 1) / n;
            const auto at = [&](double f0, double f1, double t) { return f0 + (f1 - f0) * t; };
            const double xa = at(from.x, to.x, t0), xb = at(from.x, to.x, t1);
            const double aa = at(from.a, to.a, t0), ab = at(from.a, to.a, t1);
            const Stand stand{std::min(xa, xb),
                              std::max(xa, xb),
                              std::min(aa, ab),
                              std::max(aa, ab),
                              at(from.y, to.y, 0.5 * (t0 + t1)),
                              std::min(at(from.z, to.z, t0), at(from.z, to.z, t1))};
            piece(cutter, stand, move, glm::dvec3(xa, at(from.y, to.y, t0), at(from.z, to.z, t0)));
        }
    }

    void piece(const RadialCutter& cutter, const Stand& stand, const tridexel::ProgramMove& move,
               const glm::dvec3& tip)
    {
        // Every point of the tool lies at least its tip's height from the
        // axis: above all material it meets nothing.
        if (stand.z >= grids_.outermost)
            return;
        const RotaryLayout& grid = grids_.grid;
        const double reach = cutter.outerRadius();
        const int c0 = std::max(0, grid.columnOf(stand.x0 - reach));
        const int c1 = std::min(grid.columns - 1, grid.columnOf(stand.x1 + reach));
        const double half =
            stand.z > 0.0 ? std::atan2(std::fabs(stand.y) + reach, stand.z) : Math::kPi;
        int r0 = grid.rowOf(stand.a0 - half);
        int r1 = grid.rowOf(stand.a1 + half);
        if (r1 - r0 + 1 >= grid.rows) {
            // Round the whole axis: each row once, nearest the stand.
            r0 = grid.rowOf(0.5 * (stand.a0 + stand.a1) - Math::kPi);
            r1 = r0 + grid.rows - 1;
        }
        const bool rapid = move.rapid != 0;
        const bool judgePart = rapid || !operation_.shapesPart;
        const CutterProfile& profile = cutter.profile();
        // Every point of the tool a ray passes `across` from its axis stands
        // at least the tool's bottom there above its tip (the bottom rises
        // from the axis, but for a thread mill's core): material lower than
        // that is not held. And the body stands no lower than the cutting
        // edge's top: where that lies beyond the edge's entry (and the
        // material held), the body's entry changes nothing.
        const bool rising = profile.coreRadius() <= 0.0;
        const double bodyLow = stand.z + profile.cuttingTop();
        bottoms_.resize(std::size_t(std::max(0, c1 - c0 + 1)));
        for (int column = c0; column <= c1; ++column) {
            const double x = grid.xAt(column);
            const double across = std::fabs(x - std::clamp(x, stand.x0, stand.x1));
            bottoms_[std::size_t(column - c0)] =
                std::min(profile.cutBottom(across), profile.bodyBottom(across));
        }
        for (int row = r0; row <= r1; ++row) {
            const double angle = grid.angleAt(row);
            ToolRay ray;
            ray.tip = stand.z;
            ray.offset = stand.y;
            const double turn = angle - std::clamp(angle, stand.a0, stand.a1);
            if (std::fabs(turn) >= half)
                continue;
            ray.turnBy(turn);
            for (int column = c0; column <= c1; ++column) {
                const std::size_t i = grid.index(column, row);
                double& material = grids_.material[i];
                const double top = grids_.part[i];
                if (stand.z >= std::max(material, top))
                    continue;
                const double x = grid.xAt(column);
                ray.across = x - std::clamp(x, stand.x0, stand.x1);
                // The ray is met, and cut down, only where the tool holds it
                // out to the material's surface. A ray it crosses beneath
                // keeps what stands outside; what lay where the tool
                // crossed may have been cut before (the ray keeps no
                // hollow), so nothing is said of it.
                const bool held = (!rising || material * ray.cosine - stand.z >=
                                                  bottoms_[std::size_t(column - c0)] - 1e-9) &&
                                  cutter.holds(ray, material);
                const bool partJudged = judging_ && judgePart && top != kNoRadius;
                if (!held && !partJudged)
                    continue;
                // A ray the tool does not hold is asked only whether the
                // tool enters it below the part: where the edge cannot, the
                // body's entry answers, and the edge's is not sought.
                double edge = held ? RadialCutter::kMiss : cutter.edgeEntryBound(ray);
                if (held || edge < top)
                    edge = cutter.edgeEntry(ray);
                bool cone = false;
                const bool bodyBelow =
                    !(ray.cosine > 1e-12) ||
                    bodyLow / ray.cosine < std::max(edge, held ? material : edge);
                const double body = bodyBelow ? cutter.bodyEntry(ray, &cone) : RadialCutter::kMiss;
                const double entry = std::min(edge, body);
                const bool met = entry < material && held;
                // Met when the tool shrunk all round by the tolerance still
                // enters the material, as into the part: a ray on the tool's
                // very side (a cell's centre on its rim) only grazes it,
                // however far the ray runs along that side.
                if (met && judging_) {
                    if (rapid) {
                        if (entry < material - tolerance_ &&
                            std::min(cutter.edgeEntry(ray, tolerance_),
                                     cutter.bodyEntry(ray, nullptr, tolerance_)) < material)
                            keepFault(faults_.cannotCut, move.sourceLine, material - entry,
                                      Piece::Rapid, tip);
                    } else if (body < material - tolerance_ &&
                               cutter.bodyEntry(ray, nullptr, tolerance_) < material) {
                        keepFault(faults_.cannotCut, move.sourceLine, material - body,
                                  cone ? Piece::ConeBody : Piece::Shank, tip);
                    }
                }
                // Into the part: the tool shrunk by the limit all round
                // still enters the ray below the part's surface.
                if (judging_ && judgePart && top != kNoRadius && entry < top) {
                    const double l = intoPartLimit_;
                    const double shrunkEdge = cutter.edgeEntry(ray, l);
                    const double shrunk = std::min(shrunkEdge, cutter.bodyEntry(ray, nullptr, l));
                    if (shrunk < top) {
                        const bool byEdge = shrunkEdge <= shrunk;
                        const double side =
                            (byEdge ? cutter.profile().cuttingRadius() : cutter.outerRadius()) -
                            RadialCutter::distanceAt(ray, top);
                        keepFault(faults_.intoPart, move.sourceLine, std::min(top - entry, side),
                                  rapid    ? Piece::Rapid
                                  : byEdge ? Piece::Flute
                                           : Piece::Shank,
                                  tip);
                    }
                }
                if (met && lowering_)
                    material = entry;
            }
        }
    }

    const Operation& operation_;
    RotaryGrids& grids_;
    double tolerance_;
    double intoPartLimit_ = 0.0;
    bool lowering_ = true;
    bool judging_ = true;
    std::vector<double> bottoms_; // the tool's bottom over each column a piece spans
    OperationFaults faults_;
};

} // namespace

OperationFaults replayTurnedOperation(const Operation& operation, RotaryGrids& grids,
                                      double tolerance)
{
    const tridexel::ParsedProgram& program = operation.program;
    OperationFaults none;
    // A cutter the header does not describe would be replayed as the
    // reader's stand-in: what that leaves says nothing of the job.
    for (std::size_t m = program.knownFrom; m < program.moves.size(); ++m)
        if (program.tools.count(program.moves[m].toolNumber) == 0)
            return none;
    TurnedSweep sweep(operation, grids, tolerance);
    std::map<std::int32_t, CutterProfile> profiles;
    std::map<std::int32_t, RadialCutter> cutters;
    for (std::size_t m = program.knownFrom; m < program.moves.size(); ++m) {
        const tridexel::ProgramMove& move = program.moves[m];
        auto found = cutters.find(move.toolNumber);
        if (found == cutters.end()) {
            const auto& profile =
                profiles.emplace(move.toolNumber, CutterProfile(program.tools.at(move.toolNumber)))
                    .first->second;
            found = cutters.emplace(move.toolNumber, RadialCutter(profile)).first;
        }
        const tridexel::MillingTool& tool = found->second.profile().tool();
        if (!tool.mechanicalTool || !(tool.radius > 0.0))
            continue;
        sweep.move(found->second, move);
    }
    OperationFaults faults = sweep.faults();
    faults.replayed = true;
    return faults;
}

} // namespace verdict
