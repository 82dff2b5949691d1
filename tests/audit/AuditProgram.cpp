/*
 * Turns the text of an exported program into a ProgramRecord by walking it once, line by line.
 * Lines that start with ";@KSW|" feed the header data or the current toolpath number, and the
 * others go through the word reader and update a modal state of position, units, motion code, feed
 * and spindle. A line that moves an axis while a motion code is in force becomes a Move holding a
 * snapshot of that state, so the order of lines matters throughout. The stock's box is worked out
 * last, from what both header and moves have said.
 */
#include "tests/audit/AuditProgram.h"

#include "toolpath/gcode/WordReader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace audit {

namespace {

// Splits at each bar and keeps empty fields: ";@KSW|STOCK|id=x" gives ";@KSW", "STOCK" and "id=x",
// so the record's name is at index 1. The fields are views into the line's text and must not
// outlive it.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string_view::npos; start = bar + 1)
        out.push_back(line.substr(start, bar - start));
    // The rest after the last bar; a line without bars comes back whole as one field.
    out.push_back(line.substr(start));
    return out;
}

// The number after "name=" among the fields, or `fallback`.
double fieldNumber(const std::vector<std::string_view>& fields, std::string_view name,
                   double fallback)
{
    for (std::string_view field : fields) {
        // The size test comes first because it keeps field[name.size()] in range. The match starts
        // at the field's beginning and needs '=' right after the name, so "diameter" does not pick
        // up "tipdiameter=3".
        if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
            field[name.size()] != '=')
            continue;
        const std::string_view text = field.substr(name.size() + 1);
        double value = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        // The first field of that name decides, even when its number does not read. Trailing text
        // is ignored ("12.7mm" gives 12.7), while a leading blank or '+' gives the fallback.
        return read.ec == std::errc() ? value : fallback;
    }
    return fallback;
}

// As fieldNumber, but returns the raw text, a view into the line. A missing field and one with
// nothing after '=' both come back empty.
std::string_view fieldText(const std::vector<std::string_view>& fields, std::string_view name)
{
    for (std::string_view field : fields)
        if (field.size() > name.size() && field.substr(0, name.size()) == name &&
            field[name.size()] == '=')
            return field.substr(name.size() + 1);
    return {};
}

struct HeaderOrigin
{
    double x = 0.0, y = 0.0, z = 0.0;
    // A bottom origin works on the stock turned over about Y (a board's
    // far side): its x and z run the other way.
    bool turnedOver = false;
};

// The header's record lines; the stock is placed once the origin is known.
void readHeaderLine(std::string_view line, ProgramRecord& program, HeaderOrigin& origin)
{
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() < 2)
        return;
    const std::string_view record = fields[1];
    if (record == "BEGIN") {
        program.hasHeader = true;
    } else if (record == "STOCK") {
        StockRecord& stock = program.stock;
        stock.bar = fieldText(fields, "id") == "cylinder";
        stock.length = fieldNumber(fields, "length", 0.0);
        stock.width = fieldNumber(fields, "width", 0.0);
        stock.height = fieldNumber(fields, "height", 0.0);
        stock.diameter = fieldNumber(fields, "diameter", 0.0);
    } else if (record == "ORIGIN") {
        origin.x = fieldNumber(fields, "x", 0.0);
        origin.y = fieldNumber(fields, "y", 0.0);
        origin.z = fieldNumber(fields, "z", 0.0);
        origin.turnedOver = fieldText(fields, "type_name").substr(0, 6) == "bottom";
    } else if (record == "MAXFEEDRATE") {
        program.maxFeed = fieldNumber(fields, "value", 0.0);
    } else if (record == "TIME") {
        // Falls back to -1 rather than 0, so that an unreadable time still counts as none given.
        program.headerSeconds = fieldNumber(fields, "seconds", -1.0);
    } else if (record == "TOOL") {
        CutterRecord cutter;
        cutter.number = static_cast<int>(fieldNumber(fields, "number", 0.0));
        cutter.type = std::string(fieldText(fields, "type"));
        cutter.diameter = fieldNumber(fields, "diameter", 0.0);
        cutter.tipDiameter = fieldNumber(fields, "tipdiameter", 0.0);
        cutter.cornerRadius = fieldNumber(fields, "cornerradius", 0.0);
        cutter.angle = fieldNumber(fields, "angle", 0.0);
        cutter.halfAngle = fieldNumber(fields, "halfAngle", 0.0);
        cutter.fluteLength = fieldNumber(fields, "flutelength", 0.0);
        cutter.pitch = fieldNumber(fields, "pitch", 0.0);
        cutter.minorDiameter = fieldNumber(fields, "minordiameter", 0.0);
        // Keyed by number: a second TOOL line with the same number replaces the first, and one
        // without a readable number is filed under 0.
        program.cutters[cutter.number] = cutter;
    }
}

