#include "simulation/ProgramParser.h"

#include "simulation/HeaderTool.h"
#include "simulation/HeaderValues.h"
#include "simulation/StockPlacement.h"
#include "toolpath/gcode/BurnRule.h"

#include "cutsim/HeaderFields.h"
#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"
#include "cutsim/WordReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tridexel {

namespace {

using cutsim::Word;

// The source cursor of "@KSW|SOURCE|" lines: the moves that follow belong to
// `line` of another text, between the fractions begin and end.
struct SourceCursor
{
    std::uint64_t line = 0;
    double begin = 0.0;
    double end = 1.0;
    double pace = 1.0;
};

struct ReaderState
{
    // Where the tool stands and the modes in force, as both readers keep
    // them (A is the rotary axis; B and C are refused).
    cutsim::ProgramState<double> program;
    // Axes the program has given absolutely since its start: until all
    // three are, the machine's position is its own, not the program's.
    bool named[3] = {false, false, false};
    // After M2 or M30 a controller reads no further block.
    bool ended = false;
    std::int32_t toolNumber = 0;
    // What the laser's moves burn, and the tool its sections change.
    gcode::BurnRule burns;
    std::uint64_t lineNumber = 0;
    std::uint64_t stockLine = 0; // the STOCK marker's, 0 before it
    std::optional<SourceCursor> cursor;
    StockHeader header;
};

std::string lowercaseTrimmed(std::string_view text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    std::string out(text);
    for (char& ch : out) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

void readSourceMarker(const std::string& line, ReaderState& state)
{
    const double lineValue = headerNumber(line, "line").value_or(0.0);
    const double begin = headerNumber(line, "begin").value_or(0.0);
    const double end = headerNumber(line, "end").value_or(1.0);
    const double pace = headerNumber(line, "pace").value_or(1.0);
    if (!(lineValue >= 1.0 && lineValue < 18446744073709551616.0 && begin >= 0.0 && begin <= end &&
          end <= 1.0 && pace > 0.0)) {
        throw std::runtime_error("Invalid CPU standby source cursor");
    }
    state.cursor = SourceCursor{static_cast<std::uint64_t>(lineValue), begin, end, pace};
}

void readExplicitStock(const std::string& line, StockHeader& header)
{
    const char* keys[] = {"minx", "maxx", "miny", "maxy", "minz", "maxz"};
    double values[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<double> value = headerNumber(line, keys[i]);
        if (!value) {
            throw std::runtime_error("Invalid explicit four-axis stock bounds");
        }
        values[i] = *value;
    }
    if (!(values[0] < values[1] && values[2] < values[3] && values[4] < values[5])) {
        throw std::runtime_error("Invalid explicit four-axis stock bounds");
    }
    header.explicitMin = {values[0], values[2], values[4]};
    header.explicitMax = {values[1], values[3], values[5]};
    header.explicitBounds = true;
}

void readTransform(const std::string& line, ParsedProgram& program, StockHeader& header)
{
    glm::dmat4 matrix(1.0);
    std::string key = "m00";
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            key[1] = static_cast<char>('0' + c);
            key[2] = static_cast<char>('0' + r);
            const std::optional<double> value = headerNumber(line, key);
            if (!value) {
                return; // an incomplete matrix is ignored
            }
            matrix[c][r] = *value;
        }
    }
    program.displayTransform = matrix;
    header.transformGiven = true;
}

void readStock(const std::string& line, ParsedProgram& program, StockHeader& header)
{
    const std::optional<double> length = headerNumber(line, "length");
    const std::optional<double> width = headerNumber(line, "width");
    const std::optional<double> height = headerNumber(line, "height");
    if (length && width && height && *length > 0.0 && *width > 0.0 && *height > 0.0) {
        header.dimensions = {*length, *width, *height};
        header.dimensionsGiven = true;
    }
    const std::optional<std::string_view> id = cutsim::headerField(line, "id");
    const std::string shape = id ? lowercaseTrimmed(*id) : std::string();
    if (shape == "cylinder") {
        program.cylinderStock = true;
    } else if (shape == "cuboid") {
        program.cylinderStock = false;
        return;
    }
    if (!program.cylinderStock) {
        return;
    }
    double diameter = headerNumber(line, "diameter").value_or(0.0);
    if (!(diameter > 0.0)) {
        const double w = width.value_or(0.0);
        const double h = height.value_or(0.0);
        if (w > 0.0 && h > 0.0) {
            diameter = std::min(w, h);
        } else if (w > 0.0) {
            diameter = w;
        } else if (h > 0.0) {
            diameter = h;
        }
    }
    if (!(length && *length > 0.0 && diameter > 0.0)) {
        throw std::runtime_error("Cylinder stock requires a positive length and diameter");
    }
    header.dimensions = {*length, diameter, diameter};
    header.dimensionsGiven = true;
}

