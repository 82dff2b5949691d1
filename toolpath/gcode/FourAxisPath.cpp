// The four-axis writer: a rotary carving toolpath about the X axis written
// as X (along the axis), Z (signed distance from the axis) and A (rotation)
// words, the moves collected as lines and thinned before they are appended.
#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/FourAxisLines.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/ProgramText.h"
#include "toolpath/gcode/TurnCorridor.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

using gcode::gridValue;
using gcode::numberText;

// The per-vertex lists of a rotary toolpath, checked against the positions
// before anything is written.
struct RotaryVertices
{
    const std::vector<glm::vec3>& positions;
    const std::vector<glm::vec3>& colours;
    const std::vector<int32_t>& angles; // thousandths of a degree, unsigned
    const std::vector<int32_t>& sideFlags;
    const std::vector<double>& feedFactors;

    std::size_t size() const { return positions.size(); }
    uint32_t angleCode(std::size_t i) const { return static_cast<uint32_t>(angles[i]); }
    double angle(std::size_t i) const { return angleCode(i) / 1000.0; }
    bool negativeSide(std::size_t i) const { return !sideFlags.empty() && sideFlags[i] != 0; }
    double feedFactor(std::size_t i) const { return feedFactors.empty() ? 1.0 : feedFactors[i]; }
    bool isRapid(std::size_t i) const { return colours[i].x > 0.6f; }
    // Distance from the X axis, negative on the flagged side.
    float distance(std::size_t i, bool negative) const
    {
        const glm::vec3& p = positions[i];
        const float r = std::sqrt(p.y * p.y + p.z * p.z);
        return negative ? -r : r;
    }
};

void requireCovers(std::size_t entries, std::size_t count, const char* list)
{
    if (entries < count)
        throw std::invalid_argument(
            fmt::format("The rotary toolpath's {} list holds {} entries for {} positions.", list,
                        entries, count));
}

RotaryVertices readRotaryVertices(const GCodeGeometry* geometry)
{
    if (geometry == nullptr)
        throw std::invalid_argument("The rotary toolpath has no geometry to write.");
    RotaryVertices v{geometry->position.data, geometry->color.data, geometry->vertexCodes,
                     geometry->vertexFlags, geometry->vertexValues};
    const std::size_t n = v.size();
    requireCovers(v.colours.size(), n, "colour");
    requireCovers(v.angles.size(), n, "angle");
    if (!v.sideFlags.empty())
        requireCovers(v.sideFlags.size(), n, "side flag");
    if (!v.feedFactors.empty())
        requireCovers(v.feedFactors.size(), n, "feed factor");
    gcode::requireFinitePositions(v.positions);
    gcode::requireFiniteValues(v.feedFactors, n, "feed factor");
    return v;
}

// The values come on the 0.01 grid, some of them kept in single precision
// on the way: brought back to the grid in double precision, 18.46f prints
// as 18.46, not as the float's 18.459999084472656.
std::string word(char letter, double value)
{
    return fmt::format("{}{} ", letter, numberText(gcode::gridValueDouble(value)));
}

double gridAngleValue(double angle)
{
    return gridValue(static_cast<float>(angle));
}

// The height of the program's approach and closing retract: the safe
// height, raised to the content box's farthest corner from the axis where
// it lies inside that reach (Z is the distance from the axis, so a safe
// height of 0 would run the rapids along the axis through the work).
double clearHeight(double safeZ, const glm::AABB& box)
{
    if (box.isEmpty())
        return safeZ;
    const double y = std::max(std::fabs(double(box.min.y)), std::fabs(double(box.max.y)));
    const double z = std::max(std::fabs(double(box.min.z)), std::fabs(double(box.max.z)));
    // Up to the next hundredth, so the written height never rounds inside.
    return std::max(safeZ, std::ceil(std::hypot(y, z) * 100.0) / 100.0);
}

class FourAxisWriter
{
public:
    FourAxisWriter(GCodeGenerator& state, const ContourParam& param, const RotaryVertices& v,
                   double clearZ)
        : state_(state), param_(param), v_(v), clearZ_(clearZ)
    {
    }

    void opening(std::string& out)
    {
        if (state_.laserMode) {
            out += "M5\nM322\n";
            gcode::leaveClearance(state_);
        }
        state_.laserMode = false;
        if (state_.lastToolNumber == param_.toolNumber)
            return;
        if (state_.lastToolNumber != -1)
            out += "M5\n";
        out += "\n";
        out += gcode::toolCommentLine(param_.toolNumber, param_.toolName);
        out += "\n";
        out += gcode::toolChangeLine(param_.toolNumber);
        state_.lastToolNumber = param_.toolNumber;
        if (param_.coolant)
            out += "M7\n";
        out += "G92.4 A0 R0\n";
        gcode::leaveClearance(state_);
    }