// The header names the origin by where it sits from the stock's centre, so
// the stock's box in the program's frame is the centred box less that.
void placeStock(StockRecord& stock, const HeaderOrigin& origin)
{
    // The bar's axis is the program's X axis, so only the origin's x shifts the box. A bar of
    // length 100 and diameter 35 with origin x -50 runs from 0 to 100 in X and from -17.5 to 17.5
    // in Y and Z.
    if (stock.rotary()) {
        stock.low[0] = -stock.length / 2.0 - origin.x;
        stock.high[0] = stock.length / 2.0 - origin.x;
        const double r = stock.sweptRadius();
        stock.low[1] = stock.low[2] = -r;
        stock.high[1] = stock.high[2] = r;
        return;
    }
    const double half[3] = {stock.length / 2.0, stock.width / 2.0, stock.height / 2.0};
    const double at[3] = {origin.x, origin.y, origin.z};
    // A block 10 high with origin z 5 gets z from -10 to 0; turned over, the same block gets 0 to
    // 10.
    for (int i = 0; i < 3; ++i) {
        stock.low[i] = -half[i] - at[i];
        stock.high[i] = half[i] - at[i];
        if (origin.turnedOver && i != 1) {
            // Kept aside because the next line overwrites low[i]. Negating an interval also swaps
            // its ends, which keeps low below high.
            const double low = stock.low[i];
            stock.low[i] = -stock.high[i];
            stock.high[i] = -low;
        }
    }
}

// Where a letter is repeated on a line, its last word wins. Returns null when the letter is
// absent; the pointer goes into `words` and holds only until that vector changes.
const gcode::Word* lastWord(const std::vector<gcode::Word>& words, char letter)
{
    const gcode::Word* found = nullptr;
    for (const gcode::Word& word : words)
        if (word.letter == letter)
            found = &word;
    return found;
}

} // namespace

