// MyGerberParser::loadDrill: Excellon drill text into a layer whose tool
// table is the aperture table (tool n at index n, every tool a circle) and
// whose holes, repeats, routed lines and arcs and slots are operation
// commands.

#include "import/gerber/ExcellonUnit.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/GerberReading.h"
#include "import/gerber/GerberScan.h"
#include "import/gerber/GerberTextPasses.h"
#include "import/gerber/MyGerberParser.h"
#include "import/gerber/OutlineBudget.h"

#include <fmt/format.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

bool beginsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The leading number of `text` as the file wrote it, shortened for a
// message.
std::string writtenNumber(const std::string& text)
{
    std::size_t end = 0;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || (end == 0 && text[end] == '-')))
        ++end;
    constexpr std::size_t kShown = 20;
    return end > kShown ? text.substr(0, kShown) + "..." : text.substr(0, end);
}

void throwToolNumberOutside(const std::string& number)
{
    throw std::runtime_error(fmt::format("Tool number {} is outside the limits 0 to {}", number,
                                         gerber::kMaxToolNumber));
}

// The tool number that `text` starts with; one too long for an int is
// outside the limits like any other.
int checkedToolNumber(const std::string& text)
{
    int n = 0;
    try {
        n = gerber::toInt(text);
    } catch (const std::out_of_range&) {
        throwToolNumberOutside(writtenNumber(text));
    }
    if (n < 0 || n > gerber::kMaxToolNumber)
        throwToolNumberOutside(std::to_string(n));
    return n;
}

int checkedRepeatCount(const std::string& text)
{
    long long count = 0;
    try {
        count = gerber::toInt(text);
    } catch (const std::out_of_range&) {
        // Too long for an int: a negative count repeats nothing, as any
        // negative count does.
        if (text.rfind('-', 0) == 0)
            return 0;
        throw std::runtime_error(fmt::format("A repeat count of {} is above the limit of {}",
                                             writtenNumber(text), gerber::kMaxRepeatCount));
    }
    if (count > gerber::kMaxRepeatCount)
        throw std::runtime_error(fmt::format("A repeat count of {} is above the limit of {}", count,
                                             gerber::kMaxRepeatCount));
    return static_cast<int>(count);
}

int checkedDigitCount(int n)
{
    if (n < 0 || n > gerber::kMaxDigits)
        throw std::runtime_error(
            fmt::format("The number format asks for {} digits, more than the limit of {}", n,
                        gerber::kMaxDigits));
    return n;
}

class ExcellonInterpreter
{
public:
    ExcellonInterpreter(GStruct& layer, std::size_t bytes)
        : g(layer), contentBytes(bytes),
          featureBound(std::min(gerber::kMaxDrillFeatures,
                                std::max(gerber::kMinDrillFeatures,
                                         gerber::kDrillFeaturesPerByte *
                                             static_cast<std::int64_t>(std::min<std::size_t>(
                                                 bytes, std::size_t(gerber::kMaxDrillFeatures))))))
    {
    }

    void line(const std::string& text, std::size_t number)
    {
        lineNumber = number;
        // A header begins at "M48" wherever it stands: a "%" of the lines
        // before it (a comment block) must not end it before it starts.
        if (text == "M48") {
            g.headerEnded = false;
            return;
        }
        refuseIncremental(text);
        // A coordinate can only be a hole: a file whose header never ends
        // starts its body there rather than losing every hole.
        if (!g.headerEnded && (beginsWith(text, "X") || beginsWith(text, "Y")))
            g.headerEnded = true;
        if (g.headerEnded)
            body(text);
        else
            header(text);
    }

private:
    void setDigits(int integer, int decimals)
    {
        g.integerDigits = checkedDigitCount(integer);
        g.decimalDigits = checkedDigitCount(decimals);
        g.totalDigits = integer + decimals;
    }
    void defaultDigits(int integer, int decimals)
    {
        if (!formatGiven)
            setDigits(integer, decimals);
    }