    void firstVertex(std::string& out)
    {
        const glm::vec3& p = v_.positions[0];
        if (!param_.isForPreview) {
            // Up to the clear height before any move across the work.
            gcode::appendRapidZ(out, gridValue(static_cast<float>(clearZ_)));
            if (param_.enableStartPosition) {
                out += gcode::rapidXLine(gridValue(param_.startX));
                out += gcode::rapidYLine(gridValue(param_.startY));
            }
            out += gcode::spindleLine(param_.spindleSpeed);
        } else {
            if (param_.enableStartPosition)
                out += gcode::rapidXYZLine(gridValue(param_.startX), gridValue(param_.startY),
                                           gridValue(static_cast<float>(clearZ_)));
            else
                out += gcode::rapidXYZLine(gridValue(p.x), gridValue(p.y), gridValue(p.z));
            out += gcode::spindleLine(param_.spindleSpeed);
        }
        state_.lastSpindle = param_.spindleSpeed;

        const float r0 = v_.distance(0, v_.negativeSide(0));
        const double a0 = v_.angle(0);
        // The start position may have put the tool over the first vertex's
        // X, or on the axis's plane, already: each axis is gone to once.
        const bool atStart = param_.enableStartPosition && !param_.isForPreview;
        if (!atStart || gridValue(param_.startX) != gridValue(p.x))
            out += gcode::rapidXLine(gridValue(p.x));
        if (!atStart || gridValue(param_.startY) != 0.0)
            out += gcode::rapidYLine(0.0);
        out += fmt::format("G0 A{}\n", numberText(a0));
        out += fmt::format("G1 Z{} F{}\n", numberText(gridValue(r0)),
                           gcode::floatText(param_.plungeFeedRate));
        state_.currentZ = r0;
        gcode::leaveClearance(state_);
        remember(p);
        state_.lastFeed = param_.plungeFeedRate;
        previousX_ = static_cast<float>(gridValue(p.x));
        previousZ_ = static_cast<float>(gridValue(r0));
        previousA_ = a0;
        corridor_.restart(gridAngleValue(a0), previousZ_);
        lastFactor_.reset();
    }

