/*
 * Makes random Excellon drill files together with the list of holes and slots they contain, so
 * that a reader's result can be checked against known positions. randomStyle draws the options,
 * and makeDrillFile hands them to a DrillWriter, which appends the header's and body's lines while
 * recording a feature for each hole or slot. Positions are whole steps of the file's resolution,
 * and both the text and the millimetres come from those integers, except for holes between unit
 * switches. The choices draw from the caller's one generator, so adding, dropping or reordering a
 * draw changes the rest of what a seed produces.
 */
#include "tests/import/gerber/ExcellonStyleFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace drilltest {

namespace {

// Both ends are included. How the distribution maps the generator's output is left to the standard
// library, so a seed is sure to give the same file only with the same library.
int pick(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(std::mt19937& random, double p)
{
    return std::bernoulli_distribution(p)(random);
}

const char* zerosName(Zeros zeros)
{
    return zeros == Zeros::Leading    ? "LZ"
           : zeros == Zeros::Trailing ? "TZ"
           : zeros == Zeros::Unstated ? "zeros unstated"
                                      : "decimal";
}

// Writes the file's numbers and keeps its true features, so the text and
// the truth cannot drift apart.
class DrillWriter
{
public:
    DrillWriter(const DrillStyle& style, std::mt19937& random) : s(style), random(random) {}

    // Call it once per writer: header() fills the tools that body() goes through, and both append
    // to lists that are not cleared.
    DrillFile write()
    {
        header();
        body();
        DrillFile file{s, {}, truth};
        for (const std::string& line : lines)
            file.text += line + (s.crlf ? "\r\n" : "\n");
        return file;
    }

private:
    double unitMm() const { return s.inch ? 25.4 : 1.0; }
    double step() const { return std::pow(10.0, -s.decimalDigits); }

    // `n` steps of the file's resolution as the style writes a number.
    std::string number(long long n) const
    {
        const std::string sign = n < 0 ? "-" : "";
        const long long magnitude = std::llabs(n);
        if (s.zeros == Zeros::Decimal)
            return sign + fmt::format("{:.{}f}", double(magnitude) * step(), s.decimalDigits);
        // With three integer and three decimal digits, 1500 steps pad to 001500, which LZ writes
        // as 0015 and TZ or unstated zeros as 1500. LZ needs the padding, since its decimal point
        // is counted from the left.
        std::string digits = fmt::format("{:0{}d}", magnitude, s.integerDigits + s.decimalDigits);
        if (s.zeros == Zeros::Leading) {
            // Zero has no significant digit to keep, so it becomes a single 0 instead of an empty
            // word.
            const std::size_t last = digits.find_last_not_of('0');
            digits = last == std::string::npos ? "0" : digits.substr(0, last + 1);
        } else {
            const std::size_t first = digits.find_first_not_of('0');
            digits = first == std::string::npos ? "0" : digits.substr(first);
        }
        return sign + digits;
    }

    std::string unitLine() const
    {
        std::string line = s.inch ? "INCH" : "METRIC";
        // Decimal files name no zeros either, as each of their coordinates carries its own point.
        if (s.zeros == Zeros::Leading || s.zeros == Zeros::Trailing)
            line += s.zeros == Zeros::Leading ? ",LZ" : ",TZ";
        // The format is spelled in zeros: three integer and two decimal digits give
        // "METRIC,TZ,000.00".
        if (s.format == FormatLine::UnitLine)
            line += "," + std::string(std::size_t(s.integerDigits), '0') + "." +
                    std::string(std::size_t(s.decimalDigits), '0');
        return line;
    }

    void header()
    {
        // This "%" comes before M48 and so must not be taken for the end of the header.
        if (s.preamble) {
            lines.push_back("; drill data of a board made elsewhere");
            lines.push_back("%");
        }
        lines.push_back("M48");
        lines.push_back("; DRILL file written in another program's style");
        if (s.format == FormatLine::FileFormat)
            lines.push_back(fmt::format(";FILE_FORMAT={}:{}", s.integerDigits, s.decimalDigits));
        if (chance(random, 0.5))
            lines.push_back("FMAT,2");
        lines.push_back(unitLine());
        const int count = pick(random, 1, 3);
        for (int k = 0; k < count; ++k) {
            // Each tool draws from its own block of four numbers (1 to 4, 5 to 8, 9 to 12), so no
            // two tools share one.
            const int number = pick(random, 1, 4) + 4 * k;
            const double mm[] = {0.3, 0.4, 0.6, 0.8, 1.0, 1.2, 3.2};
            const double in[] = {0.012, 0.0157, 0.0315, 0.04, 0.125};
            const double size = s.inch ? in[pick(random, 0, 4)] : mm[pick(random, 0, 6)];
            const std::string name =
                chance(random, 0.5) ? fmt::format("T{}", number) : fmt::format("T{:02d}", number);
            // Four decimals write each size listed above exactly, so the recorded diameter is the
            // one in the text.
            const std::string definition =
                name + (chance(random, 0.3) ? "F00S00" : "") + fmt::format("C{:.4f}", size);
            tools.push_back({name, definition, size * unitMm()});
            if (!s.toolsInBody)
                lines.push_back(definition);
        }
        lines.push_back(s.end == HeaderEnd::M95 ? "M95" : "%");
        lines.push_back("G90");
        lines.push_back("G05");
    }

    // A coordinate in steps: boards from -50 to 150 mm (-2 to 6 inches).
    long long coordinate()
    {
        const double span = s.inch ? 8.0 : 200.0;
        const double low = s.inch ? -2.0 : -50.0;
        // Rounding to a whole step here means the text loses nothing: in a metric file with three
        // decimals the range is -50000 to 150000 steps.
        return std::llround((low + span * std::uniform_real_distribution<double>(0, 1)(random)) /
                            step());
    }

    // X and Y words of a point; with modal coordinates an axis equal to
    // the last point's is left out, as long as one word is left.
    std::string point(long long x, long long y) const
    {
        const bool keepX = !(s.modal && x == lastX && y != lastY);
        const bool keepY = !(s.modal && y == lastY && x != lastX);
        return (keepX ? "X" + number(x) : "") + (keepY ? "Y" + number(y) : "");
    }

    void hole(double diameter)
    {
        long long x = coordinate(), y = coordinate();
        // Either axis may take either of the last point's values, but point() leaves a word out
        // only when the same axis matches. Off the grid there is no usable last point to borrow
        // from.
        if (s.modal && onGrid && chance(random, 0.4))
            (chance(random, 0.5) ? x : y) = chance(random, 0.5) ? lastX : lastY;
        // Moves a point that would fall on the last one by a step, so that no hole is drilled
        // straight on top of it.
        if (x == lastX && y == lastY)
            ++x;
        lines.push_back(drillCode() + point(x, y));
        addHole(x, y, diameter);
        if (s.repeats && chance(random, 0.3)) {
            const int times = pick(random, 2, 5);
            const long long dx = chance(random, 0.7) ? pick(random, -300, 300) * 10 : 0;
            // A step of zero along x forces one along y, so a repeat always moves.
            const long long dy = dx == 0 || chance(random, 0.3) ? pick(random, 1, 300) * 10 : 0;
            lines.push_back(fmt::format("R{}", times) + (dx != 0 ? "X" + number(dx) : "") +
                            (dy != 0 ? "Y" + number(dy) : ""));
            // addHole moves the last point along, so each repeat starts from the one before: R3
            // with X100 after x = 500 adds 600, 700 and 800, and the next modal point compares
            // with 800.
            for (int k = 0; k < times; ++k)
                addHole(lastX + dx, lastY + dy, diameter);
        }
    }

    // The G05 a routed slot left for the next hole's line.
    std::string drillCode()
    {
        const bool pending = drillCodePending;
        drillCodePending = false;
        return pending ? "G05" : "";
    }

    void addHole(long long x, long long y, double diameter)
    {
        // In an inch file with four decimals, 12345 steps are 1.2345 inches, recorded as 31.3563
        // mm.
        const double mx = double(x) * step() * unitMm(), my = double(y) * step() * unitMm();
        // Features must be added in the order of their lines, because the test compares them with
        // the reader's without sorting.
        truth.push_back({mx, my, mx, my, diameter, false});
        lastX = x;
        lastY = y;
        onGrid = true;
    }

    void slot(double diameter)
    {
        const long long x = coordinate(), y = coordinate();
        long long x2 = coordinate(), y2 = coordinate();
        if (chance(random, 0.5))
            (chance(random, 0.5) ? x2 : y2) = chance(random, 0.5) ? x : y;
        // Keeps the slot from having no length, and leaves at least one word for the second point
        // of a modal G85.
        if (x2 == x && y2 == y)
            ++x2;
        if (s.slotStyle == SlotStyle::G85) {
            // The second point leaves out an axis equal to the first's.
            const std::string second = (x2 != x || !s.modal ? "X" + number(x2) : "") +
                                       (y2 != y || !s.modal ? "Y" + number(y2) : "");
            lines.push_back(point(x, y) + "G85" + second);
        } else {
            lines.push_back("G00" + point(x, y));
            lines.push_back("M15");
            // The end point is written with both words even in a modal style; only the start goes
            // through point().
            lines.push_back("G01X" + number(x2) + "Y" + number(y2));
            lines.push_back("M16");
            // Drilling again on its own line, or on the next hole's.
            if (chance(random, 0.5))
                lines.push_back("G05");
            else
                drillCodePending = true;
        }
        const double k = step() * unitMm();
        truth.push_back(
            {double(x) * k, double(y) * k, double(x2) * k, double(y2) * k, diameter, true});
        // The slot's end, not its start, is what the next modal point is compared with.
        lastX = x2;
        lastY = y2;
        onGrid = true;
    }

    // Holes written with decimal points in the other unit between M71 and
    // M72 (or M72 and M71).
    void otherUnitHoles(double diameter)
    {
        // The coordinates that follow have decimal points, so the file's digit counts and zeros do
        // not apply to them. In an inch file x = 2540 is written X25.40 and recorded as 25.4 mm.
        lines.push_back(s.inch ? "M71" : "M72");
        for (int k = pick(random, 1, 3); k > 0; --k) {
            const int x = pick(random, -1000, 5000), y = pick(random, -1000, 5000);
            const double otherMm = s.inch ? 1.0 : 25.4;
            const double scale = s.inch ? 0.01 : 0.001;
            lines.push_back(drillCode() +
                            (s.inch ? fmt::format("X{:.2f}Y{:.2f}", x * scale, y * scale)
                                    : fmt::format("X{:.3f}Y{:.3f}", x * scale, y * scale)));
            const double mx = x * scale * otherMm, my = y * scale * otherMm;
            truth.push_back({mx, my, mx, my, diameter, false});
        }
        // Back to the file's own unit before the next tool, whose size and coordinates are written
        // in it. The huge last point matches no coordinate, so the next point gets both its words.
        lines.push_back(s.inch ? "M72" : "M71");
        // The last point is no longer on the file's own grid.
        lastX = lastY = 1LL << 40;
        onGrid = false;
    }

    void body()
    {
        // An offset of zero moves nothing, so the recorded features need no correction.
        if (s.zeroOffset)
            lines.push_back("G93X0Y0");
        for (const Tool& tool : tools) {
            // A G05 still owed by the last tool's slot goes out before the tool changes, so it is
            // never carried over to another tool's holes.
            if (drillCodePending)
                lines.push_back("G05");
            drillCodePending = false;
            lines.push_back(s.toolsInBody ? tool.definition : tool.name);
            if (chance(random, 0.3))
                lines.push_back("; holes of " + tool.name);
            for (int k = pick(random, 3, 8); k > 0; --k)
                hole(tool.mm);
            if (s.slotStyle != SlotStyle::None)
                for (int k = pick(random, 1, 2); k > 0; --k)
                    slot(tool.mm);
            // Only the first tool gets holes in the other unit, after its own holes and slots.
            if (s.unitSwitch && &tool == &tools.front())
                otherUnitHoles(tool.mm);
        }
        if (drillCodePending)
            lines.push_back("G05");
        lines.push_back("T0");
        lines.push_back("M30");
    }

    struct Tool
    {
        std::string name;
        std::string definition;
        double mm;
    };

    // Both references must outlive the writer; makeDrillFile uses it within a single expression.
    const DrillStyle& s;
    std::mt19937& random;
    std::vector<std::string> lines;
    std::vector<Tool> tools;
    std::vector<DrillFeature> truth;
    // The start counts as a last point at (0, 0): the first modal hole may borrow a 0 and leave
    // that word out, which relies on a reader starting there too.
    long long lastX = 0, lastY = 0;
    bool onGrid = true;
    // A routed slot's G05 is written on the next hole's line.
    bool drillCodePending = false;
};

} // namespace

std::string DrillStyle::describe() const
{
    // The arrays are indexed by enumerator value, so they must keep the enumerators' order.
    const char* formats[] = {"default format", "FILE_FORMAT", "unit-line format"};
    const char* ends[] = {"%", "M95", "no end"};
    const char* slotNames[] = {"", " G85 slots", " routed slots"};
    return fmt::format("{} {} {}.{} ({}), header end {}{}{}{}{}{}{}{}{}", inch ? "inch" : "mm",
                       zerosName(zeros), integerDigits, decimalDigits, formats[int(format)],
                       ends[int(end)], crlf ? " CRLF" : "", toolsInBody ? " body tools" : "",
                       modal ? " modal" : "", repeats ? " repeats" : "", slotNames[int(slotStyle)],
                       unitSwitch ? " unit switch" : "", zeroOffset ? " G93" : "",
                       preamble ? " preamble" : "");
}

DrillStyle randomStyle(std::mt19937& random)
{
    DrillStyle s;
    s.inch = chance(random, 0.5);
    // The casts here and below rely on the enumerators running from 0 without gaps, and the upper
    // bounds must grow with them.
    s.zeros = Zeros(pick(random, 0, 3));
    s.format = FormatLine(pick(random, 0, 2));
    // Without a format line nothing in the file states the digit counts, so they have to be those
    // a reader assumes.
    if (s.format == FormatLine::None) {
        // The defaults: 3.3 for millimetres, 2.4 for inches.
        s.integerDigits = s.inch ? 2 : 3;
        s.decimalDigits = s.inch ? 4 : 3;
    } else if (s.inch) {
        s.integerDigits = 2;
        s.decimalDigits = pick(random, 4, 5);
    } else {
        s.integerDigits = pick(random, 3, 4);
        s.decimalDigits = pick(random, 2, 3);
    }
    s.end = chance(random, 0.7) ? HeaderEnd::Percent : HeaderEnd::M95;
    s.crlf = chance(random, 0.5);
    s.toolsInBody = chance(random, 0.3);
    s.modal = chance(random, 0.5);
    s.repeats = chance(random, 0.4);
    s.slotStyle = SlotStyle(pick(random, 0, 2));
    s.unitSwitch = chance(random, 0.3);
    s.zeroOffset = chance(random, 0.2);
    s.preamble = chance(random, 0.2);
    return s;
}

DrillFile makeDrillFile(const DrillStyle& style, std::mt19937& random)
{
    return DrillWriter(style, random).write();
}

} // namespace drilltest