    // Constructs this reader does not take would move or lose holes if
    // skipped: the file is refused with the line instead.
    [[noreturn]] void refuse(const std::string& what) const
    {
        throw std::runtime_error(fmt::format(
            "Line {} of the drill file asks for {}, which is not read; write the file with "
            "absolute coordinates of every hole",
            lineNumber, what));
    }

    void refuseIncremental(const std::string& text) const
    {
        if (beginsWith(text, "G91") || beginsWith(text, "ICI,ON") || text == "ICI")
            refuse(fmt::format("incremental coordinates ({})",
                               text.substr(0, std::min<std::size_t>(text.size(), 6))));
    }

    // "G93": a zero offset for later holes. Only the offset of nothing
    // leaves them where they are written.
    void zeroOffset(std::string text) const
    {
        text.erase(0, 3);
        const double x = beginsWith(text, "X") ? readCoordinate(text) : 0.0;
        const double y = beginsWith(text, "Y") ? readCoordinate(text) : 0.0;
        if (x != 0.0 || y != 0.0)
            refuse("a zero offset (G93)");
    }

    // The number format a unit line may end with, "000.000" for 3.3; the
    // format given there holds against the unit's defaults.
    void unitLineFormat(const std::string& text)
    {
        const std::size_t comma = text.rfind(',');
        if (comma == std::string::npos)
            return;
        const std::string format = text.substr(comma + 1);
        const std::size_t dot = format.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 >= format.size() ||
            format.find_first_not_of("0.") != std::string::npos)
            return;
        const std::size_t decimals = format.size() - dot - 1;
        setDigits(checkedDigitCount(static_cast<int>(std::min<std::size_t>(dot, 99))),
                  checkedDigitCount(static_cast<int>(std::min<std::size_t>(decimals, 99))));
        formatGiven = true;
    }

    void header(const std::string& text)
    {
        if (beginsWith(text, "T")) {
            toolDefinition(text);
        } else if (beginsWith(text, "METRIC,LZ")) {
            g.unitScale = 1.0;
            g.leadingZerosOmitted = false;
            if (text.size() > 10) {
                const std::string format = text.substr(10);
                const std::size_t dot = format.find('.');
                const std::size_t integer = dot == std::string::npos ? format.size() : dot;
                std::size_t decimals = 0;
                if (dot != std::string::npos) {
                    const std::size_t next = format.find('.', dot + 1);
                    decimals = (next == std::string::npos ? format.size() : next) - dot - 1;
                }
                setDigits(checkedDigitCount(static_cast<int>(std::min<std::size_t>(integer, 99))),
                          checkedDigitCount(static_cast<int>(std::min<std::size_t>(decimals, 99))));
                if (integer >= 1 && decimals >= 1)
                    formatGiven = true;
            }
            defaultDigits(3, 3);
        } else if (text == "METRIC" || beginsWith(text, "METRIC,") || beginsWith(text, "M71")) {
            // A unit line that names no zeros ("METRIC", "METRIC,000.000")
            // reads as M71 does: leading zeros left out, 3.3 unless given.
            // Taken as whole millimetres, X12345 was a hole 12 m away.
            g.unitScale = 1.0;
            g.leadingZerosOmitted = true;
            unitLineFormat(text);
            defaultDigits(3, 3);
        } else if (beginsWith(text, "INCH,LZ")) {
            g.unitScale = 25.4;
            g.leadingZerosOmitted = false;
            unitLineFormat(text);
            defaultDigits(2, 4);
        } else if (beginsWith(text, "INCH") || beginsWith(text, "M72")) {
            g.unitScale = 25.4;
            g.leadingZerosOmitted = true;
            unitLineFormat(text);
            defaultDigits(2, 4);
        } else if (beginsWith(text, ";FILE_FORMAT=")) {
            std::string tail = text.substr(text.size() - 7);
            const int integer = gerber::toInt(findFirstNumString(tail));
            const int decimals = gerber::toInt(findFirstNumString(tail));
            setDigits(integer, decimals);
            formatGiven = true;
        } else if (text == "%" || text == "M95") {
            // "M95" is Excellon's own end of header.
            g.headerEnded = true;
        }
    }

    void toolDefinition(const std::string& text)
    {
        std::string rest = text;
        const int n = checkedToolNumber(findFirstNumString(rest));
        const std::size_t c = rest.find('C');
        if (rest.empty() || c == std::string::npos)
            throw std::runtime_error("invalid drill");
        std::string size = rest.substr(c);
        // A size the body gives after M71 or M72 is in that unit.
        const double diameter = gerber::checkApertureSize(gerber::checkedValue(
            bodyScale * gerber::toDouble(findFirstNumString(size)), "drill diameter"));
        gerber::storeAperture(g, static_cast<std::size_t>(n), GAperture{"C", {diameter}, {}, {}});
    }

    double coordinateToValue(const std::string& digits) const
    {
        return gerber::coordinateFromDigits(digits, g, [this](std::string& t) {
            if (g.integerDigits != 0 && t.find('.') == std::string::npos)
                t.insert(std::min(t.size(), static_cast<std::size_t>(g.integerDigits)), 1, '.');
        });
    }

    double readCoordinate(std::string& text) const
    {
        if (!text.empty())
            text.erase(0, 1);
        const std::string number = findFirstNumString(text);
        return number.empty() ? 0.0 : bodyScale * coordinateToValue(number);
    }

    void record(double x, double y, int operation, bool hole)
    {
        GCommand command;
        command.kind = GCommandKind::Operation;
        command.x = x;
        command.y = y;
        command.aperture = g.currentAperture;
        command.operation = operation;
        command.hole = hole;
        record(command);
    }

    // Holes a repeat code adds follow what the file writes out: a row or
    // a panel repeats some of its holes a few times over, while a few
    // bytes asking for tens of thousands of holes (hundreds of megabytes of
    // meshes) are refused.
    void checkRepeatBudget(int count)
    {
        const std::int64_t written = features - repeated;
        const std::int64_t budget =
            std::max(gerber::kMinRepeatedHoles, gerber::kRepeatedHolesPerWritten * written);
        repeated += count;
        if (repeated > budget)
            throw std::runtime_error(fmt::format(
                "The repeat codes ask for {} holes, more than the {} that the file's {} written "
                "holes and routed pieces allow",
                repeated, budget, written));
    }

    // A hole or route of a tool without a size has no outline to drill:
    // refused rather than left out of the board.
    void checkToolSized(int tool) const
    {
        if (tool < 0)
            throw std::runtime_error(fmt::format(
                "Line {} of the drill file drills before any tool is selected", lineNumber));
        const bool sized = static_cast<std::size_t>(tool) < g.apertures.size() &&
                           !g.apertures[static_cast<std::size_t>(tool)].params.empty();
        if (!sized)
            throw std::runtime_error(
                fmt::format("Line {} of the drill file drills with tool T{}, whose size the file "
                            "does not give",
                            lineNumber, tool));
    }

    void record(const GCommand& command)
    {
        checkToolSized(command.aperture);
        gerber::checkCommandCount(g.commands.size());
        // Each hole and each routed piece becomes an outline and a mesh: a
        // few repeat codes must not ask for more than a board holds.
        if (++features > gerber::kMaxDrillFeatures)
            throw std::runtime_error(fmt::format(
                "The drill file holds more than the limit of {} holes and routed pieces",
                gerber::kMaxDrillFeatures));
        if (features > featureBound)
            throw std::runtime_error(fmt::format(
                "The drill file asks for more than the {} holes and routed pieces that its {} "
                "bytes of content allow",
                featureBound, contentBytes));
        g.commands.push_back(command);
    }

    // "G02" (clockwise) or "G03": a routed arc from the current point to X, Y
    // about the centre at offset I, J from the start, or of radius A (the
    // shorter way round).
    void routedArc(const std::string& text)
    {
        const bool ccw = text[2] == '3';
        std::string rest = text.substr(3);
        glm::dvec2 end(g.currentX, g.currentY);
        glm::dvec2 offset(0.0);
        double radius = 0.0;
        bool byRadius = false;
        while (!rest.empty()) {
            const char letter = rest[0];
            if (letter != 'X' && letter != 'Y' && letter != 'I' && letter != 'J' && letter != 'A')
                break;
            const double value = readCoordinate(rest);
            if (letter == 'X')
                end.x = value;
            else if (letter == 'Y')
                end.y = value;
            else if (letter == 'I')
                offset.x = value;
            else if (letter == 'J')
                offset.y = value;
            else {
                radius = std::fabs(value);
                byRadius = true;
            }
        }
        const glm::dvec2 start(g.currentX, g.currentY);
        if (byRadius)
            offset = centreByRadius(start, end, radius, ccw) - start;
        GCommand command;
        command.kind = GCommandKind::Operation;
        command.x = end.x;
        command.y = end.y;
        command.i = offset.x;
        command.j = offset.y;
        command.aperture = g.currentAperture;
        command.operation = 1;
        command.interpolation = ccw ? 3 : 2;
        record(command);
        g.currentX = end.x;
        g.currentY = end.y;
    }

    static glm::dvec2 centreByRadius(const glm::dvec2& start, const glm::dvec2& end, double radius,
                                     bool ccw)
    {
        const glm::dvec2 chord = end - start;
        const double length = std::hypot(chord.x, chord.y);
        if (!(length > 0.0) || length > 2.0 * radius * (1.0 + 1e-9))
            throw std::runtime_error(fmt::format(
                "A routed arc of radius {:g} cannot run from ({:g}, {:g}) to ({:g}, {:g})", radius,
                start.x, start.y, end.x, end.y));
        const double rise = std::sqrt(std::max(0.0, radius * radius - 0.25 * length * length));
        // The centre lies left of the chord for a counter-clockwise arc
        // shorter than half a turn, right of it for a clockwise one.
        const glm::dvec2 left = glm::dvec2(-chord.y, chord.x) / length;
        return 0.5 * (start + end) + (ccw ? rise : -rise) * left;
    }

    // "M97,text" and "M98,text", alone or after the coordinates they are
    // drilled at: the file gives the text, not its holes, and each
    // machine drills the letters in shapes and sizes of its own.
    void refuseCannedText(const std::string& text) const
    {
        if (beginsWith(text, ";"))
            return;
        for (const char* code : {"M97", "M98"})
            if (text.find(code) != std::string::npos)
                refuse(fmt::format("canned text ({}), drilled in the machine's own letter shapes",
                                   code));
    }

    void body(std::string text)
    {
        refuseCannedText(text);
        if (beginsWith(text, "T")) {
            g.currentAperture = checkedToolNumber(text.substr(1));
            // A tool the body defines where it selects it ("T1C0.8").
            if (text.find('C') != std::string::npos)
                toolDefinition(text);
            return;
        }
        // A unit switch in the body: the layer keeps the header's unit, so
        // later coordinates are scaled into it rather than read 25.4 times
        // too large or small.
        if (text == "M71" || text == "METRIC") {
            bodyScale = 1.0 / g.unitScale;
            return;
        }
        if (text == "M72" || text == "INCH") {
            bodyScale = 25.4 / g.unitScale;
            return;
        }
        if (beginsWith(text, "R")) {
            std::string rest = text.substr(1);
            const int count = checkedRepeatCount(findFirstNumString(rest));
            const double dx = beginsWith(rest, "X") ? readCoordinate(rest) : 0.0;
            const double dy = beginsWith(rest, "Y") ? readCoordinate(rest) : 0.0;
            checkRepeatBudget(count);
            for (int k = 1; k <= count; ++k) {
                g.currentX = gerber::checkedValue(g.currentX + dx, "coordinate");
                g.currentY = gerber::checkedValue(g.currentY + dy, "coordinate");
                record(g.currentX, g.currentY, 3, true);
            }
            return;
        }
        if (beginsWith(text, "G02") || beginsWith(text, "G03")) {
            routeMotion = text[2] - '0';
            routedArc(text);
            return;
        }
        if (beginsWith(text, "G05") || beginsWith(text, "G81")) {
            routeMotion = -1; // back to drilling
            // "G05X1Y1": drilling again, with its first hole.
            text.erase(0, 3);
            if (!beginsWith(text, "X") && !beginsWith(text, "Y"))
                return;
        } else if (beginsWith(text, "G93")) {
            zeroOffset(text);
            return;
        } else if (beginsWith(text, "M25") || beginsWith(text, "M02X") ||
                   beginsWith(text, "M02Y")) {
            refuse("a pattern repeat (M25 to M02)");
        }
        int operation = 3;
        if (beginsWith(text, "G")) {
            operation = text.size() > 2 && text[2] == '1' ? 1 : 2;
            if (beginsWith(text, "G00") || beginsWith(text, "G01"))
                routeMotion = text[2] - '0';
            text.erase(0, std::min<std::size_t>(3, text.size()));
        } else if (routeMotion >= 2 && (beginsWith(text, "X") || beginsWith(text, "Y"))) {
            routedArc("G0" + std::to_string(routeMotion) + text);
            return;
        } else if (routeMotion >= 0) {
            // In route mode bare coordinates continue the last motion.
            operation = routeMotion == 1 ? 1 : 2;
        }
        if (!beginsWith(text, "X") && !beginsWith(text, "Y"))
            return;
        const double x = beginsWith(text, "X") ? readCoordinate(text) : g.currentX;
        const double y = beginsWith(text, "Y") ? readCoordinate(text) : g.currentY;
        std::string rest;
        for (char c : text)
            if (!gerber::isAsciiSpace(c))
                rest.push_back(c);
        if (rest.empty()) {
            record(x, y, operation, operation == 3);
            g.currentX = x;
            g.currentY = y;
            return;
        }
        // A slot: the code, then the second point, whose missing axis
        // keeps the first point's.
        readCoordinate(rest);
        const double x2 = beginsWith(rest, "X") ? readCoordinate(rest) : x;
        const double y2 = beginsWith(rest, "Y") ? readCoordinate(rest) : y;
        record(x, y, 2, false);
        record(x2, y2, 1, false);
        g.currentX = x2;
        g.currentY = y2;
    }

    GStruct& g;
    bool formatGiven = false;
    std::size_t lineNumber = 0;
    // File units of the body's coordinates in the layer's unit, after an
    // M71 or M72 there.
    double bodyScale = 1.0;
    // -1 drilling; after G00, G01, G02 or G03 the route motion that bare
    // coordinates continue, until G05 (or G81) drills again.
    int routeMotion = -1;
    std::int64_t features = 0;
    // Of the features, those repeat codes made.
    std::int64_t repeated = 0;
    // The file's content and the features it may make (holes, routed
    // pieces, repeats included).
    std::size_t contentBytes = 0;
    std::int64_t featureBound = 0;
};

} // namespace

bool MyGerberParser::loadDrill(const std::string& text)
{
    layers.emplace_back();
    currentLayer = static_cast<std::int32_t>(layers.size()) - 1;
    const std::string prepared = gerber::prepareExcellonText(text);
    const std::size_t contentBytes = gerber::excellonContentBytes(prepared);
    ExcellonInterpreter interpreter(layers.back(), contentBytes);
    // Only the blank lines before "M48" are dropped: they count for the
    // line numbers of messages.
    std::size_t number =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') -
                                     std::count(prepared.begin(), prepared.end(), '\n'));
    try {
        std::size_t from = 0;
        while (from <= prepared.size()) {
            std::size_t end = prepared.find('\n', from);
            if (end == std::string::npos)
                end = prepared.size();
            interpreter.line(prepared.substr(from, end - from), number++);
            from = end + 1;
        }
        gerber::checkOutlinePoints(layers.back(), contentBytes);
    } catch (...) {
        // Nothing of a failed read stays behind.
        layers.pop_back();
        currentLayer = static_cast<std::int32_t>(layers.size()) - 1;
        throw;
    }
    if (!gerber::excellonStatesUnit(text))
        notes.emplace_back(gerber::excellonUnitAssumedText());
    return true;
}
