#include "render/gcodepreview/GcodeSourceScan.h"

#include "render/gcodepreview/GcodeNumberText.h"

#include "cutsim/HeaderFields.h"
#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"
#include "cutsim/WordReader.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Controller {

namespace {

std::string trimmed(const std::string& line)
{
    std::size_t end = line.size();
    while (end > 0) {
        const char c = line[end - 1];
        if (c != '\0' && c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        --end;
    }
    std::size_t start = 0;
    while (start < end && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    return line.substr(start, end - start);
}

// The cutting-time estimate's moves, as the one interpreter both program
// readers read by gives them: arcs along the arc and its turns, helices
// with their climb, drilling cycles as their pieces, G92 and the units in
// force.
struct TimedPieces
{
    std::vector<TimeSegment>& segments;
    std::int32_t line = 0;
    double feed = 0.0; // mm/min; 0 before any F word

    void push(bool rapid, double distance, double rotary)
    {
        const double timed = rapid || feed > 0.0 ? distance : 0.0;
        if (timed > 0.0 || rotary > 0.0)
            segments.push_back({line, static_cast<float>(timed), static_cast<float>(rotary),
                                rapid ? 0.0f : static_cast<float>(feed)});
    }

    void straight(bool rapid, const glm::dvec3& from, const glm::dvec3& to,
                  const glm::dvec3& fromAngles, const glm::dvec3& toAngles)
    {
        push(rapid, glm::length(to - from), std::fabs(toAngles.x - fromAngles.x));
    }

    void hole(bool rapid, const glm::dvec3& from, const glm::dvec3& to)
    {
        push(rapid, glm::length(to - from), 0.0);
    }

    void dwell(double seconds)
    {
        segments.push_back({line, 0.0f, 0.0f, 0.0f, static_cast<float>(seconds)});
    }

    void arc(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& fromAngles,
             const glm::dvec3& toAngles, const cutsim::ArcCentre<double>& centre,
             const cutsim::ArcPlaneAxes& axes, bool clockwise, std::int64_t turns)
    {
        push(false, cutsim::arcPathLength(from, to, centre, axes, clockwise, turns),
             std::fabs(toAngles.x - fromAngles.x));
    }
};

// Reads the program's lines through the one interpreter for the time
// estimate; stops where the program reader stops (M2, M30, the closing
// "%", the thumbnail block).
class TimedReading
{
public:
    explicit TimedReading(std::vector<TimeSegment>& segments) : pieces_{segments} {}

    void read(const std::string& line, std::int32_t lineNumber)
    {
        const auto number = static_cast<std::uint64_t>(lineNumber);
        if (strayMark_ != 0) {
            // As the program reader refuses it: code after a "%" that
            // ended a program it did not open.
            if (cutsim::holdsCode(reader_, line, number))
                throw cutsim::ProgramRefusal(strayMark_, cutsim::strayTapeMarkRefusal(number));
            return;
        }
        if (ended_ || line.rfind(";(thumbnail_image_begin)", 0) == 0) {
            ended_ = true;
            return;
        }
        if (tape_.ends(line)) {
            if (!tape_.open)
                strayMark_ = number;
            ended_ = true;
            return;
        }
        if (!cutsim::readProgramLine(reader_, line, number, words_, [&](char letter) {
                throw cutsim::ProgramRefusal(number, std::string("malformed number after '") +
                                                         letter + "'");
            }))
            return;
        tape_.code = true;
        const std::vector<std::int32_t> tenths = cutsim::gWordTenths(words_);
        const std::string refusal = cutsim::lineRefusal(
            words_, tenths, cutsim::qIsPeck(state_.program.motion.cycle, tenths));
        if (!refusal.empty())
            throw cutsim::ProgramRefusal(number, refusal);
        if (const cutsim::Word* f = cutsim::findWord(words_, 'F'); f && f->value > 0.0) {
            // F is in the units in force after the line's own codes.
            cutsim::ProgramModes<double> modes = state_.program.modes;
            for (const std::int32_t code : tenths)
                modes.apply(code);
            pieces_.feed = f->value * modes.unitScale;
        }
        pieces_.line = lineNumber;
        const cutsim::LineOutcome outcome =
            cutsim::interpretLine(words_, tenths, number, state_.program, pieces_);
        if (outcome.kind == cutsim::LineOutcome::Kind::Dwell) {
            // G4's time in seconds is P; some controls write it as X.
            const cutsim::Word* p = cutsim::findWord(words_, 'P');
            const cutsim::Word* x = cutsim::findWord(words_, 'X');
            const double seconds = p ? p->value : x ? x->value : 0.0;
            if (seconds > 0.0)
                pieces_.dwell(seconds);
        }
        ended_ = cutsim::hasMWord(words_, 2) || cutsim::hasMWord(words_, 30);
    }

private:
    struct ReadingState
    {
        cutsim::ProgramState<double> program;
    };
    TimedPieces pieces_;
    ReadingState state_;
    cutsim::WordReader reader_{cutsim::programWordRules()};
    cutsim::TapeMarks tape_;
    std::uint64_t strayMark_ = 0; // the line of a "%" the program did not open
    std::vector<cutsim::Word> words_;
    bool ended_ = false;
};

void readMaxFeed(const std::string& line, float& maxFeedRate)
{
    if (line.rfind(";@KSW|MAXFEEDRATE|", 0) != 0)
        return;
    const std::optional<std::string_view> field = cutsim::headerField(line, "value");
    if (!field)
        return;
    try {
        const float value = GcodeNumberText::toFloat(*field);
        if (value > 0.0f)
            maxFeedRate = value;
    } catch (const std::exception&) {
        // not a number: no rate
    }
}

// The value of `key` in a header line's fields (the one header reader's
// reading: the first occurrence counts), empty when it has none.
std::string headerValue(const std::string& line, const std::string& key)
{
    return std::string(cutsim::headerField(line, key).value_or(std::string_view()));
}

float headerNumber(const std::string& line, const char* key)
{
    try {
        return GcodeNumberText::toFloat(headerValue(line, key));
    } catch (const std::exception&) {
        return 0.0f; // no number: no size
    }
}

// The header's block and origin corner, read as the Device page's header
// reader reads them.
struct HeaderStock
{
    bool inHeader = false;
    bool block = false;
    float length = 0.0f;
    float width = 0.0f;
    std::int32_t originId = 0;

    void read(const std::string& line, std::int64_t lineIndex)
    {
        if (lineIndex == 0)
            inHeader = line == ";@KSW|BEGIN";
        if (!inHeader)
            return;
        if (line.rfind(";@KSW|END", 0) == 0) {
            inHeader = false;
        } else if (line.rfind(";@KSW|STOCK|", 0) == 0) {
            block = headerValue(line, "id") != "cylinder";
            length = headerNumber(line, "length");
            width = headerNumber(line, "width");
        } else if (line.rfind(";@KSW|ORIGIN|", 0) == 0) {
            originId = GcodeNumberText::leadingInt(headerValue(line, "id"));
        }
    }
};

} // namespace

SourceScan scanSource(std::istream& in)
{
    SourceScan scan;
    std::int64_t lineCount = 0;
    std::int64_t offset = 0;
    TimedReading timed(scan.timeSegments);
    std::int64_t thumbnailStart = -1, confirmedStart = -1, endMarker = 0;
    const std::string beginMarker = ";(thumbnail_image_begin)";
    const std::string endMarkerText = ";(thumbnail_image_end)";
    HeaderStock header;

    for (std::string line; std::getline(in, line);) {
        if (lineCount == 0) {
            // The offsets still count the mark's bytes.
            const std::size_t marked = line.size();
            cutsim::dropByteOrderMark(line);
            offset += static_cast<std::int64_t>(marked - line.size());
        }
        if (lineCount < 50 && scan.maxFeedRate == 0.0f)
            readMaxFeed(trimmed(line), scan.maxFeedRate);
        if (lineCount == 0 || header.inHeader)
            header.read(trimmed(line), lineCount);
        if (line.find(endMarkerText) != std::string::npos) {
            confirmedStart = trimmed(line) == endMarkerText ? thumbnailStart : -1;
            endMarker = offset;
        }
        if (const std::size_t at = line.find(beginMarker); at != std::string::npos)
            thumbnailStart = offset + static_cast<std::int64_t>(at) + 24;
        ++lineCount;
        offset += static_cast<std::int64_t>(line.size()) + 1;
        // Words run to the line end; a CRLF file's carriage return is no
        // part of the last one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        timed.read(line, static_cast<std::int32_t>(lineCount));
    }
    if (in.bad() || !in.eof())
        throw std::runtime_error("failed to scan GCode source");
    if (header.block)
        scan.stock = stockPlace(header.length, header.width, header.originId);
    if (confirmedStart < 0)
        return scan;

    in.clear();
    in.seekg(confirmedStart);
    std::int64_t at = confirmedStart;
    std::string text;
    while (at < endMarker) {
        std::string line;
        if (!std::getline(in, line))
            throw std::runtime_error("failed to read GCode thumbnail");
        const std::string t = trimmed(line);
        const std::size_t from = t.find_first_not_of("\t ;");
        if (from != std::string::npos)
            text += t.substr(from);
        at += static_cast<std::int64_t>(line.size()) + 1;
    }
    if (at != endMarker || !in)
        throw std::runtime_error("failed to read GCode thumbnail");
    scan.thumbnailBase64 = std::move(text);
    return scan;
}

} // namespace Controller
