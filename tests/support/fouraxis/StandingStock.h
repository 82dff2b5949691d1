#pragma once
// The standing-stock judge of four-axis and rotary programs, independent of
// the planners: the program is played over a voxel stock in order, with the
// machine's own interpolation (X, Y, Z and A linear between blocks); every
// feed move removes what its cutter sweeps, and every rapid (G0) is asked
// what stock, still standing at that point of the program, lies inside its
// cutter on the way. A rapid that meets standing stock is one the machine
// would drive through material at full speed.
//
// Usage, one cutter:
//   const auto hits = rapidsThroughStandingStock(gcode, StockCylinder{22, x0, x1},
//                                                flatEnd(6.0), 0.5);
//   EXPECT_TRUE(hits.empty()) << describe(hits);
// A program of several tools: StandingStock::play with a table of cutters
// by tool number ("T<n> M6" lines switch), or one play per section on the
// same StandingStock, which carries the stock and the machine's position on.
// With setEngagementLimit, each play also lists its feed moves that bury the
// cutter deeper in standing stock than the limit (deepFeeds()).

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/CutterShape.h"
#include "tests/support/fouraxis/MachineAxes.h"
#include "tests/support/fouraxis/VoxelStock.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenwick::test::fouraxis {

// One rapid that met standing stock.
struct RapidHit
{
    std::size_t line = 0;   // its line in the program text played, from 1
    std::size_t motion = 0; // its motion line, from 1 over everything played
    std::string text;       // the line itself
    std::size_t voxels = 0; // standing voxels met, summed over its samples
    double tipRadius = 0.0; // the tip's nearest approach to the axis in stock
    double axial = 0.0;     // program X there
};

// The hits one to a line, for a test's failure message.
inline std::string describe(const std::vector<RapidHit>& hits)
{
    std::ostringstream out;
    for (const RapidHit& h : hits)
        out << "line " << h.line << " (motion " << h.motion << ") \"" << h.text << "\" meets "
            << h.voxels << " standing voxels, deepest at tip radius " << h.tipRadius << ", X "
            << h.axial << '\n';
    return out.str();
}

// One feed move that engaged stock deeper, along its cutter's axis above
// the tip, than the limit set for the play: the machine would bury the
// cutter past what it can cut.
struct DeepFeed
{
    std::size_t line = 0;   // its line in the program text played, from 1
    std::size_t motion = 0; // its motion line, from 1 over everything played
    std::string text;       // the line itself
    double depth = 0.0;     // the deepest engagement along the move
    double tipRadius = 0.0; // there: the tip's distance from the axis
    double axial = 0.0;     // program X
    double angle = 0.0;     // A (degrees)
};

inline std::string describe(const std::vector<DeepFeed>& feeds)
{
    std::ostringstream out;
    for (const DeepFeed& f : feeds)
        out << "line " << f.line << " (motion " << f.motion << ") \"" << f.text
            << "\" engages stock " << f.depth << " mm deep at tip radius " << f.tipRadius << ", X "
            << f.axial << ", A " << f.angle << '\n';
    return out.str();
}

// A move of a program that is not text (a rotary planner's points): where
// the machine's axes end and whether it is a rapid.
struct ProgramMove
{
    bool rapid = false;
    MachineAxes axes{}; // X, Y, Z (mm), A (degrees)
};

class StandingStock
{
public:
    // resolution: the voxel edge (mm). Feed moves remove what their cutter
    // grown by the tolerance sweeps, rapids are judged with their cutter
    // shrunk by it, so the voxels' own roughness reads as no hit; moves are
    // sampled at most a resolution apart at the tip and on the stock's outer
    // radius (what a cutter of radius r leaves between two samples, step^2 /
    // 8r, lies well inside the tolerance for any cutter wider than a voxel).
    template <typename Stock>
    StandingStock(const Stock& stock, double resolution)
        : stock_(stock, resolution), tolerance_(0.4 * resolution), step_(resolution)
    {
    }

    void setTolerance(double tolerance) { tolerance_ = tolerance; }
    // Feed moves of later plays that engage stock deeper than limit (along
    // the cutter's axis above its tip) are listed by deepFeeds().
    void setEngagementLimit(double limit) { limit_ = limit; }
    // Of the last play: its feed moves deeper than the limit, and the
    // deepest engagement of any of its feed moves (-1: none met stock).
    const std::vector<DeepFeed>& deepFeeds() const { return deepFeeds_; }
    double deepestEngagement() const { return deepest_; }
    VoxelStock& voxels() { return stock_; }

    // Plays the program with one cutter; the machine starts where the last
    // play left it (the first move ever is judged at its end alone, where
    // the machine stood before it is not in the program).
    std::vector<RapidHit> play(const std::string& program, const CutterShape& cutter)
    {
        return play(program, std::map<int, CutterShape>{}, &cutter);
    }

