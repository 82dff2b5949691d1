/*
 * Turns a toolpath into G-code text, with circular runs as G2/G3 and the rest as straight moves.
 * writeArcPath checks the input, writes the opening, has the fitter split the points into groups
 * of pieces, and hands each piece with its role to ArcWriter, which brings the tool to the piece's
 * start and then writes the cut. Which words a line may leave out depends on the last position,
 * feed and spindle value in the shared generator state, so pieces must be written in path order.
 * Laser and milling share this flow but enter their pieces differently.
 */
#include "toolpath/gcode/ArcPath.h"

#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/ArcFitter.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <stdexcept>

namespace gcode {

namespace {

using Fitter::EMovePathType;
using Fitter::PathFittingData;

// How a piece is reached: ToolpathEntry is the first piece of the whole path, GroupEntry the first
// of a later group, and Inner follows straight on from the piece before it.
enum class PieceRole {
    ToolpathEntry,
    GroupEntry,
    Inner,
};

std::string coordText(float value)
{
    return numberText(gridValue(value));
}

// Exact comparison with the last remembered position, which holds the raw coordinates and not the
// gridded ones that go into the text.
bool planeChanges(const GCodeGenerator& state, const glm::vec3& p)
{
    return p.x != state.lastX || p.y != state.lastY;
}

bool samePoint(const GCodeGenerator& state, const glm::vec3& p)
{
    return p.x == state.lastX && p.y == state.lastY && p.z == state.lastZ;
}

void remember(GCodeGenerator& state, const glm::vec3& p)
{
    state.lastX = p.x;
    state.lastY = p.y;
    state.lastZ = p.z;
}

// Gives the F word only when the feed differs from the last one. It does not record the feed, so
// the caller sets lastFeed after the line is formed; setting lastFeed to 0 beforehand makes the
// next line name a non-zero feed again.
std::string feedWord(const GCodeGenerator& state, float feed)
{
    return state.lastFeed != feed ? fmt::format(" F{}", floatText(feed)) : std::string();
}

// Holds only references: the position, feed and spindle memory live in the caller's state and the
// text in the caller's string, so all three must outlive the writer.
class ArcWriter
{
public:
    ArcWriter(GCodeGenerator& state, const ContourParam& param, std::string& out)
        : state(state), param(param), out(out)
    {
    }

    void writePiece(const PathFittingData& piece, PieceRole role)
    {
        if (piece.type == EMovePathType::Line) {
            // Each point keeps the piece's role, but only the first is flagged as the entry; the
            // later ones are cuts from there.
            for (std::size_t i = 0; i < piece.points.size(); ++i)
                writeLinePoint(piece.points[i], role, i == 0);
            return;
        }
        if (param.toolType == -1)
            enterLaserArc(piece, role);
        else
            enterArc(piece, role);
        // The arc line gives its centre relative to the start point, so the entry has to come
        // first.
        writeArcLine(piece);
    }

private:
    bool laser() const { return param.toolType == -1; }

    // The same plane position and height is no move; a level move is a
    // plane move with only the changed axes.
    bool isPlaneMove(const glm::vec3& p) const
    {
        // Both heights must match: lastZ belongs to the last remembered point, while currentZ also
        // follows moves along Z alone. If either differs, the move has to name its Z.
        return planeChanges(state, p) && p.z == state.lastZ && p.z == state.currentZ;
    }

    void writePlaneMove(const glm::vec3& p)
    {
        out +=
            fmt::format("G1 {}{}\n", changedPlaneAxes(state, p), feedWord(state, param.feedRate));
        // Recorded only after the line is formed, since both the axes and the feed word are worked
        // out against the old state.
        state.lastFeed = param.feedRate;
        remember(state, p);
    }

    // A cutting move with a height change, always at the plunge feed.
    void writeSlopedMove(const glm::vec3& p, bool allPlaneAxes)
    {
        const std::string axes = allPlaneAxes
                                     ? fmt::format("X{} Y{}", coordText(p.x), coordText(p.y))
                                     : changedPlaneAxes(state, p);
        out +=
            fmt::format("G1 {} Z{} F{}\n", axes, coordText(p.z), floatText(param.plungeFeedRate));
        state.currentZ = p.z;
        // The plunge feed is now the one in force, so a level move that follows names the cutting
        // feed again if the two differ.
        state.lastFeed = param.plungeFeedRate;
        remember(state, p);
    }

    void writeMillingPoint(const glm::vec3& p, bool allPlaneAxes)
    {
        if (isPlaneMove(p)) {
            writePlaneMove(p);
        } else if (planeChanges(state, p)) {
            writeSlopedMove(p, allPlaneAxes);
        } else if (p.z != state.lastZ) {
            // Down (or up) in place: the cut is not lost.
            feedToHeight(p.z);
            state.lastFeed = param.plungeFeedRate;
            remember(state, p);
        }
    }

