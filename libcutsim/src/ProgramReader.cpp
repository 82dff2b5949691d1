#include "libcutsim/src/ProgramReader.h"

#include "libcutsim/src/ArcPoints.h"
#include "libcutsim/src/HeaderNumbers.h"
#include "libcutsim/src/NumberText.h"
#include "libcutsim/src/ProgramFinish.h"
#include "libcutsim/src/RotaryFrame.h"
#include "libcutsim/src/ToolRecords.h"

#include "cutsim/ArcCentre.h"
#include "cutsim/AxisPlacement.h"
#include "cutsim/DrillCycle.h"
#include "cutsim/HeaderFields.h"
#include "cutsim/LaserSection.h"
#include "cutsim/MotionMode.h"
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramModes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"
#include "cutsim/WordReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace cutsim {

namespace {

bool startsWith(const std::string& line, const char* prefix)
{
    return line.rfind(prefix, 0) == 0;
}

bool contains(const std::vector<std::int32_t>& values, std::int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The modal state of one read.
struct ReaderState
{
    ProgramModes<float> modes;
    glm::vec3 point{0.0f};
    glm::vec3 angles{0.0f}; // A, B, C
    // The motion in force and the drilling cycle beside it.
    MotionMode<float> motion;
    // Axes sent to a machine position (G28's home, a G53 move).
    AxisPlacement placement;
    bool ended = false; // after M2 or M30
    std::int32_t tool = 0;
    LaserSection laser;
    std::int32_t toolpathNumber = 0;
    std::size_t toolpathStart = 0;
    bool toolpathRotary = false;
};

class LineReader
{
public:
    LineReader(CNC& program, const MoveLimits& limits) : m_program(program), m_limits(limits) {}

    // False when reading ends at this line.
    bool read(const std::string& raw)
    {
        ++m_lineNumber;
        if (raw.empty())
            return true;
        if (startsWith(raw, ";(thumbnail_image_begin)"))
            return false;
        if (isMarkerOf(raw, "ORIGIN")) {
            readOrigin(raw);
        } else if (isMarkerOf(raw, "STOCK")) {
            readStock(raw);
        } else if (isMarkerOf(raw, "TOOL")) {
            CNCToolInfo tool = parseHeaderTool(raw, m_lineNumber);
            m_program.toolIndex[tool.number] = static_cast<std::uint32_t>(m_program.tools.size());
            m_program.tools.push_back(std::move(tool));
        } else if (CNCToolInfo tool; parseToolTableLine(raw, tool, m_lineNumber)) {
            if (m_program.toolIndex.count(tool.number) == 0) {
                m_program.toolIndex[tool.number] =
                    static_cast<std::uint32_t>(m_program.tools.size());
                m_program.tools.push_back(std::move(tool));
            }
        } else if (isMarkerOf(raw, "TOOLPATH_START")) {
            m_state.toolpathNumber = headerInt(raw, "toolpath_number", m_lineNumber);
            m_state.toolpathStart = m_program.moves.size();
            m_state.toolpathRotary = false;
        } else if (!m_state.ended) {
            readGCode(raw);
        }
        return true;
    }

private:
    void readOrigin(const std::string& raw)
    {
        m_program.origin = {headerFloat(raw, "x"), headerFloat(raw, "y"), headerFloat(raw, "z")};
        m_program.hasOrigin = true;
    }

    void readStock(const std::string& raw)
    {
        const float length = headerFloat(raw, "length");
        const float width = headerFloat(raw, "width");
        const float height = headerFloat(raw, "height");
        const float diameter = headerFloat(raw, "diameter");
        if (m_program.forceCylinderStock) {
            m_program.cylinderStock = true;
        } else {
            m_program.cylinderStock = lowerAscii(headerString(raw, "id")) == "cylinder";
        }
        const bool round = m_program.cylinderStock && diameter > 0.0f;
        const float first = round ? diameter : width;
        const float second = round ? diameter : height;
        m_program.stockMin = glm::vec3(0.0f);
        m_program.stockMax =
            m_program.yUp ? glm::vec3(length, second, first) : glm::vec3(length, first, second);
        m_program.hasStockBounds = true;
    }

    [[noreturn]] void refuse(const std::string& what) const
    {
        throw ProgramRefusal(m_lineNumber, what);
    }

    // The line's word of `letter`, in this reader's float.
    bool value(char letter, float& out) const
    {
        const Word* word = findWord(m_words, letter);
        if (word)
            out = static_cast<float>(word->value);
        return word != nullptr;
    }

    // The line's words through the scanner the program's readers share,
    // each number one this reader can hold. Errors keep this reader's words:
    // "G-code line N, column C: ..." for a word that is none, and the number
    // errors (std::out_of_range for one too large).
    bool scanWords(const std::string& raw)
    {
        if (const std::string refusal = parameterRefusal(raw); !refusal.empty())
            refuse(refusal);
        m_words.clear();
        if (isMarkerLine(raw))
            return false;
        if (!m_scanner.read(raw, m_words)) {
            const WordError& error = m_scanner.error();
            if (error.kind == WordError::Kind::MalformedNumber)
                throwNumberError(NumberStatus::Malformed, m_lineNumber, {error.letter});
            throw ProgramRefusal::ofWords(m_lineNumber, error);
        }
        for (const Word& word : m_words) {
            const double size = std::fabs(word.value);
            if (std::isnan(word.value) || (word.inRange && std::isinf(word.value)))
                throwNumberError(NumberStatus::Malformed, m_lineNumber, {word.letter});
            if (!word.inRange || size > std::numeric_limits<float>::max() ||
                (word.letter == 'G' && size > 100000.0) ||
                (word.letter == 'T' && std::round(size) > std::numeric_limits<std::int32_t>::max()))
                throwNumberError(NumberStatus::OutOfRange, m_lineNumber, {word.letter});
        }
        return !m_words.empty();
    }

    bool hasArcWords() const
    {
        float unused = 0.0f;
        for (char letter : {'I', 'J', 'K', 'R'})
            if (value(letter, unused))
                return true;
        return false;
    }

    void readGCode(const std::string& raw)
    {
        if (!scanWords(raw))
            return;
        ReaderState& s = m_state;
        const std::vector<std::int32_t> tenths = gWordTenths(m_words);
        std::string refusal = codesRefusal(tenths);
        if (refusal.empty())
            refusal = wordsRefusal(m_words, tenths, qIsPeck(s.motion.cycle, tenths));
        if (refusal.empty())
            refusal = axisWordsConflict(tenths);
        if (!refusal.empty())
            refuse(refusal);
        readToolAndLaserWords();
        for (std::int32_t code : tenths) {
            s.modes.apply(code);
            s.motion.apply(code, s.point.z);
        }
        s.ended = hasMWord(m_words, 2) || hasMWord(m_words, 30);
        if (contains(tenths, 920)) {
            requirePlaced(false, true);
            setOffset();
            return;
        }
        if (contains(tenths, 40)) {
            // A dwell moves nothing; some controls write its time as X.
            float unused = 0.0f;
            for (char letter : {'Y', 'Z', 'A', 'B', 'C'})
                if (value(letter, unused))
                    refuse("a dwell (G4) cannot move an axis");
            return;
        }
        const bool home = contains(tenths, 280);
        if (contains(tenths, 530) && placeOnMachine())
            return;
        float r = 0.0f;
        if (s.motion.cycle.code != 0 && !home &&
            (value('X', r) || value('Y', r) || value('Z', r) || value('R', r))) {
            requirePlaced(true, false);
            drillHole();
            return;
        }

        float a = 0.0f, b = 0.0f, c = 0.0f;
        const bool hasA = value('A', a);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        const bool hasX = value('X', x), hasY = value('Y', y), hasZ = value('Z', z);
        const bool hasB = value('B', b), hasC = value('C', c);
        if (home && (hasA || hasB || hasC))
            refuse(machineRotaryRefusal(true));
        if (hasA)
            markFourAxis();
        const bool hasAxis = hasX || hasY || hasZ || hasA || hasB || hasC;
        if (const std::string none = s.motion.noMotionRefusal(hasAxis && !home); !none.empty())
            refuse(none);
        // A move needs an end point, or the centre of a full circle; a bare
        // G0 or G1 is a move of no length where the tool stands, and an arc
        // code alone on its line ("G02", its end and centre on the next)
        // only sets the mode the next line moves in.
        const bool arc = !home && s.motion.arc();
        const bool bareStraight = contains(tenths, 0) || contains(tenths, 10);
        if (!hasAxis && !bareStraight && !(arc && hasArcWords()))
            return; // a G28 alone is our writers' last word, read as moving nothing
        requirePlaced(arc, false);
        CNCMove move;
        move.machineCoordinates = contains(tenths, 530);
        const glm::vec3 start = s.point;
        glm::vec3 target = start;
        const auto apply = [&](bool has, float v, float& coordinate) {
            if (has)
                coordinate = s.modes.absolute ? v : coordinate + v;
        };
        const auto applyLength = [&](bool has, int axis, float v) {
            if (has)
                target[axis] = s.modes.target(axis, v, target[axis]);
        };
        applyLength(hasX, 0, x);
        applyLength(hasY, 1, y);
        applyLength(hasZ, 2, z);
        const glm::vec3 startAngles = s.angles;
        glm::vec3 targetAngles = startAngles;
        apply(hasA, a, targetAngles.x);
        apply(hasB, b, targetAngles.y);
        apply(hasC, c, targetAngles.z);
        if (hasA || hasB || hasC)
            m_program.hasRotaryWords = true;
        // G28's words name the point it passes at rapid on the way home.
        int command = home ? 0 : s.motion.motion;
        if (s.laser.open && !s.laser.beamOn && command == 1)
            command = 0;
        move.command = "G" + std::to_string(command);
        float power = 1.0f;
        if (float sValue = 0.0f; value('S', sValue))
            power = std::clamp(sValue, 0.0f, 1.0f);
        move.power = command == 0 ? 0.0f : power;

        std::vector<glm::vec3> points;
        if (command == 2 || command == 3)
            points = arcMovePoints(tenths, start, target, command == 2);
        if (points.empty())
            points.push_back(target);
        appendMoves(move, points, startAngles, targetAngles);
        s.point = target;
        s.angles = targetAngles;
        const bool named[3] = {hasX, hasY, hasZ};
        for (int i = 0; i < 3; ++i)
            if (named[i])
                s.placement.moved(i, home);
    }

    // One hole of the drilling cycle in force, as the grammar draws it.
    void drillHole()
    {
        ReaderState& s = m_state;
        HoleFrame frame;
        frame.planeXY = plane() == ArcPlane::XY;
        frame.absolute = s.modes.absolute;
        HoleWords<float> hole;
        float v = 0.0f;
        // The words in the order the cycle asks for them, so that a number
        // that does not convert is named where it was before.
        if (frame.planeXY && frame.absolute) {
            if (value('R', v))
                hole.r = v * s.modes.unitScale + s.modes.offset.z;
            if (value('Z', v))
                hole.z = v * s.modes.unitScale + s.modes.offset.z;
            if (s.motion.cycle.pecking() && value('Q', v))
                hole.q = v * s.modes.unitScale;
            frame.turnsRotary =
                value('A', v) || value('B', v) || value('C', v) || s.angles != glm::vec3(0.0f);
            if (value('X', v))
                hole.x = v * s.modes.unitScale + s.modes.offset.x;
            if (value('Y', v))
                hole.y = v * s.modes.unitScale + s.modes.offset.y;
        }
        float power = 1.0f;
        if (frame.planeXY && frame.absolute && value('S', v))
            power = std::clamp(v, 0.0f, 1.0f);
        s.point = cutsim::drillHole(
            s.motion.cycle, hole, frame, s.point,
            [&](bool rapid, const glm::vec3& to) {
                CNCMove move;
                move.command = rapid ? "G0" : "G1";
                move.power = rapid ? 0.0f : power;
                appendMoves(move, {to}, s.angles, s.angles);
            },
            [&](const std::string& refusal) { refuse(refusal); });
    }

    // A G53 line with axis words: they are machine positions, which the
    // program's frame does not place; nothing moves here and the named axes
    // are unknown until given again. False when the line names no axis.
    bool placeOnMachine()
    {
        float v = 0.0f;
        bool any = false;
        const char letters[] = "XYZ";
        for (int i = 0; i < 3; ++i) {
            if (value(letters[i], v)) {
                m_state.placement.placeOnMachine(i);
                any = true;
            }
        }
        if (value('A', v) || value('B', v) || value('C', v))
            refuse(machineRotaryRefusal(false));
        return any;
    }

    // Where G28 or G53 left an axis is the machine's business: a relative
    // move, an arc or a G92 on it has no start to go from.
    void requirePlaced(bool arc, bool offset) const
    {
        const char letters[] = "XYZ";
        bool named[3] = {false, false, false};
        for (int i = 0; i < 3; ++i) {
            float v = 0.0f;
            named[i] = value(letters[i], v);
        }
        const std::string refusal =
            m_state.placement.refusal(named, arc, offset, m_state.modes.absolute);
        if (!refusal.empty())
            refuse(refusal);
    }

    // T, and the laser section's M321, M3/M5 and M322.
    void readToolAndLaserWords()
    {
        m_state.laser.apply(m_words, m_state.tool);
        if (hasMWord(m_words, 321))
            ensureLaserTool(m_program);
    }

    // The arc plane of the modes in force.
    ArcPlane plane() const
    {
        const std::int32_t tenths = m_state.modes.plane;
        return tenths == 180 ? ArcPlane::XZ : tenths == 190 ? ArcPlane::YZ : ArcPlane::XY;
    }

    // The first A word makes the program four-axis, and the toolpath so far
    // rotary.
    void markFourAxis()
    {
        ReaderState& s = m_state;
        m_program.fourAxis = true;
        if (s.toolpathRotary)
            return;
        s.toolpathRotary = true;
        for (std::size_t i = s.toolpathStart; i < m_program.moves.size(); ++i)
            m_program.moves[i].rotaryToolpath = true;
    }

    // The pieces of a G2 (clockwise) or G3 arc from its centre words or its
    // radius.
    std::vector<glm::vec3> arcMovePoints(const std::vector<std::int32_t>& tenths,
                                         const glm::vec3& start, const glm::vec3& target,
                                         bool clockwise) const
    {
        // Every centre letter is read, so a number that does not convert is
        // refused whatever the plane.
        std::optional<float> centre[3];
        for (int axis = 0; axis < 3; ++axis) {
            float v = 0.0f;
            if (value(static_cast<char>('I' + axis), v))
                centre[axis] = v;
        }
        const ArcPlaneAxes axes = arcPlaneAxes(m_state.modes.plane);
        ArcCentreWords<float> words;
        words.u = centre[axes.u];
        words.v = centre[axes.v];
        float radius = 0.0f;
        // On a G92.4 line R belongs to the rotary wrap, not the arc.
        if (!words.u && !words.v && !contains(tenths, 924) && value('R', radius))
            words.r = radius;
        const ArcCentre<float> found = arcCentre(words, m_state.modes, clockwise, start, target);
        if (!found.refusal.empty())
            refuse(found.refusal);
        ArcOffsets offsets;
        float* const slot[3] = {&offsets.i, &offsets.j, &offsets.k};
        bool* const has[3] = {&offsets.hasI, &offsets.hasJ, &offsets.hasK};
        *slot[axes.u] = found.u;
        *slot[axes.v] = found.v;
        *has[axes.u] = *has[axes.v] = true;
        return arcPoints(start, target, plane(), clockwise, offsets, m_limits.piecesPerLine,
                         arcTurns());
    }

    // A G2/G3 line's P: the turns of the arc; one turn without it, as the
    // standard interpreters read it.
    std::int64_t arcTurns() const
    {
        float p = 1.0f;
        if (!value('P', p))
            return 1;
        if (!isArcTurns(p))
            refuse(kArcTurnsRefusal);
        return static_cast<std::int64_t>(p);
    }

    // One move a piece, the rotary angles shared out along them.
    void appendMoves(const CNCMove& move, const std::vector<glm::vec3>& points,
                     const glm::vec3& startAngles, const glm::vec3& targetAngles)
    {
        const ReaderState& s = m_state;
        CNCMove stamped = move;
        stamped.toolNumber = s.tool;
        stamped.lineNumber = m_lineNumber;
        stamped.toolpathNumber = s.toolpathNumber;
        stamped.laserMode = s.laser.open;
        stamped.laserOn = s.laser.beamOn;
        stamped.rotaryToolpath = s.toolpathRotary;
        const float n = static_cast<float>(points.size());
        for (std::size_t k = 1; k <= points.size(); ++k) {
            if (m_program.moves.size() >= m_limits.moves)
                throwTooManyMoves(m_limits.moves);
            const float t = static_cast<float>(k) / n;
            const glm::vec3 angles = startAngles + t * (targetAngles - startAngles);
            CNCMove piece = stamped;
            piece.a = angles.x;
            piece.b = angles.y;
            piece.c = angles.z;
            piece.programPosition = points[k - 1];
            piece.position = rotateByAxes(points[k - 1], angles.x, angles.y, angles.z);
            growToolpathBox(m_program, piece.position);
            m_program.moves.push_back(std::move(piece));
        }
    }

    // G92: the named axes' current points take the given values; no move.
    void setOffset()
    {
        ReaderState& s = m_state;
        float v = 0.0f;
        const bool linear = value('X', v) || value('Y', v) || value('Z', v);
        const bool rotary = value('A', v) || value('B', v) || value('C', v);
        const std::string refusal = offsetRefusal(linear, rotary);
        if (!refusal.empty())
            refuse(refusal);
        const char letters[] = "XYZ";
        for (int i = 0; i < 3; ++i) {
            if (value(letters[i], v))
                s.modes.setOffset(i, v, s.point[i]);
        }
    }

    CNC& m_program;
    MoveLimits m_limits;
    ReaderState m_state;
    WordReader m_scanner{programWordRules()};
    std::vector<Word> m_words;
    std::uint64_t m_lineNumber = 0;
};

} // namespace

void readProgram(std::istream& in, CNC& program, std::int32_t rotaryExpansion,
                 const MoveLimits& limits)
{
    LineReader reader(program, limits);
    std::string line;
    while (std::getline(in, line)) {
        // Header values run to the line end; a CRLF file must not leave its
        // carriage return in the last one ("cylinder\r" is no cylinder).
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!reader.read(line))
            break;
    }
    finishProgram(program, rotaryExpansion, limits);
}

} // namespace cutsim
