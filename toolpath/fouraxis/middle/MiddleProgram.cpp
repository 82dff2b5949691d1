/*
 * Turns a connected tool path into four-axis G-code text and writes it to a file. The path is
 * first checked and rounded, then a header and the moves are appended to one memory buffer, which
 * reaches the file only after the closing M30 is in place. The block writer carries position,
 * angle and last printed values from one move to the next, so segments must be passed to it in
 * path order.
 */
#include "toolpath/fouraxis/middle/MiddleProgram.h"

#include "geometry/MathConstants.h"
#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/FourAxisFiniteMoves.h"
#include "toolpath/fouraxis/FourAxisToolLine.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"
#include "toolpath/gcode/GCodeNumbers.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Path4d {

namespace {

constexpr double kTwoDegrees = 0.03490658503988659;

struct ProgramSegment
{
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
    glm::dvec3 direction{1.0, 0.0, 0.0};
    bool rapid = false;
    bool shortTransfer = false;
};

// Builds rounded copies of the input and throws at the first bad segment, so the writer can rely
// on finite, contiguous points. Order matters: the gap test compares rounded values, the same ones
// that are later written.
std::vector<ProgramSegment> checkedSegments(const std::vector<Stage4ConnectedSegment>& input,
                                            bool simultaneous)
{
    std::vector<ProgramSegment> out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Stage4ConnectedSegment& s = input[i];
        FourAxis::RequireFiniteMove("the middle-tool program", i, s.start, s.direction);
        FourAxis::RequireFiniteMove("the middle-tool program", i, s.end, s.direction);
        std::array<double, 9> v{s.start.x, s.start.y,     s.start.z,     s.end.x,      s.end.y,
                                s.end.z,   s.direction.x, s.direction.y, s.direction.z};
        bool finite = true;
        for (double& x : v) {
            x = RoundMiddleCoordinate(x);
            finite = finite && std::isfinite(x);
        }
        // Tested again after rounding, because RoundMiddleCoordinate hands non-finite values back
        // unchanged.
        if (!finite)
            throw std::runtime_error(Stage4Messages::NonFinitePath);
        ProgramSegment p;
        p.start = {v[0], v[1], v[2]};
        p.end = {v[3], v[4], v[5]};
        // The direction's z is dropped, so one parallel to the rotary axis falls back to (1, 0, 0)
        // instead of failing.
        p.direction = Stage4PlanarUnit({v[6], v[7], 0.0});
        p.rapid = s.rapid;
        p.shortTransfer = s.motion == "short_transfer";
        if (p.shortTransfer && !simultaneous)
            throw std::invalid_argument(Stage4Messages::ShortTransferNeedsSimultaneous);
        // A start may lie up to 1e-4 from the previous end. The writer prints only segment ends
        // after the first start, so a larger gap would silently be bridged by a cutting move. With
        // an end at x = 10, a start at 10.00005 passes and one at 10.0002 throws.
        if (!out.empty() && glm::length(p.start - out.back().end) > 1e-4)
            throw std::runtime_error(Stage4Messages::DiscontinuousPath);
        out.push_back(p);
    }
    return out;
}

void writeHeader(fmt::memory_buffer& out, const ToolGeometry& tool, double feed, bool simultaneous)
{
    auto to = std::back_inserter(out);
    if (simultaneous) {
        fmt::format_to(to, "; Simultaneous four-axis toolpath (A about +X, tool shank +Z)\n"
                           "; XYZ = Rx(A) * (planning Z, planning X, planning Y).\n"
                           "; A = 90 degrees - planning tool direction angle.\n"
                           "; Rotary center Y=Z=0; tool-center coordinates.\n"
                           "; Workpiece-line tolerance 0.01 mm; maximum block turn 2 degrees.\n");
    } else {
        fmt::format_to(to, "; Non-simultaneous workpiece-coordinate toolpath\n"
                           "; XYZ are planning/workpiece-frame tool-center coordinates.\n"
                           "; A is the planning tool direction angle.\n");
    }
    fmt::format_to(to,
                   "; Generated from the complete stage-4 connected middle-tool path.\n"
                   "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n");
    fmt::format_to(to,
                   "; Tool length mm: {:.3f}\n; Tool diameter mm: {:.3f}\n"
                   "; Feed rate mm/min: {:.3f}\n",
                   tool.overallLength, tool.tipDiameter, feed);
    fmt::format_to(to, "{}",
                   FourAxis::FourAxisToolLine("four_axis_cylindrical", "Middle_Milling", tool,
                                              tool.overallLength));
    fmt::format_to(to, "G21\nG90\nG94\nT1 M6\n"
                       "; Modal output: unchanged X/Y/Z/A coordinates and repeated feed are "
                       "omitted\n");
}