    // Updates currentZ alone. The callers decide what to do with lastZ and lastFeed, because some
    // remember the point and others force the feed to be written again.
    void feedToHeight(float z)
    {
        out += fmt::format("G1 Z{} F{}\n", coordText(z), floatText(param.plungeFeedRate));
        state.currentZ = z;
    }

    // Rule for a laser cut in the plane: S and F only when they change.
    void writeLaserCut(const glm::vec3& p)
    {
        // A point at the same X and Y gives no line, so the beam is not told to cut a move of no
        // length.
        if (!planeChanges(state, p))
            return;
        std::string line = "G1 " + changedPlaneAxes(state, p);
        if (state.lastSpindle != param.spindleSpeed)
            line += fmt::format(" S{}", coordText(param.spindleSpeed));
        line += feedWord(state, param.feedRate) + "\n";
        out += line;
        state.lastSpindle = param.spindleSpeed;
        state.lastFeed = param.feedRate;
        remember(state, p);
    }

    // Retract, rapid with the changed axes, plunge: how a later run starts.
    void enterGroup(const glm::vec3& p)
    {
        if (planeChanges(state, p)) {
            writeRapidAndPlunge(state, param, p, true, false, out);
        } else if (p.z != state.lastZ) {
            // Straight above or below the last point the tool feeds along Z with no retract. A
            // group that starts exactly where the last one ended writes nothing here.
            feedToHeight(p.z);
            state.lastFeed = param.plungeFeedRate;
            remember(state, p);
        }
    }

    void writeLinePoint(const glm::vec3& p, PieceRole role, bool first)
    {
        if (laser()) {
            writeLaserLinePoint(p, role, first);
            return;
        }
        if (first && role == PieceRole::ToolpathEntry)
            writeEntry(state, param, p, true, out);
        else if (first && role == PieceRole::GroupEntry)
            enterGroup(p);
        else
            writeMillingPoint(p, role != PieceRole::Inner);
    }

    void writeLaserLinePoint(const glm::vec3& p, PieceRole role, bool first)
    {
        if (role == PieceRole::Inner) {
            // Inner points go through the milling rule, which writes no S word, so the power
            // already in force carries on.
            writeMillingPoint(p, false);
            return;
        }
        if (role == PieceRole::ToolpathEntry) {
            if (first) {
                out += rapidXYLine(gridValue(p.x), gridValue(p.y));
                if (state.currentZ != p.z)
                    feedToHeight(p.z);
                remember(state, p);
                // Zeroing both memories makes the first cut name S and F again. With a feed of
                // 1200 and a spindle speed of 800, the first cut carries both words and the next
                // level cut neither.
                state.lastFeed = 0.0f;
                state.lastSpindle = 0.0f;
                return;
            }
            if (state.currentZ != p.z) {
                feedToHeight(p.z);
                // The move to height has just put the plunge feed in force, so the next cut must
                // name its own feed and power.
                state.lastFeed = 0.0f;
                state.lastSpindle = 0.0f;
            }
            writeLaserCut(p);
            return;
        }
        if (!first) {
            writeLaserCut(p);
            return;
        }
        if (state.lastZ != p.z) {
            appendRapidZ(out, gridValueDouble(p.z));
            state.currentZ = p.z;
        }
        if (planeChanges(state, p)) {
            // Sets the power to 0 before the rapid to the new run. The zeroed lastSpindle below
            // matches this, so the next cut brings the power back with its own S word.
            out += "G1 S0\n";
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            remember(state, p);
            state.lastFeed = 0.0f;
            state.lastSpindle = 0.0f;
        }
    }

    // Brings the cutter to the arc's start without writing the arc itself. An inner arc that
    // starts where the tool stands needs no move.
    void enterArc(const PathFittingData& arc, PieceRole role)
    {
        const glm::vec3& s = arc.start_point;
        if (role == PieceRole::ToolpathEntry) {
            writeEntry(state, param, s, true, out, !samePoint(state, s));
            return;
        }
        if (role == PieceRole::GroupEntry) {
            enterGroup(s);
            return;
        }
        if (samePoint(state, s) || !planeChanges(state, s))
            return;
        // The connecting move leaves the state to the arc that follows.
        std::string axes = changedPlaneAxes(state, s);
        if (state.lastZ != s.z)
            axes += fmt::format(" Z{}", coordText(s.z));
        const std::string feed = state.lastFeed != param.feedRate
                                     ? fmt::format(" F{}", numberText(gridValue(param.feedRate)))
                                     : std::string();
        // Since the state is not updated, the arc line still sees the old feed: with lastFeed 300
        // and a feed rate of 1200, both this move and the arc carry the F word.
        out += fmt::format("G1 {}{}\n", axes, feed);
    }