    void vertex(std::size_t i)
    {
        const glm::vec3& p = v_.positions[i];
        const auto x = static_cast<float>(gridValue(p.x));
        const float r = v_.distance(i, v_.negativeSide(i));
        const auto z = static_cast<float>(gridValue(r));
        const double a = v_.angle(i);
        if (x == previousX_ && heldTurn(i, r, a))
            return;

        const bool xChanged = x != previousX_;
        const bool zChanged = z != previousZ_;
        const bool aChanged = gridAngleValue(a) != gridAngleValue(previousA_);
        const std::string command = v_.isRapid(i) ? "G0 " : "G1 ";
        const std::string xWord = xChanged ? word('X', x) : std::string();
        const std::string zWord = zChanged ? word('Z', z) : std::string();
        const std::string aWord = aChanged ? word('A', gridAngleValue(a)) : std::string();
        std::string line = command + xWord + zWord + aWord;
        if (v_.isRapid(i)) {
            lastFactor_.reset();
        } else if (zChanged && !xChanged && !aChanged) {
            line += word('F', gridValue(param_.plungeFeedRate));
            lastFactor_.reset();
        } else {
            const double factor = v_.feedFactor(i);
            const bool newFactor =
                lastFactor_ ? gcode::gridValueDouble(factor) != gcode::gridValueDouble(*lastFactor_)
                            : (xChanged || zChanged || aChanged);
            if (newFactor) {
                line += word('F', gridValue(static_cast<float>(param_.feedRate * factor)));
                lastFactor_ = factor;
            }
        }
        line += "\n";
        if (v_.isRapid(i) && zChanged && (xChanged || aChanged))
            pushSplitRapid(command + xWord + aWord + "\n", "G0 " + zWord + "\n", z > previousZ_);
        else if (line != "G1 \n" && line != "G0 \n")
            lines_.push_back(line);

        previousX_ = x;
        previousZ_ = z;
        previousA_ = a;
        corridor_.restart(gridAngleValue(a), z);
        state_.currentZ = p.z;
        remember(p);
        state_.lastFeed = param_.feedRate;
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    // A rapid that moves along or about the axis and changes the height is
    // two moves: up first and then across, or across first and then down,
    // so the tool never crosses the work on a slope.
    void pushSplitRapid(const std::string& across, const std::string& height, bool rising)
    {
        if (rising) {
            lines_.push_back(height);
            lines_.push_back(across);
        } else {
            lines_.push_back(across);
            lines_.push_back(height);
        }
    }

    void remember(const glm::vec3& p)
    {
        state_.lastX = p.x;
        state_.lastY = p.y;
        state_.lastZ = p.z;
    }

    // A vertex left out is taken up by the next one written, so the rules
    // below look at the vertex that follows (i + 1, read with its own side
    // flag): only when it too turns in place at this X and height does the
    // merged move stay a turn. Were it a plunge or a step along X, the
    // turn would be folded into that move and the tool would cut a diagonal
    // the toolpath never had. The first two and the last two vertices are
    // always written.
    bool nextAtSameX(std::size_t i) const
    {
        return i >= 2 && i + 3 <= v_.size() &&
               static_cast<float>(gridValue(v_.positions[i + 1].x)) == previousX_;
    }

    // The next vertex moves as this one does (both rapid or both fed): taken
    // up by a rapid, a fed turn at cutting depth would run at full speed
    // through the stock it was cutting.
    bool nextSameKind(std::size_t i) const { return v_.isRapid(i) == v_.isRapid(i + 1); }

    // The angle keeps turning one way from the one written last over this
    // vertex to the next: a turn that comes back is written where it turns
    // (compared with the written angle, so a turning point that the segment
    // form lists twice is not lost between its two copies).
    bool turnsOneWay(std::size_t i) const
    {
        const double before = previousA_;
        const double here = v_.angle(i);
        const double after = v_.angle(i + 1);
        return (before <= here && here <= after) || (before >= here && here >= after);
    }

    // A turn in place is written at every whole turn it passes.
    static bool wholeTurn(double a) { return static_cast<int64_t>(a * 100.0) % 36000 == 0; }

    // A turn in place: the next vertex stays at this X and moves as this
    // one does, the angle keeps turning one way, this one is not at a whole
    // turn, and the move from the vertex written last to the next passes
    // this one and every one left out before it within the corridor.
    bool heldTurn(std::size_t i, float r, double a)
    {
        if (!nextAtSameX(i) || !nextSameKind(i) || !turnsOneWay(i) || wholeTurn(a))
            return false;
        const float next = v_.distance(i + 1, v_.negativeSide(i + 1));
        return corridor_.leaveOut(a, r, gridAngleValue(v_.angle(i + 1)), gridValue(next));
    }

    GCodeGenerator& state_;
    const ContourParam& param_;
    const RotaryVertices& v_;
    double clearZ_ = 0.0;
    float previousX_ = 0.0f;
    float previousZ_ = 0.0f;
    double previousA_ = 0.0;
    std::optional<double> lastFactor_;
    // Under a vertex by no more than the 0.01 grid rounds it writing it,
    // over it by a little more: a turn over a curved face is written as a
    // few moves, never below the toolpath the cutter's envelope laid out.
    gcode::TurnCorridor corridor_{0.005, 0.02};
    std::vector<std::string> lines_;
};

} // namespace

std::string GCodeGenerator::getGCodeForAaxis(GCodeGeometry* geometry, const ContourParam& param,
                                             bool /*last*/, const glm::AABB& contentBox)
{
    const RotaryVertices vertices = readRotaryVertices(geometry);
    gcode::requireFiniteSettings(param);
    const glm::vec3 d = contentBox.getDiagonal();
    gcode::requireFinite(d.y, "content box");
    gcode::requireFinite(d.z, "content box");
    const double clearZ = clearHeight(param.safeZ, contentBox);
    std::string out;
    FourAxisWriter writer(*this, param, vertices, clearZ);
    writer.opening(out);
    if (vertices.size() > 0) {
        writer.firstVertex(out);
        for (std::size_t i = 1; i < vertices.size(); ++i)
            writer.vertex(i);
    }
    for (const std::string& line : gcode::simplifyFourAxisLines(writer.lines(), param.safeZ))
        out += line;

    gcode::appendRapidZ(out, gcode::gridValueDouble(clearZ));
    currentZ = static_cast<float>(clearZ);
    clearedZ = static_cast<float>(clearZ);
    // Clear of the work: half the box's extent across the axis, plus 5.
    const double half =
        std::sqrt(static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z) / 2.0;
    out += gcode::rapidYLine(gcode::gridValueDouble(half) + 5.0);
    if (param.coolant)
        out += "M9\n";
    return out;
}