// Header markers may stand anywhere in a line, comments included; one line
// may carry several.
void readMarkers(const std::string& line, ParsedProgram& program, ReaderState& state)
{
    if (line.find("@KSW|") == std::string::npos) {
        return;
    }
    const auto has = [&](std::string_view kind) {
        return cutsim::markerAt(line, kind) != std::string_view::npos;
    };
    StockHeader& header = state.header;
    if (has("SOURCE")) {
        readSourceMarker(line, state);
    }
    if (has("TRIDEXEL_STOCK")) {
        readExplicitStock(line, header);
    }
    if (has("TRIDEXEL_TRANSFORM")) {
        readTransform(line, program, header);
    }
    if (has("ORIGIN")) {
        header.origin = {headerNumber(line, "x").value_or(0.0),
                         headerNumber(line, "y").value_or(0.0),
                         headerNumber(line, "z").value_or(0.0)};
        header.originSeen = true;
    }
    if (has("STOCK")) {
        if (state.stockLine != 0) {
            throw cutsim::ProgramRefusal(state.lineNumber,
                                         cutsim::secondStockRefusal(state.stockLine));
        }
        state.stockLine = state.lineNumber;
        readStock(line, program, header);
    }
    if (has("TOOL")) {
        if (auto tool = readHeaderTool(line, state.lineNumber)) {
            program.tools[tool->first] = tool->second;
        }
    }
}

// The line's words, through the scanner both readers share.
void scanWords(const std::string& line, std::uint64_t lineNumber, cutsim::WordReader& reader,
               std::vector<Word>& words)
{
    cutsim::readProgramLine(reader, line, lineNumber, words, [](char) {});
    for (const Word& word : words) {
        if (!std::isfinite(word.value)) {
            throw cutsim::ProgramRefusal(lineNumber, std::string("the number after ") +
                                                         word.letter + " is not finite");
        }
        // Past a float, as libcutsim's reader refuses it.
        if (!cutsim::withinFloat(word.value)) {
            throw cutsim::ProgramRefusal(lineNumber, cutsim::wordRangeRefusal(word.letter));
        }
    }
}

// Source line, fraction and pace of the pieces this line appended.
void markSource(std::vector<ProgramMove>& moves, std::size_t first, const ReaderState& state)
{
    const std::size_t n = moves.size() - first;
    for (std::size_t k = 1; k <= n; ++k) {
        ProgramMove& move = moves[first + k - 1];
        const double share = static_cast<double>(k) / static_cast<double>(n);
        if (state.cursor) {
            const SourceCursor& c = *state.cursor;
            move.sourceLine = c.line;
            move.sourceFraction = c.begin + share * (c.end - c.begin);
            move.pace = c.pace / static_cast<double>(n);
        } else {
            move.sourceLine = state.lineNumber;
            move.sourceFraction = share;
        }
    }
}

// The beam of a laser section: a thin flat end that is no cutter, so that
// the preview draws neither a cutter nor its shank and holder over the work
// (a laser job names no cutter, and its moves took the default one).
MillingTool laserBeam()
{
    MillingTool beam;
    beam.kind = 1;
    beam.radius = 0.2;
    beam.tipRadius = 0.2;
    beam.fluteLength = 10.0;
    beam.mechanicalTool = false;
    return beam;
}

// The simulation's pieces of a line: straight pieces in the stock frame,
// arcs cut into its own chords, all of the tool in use.
struct LinePieces
{
    MoveSink& sink;
    std::int32_t tool;
    double a; // the rotary angle the line starts at
    std::uint64_t line;

    // A turn longer than one line may make is said where it stands, as
    // libcutsim's reader says it.
    void refuseLongTurn(double a0, double a1) const
    {
        if (std::fabs(a1 - a0) > cutsim::kMaxLineTurnDegrees) {
            throw cutsim::ProgramRefusal(line, cutsim::longTurnRefusal(a1 - a0));
        }
    }

    void straight(bool rapid, const glm::dvec3& from, const glm::dvec3& to,
                  const glm::dvec3& fromAngles, const glm::dvec3& toAngles)
    {
        refuseLongTurn(fromAngles.x, toAngles.x);
        appendMove(sink, rapid ? 1 : 0, from, to, tool, fromAngles.x, toAngles.x);
    }

    void hole(bool rapid, const glm::dvec3& from, const glm::dvec3& to)
    {
        appendMove(sink, rapid ? 1 : 0, from, to, tool, a, a);
    }

    void arc(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& fromAngles,
             const glm::dvec3& toAngles, const cutsim::ArcCentre<double>& centre,
             const cutsim::ArcPlaneAxes& axes, bool clockwise, std::int64_t turns)
    {
        refuseLongTurn(fromAngles.x, toAngles.x);
        appendPlaneArc(sink, axes.u, axes.v, clockwise != axes.flipped, from, to,
                       from[axes.u] + centre.u, from[axes.v] + centre.v, tool, fromAngles.x,
                       toAngles.x, turns);
    }
};