// The modal block writer: A continuous from the first segment's angle, an
// axis word only when its five-decimal value changed, the feed once.
class BlockWriter
{
public:
    BlockWriter(fmt::memory_buffer& out, double feed, bool simultaneous)
        : out_(out), feed_(feed), simultaneous_(simultaneous)
    {
    }

    // Appends the blocks that lead from the previous target to this one, turning A the short way
    // round. The first call has no previous target: it takes its own as the origin, so the turn is
    // zero and one block goes straight there. With single set, the move is not subdivided, however
    // far it turns.
    void emitMove(const glm::dvec3& target, const glm::dvec3& d, bool rapid, bool single)
    {
        double phi = std::atan2(d.y, d.x);
        // Rotating by this angle brings the tool direction onto machine +Z. A direction along
        // planning +Y gives A = 0, and one along +X gives A = 90 degrees.
        if (simultaneous_)
            phi = Math::kPi / 2.0 - phi;
        double delta = 0.0;
        if (started_) {
            // The remainder lies within half a turn either way. Going from 170 to -170 degrees
            // gives +20, not -340, so A continues to 190 instead of unwinding.
            delta = std::remainder(phi - previousAngle_, 2.0 * Math::kPi);
        } else {
            previous_ = target;
            previousAngle_ = phi;
            accumulated_ = phi;
        }
        double n = 1.0;
        if (simultaneous_ && started_ && !single) {
            const double rm =
                std::max(std::hypot(previous_.x, previous_.y), std::hypot(target.x, target.y));
            const double s = std::hypot(target.x - previous_.x, target.y - previous_.y);
            // The bulge between block ends grows with the turn times the travel and with the turn
            // squared times the radius, and shrinks with the square of the block count, hence the
            // root. For a turn of 0.1 rad, 10 mm of travel and a radius of 50 mm, (2 + 0.5) /
            // 0.072 is about 34.7, so g = 6; the two-degree limit alone would give 3.
            const double g =
                std::ceil(std::sqrt((2.0 * std::fabs(delta) * s + delta * delta * rm) / 0.072));
            double f = std::ceil(std::fabs(delta) / kTwoDegrees);
            // Also covers a move without any turn, where the ceiling is 0: at least one block must
            // come out or the target would be lost.
            if (f < 2.0)
                f = 1.0;
            n = std::max(f, g);
        }
        const std::size_t count = std::size_t(n);
        for (std::size_t i = 1; i <= count; ++i) {
            const double t = double(i) / double(count);
            // Points are interpolated on the straight planning line and rotated afterwards, which
            // keeps each block end on the path in the workpiece; interpolating the rotated ends
            // would not.
            const glm::dvec3 p = (1.0 - t) * previous_ + t * target;
            std::array<double, 4> axes{p.x, p.y, p.z, 0.0};
            if (simultaneous_) {
                // previousAngle_ and accumulated_ differ by whole turns at most, so the sine and
                // cosine may use the former while the printed A needs the latter.
                const double theta = previousAngle_ + t * delta;
                axes = {p.z, std::cos(theta) * p.x - std::sin(theta) * p.y,
                        std::sin(theta) * p.x + std::cos(theta) * p.y, 0.0};
            }
            axes[3] = (accumulated_ + t * delta) * 180.0 / Math::kPi;
            // The very first block is G0 whatever the caller asks for.
            writeBlock(axes, rapid || !modalValid_);
            started_ = true;
        }
        // Updated only after the loop, which reads the old values for each block. The exact target
        // is kept rather than the printed one, so print rounding does not build up.
        accumulated_ += delta;
        previousAngle_ = phi;
        previous_ = target;
    }