    // Plays the program with the cutter of each "T<n>" line's tool from the
    // table; a tool the table lacks, or a move before the first "T<n>" line
    // of the text, is refused.
    std::vector<RapidHit> play(const std::string& program, const std::map<int, CutterShape>& tools)
    {
        return play(program, tools, nullptr);
    }

    std::vector<RapidHit> play(const std::vector<ProgramMove>& moves, const CutterShape& cutter)
    {
        std::vector<RapidHit> hits;
        startPlay();
        for (std::size_t i = 0; i < moves.size(); ++i)
            move(moves[i].rapid, moves[i].axes, cutter, i + 1, "", hits);
        return hits;
    }

private:
    void startPlay()
    {
        deepFeeds_.clear();
        deepest_ = -1.0;
    }

    std::vector<RapidHit> play(const std::string& program, const std::map<int, CutterShape>& tools,
                               const CutterShape* only)
    {
        std::vector<RapidHit> hits;
        startPlay();
        const CutterShape* cutter = only;
        std::istringstream in(program);
        std::size_t number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!only && line.size() > 1 && line[0] == 'T' &&
                std::isdigit(static_cast<unsigned char>(line[1]))) {
                const auto found = tools.find(std::atoi(line.c_str() + 1));
                if (found == tools.end())
                    throw std::invalid_argument("No cutter for the tool of line " +
                                                std::to_string(number) + ": " + line);
                cutter = &found->second;
            }
            if (line.rfind("G2 ", 0) == 0 || line.rfind("G3 ", 0) == 0)
                throw std::invalid_argument("The standing-stock judge plays no arcs: line " +
                                            std::to_string(number) + ": " + line);
            MachineAxes axes = axes_;
            const MotionLine read = readMotionLine(line, axes);
            if (!read.motion)
                continue;
            if (!read.readable)
                throw std::invalid_argument("Unreadable motion line " + std::to_string(number) +
                                            ": " + line);
            if (!cutter)
                throw std::invalid_argument("A move before any tool, line " +
                                            std::to_string(number) + ": " + line);
            move(read.rapid, axes, *cutter, number, line, hits);
        }
        return hits;
    }

    void move(bool rapid, const MachineAxes& to, const CutterShape& cutter, std::size_t number,
              const std::string& text, std::vector<RapidHit>& hits)
    {
        const bool first = motions_ == 0;
        ++motions_;
        const glm::dvec3 a = planningPose(axes_).position, b = planningPose(to).position;
        const double turn = std::fabs(to[3] - axes_[3]) * Math::kPi / 180.0;
        const int samples = first ? 1
                                  : std::max({1, int(std::ceil(glm::length(b - a) / step_)),
                                              int(std::ceil(turn * stock_.outerRadius() / step_))});
        RapidHit hit{number, motions_, text, 0, 0.0, 0.0};
        DeepFeed deep{number, motions_, text, -1.0, 0.0, 0.0, 0.0};
        // A feed move also removes at its start (after a rapid nothing did
        // there); a rapid's start was judged as the end of the move before.
        for (int s = first ? samples : (rapid ? 1 : 0); s <= samples; ++s) {
            const double t = double(s) / samples;
            MachineAxes x{};
            for (std::size_t c = 0; c < 4; ++c)
                x[c] = axes_[c] + t * (to[c] - axes_[c]);
            const ToolCollision::Pose at = planningPose(x);
            if (!rapid) {
                const double depth = stock_.cut(at, cutter, tolerance_);
                if (depth > deep.depth) {
                    deep.depth = depth;
                    deep.tipRadius = std::hypot(at.position.x, at.position.y);
                    deep.axial = at.position.z;
                    deep.angle = x[3];
                }
                continue;
            }
            const std::size_t met = stock_.standingUnder(at, cutter, tolerance_);
            const double radius = std::hypot(at.position.x, at.position.y);
            if (met > 0 && (hit.voxels == 0 || radius < hit.tipRadius)) {
                hit.tipRadius = radius;
                hit.axial = at.position.z;
            }
            hit.voxels += met;
        }
        if (hit.voxels > 0)
            hits.push_back(hit);
        deepest_ = std::max(deepest_, deep.depth);
        if (deep.depth > limit_)
            deepFeeds_.push_back(deep);
        axes_ = to;
    }

    VoxelStock stock_;
    double tolerance_, step_;
    double limit_ = HUGE_VAL, deepest_ = -1.0;
    std::vector<DeepFeed> deepFeeds_;
    MachineAxes axes_{};
    std::size_t motions_ = 0;
};

// Every rapid of a one-cutter program that meets stock standing when it
// runs, over a fresh stock (a StockCylinder, StockOfRevolution or StockBox)
// of voxels of
// resolution mm.
template <typename Stock>
std::vector<RapidHit> rapidsThroughStandingStock(const std::string& program, const Stock& stock,
                                                 const CutterShape& cutter, double resolution)
{
    StandingStock standing(stock, resolution);
    return standing.play(program, cutter);
}

} // namespace brenwick::test::fouraxis
