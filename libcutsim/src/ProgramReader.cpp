#include "libcutsim/src/ProgramReader.h"

#include "libcutsim/src/ArcPoints.h"
#include "libcutsim/src/HeaderNumbers.h"
#include "libcutsim/src/NumberText.h"
#include "libcutsim/src/ProgramFinish.h"
#include "libcutsim/src/RotaryFrame.h"
#include "libcutsim/src/ToolRecords.h"

#include "cutsim/HeaderFields.h"
#include "cutsim/LaserSection.h"
#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"
#include "cutsim/WordReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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
    // Where the tool stands and the modes in force, as both readers keep
    // them.
    ProgramState<float> program;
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

    // False when reading ends at this line. `bytes` is what the text holds
    // up to the line's end, its line ends included.
    bool read(const std::string& raw, std::uint64_t bytes)
    {
        ++m_lineNumber;
        m_bytes = bytes;
        if (raw.empty())
            return true;
        if (startsWith(raw, ";(thumbnail_image_begin)"))
            return false;
        if (m_tape.ends(raw)) {
            m_strayMark = !m_tape.open && !m_state.ended;
            return false;
        }
        if (isMarkerOf(raw, "ORIGIN")) {
            readOrigin(raw);
        } else if (isMarkerOf(raw, "STOCK")) {
            if (m_stockLine != 0)
                throw ProgramRefusal(m_lineNumber, secondStockRefusal(m_stockLine));
            m_stockLine = m_lineNumber;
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
            // The table is a comment: what follows it on the line is G-code,
            // read (or refused) as the simulation reads it, never dropped.
            if (!m_state.ended)
                readGCode(raw);
        } else if (isMarkerOf(raw, "TOOLPATH_START")) {
            m_state.toolpathNumber = headerInt(raw, "toolpath_number", m_lineNumber);
            m_state.toolpathStart = m_program.moves.size();
            m_state.toolpathRotary = false;
        } else if (!m_state.ended) {
            readGCode(raw);
        }
        return true;
    }

    // The read stopped at a "%" the program did not open.
    bool stoppedAtStrayMark() const { return m_strayMark; }
    std::uint64_t lineNumber() const { return m_lineNumber; }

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
        if (!readProgramLine(m_scanner, raw, m_lineNumber, m_words, [&](char letter) {
                throwNumberError(NumberStatus::Malformed, m_lineNumber, {letter});
            }))
            return false;
        for (const Word& word : m_words) {
            const double size = std::fabs(word.value);
            if (std::isnan(word.value) || (word.inRange && std::isinf(word.value)))
                throwNumberError(NumberStatus::Malformed, m_lineNumber, {word.letter});
            if (!word.inRange || size > std::numeric_limits<float>::max() ||
                (word.letter == 'G' && size > 100000.0) ||
                (word.letter == 'T' && std::round(size) > std::numeric_limits<std::int32_t>::max()))
                throwNumberError(NumberStatus::OutOfRange, m_lineNumber, {word.letter});
        }
        return true;
    }

    void readGCode(const std::string& raw)
    {
        if (!scanWords(raw))
            return;
        m_tape.code = true;
        ReaderState& s = m_state;
        const std::vector<std::int32_t> tenths = gWordTenths(m_words);
        const std::string refusal =
            lineRefusal(m_words, tenths, qIsPeck(s.program.motion.cycle, tenths));
        if (!refusal.empty())
            refuse(refusal);
        readToolAndLaserWords();
        s.ended = hasMWord(m_words, 2) || hasMWord(m_words, 30);
        LinePieces pieces{*this, contains(tenths, 530)};
        const LineOutcome line = interpretLine(m_words, tenths, m_lineNumber, s.program, pieces);
        if (line.kind == LineOutcome::Kind::BareMotion) {
            // A bare G0 or G1 is a move of no length where the tool stands.
            const glm::vec3 at = s.program.point;
            pieces.straight(s.program.motion.motion == 0, at, at, s.program.angles,
                            s.program.angles);
        }
        if (line.kind != LineOutcome::Kind::Move)
            return;
        if (line.rotary[0])
            markFourAxis();
        if (line.rotary[0] || line.rotary[1] || line.rotary[2])
            m_program.hasRotaryWords = true;
    }

    // The pieces the line interpreter asks of this reader: moves of the
    // command they were read as, arcs cut into this reader's points.
    struct LinePieces
    {
        LineReader& reader;
        bool machineCoordinates;

        void straight(bool rapid, const glm::vec3&, const glm::vec3& to,
                      const glm::vec3& fromAngles, const glm::vec3& toAngles)
        {
            // A laser section's feed with the beam off is a rapid.
            const ReaderState& s = reader.m_state;
            const bool off = s.laser.open && !s.laser.beamOn;
            reader.appendMoves(reader.moveOf(rapid || off ? 0 : 1, machineCoordinates), {to},
                               fromAngles, toAngles);
        }

        void hole(bool rapid, const glm::vec3&, const glm::vec3& to)
        {
            const glm::vec3& angles = reader.m_state.program.angles;
            reader.appendMoves(reader.moveOf(rapid ? 0 : 1, false), {to}, angles, angles);
        }

        void arc(const glm::vec3& from, const glm::vec3& to, const glm::vec3& fromAngles,
                 const glm::vec3& toAngles, const ArcCentre<float>& centre,
                 const ArcPlaneAxes& axes, bool clockwise, std::int64_t turns)
        {
            ArcOffsets offsets;
            float* const slot[3] = {&offsets.i, &offsets.j, &offsets.k};
            bool* const has[3] = {&offsets.hasI, &offsets.hasJ, &offsets.hasK};
            *slot[axes.u] = centre.u;
            *slot[axes.v] = centre.v;
            *has[axes.u] = *has[axes.v] = true;
            std::vector<glm::vec3> points = arcPoints(from, to, reader.plane(), clockwise, offsets,
                                                      reader.m_limits.piecesPerLine, turns);
            if (points.empty())
                points.push_back(to);
            reader.appendMoves(reader.moveOf(clockwise ? 2 : 3, machineCoordinates), points,
                               fromAngles, toAngles);
        }
    };

    // A move of `command` with the power of the line's S word (none at
    // rapid).
    CNCMove moveOf(int command, bool machineCoordinates) const
    {
        CNCMove move;
        move.command = "G" + std::to_string(command);
        move.machineCoordinates = machineCoordinates;
        float power = 1.0f;
        if (float sValue = 0.0f; value('S', sValue))
            power = std::clamp(sValue, 0.0f, 1.0f);
        move.power = command == 0 ? 0.0f : power;
        return move;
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
        const std::int32_t tenths = m_state.program.modes.plane;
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
        stamped.burns = s.laser.burns && stamped.command != "G0";
        stamped.rotaryToolpath = s.toolpathRotary;
        const float n = static_cast<float>(points.size());
        const std::uint64_t most = m_limits.movesFor(m_bytes);
        for (std::size_t k = 1; k <= points.size(); ++k) {
            if (m_program.moves.size() >= most)
                throwTooManyMoves(most);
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

    CNC& m_program;
    MoveLimits m_limits;
    ReaderState m_state;
    WordReader m_scanner{programWordRules()};
    TapeMarks m_tape;
    std::vector<Word> m_words;
    std::uint64_t m_lineNumber = 0;
    std::uint64_t m_bytes = 0;
    bool m_strayMark = false;
    std::uint64_t m_stockLine = 0; // the STOCK marker's, 0 before it
};

} // namespace

void readProgram(std::istream& in, CNC& program, std::int32_t rotaryExpansion,
                 const MoveLimits& limits)
{
    LineReader reader(program, limits);
    std::string line;
    std::uint64_t bytes = 0;
    bool first = true;
    while (std::getline(in, line)) {
        bytes += line.size() + 1;
        // Header values run to the line end; a CRLF file must not leave its
        // carriage return in the last one ("cylinder\r" is no cylinder).
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first)
            dropByteOrderMark(line);
        first = false;
        if (!reader.read(line, bytes))
            break;
    }
    if (reader.stoppedAtStrayMark()) {
        const std::string rest{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (const std::uint64_t code = firstCodeLineAfter(rest, reader.lineNumber()))
            throw ProgramRefusal(reader.lineNumber(), strayTapeMarkRefusal(code));
    }
    // The rotary pieces come within the same bound of the text's size.
    MoveLimits finish = limits;
    finish.moves = limits.movesFor(bytes);
    finishProgram(program, rotaryExpansion, finish);
}

} // namespace cutsim