    std::size_t blocks() const { return blocks_; }

private:
    void writeBlock(const std::array<double, 4>& axes, bool g0)
    {
        // Axes are compared as integers in units of 1e-5, matching the five printed decimals. The
        // comparison is with the last written block, so a slow drift is not lost: steps of
        // 0.000004 give key 0, then key 1 at 0.000008, which is printed.
        std::array<std::int64_t, 4> keys{};
        for (std::size_t k = 0; k < 4; ++k)
            keys[k] = std::llround(axes[k] * 100000.0);
        if (modalValid_ && keys == lastKeys_)
            return;
        auto to = std::back_inserter(out_);
        fmt::format_to(to, "{}", g0 ? "G0" : "G1");
        static constexpr char letters[] = {'X', 'Y', 'Z', 'A'};
        for (std::size_t k = 0; k < 4; ++k)
            if (!modalValid_ || keys[k] != lastKeys_[k])
                fmt::format_to(to, " {}{}", letters[k], gcode::fixedText(axes[k], 5));
        // The feed waits for the first G1 block, since a G0 block carries none, and then stays
        // modal.
        if (!g0 && !feedWritten_) {
            fmt::format_to(to, " F{}", gcode::fixedText(feed_, 5));
            feedWritten_ = true;
        }
        fmt::format_to(to, "\n");
        ++blocks_;
        lastKeys_ = keys;
        modalValid_ = true;
    }

    fmt::memory_buffer& out_;
    const double feed_;
    const bool simultaneous_;
    bool started_ = false;
    glm::dvec3 previous_{0.0};
    double previousAngle_ = 0.0;
    double accumulated_ = 0.0;
    bool modalValid_ = false;
    std::array<std::int64_t, 4> lastKeys_{};
    bool feedWritten_ = false;
    std::size_t blocks_ = 0;
};

} // namespace

std::size_t WriteMiddleProgram(const std::vector<Stage4ConnectedSegment>& input,
                               const std::filesystem::path& output, const ToolGeometry& tool,
                               double feed, bool simultaneous)
{
    // These checks and checkedSegments come before the file object exists, so a rejected input
    // leaves an existing program alone.
    ValidateToolGeometry(tool);
    if (!std::isfinite(feed) || !(feed > 0.0))
        throw std::invalid_argument(Stage4Messages::FeedRate);
    if (input.empty())
        throw std::runtime_error(Stage4Messages::EmptyPath);
    const std::vector<ProgramSegment> segments = checkedSegments(input, simultaneous);

    Utility::SafeFileWrite file(output.string());
    if (!file.open())
        throw std::runtime_error(Stage4Messages::CannotWriteProgram + output.string());
    fmt::memory_buffer out;
    writeHeader(out, tool, feed, simultaneous);
    BlockWriter writer(out, feed, simultaneous);
    // Positions the tool at the path's start; from here on segment ends are enough, because each
    // start coincides with the previous end within the tolerance.
    writer.emitMove(segments.front().start, segments.front().direction, true, false);
    for (const ProgramSegment& s : segments) {
        if (s.shortTransfer)
            fmt::format_to(std::back_inserter(out), "; T2 short transfer: target STL trial\n");
        writer.emitMove(s.end, s.direction, s.rapid, s.shortTransfer);
    }
    fmt::format_to(std::back_inserter(out), "M30\n");
    if (!file.write(out.data(), out.size()) || !file.commit())
        throw std::runtime_error(Stage4Messages::ProgramWriteFailed + output.string());
    return writer.blocks();
}

} // namespace Path4d