ProgramRecord readProgram(const std::string& text)
{
    ProgramRecord program;
    HeaderOrigin origin;
    gcode::WordRules rules;
    gcode::WordReader reader(rules);
    std::vector<gcode::Word> words;

    double at[4] = {0.0, 0.0, 0.0, 0.0};
    // No motion code is in force until the first G0 to G3, and axis words before it make no move.
    int code = -1;
    double feed = 0.0;
    double speed = 0.0; // S in force
    bool on = false;    // M3 or M4 since the last M5
    double scale = 1.0;
    bool absolute = true;
    bool heightKnown = false;
    int toolpath = 0;
    int tool = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.rfind(";@KSW|", 0) == 0) {
            if (line.rfind(";@KSW|TOOLPATH_START", 0) == 0)
                toolpath = static_cast<int>(fieldNumber(fieldsOf(line), "toolpath_number", 0.0));
            else
                readHeaderLine(line, program, origin);
            continue;
        }
        if (!reader.read(line, words)) {
            // The line is kept with its number, as "12: ...", and changes none of the state, so
            // later moves start from the position before it.
            program.problems.push_back(std::to_string(lineNumber) + ": " + std::string(line));
            continue;
        }
        if (words.empty())
            continue;
        bool setsAxis = false;
        bool homes = false;
        // Words act in the order they stand on the line, so a G20 scales an F that follows it.
        for (const gcode::Word& word : words) {
            if (word.letter == 'G') {
                const double g = word.value;
                if (g == 0.0 || g == 1.0 || g == 2.0 || g == 3.0)
                    code = static_cast<int>(g);
                else if (g == 20.0)
                    scale = 25.4;
                else if (g == 21.0)
                    scale = 1.0;
                else if (g == 90.0)
                    absolute = true;
                else if (g == 91.0)
                    absolute = false;
                else if (std::fabs(g - 92.4) < 1e-9 || g == 92.0)
                    setsAxis = true;
                else if (g == 28.0)
                    homes = true;
            } else if (word.letter == 'M' && word.value == 6.0) {
                // The cutter changes only if this same line has a T; otherwise the number stays.
                // The height counts as unknown either way.
                if (const gcode::Word* t = lastWord(words, 'T'))
                    tool = static_cast<int>(t->value);
                heightKnown = false;
            } else if (word.letter == 'M' && (word.value == 3.0 || word.value == 4.0)) {
                on = true;
            } else if (word.letter == 'M' && word.value == 5.0) {
                on = false;
            } else if (word.letter == 'S') {
                speed = word.value;
            } else if (word.letter == 'F' && word.value > 0.0) {
                // An F of zero or less leaves the former feed in force. Under G20, F10 is stored
                // as 254 mm/min.
                feed = word.value * scale;
            }
        }
        // A homing line records no move and leaves `at` alone, though its other words have already
        // taken effect above.
        if (homes)
            continue;
        const char letters[4] = {'X', 'Y', 'Z', 'A'};
        // Starts from the present position so that axes the line does not name stay put.
        double target[4] = {at[0], at[1], at[2], at[3]};
        bool moves = false;
        for (int i = 0; i < 4; ++i) {
            if (const gcode::Word* word = lastWord(words, letters[i])) {
                // A is an angle, so the inch scale is not applied to it.
                const double value = i < 3 ? word->value * scale : word->value;
                // An axis set gives the position itself, even under G91. Otherwise, with X at 10,
                // G91 X5 leads to 15.
                target[i] = absolute || setsAxis ? value : at[i] + value;
                moves = true;
            }
        }
        // An axis set (G92.4 turns the part to an angle): where the part
        // stands from now on, not a move that takes time.
        if (setsAxis) {
            for (int i = 0; i < 4; ++i)
                at[i] = target[i];
            program.stock.turned = program.stock.turned || lastWord(words, 'A') != nullptr;
            continue;
        }
        // Stands before the test below so that an A word marks the stock as turned even when the
        // line makes no move.
        if (lastWord(words, 'A'))
            program.stock.turned = true;
        if (!moves || code < 0)
            continue;
        Move move;
        move.code = code;
        for (int i = 0; i < 4; ++i) {
            move.from[i] = at[i];
            move.to[i] = target[i];
        }
        if (code == 2 || code == 3) {
            const gcode::Word* i = lastWord(words, 'I');
            const gcode::Word* j = lastWord(words, 'J');
            const gcode::Word* r = lastWord(words, 'R');
            if (i || j) {
                move.centre[0] = at[0] + (i ? i->value * scale : 0.0);
                move.centre[1] = at[1] + (j ? j->value * scale : 0.0);
            } else if (r) {
                // The centre on the side R's sign names, as G2/G3 read it.
                const double dx = target[0] - at[0];
                const double dy = target[1] - at[1];
                const double chord = std::hypot(dx, dy);
                const double radius = std::fabs(r->value * scale);
                // Distance from the chord's middle to the centre. The clamp keeps the root real
                // when the radius is shorter than half the chord, and the centre then falls on the
                // chord's middle.
                const double h = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4.0));
                // G2 from (0, 0) to (6, 0) with R5 has h = 4 and side -1, which puts the centre at
                // (3, -4); R-5 puts it at (3, 4), the long way round.
                double side = (code == 2) == (r->value > 0.0) ? -1.0 : 1.0;
                if (chord > 0.0) {
                    move.centre[0] = at[0] + dx / 2.0 - side * h * dy / chord;
                    move.centre[1] = at[1] + dy / 2.0 + side * h * dx / chord;
                }
            } else {
                move.code = 1; // an arc without a centre: read as the chord
            }
        }
        // Taken before this line's Z is counted: the first move with a Z after a tool change has
        // heightKnown true but startKnown false.
        move.startKnown = heightKnown;
        if (lastWord(words, 'Z'))
            heightKnown = true;
        move.heightKnown = heightKnown;
        move.feed = feed;
        move.power = on ? speed : 0.0;
        move.toolpath = toolpath;
        move.tool = tool;
        move.line = lineNumber;
        // A copy, since `line` is only a view into the caller's text.
        move.text = std::string(line);
        program.moves.push_back(move);
        for (int k = 0; k < 4; ++k)
            at[k] = target[k];
    }
    // Has to wait for the whole text: an A word on any line makes the stock rotary, which changes
    // how its box is reckoned.
    placeStock(program.stock, origin);
    program.text = text;
    return program;
}

} // namespace audit
