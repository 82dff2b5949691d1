// The older milling writer: plain drill toolpaths, and milling toolpaths
// whose cutting moves at the cutting feed are gathered and written through
// the segment fitting, so runs on a circle become G2/G3 arcs.
#include "scene/GCodeGeometry.h"
#include "toolpath/engine/FitSegList.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

namespace {

using gcode::floatText;
using gcode::gridValue;
using gcode::numberText;

// Fitted points arrive in double precision; going back to float first rounds them just as the
// vertices are rounded.
std::string coordinate(double v)
{
    return numberText(gridValue(static_cast<float>(v)));
}

// Writes one toolpath in a fixed order: opening, then drill or mill, then closing. Three positions
// are tracked separately: the generator's last point is the vertex handled last, currentZ is the
// tool's height, and writtenAt_ is the plane point the milling text has reached. Cutting points
// between writtenAt_ and the last point wait in pending_.
class SegmentMillingWriter
{
public:
    SegmentMillingWriter(GCodeGenerator& state, const ContourParam& param, std::string& out)
        : state_(state), param_(param), out_(out)
    {
    }

    void opening()
    {
        // With the tool already in place there is no travel to the start position; only a changed
        // spindle speed is written.
        if (state_.lastToolNumber == param_.toolNumber) {
            if (state_.lastSpindle != param_.spindleSpeed) {
                out_ += gcode::spindleLine(param_.spindleSpeed);
                state_.lastSpindle = param_.spindleSpeed;
            }
            return;
        }
        // -1 means no tool has been used yet, so there is no spindle to stop.
        if (state_.lastToolNumber != -1)
            out_ += "M5\n";
        out_ += gcode::toolChangeLine(param_.toolNumber);
        out_ += gcode::spindleLine(param_.spindleSpeed);
        gcode::leaveClearance(state_);
        gcode::liftBeforeTravel(state_, param_, out_);
        out_ += gcode::rapidXYLine(gridValue(param_.startX), gridValue(param_.startY));
        // At the safe height over the start position; the first vertex goes
        // down to the start height from there.
        state_.lastToolNumber = param_.toolNumber;
        state_.lastSpindle = param_.spindleSpeed;
        // With this point remembered, enter() leaves out the travel when vertex 0 lies over the
        // start position.
        remember({param_.startX, param_.startY, param_.safeZ});
    }

    // Each new plane position is reached by way of the start height. With a start height of 2 and
    // the tool at -5, a cutting vertex at (10, 0, -5) gives G0 Z2, G0 X10 Y0 and then G1 Z-5 at
    // the plunge feed.
    void drill(const gcode::ToolpathVertices& vertices)
    {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const glm::vec3& p = vertices.at(i);
            const bool rapid = vertices.isRapid(i);
            if (i == 0) {
                enter(p);
                if (p.z != state_.currentZ)
                    plunge(p.z);
            } else if (planeDiffers(p)) {
                retractToStart();
                out_ += rapidPlane(p);
                if (p.z != state_.currentZ)
                    rapid ? rapidDown(p.z) : plunge(p.z);
            } else if (p.z != state_.currentZ) {
                if (rapid) {
                    rapidDown(p.z);
                } else {
                    // A height change in place leaves the remembered point.
                    plunge(p.z);
                    state_.lastFeed = 0.0f;
                    continue;
                }
            } else {
                continue;
            }
            // A plunge puts its own F in force, so the cutting feed no longer counts as known.
            state_.lastFeed = 0.0f;
            remember(p);
        }
    }

    // Gathers level cuts in pending_ and writes everything else at once. Whatever writes a line or
    // changes the height must flush first, or the gathered cuts would come out after it and at the
    // wrong height.
    void mill(const gcode::ToolpathVertices& vertices)
    {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const glm::vec3& p = vertices.at(i);
            if (i == 0) {
                enter(p);
                if (!vertices.isRapid(i) && p.z != state_.currentZ)
                    plunge(p.z);
                remember(p);
                // No cutting feed is in force yet, so the first cut is written directly with its F
                // and the gathering starts with the second.
                state_.lastFeed = 0.0f;
                writtenAt_ = {p.x, p.y};
            } else if (vertices.isRapid(i)) {
                flushPending();
                // A rapid vertex in place ends the gathered run but writes no move of its own.
                if (planeDiffers(p)) {
                    retractToStart();
                    out_ += rapidPlane(p);
                    remember(p);
                    state_.lastFeed = 0.0f;
                    writtenAt_ = {p.x, p.y};
                }
            } else if (planeDiffers(p)) {
                // A change of height becomes a step in place followed by a level cut: from (0, 0,
                // -1) to (10, 0, -2) gives G1 Z-2 at the plunge feed, then G1 X10 Y0 at the
                // cutting feed.
                if (p.z != state_.currentZ) {
                    flushPending();
                    plunge(p.z);
                    state_.lastFeed = 0.0f;
                }
                if (state_.lastFeed == param_.feedRate) {
                    pending_.emplace_back(p.x, p.y);
                } else {
                    flushPending();
                    out_ += fmt::format("G1 X{} Y{} F{}\n", coordinate(p.x), coordinate(p.y),
                                        floatText(param_.feedRate));
                    state_.lastFeed = param_.feedRate;
                    writtenAt_ = {p.x, p.y};
                }
                remember(p);
            } else if (!vertices.isRapid(i) && p.z != state_.currentZ) {
                // Down (or up) in place: the cut goes to its height before
                // the next one leaves from there.
                flushPending();
                plunge(p.z);
                state_.lastFeed = 0.0f;
                remember(p);
            }
        }
        // The last run has no later vertex to push it out, so it is written here, before closing()
        // lifts the tool.
        flushPending();
    }

    void closing(bool last)
    {
        const float z = last ? param_.safeZ : param_.startZ;
        gcode::appendRapidZ(out_, gridValue(z));
        state_.currentZ = z;
        // The next toolpath's enter() compares this height with its own safe height to decide
        // whether it has to lift first.
        state_.clearedZ = z;
    }