    void enterLaserArc(const PathFittingData& arc, PieceRole role)
    {
        const glm::vec3& s = arc.start_point;
        if (role == PieceRole::Inner) {
            enterArc(arc, role);
            return;
        }
        if (role == PieceRole::ToolpathEntry) {
            // The rapid is left out when the tool already stands at the start, but the memories
            // are still reset so that the arc names S and F.
            if (!samePoint(state, s))
                out += rapidXYLine(gridValue(s.x), gridValue(s.y));
            if (state.currentZ != s.z)
                feedToHeight(s.z);
            remember(state, s);
            state.lastFeed = 0.0f;
            state.lastSpindle = 0.0f;
            return;
        }
        if (state.lastZ != s.z) {
            feedToHeight(s.z);
            state.lastFeed = param.plungeFeedRate;
            remember(state, s);
        }
        if (planeChanges(state, s)) {
            out += "G1 S0\n";
            out += rapidXYLine(gridValue(s.x), gridValue(s.y));
            remember(state, s);
            state.lastFeed = 0.0f;
            state.lastSpindle = 0.0f;
        }
    }

    // G2/G3 to the end with the centre relative to the start, in the plane.
    void writeArcLine(const PathFittingData& arc)
    {
        const glm::vec3& s = arc.start_point;
        const glm::vec3& e = arc.end_point;
        // Start (10, 0) with centre (0, 0) gives I-10 J0.
        const float i = arc.center.x - s.x;
        const float j = arc.center.y - s.y;
        std::string line =
            fmt::format("{} X{} Y{} I{} J{}", arc.type == EMovePathType::ClockwiseArc ? "G2" : "G3",
                        coordText(e.x), coordText(e.y), coordText(i), coordText(j));
        // Only a laser arc carries an S word, and only when the power differs from the last one
        // written.
        if (laser() && state.lastSpindle != param.spindleSpeed) {
            line += fmt::format(" S{}", floatText(param.spindleSpeed));
            state.lastSpindle = param.spindleSpeed;
        }
        line += feedWord(state, param.feedRate) + "\n";
        out += line;
        state.currentZ = e.z;
        remember(state, e);
        state.lastFeed = param.feedRate;
    }

    GCodeGenerator& state;
    const ContourParam& param;
    std::string& out;
};

} // namespace

// Returns the path's text and leaves the state at its end, ready for the next path. Throws
// std::invalid_argument when the colours don't match the positions in number or the positions are
// odd in number.
std::string writeArcPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                         const ContourParam& param, bool lastPath)
{
    // The laser test comes first, so a laser path goes through the arc fitter even with isDrill
    // set.
    const bool laser = param.toolType == -1;
    if (!laser && param.isDrill)
        return writePlainPath(state, geometry, param, lastPath);
    const ToolpathVertices vertices = readVertices(geometry, false);
    // These checks run before the opening is written, so a path they refuse leaves the generator
    // state untouched.
    requireFiniteSettings(param);
    if (param.isThread)
        requireFinite(param.threadPitch, "thread pitch");
    // The fitter reads the geometry as pairs of points, one pair per move.
    if (vertices.colours->size() != vertices.size())
        throw std::invalid_argument(
            fmt::format("The toolpath's colour list holds {} entries for {} positions.",
                        vertices.colours->size(), vertices.size()));
    if (vertices.size() % 2 != 0)
        throw std::invalid_argument(
            fmt::format("The toolpath holds an odd number of positions ({}); moves come in pairs.",
                        vertices.size()));

    std::string out;
    if (laser) {
        writeLaserOpening(state, param, out);
    } else {
        writeMillingOpening(state, param, out);
    }
    // Only a milled thread passes its own pitch to the fitter; a laser path takes the planar one
    // even with isThread set.
    const double pitch = !laser && param.isThread ? param.threadPitch : Fitter::planarPitch;
    const std::vector<Fitter::Pieces> groups =
        vertices.size() == 0
            ? std::vector<Fitter::Pieces>()
            : Fitter::ArcFitter::fit_pathes(*vertices.positions, *vertices.colours, pitch, false);
    ArcWriter writer(state, param, out);
    // Set by the first piece written, not by the first group, so an empty leading group doesn't
    // use up the path entry. Groups of 0, 2 and 1 pieces get the roles ToolpathEntry, Inner,
    // GroupEntry.
    bool entered = false;
    for (const Fitter::Pieces& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            PieceRole role = PieceRole::Inner;
            if (i == 0)
                role = entered ? PieceRole::GroupEntry : PieceRole::ToolpathEntry;
            writer.writePiece(group[i], role);
            entered = true;
        }
    }
    // The power goes to 0 after the last cut and before the closing moves.
    if (laser)
        out += "G1 S0\n";
    writeMillingClosing(state, param, lastPath, out);
    return out;
}

} // namespace gcode
