#include "simulation/ProgramParser.h"

#include "simulation/HeaderTool.h"
#include "simulation/HeaderValues.h"
#include "simulation/StockPlacement.h"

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
#include <cctype>
#include <cmath>
#include <cstring>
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
    glm::dvec3 position{0.0};
    double a = 0.0;
    cutsim::ProgramModes<double> modes;
    // The motion in force and the drilling cycle beside it.
    cutsim::MotionMode<double> motion;
    // Axes sent to a machine position (G28's home, a G53 move).
    cutsim::AxisPlacement placement;
    // Axes the program has given absolutely since its start: until all
    // three are, the machine's position is its own, not the program's.
    bool named[3] = {false, false, false};
    // After M2 or M30 a controller reads no further block.
    bool ended = false;
    std::int32_t toolNumber = 0;
    cutsim::LaserSection laser;
    std::uint64_t lineNumber = 0;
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
        readStock(line, program, header);
    }
    if (has("TOOL")) {
        if (auto tool = readHeaderTool(line)) {
            program.tools[tool->first] = tool->second;
        }
    }
}

// The line's words, through the scanner both readers share.
void scanWords(const std::string& line, std::uint64_t lineNumber, cutsim::WordReader& reader,
               std::vector<Word>& words)
{
    if (const std::string refusal = cutsim::parameterRefusal(line); !refusal.empty()) {
        throw cutsim::ProgramRefusal(lineNumber, refusal);
    }
    words.clear();
    if (cutsim::isMarkerLine(line)) {
        return;
    }
    if (!reader.read(line, words)) {
        throw cutsim::ProgramRefusal::ofWords(lineNumber, reader.error());
    }
    for (const Word& word : words) {
        if (!std::isfinite(word.value)) {
            throw cutsim::ProgramRefusal(lineNumber, std::string("the number after ") +
                                                         word.letter + " is not finite");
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

// A G2/G3 line's P: the turns of the arc; one turn without it, as the
// standard interpreters read it.
std::int64_t arcTurns(const Word* p, std::uint64_t lineNumber)
{
    if (!p) {
        return 1;
    }
    if (!cutsim::isArcTurns(p->value)) {
        throw cutsim::ProgramRefusal(lineNumber, cutsim::kArcTurnsRefusal);
    }
    return static_cast<std::int64_t>(p->value);
}

// A G2/G3 line: the centre from the plane's centre words or R, and P
// whole turns.
void appendArcWords(const std::vector<Word>& words, const ReaderState& state,
                    const glm::dvec3& target, double targetA, bool rotaryWrap, MoveSink& sink)
{
    const cutsim::ArcPlaneAxes axes = cutsim::arcPlaneAxes(state.modes.plane);
    const auto valueOf = [&](char letter) {
        const Word* word = cutsim::findWord(words, letter);
        return word ? std::optional<double>(word->value) : std::nullopt;
    };
    cutsim::ArcCentreWords<double> centreWords;
    centreWords.u = valueOf(axes.uLetter);
    centreWords.v = valueOf(axes.vLetter);
    if (!rotaryWrap) {
        centreWords.r = valueOf('R');
    }
    const bool g2 = state.motion.motion == 2;
    const glm::dvec3& start = state.position;
    const cutsim::ArcCentre<double> centre =
        cutsim::arcCentre(centreWords, state.modes, g2, start, target);
    if (!centre.refusal.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, centre.refusal);
    }
    appendPlaneArc(sink, axes.u, axes.v, g2 != axes.flipped, start, target,
                   start[axes.u] + centre.u, start[axes.v] + centre.v, state.toolNumber, state.a,
                   targetA, arcTurns(cutsim::findWord(words, 'P'), state.lineNumber));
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

bool hasCode(const std::vector<std::int32_t>& codes, std::int32_t tenths)
{
    return std::find(codes.begin(), codes.end(), tenths) != codes.end();
}

// Where the axes stand after G28 or a G53 move is the machine's business:
// a relative move, an arc or a G92 on such an axis has no start to go from.
void requirePlacedAxes(const ReaderState& state, const Word* const axis[3], bool arc,
                       bool setOffset)
{
    const bool named[3] = {axis[0] != nullptr, axis[1] != nullptr, axis[2] != nullptr};
    const std::string refusal =
        state.placement.refusal(named, arc, setOffset, state.modes.absolute);
    if (!refusal.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, refusal);
    }
}

// One hole of the drilling cycle in force, as the grammar draws it.
void appendDrillCycle(const std::vector<Word>& words, ReaderState& state, MoveSink& sink)
{
    const auto word = [&](char letter, double offset) -> std::optional<double> {
        if (const Word* found = cutsim::findWord(words, letter)) {
            return found->value * state.modes.unitScale + offset;
        }
        return std::nullopt;
    };
    cutsim::HoleWords<double> hole;
    hole.x = word('X', state.modes.offset.x);
    hole.y = word('Y', state.modes.offset.y);
    hole.r = word('R', state.modes.offset.z);
    hole.z = word('Z', state.modes.offset.z);
    hole.q = state.motion.cycle.pecking() ? word('Q', 0.0) : std::nullopt;
    cutsim::HoleFrame frame;
    frame.planeXY = state.modes.plane == 170;
    frame.absolute = state.modes.absolute;
    frame.turnsRotary = std::fabs(state.a) > 1e-9 || cutsim::findWord(words, 'A');
    const std::size_t first = sink.moves.size();
    glm::dvec3 at = state.position;
    state.position = cutsim::drillHole(
        state.motion.cycle, hole, frame, state.position,
        [&](bool rapid, const glm::dvec3& to) {
            appendMove(sink, rapid ? 1 : 0, at, to, state.toolNumber, state.a, state.a);
            at = to;
        },
        [&](const std::string& refusal) {
            throw cutsim::ProgramRefusal(state.lineNumber, refusal);
        });
    markSource(sink.moves, first, state);
}

// The codes that act on their own line only.
struct LineFlags
{
    bool setOffset = false;  // G92
    bool rotaryWrap = false; // G92.4
};

// Puts what a line's codes leave modal into `state`.
LineFlags applyModalCodes(const std::vector<std::int32_t>& codes, ReaderState& state)
{
    LineFlags flags;
    for (const std::int32_t g : codes) {
        state.modes.apply(g);
        state.motion.apply(g, state.position.z);
        if (g == 920) {
            flags.setOffset = true;
        } else if (g == 924) {
            flags.rotaryWrap = true;
        }
    }
    return flags;
}

// G92: the named axes' current points take the given values; no move.
void applyOffset(const Word* const (&axis)[3], const Word* aWord, ReaderState& state)
{
    const std::string refusal = cutsim::offsetRefusal(axis[0] || axis[1] || axis[2], aWord);
    if (!refusal.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, refusal);
    }
    for (int i = 0; i < 3; ++i) {
        if (axis[i]) {
            state.modes.setOffset(i, axis[i]->value, state.position[i]);
        }
    }
}

void applyWords(const std::vector<Word>& words, ReaderState& state, MoveSink& sink)
{
    const std::vector<std::int32_t> codes = cutsim::gWordTenths(words);
    std::string refusal = cutsim::codesRefusal(codes);
    if (refusal.empty()) {
        refusal = cutsim::wordsRefusal(words, codes, cutsim::qIsPeck(state.motion.cycle, codes));
    }
    if (!refusal.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, refusal);
    }
    if (const std::string conflict = cutsim::axisWordsConflict(codes); !conflict.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, conflict);
    }
    const LineFlags flags = applyModalCodes(codes, state);
    const bool setOffset = flags.setOffset;
    const bool rotaryWrap = flags.rotaryWrap;
    if (std::any_of(words.begin(), words.end(), [](const Word& word) {
            return word.letter == 'M' && (word.value == 2.0 || word.value == 30.0);
        })) {
        state.ended = true;
    }
    if (cutsim::findWord(words, 'B') || cutsim::findWord(words, 'C')) {
        throw std::runtime_error("Only XYZ+A motion is supported");
    }
    const Word* axis[3] = {cutsim::findWord(words, 'X'), cutsim::findWord(words, 'Y'),
                           cutsim::findWord(words, 'Z')};
    const Word* aWord = cutsim::findWord(words, 'A');
    const bool home = hasCode(codes, 280);
    const bool machineFrame = hasCode(codes, 530);
    if (state.motion.cycle.code != 0 && !home && !machineFrame && !setOffset &&
        (axis[0] || axis[1] || axis[2] || cutsim::findWord(words, 'R'))) {
        requirePlacedAxes(state, axis, true, false);
        appendDrillCycle(words, state, sink);
        // A cycle's Z is its bottom, not where the tool stays.
        for (int i = 0; i < 2; ++i) {
            state.named[i] = state.named[i] || (axis[i] && state.modes.absolute);
        }
        return;
    }
    if (hasCode(codes, 40)) {
        // A dwell moves nothing; some controls write its time as X.
        if (axis[1] || axis[2] || aWord) {
            throw cutsim::ProgramRefusal(state.lineNumber, "a dwell (G4) cannot move an axis");
        }
        return;
    }
    if ((home || machineFrame) && aWord) {
        throw cutsim::ProgramRefusal(state.lineNumber, cutsim::machineRotaryRefusal(home));
    }
    if (machineFrame && (axis[0] || axis[1] || axis[2])) {
        // A move in machine coordinates goes where the program's frame does
        // not say; the axes it names are unknown until given again.
        for (int i = 0; i < 3; ++i) {
            if (axis[i]) {
                state.placement.placeOnMachine(i);
            }
        }
        return;
    }

    const std::string noMotion = state.motion.noMotionRefusal(
        !home && !setOffset && (axis[0] || axis[1] || axis[2] || aWord));
    if (!noMotion.empty()) {
        throw cutsim::ProgramRefusal(state.lineNumber, noMotion);
    }
    // An arc line's centre words without an end point make a full circle,
    // or are refused with the arc's reason: centre letters off the plane
    // give no centre, and R alone no chord.
    const bool arcWords = cutsim::findWord(words, 'I') || cutsim::findWord(words, 'J') ||
                          cutsim::findWord(words, 'K') ||
                          (!rotaryWrap && cutsim::findWord(words, 'R'));
    const bool centreOnly = !home && !setOffset && state.motion.arc() && arcWords;
    if (axis[0] || axis[1] || axis[2] || aWord || centreOnly) {
        requirePlacedAxes(state, axis, !home && !setOffset && state.motion.arc(), setOffset);
    }
    if (setOffset) {
        applyOffset(axis, aWord, state);
        return;
    }
    if (!axis[0] && !axis[1] && !axis[2] && !aWord && !centreOnly) {
        // A G28 alone is our writers' last word, read as moving nothing.
        return;
    }
    glm::dvec3 target = state.position;
    for (int i = 0; i < 3; ++i) {
        if (axis[i]) {
            target[i] = state.modes.target(i, axis[i]->value, state.position[i]);
        }
    }
    double targetA = state.a;
    if (aWord) {
        targetA = aWord->value + (state.modes.absolute ? 0.0 : state.a);
    }
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z) ||
        !std::isfinite(targetA)) {
        // Relative moves or inch scaling can push a finite word past the
        // largest double.
        throw cutsim::ProgramRefusal(state.lineNumber, "the position is not finite");
    }
    if (std::fabs(targetA) > 1e-9 || std::fabs(targetA - state.a) > 1e-9) {
        state.header.fourAxis = true;
    }
    const std::size_t first = sink.moves.size();
    if (home) {
        // G28's words name the point it passes at rapid on the way home,
        // whatever the motion mode; from there the named axes go home.
        appendMove(sink, 1, state.position, target, state.toolNumber, state.a, targetA);
    } else if (!state.motion.arc()) {
        appendMove(sink, state.motion.motion == 0 ? 1 : 0, state.position, target, state.toolNumber,
                   state.a, targetA);
    } else {
        appendArcWords(words, state, target, targetA, rotaryWrap, sink);
    }
    if (state.cursor && sink.moves.size() == first) {
        // A null move under a source cursor still marks its place in the source.
        ProgramMove hold;
        hold.rapid = 1;
        hold.startPosition = hold.endPosition = toStockFrame(target, targetA);
        hold.startOrientation = hold.endOrientation = stockOrientation(targetA);
        hold.toolNumber = state.toolNumber;
        sink.push(hold);
    }
    markSource(sink.moves, first, state);
    state.position = target;
    state.a = targetA;
    for (int i = 0; i < 3; ++i) {
        if (axis[i]) {
            state.placement.moved(i, home);
            state.named[i] = state.named[i] || (!home && state.modes.absolute);
        }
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
        readMarkers(line, program, state);
        if (state.ended) {
            continue;
        }
        scanWords(line, state.lineNumber, reader, words);
        if (!words.empty()) {
            state.laser.apply(words, state.toolNumber);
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