private:
    // The first vertex: up to the safe height unless the tool stands there
    // (the last toolpath may have left it at its start height), across
    // unless the opening's start position is over it already, and down to
    // the start height.
    void enter(const glm::vec3& p)
    {
        // Has to be read before the lift. If the last toolpath closed at 5 and the safe height is
        // 20, this is true and the tool is brought down to the start height again after the
        // travel. The negated comparison also counts a NaN height as not clear.
        const bool lifted = !(state_.clearedZ >= param_.safeZ);
        gcode::liftBeforeTravel(state_, param_, out_);
        if (planeDiffers(p))
            out_ += rapidPlane(p);
        if (lifted || state_.currentZ != param_.startZ)
            retractToStart();
        gcode::leaveClearance(state_);
    }

    bool planeDiffers(const glm::vec3& p) const
    {
        return p.x != state_.lastX || p.y != state_.lastY;
    }
    // Leaves currentZ alone, since a vertex can be handled without the tool reaching its height;
    // the functions that move Z record that themselves.
    void remember(const glm::vec3& p)
    {
        state_.lastX = p.x;
        state_.lastY = p.y;
        state_.lastZ = p.z;
    }
    static std::string rapidPlane(const glm::vec3& p)
    {
        return gcode::rapidXYLine(gridValue(p.x), gridValue(p.y));
    }
    void plunge(float z)
    {
        out_ +=
            fmt::format("G1 Z{} F{}\n", numberText(gridValue(z)), floatText(param_.plungeFeedRate));
        state_.currentZ = z;
    }
    void rapidDown(float z)
    {
        gcode::appendRapidZ(out_, gridValue(z));
        state_.currentZ = z;
    }
    void retractToStart()
    {
        // Calling this twice in a row writes one line, because a repeated height line is dropped.
        gcode::appendRapidZ(out_, gridValue(param_.startZ));
        state_.currentZ = param_.startZ;
    }

    // The gathered cutting points go through the segment fitting as one run
    // that starts where the machine stands, so an arc fitted from the run's
    // first point starts at the machine's position.
    void flushPending()
    {
        if (pending_.empty())
            return;
        FitHelper::Run run;
        run.reserve(pending_.size() + 1);
        run.push_back(writtenAt_);
        run.insert(run.end(), pending_.begin(), pending_.end());
        pending_.clear();
        FitHelper fitter;
        const FitSegList pieces = fitter.fitPointsToSegList(run);
        for (const auto& piece : pieces) {
            if (const auto* line = dynamic_cast<const FitSegLine*>(piece.get())) {
                for (const glm::dvec2& q : line->points) {
                    // Skips a point where the machine already stands, such as the run's own first
                    // point. Standing at (0, 0), the points (0, 0), (5, 0), (5, 5) give two moves.
                    if (q == writtenAt_)
                        continue;
                    // No F is needed: points are gathered only while the recorded feed equals the
                    // cutting feed, and runs are flushed before a plunge changes it.
                    out_ += fmt::format("G1 X{} Y{}\n", coordinate(q.x), coordinate(q.y));
                    writtenAt_ = q;
                }
            } else if (const auto* arc = dynamic_cast<const FitSegArc*>(piece.get())) {
                const glm::dvec2 offset = arc->center - arc->start;
                out_ += fmt::format("{} X{} Y{} I{} J{} F{}\n", arc->clockwise ? "G2" : "G3",
                                    coordinate(arc->end.x), coordinate(arc->end.y),
                                    coordinate(offset.x), coordinate(offset.y),
                                    floatText(param_.feedRate));
                state_.lastFeed = param_.feedRate;
                writtenAt_ = arc->end;
            }
        }
    }

    // The state, settings and text are held by reference, so they must outlive the writer.
    GCodeGenerator& state_;
    const ContourParam& param_;
    std::string& out_;
    // The points carry no height: all of them lie at currentZ, because a height change flushes
    // them first.
    std::vector<glm::dvec2> pending_;
    glm::dvec2 writtenAt_{0.0};
};

} // namespace

std::string GCodeGenerator::getGCodeNew(GCodeGeometry* geometry, const ContourParam& param,
                                        bool last)
{
    // The geometry and settings are read before the writer touches the generator's state, so an
    // exception from either call leaves that state as it was.
    const gcode::ToolpathVertices vertices = gcode::readVertices(geometry, false);
    gcode::requireFiniteSettings(param);
    std::string out;
    SegmentMillingWriter writer(*this, param, out);
    writer.opening();
    if (param.isDrill)
        writer.drill(vertices);
    else
        writer.mill(vertices);
    writer.closing(last);
    return out;
}