void applyWords(const std::vector<Word>& words, ReaderState& state, MoveSink& sink)
{
    const std::vector<std::int32_t> codes = cutsim::gWordTenths(words);
    const std::string refusal =
        cutsim::lineRefusal(words, codes, cutsim::qIsPeck(state.program.motion.cycle, codes));
    if (!refusal.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, refusal);
    }
    if (cutsim::hasMWord(words, 2) || cutsim::hasMWord(words, 30)) {
        state.ended = true;
    }
    if (cutsim::findWord(words, 'B') || cutsim::findWord(words, 'C')) {
        throw std::runtime_error("Only XYZ+A motion is supported");
    }
    const double a = state.program.angles.x;
    const std::size_t first = sink.moves.size();
    LinePieces pieces{sink, state.toolNumber, a, state.lineNumber};
    using Kind = cutsim::LineOutcome::Kind;
    const cutsim::LineOutcome line =
        cutsim::interpretLine(words, codes, state.lineNumber, state.program, pieces);
    if (state.burns.feedsBurn())
        for (std::size_t m = first; m < sink.moves.size(); ++m)
            sink.moves[m].burns = sink.moves[m].rapid == 0;
    const bool absolute = state.program.modes.absolute;
    if (line.kind == Kind::Hole) {
        markSource(sink.moves, first, state);
        // A cycle's Z is its bottom, not where the tool stays.
        for (int i = 0; i < 2; ++i) {
            state.named[i] = state.named[i] || (line.named[i] && absolute);
        }
        return;
    }
    if (line.kind != Kind::Move) {
        return;
    }
    const double targetA = state.program.angles.x;
    if (std::fabs(targetA) > 1e-9 || std::fabs(targetA - a) > 1e-9) {
        state.header.fourAxis = true;
    }
    if (state.cursor && sink.moves.size() == first) {
        // A null move under a source cursor still marks its place in the source.
        ProgramMove hold;
        hold.rapid = 1;
        hold.startPosition = hold.endPosition = toStockFrame(state.program.point, targetA);
        hold.startOrientation = hold.endOrientation = stockOrientation(targetA);
        hold.toolNumber = state.toolNumber;
        sink.push(hold);
    }
    markSource(sink.moves, first, state);
    for (int i = 0; i < 3; ++i) {
        state.named[i] = state.named[i] || (line.named[i] && !line.home && absolute);
    }
}

} // namespace

ParsedProgram parseProgram(std::string_view text, const LoadOptions& options)
{
    return parseProgram(text, options, kMaxProgramMoves);
}

ParsedProgram parseProgram(std::string_view text, const LoadOptions& options, std::size_t maxMoves)
{
    ParsedProgram program;
    program.cylinderStock = options.cylinderStock;
    ReaderState state;
    state.header.fourAxis = options.fourAxis;
    MoveSink sink{program.moves, std::min(maxMoves, kMaxProgramMoves)};
    bool known = false;
    std::string line;
    cutsim::WordReader reader(cutsim::programWordRules());
    cutsim::TapeMarks tape;
    std::vector<Word> words;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        line.assign(text.substr(at, end - at));
        at = end + 1;
        // Files written on Windows end their lines with CR LF; the CR is no
        // part of the last value on the line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++state.lineNumber;
        if (state.lineNumber == 1)
            cutsim::dropByteOrderMark(line);
        // The closing "%" ends the program: nothing after it is read. One
        // the program did not open is refused where code follows it.
        if (tape.ends(line)) {
            if (!tape.open && !state.ended) {
                const std::string_view rest = at < text.size() ? text.substr(at) : "";
                if (const std::uint64_t code = cutsim::firstCodeLineAfter(rest, state.lineNumber))
                    throw cutsim::ProgramRefusal(state.lineNumber,
                                                 cutsim::strayTapeMarkRefusal(code));
            }
            break;
        }
        readMarkers(line, program, state);
        if (state.ended) {
            continue;
        }
        scanWords(line, state.lineNumber, reader, words);
        if (!words.empty()) {
            tape.code = true;
            state.burns.read(words, state.toolNumber);
            applyWords(words, state, sink);
            if (!known && state.named[0] && state.named[1] && state.named[2]) {
                known = true;
                program.knownFrom = program.moves.size();
            }
        }
    }
    if (!known) {
        program.knownFrom = program.moves.size();
    }
    // The beam is listed once a laser section moved it: an empty section
    // (our jobs open one before their first cut) adds no tool.
    if (std::any_of(program.moves.begin(), program.moves.end(), [](const ProgramMove& move) {
            return move.toolNumber == cutsim::kLaserToolNumber;
        })) {
        program.tools.emplace(cutsim::kLaserToolNumber, laserBeam());
    }
    placeStock(program, state.header, options);
    return program;
}

} // namespace tridexel
