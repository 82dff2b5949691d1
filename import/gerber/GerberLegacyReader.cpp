// GerberParser::load, load_layer and load_drill: the older reader's RS-274X
// and Excellon reading into GLegacyCommand records, its number format and
// the box of everything read.

#include "geometry/ClipperHelper.h"
#include "import/gerber/GerberFormatStatement.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/GerberParser.h"
#include "import/gerber/GerberReading.h"
#include "import/gerber/GerberScan.h"
#include "import/gerber/GerberTextPasses.h"
#include "scene/CircleGeometry.h"

#include <fmt/format.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// Bits 4 and 8 of the interpolation word are flags; the interpolation code itself sits below them.
constexpr std::int32_t kModeMultiQuadrant = 4;
constexpr std::int32_t kModeRegion = 8;
// The two tags go into a marker's aperture field and tell what its code value switches: 1 for on
// or clear, 0 for off or dark.
constexpr std::int32_t kRegionTag = 32;
constexpr std::int32_t kPolarityTag = 64;

bool legacyStartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A character that is no digit counts as 0 instead of failing.
int legacyDigit(char c)
{
    return gerber::isAsciiDigit(c) ? c - '0' : 0;
}

// Returns the code unchanged; callers subtract 10 to get the aperture slot, so D10 is slot 0.
int legacyDCode(int d)
{
    if (d < gerber::kMinDCode || d > gerber::kMaxDCode)
        throw std::runtime_error(fmt::format("D code {} is outside the limits {} to {}", d,
                                             gerber::kMinDCode, gerber::kMaxDCode));
    return d;
}

int legacyToolNumber(int n)
{
    if (n < 0 || n > gerber::kMaxToolNumber)
        throw std::runtime_error(
            fmt::format("Tool number {} is outside the limits 0 to {}", n, gerber::kMaxToolNumber));
    return n;
}

// Both markers and operations are stored through here, so the count limit is checked before each
// record is added.
void appendRecord(GStruct& g, const GLegacyCommand& record)
{
    gerber::checkCommandCount(g.legacyCommands.size());
    g.legacyCommands.push_back(record);
}

// A marker keeps its place among the operations, so the switch applies from that point in the
// list. The marker flag must be set, because a tag of 32 or 64 could otherwise pass for an
// aperture slot.
void appendMarker(GStruct& g, std::int32_t value, std::int32_t tag)
{
    GLegacyCommand marker;
    marker.code = value;
    marker.aperture = tag;
    marker.marker = true;
    appendRecord(g, marker);
}

// Mode word x 4 + operation, wrapping as the packed word always has.
std::int32_t packedCode(std::int32_t mode, int operation)
{
    // Region mode with G01 is 8 + 1 = 9, and a draw (operation 1) packs to 9 x 4 + 1 = 37. The
    // arithmetic is unsigned because signed overflow would be undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mode) * 4u +
                                     static_cast<std::uint32_t>(operation));
}

// The size texts after an aperture's name: one for a circle, two for a
// rectangle or an obround, every X-separated field for a macro.
std::vector<std::string> apertureSizeTexts(const std::string& name, std::string& t)
{
    std::vector<std::string> texts;
    if (name == "C" || name == "c") {
        texts.push_back(findFirstNumString(t));
    } else if (name == "R" || name == "r" || name == "O" || name == "o") {
        texts.push_back(findFirstNumString(t));
        // Drops the separator so that the next call starts at the second number.
        findFirstNotnumString(t);
        texts.push_back(findFirstNumString(t));
    } else {
        texts = gerber::xSeparatedFields(t);
    }
    return texts;
}

// Only the macro's first line, variables by the digit that ends them; a
// parameter the definition lacks counts as 0.
std::vector<double> macroParameters(const std::vector<std::string>& macro,
                                    const std::vector<std::string>& texts)
{
    std::vector<double> params;
    if (macro.empty())
        return params;
    const std::string& line = macro.front();
    std::size_t from = 0;
    while (true) {
        // On the last field comma is npos, and substr then runs to the end of the line.
        const std::size_t comma = line.find(',', from);
        std::string field = line.substr(from, comma - from);
        if (!field.empty() && field[0] == '$') {
            // Variables count from 1 and the texts from 0: with sizes 0.5 and 1.2, $2 takes 1.2,
            // while $3 or a bare $ gives 0.
            const auto n = static_cast<std::size_t>(legacyDigit(field.back()));
            field = n >= 1 && n - 1 < texts.size() && !texts[n - 1].empty() ? texts[n - 1]
                                                                            : std::string("0");
        }
        params.push_back(gerber::checkedValue(gerber::toDouble(field), "macro value"));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return params;
}

void defineAperture(GStruct& g, const std::string& w)
{
    // The helpers cut what they read off the front of t, so their order matters: the letters ADD,
    // the number, the name up to the comma, then the sizes.
    std::string t = w;
    findFirstNotnumString(t);
    const std::string number = findFirstNumString(t);
    const std::string name = findStringEndByComma(t);
    const std::vector<std::string> texts = apertureSizeTexts(name, t);
    const int d = legacyDCode(gerber::toInt(number));
    GAperture entry;
    entry.name = name;
    // The macro must already be defined in this layer; a name not found here has its sizes stored
    // as they stand.
    const auto macro = g.apertureMacros.find(name);
    if (macro != g.apertureMacros.end()) {
        entry.params = macroParameters(macro->second, texts);
    } else {
        // Empty texts are skipped, so params can be shorter than the shape needs. Readers must
        // check its size first, as touchLimits does.
        for (const std::string& text : texts)
            if (!text.empty())
                entry.params.push_back(
                    gerber::checkedValue(gerber::toDouble(text), "aperture size"));
    }
    gerber::storeAperture(g, static_cast<std::size_t>(d - 10), std::move(entry));
    // A definition below the current slot becomes the current one: defining D12 while slot 5 is
    // selected selects slot 2. A higher one leaves the selection alone.
    if (d - 10 < g.currentAperture)
        g.currentAperture = d - 10;
}

// OF: the first two numbers, letters read as separators.
void readImageOffset(GStruct& g, const std::string& w)
{
    std::string rest = w.substr(2);
    for (char& c : rest)
        if (gerber::isAsciiLetter(c))
            c = ' ';
    std::vector<std::string> pieces;
    std::size_t at = 0;
    // For OFA0B0 the rest becomes " 0 0" and gives the pieces 0 and 0. A missing second number
    // leaves offsetB as it was.
    while (pieces.size() < 2 && at < rest.size()) {
        while (at < rest.size() && rest[at] == ' ')
            ++at;
        // The last piece has no space after it, so npos is cut back to the end of the text.
        const std::size_t end = std::min(rest.find(' ', at), rest.size());
        if (end > at)
            pieces.push_back(rest.substr(at, end - at));
        at = end;
    }
    if (pieces.size() > 0)
        g.offsetA = gerber::toInt(pieces[0]);
    if (pieces.size() > 1)
        g.offsetB = gerber::toInt(pieces[1]);
}

// The extended (parameter) words a block holds; every word is read as a
// data word afterwards as well.
void readParameterWord(GStruct& g, const std::string& w)
{
    if (legacyStartsWith(w, "FS")) {
        readFormatStatement(g, w, "Need absolute values");
    } else if (legacyStartsWith(w, "OF")) {
        readImageOffset(g, w);
    } else if (w == "IPNEG") {
        throw std::runtime_error("Negative image polarity");
    } else if (legacyStartsWith(w, "LP")) {
        // A marker is added only when the polarity changes, so a repeated LPD or LPC leaves no
        // record.
        if (w.size() > 2 && w[2] == 'D' && g.clearPolarity) {
            g.clearPolarity = false;
            appendMarker(g, 0, kPolarityTag);
        } else if (w.size() > 2 && w[2] == 'C' && !g.clearPolarity) {
            g.clearPolarity = true;
            appendMarker(g, 1, kPolarityTag);
        }
    } else if (legacyStartsWith(w, "ADD")) {
        defineAperture(g, w);
    } else if (w == "MOIN") {
        // unitScale is millimetres per file unit. Coordinates and sizes stay in file units, and
        // the scale is applied when they are used, as in touchLimits.
        g.unitScale = 25.4;
    } else if (w == "MOMM") {
        g.unitScale = 1.0;
    }
}

// Mode and aperture are copied into the record now, so later mode words or selections don't change
// operations already stored.
void appendOperation(GStruct& g, double x, double y, double i, double j, int op)
{
    GLegacyCommand record;
    record.code = packedCode(g.interpolation, op);
    record.aperture = g.currentAperture;
    record.x = x;
    record.y = y;
    record.i = i;
    record.j = j;
    appendRecord(g, record);
}

// G70, G74/G75 and G36/G37 change only the mode; true when w was one.
bool readModeWord(GStruct& g, const std::string& w)
{
    if (w == "G70") {
        g.unitScale = 25.4;
        return true;
    }
    if (w == "G74" || w == "G75") {
        g.interpolation = w == "G75" ? (g.interpolation | kModeMultiQuadrant)
                                     : (g.interpolation & ~kModeMultiQuadrant);
        return true;
    }
    // Markers are written only on a real change, so a second G36 or a G37 outside a region adds
    // nothing and the markers alternate between 1 and 0.
    if (w == "G36" || w == "G37") {
        const bool on = (g.interpolation & kModeRegion) != 0;
        if (w == "G36" && !on) {
            appendMarker(g, 1, kRegionTag);
            g.interpolation |= kModeRegion;
        } else if (w == "G37" && on) {
            appendMarker(g, 0, kRegionTag);
            g.interpolation &= ~kModeRegion;
        }
        return true;
    }
    return false;
}

// A coordinate word: an interpolation code, X, Y, I, J and a D code, each
// at the front of what is left; a move without D draws when it moves.
void readDataWord(GerberParser& parser, GStruct& g, std::string w)
{
    // Comment words (G04) and M words carry no coordinates. This also ends parameter words such as
    // MOIN, which come through here too.
    if (legacyStartsWith(w, "G04") || legacyStartsWith(w, "M"))
        return;
    // The prefix is dropped so that G54D11 is read as D11, which selects slot 1.
    if (legacyStartsWith(w, "G54"))
        w.erase(0, 3);
    if (readModeWord(g, w))
        return;
    if (!w.empty() && w[0] == 'G' && w.size() >= 5) {
        int value = 0;
        w = findFirstInt(w, value);
        // The mask 12 keeps the quadrant and region flags and replaces the code below them: G01
        // inside a region gives 8 | 1 = 9.
        g.interpolation = (g.interpolation & 12) | value;
    }
    double x = g.currentX;
    double y = g.currentY;
    double i = 0.0;
    double j = 0.0;
    bool readX = false;
    bool readY = false;
    // Each getNum removes its letter and number, which brings the next letter to the front. The
    // tests must therefore stay in the order X, Y, I, J, D.
    if (legacyStartsWith(w, "X")) {
        x = parser.getNum(w, 1);
        readX = true;
    }
    if (legacyStartsWith(w, "Y")) {
        y = parser.getNum(w, 1);
        readY = true;
    }
    if (legacyStartsWith(w, "I"))
        i = parser.getNum(w, 1);
    if (legacyStartsWith(w, "J"))
        j = parser.getNum(w, 1);
    if (legacyStartsWith(w, "D")) {
        // D01 and D1 both give operation 1. Longer codes without a leading zero select an
        // aperture, so D12 picks slot 2 and adds no record.
        if (w.size() >= 2 && w[1] == '0')
            appendOperation(g, x, y, i, j, w.size() > 2 ? legacyDigit(w[2]) : 0);
        else if (w.size() == 2)
            appendOperation(g, x, y, i, j, legacyDigit(w[1]));
        else
            g.currentAperture = legacyDCode(gerber::toInt(w.substr(1))) - 10;
    } else if ((readX && x != g.currentX) || (readY && y != g.currentY)) {
        // Compared with the stored position, so a word that repeats the current point adds no
        // draw.
        appendOperation(g, x, y, i, j, 1);
    }
    // Updated last, because the test above needs the previous position.
    g.currentX = x;
    g.currentY = y;
}

} // namespace

GerberParser::GerberParser() : clipper(std::make_shared<Utility::ClipperHelper>())
{
}

GerberParser::~GerberParser()
{
    freeDrillCircles();
}

// The parser owns these circles through raw pointers. Clearing the list after the deletes keeps
// the destructor from freeing them again after load_drill has done so.
void GerberParser::freeDrillCircles()
{
    for (CircleGeometry* circle : drillCircles)
        delete circle;
    drillCircles.clear();
}

// Returns false for an empty text with layers and bounds untouched. Read errors are thrown on to
// the caller after the layer list, current layer and drill flag are put back.
bool GerberParser::load(const std::string& path)
{
    const std::string text = gerber::readBoundedText(path);
    if (text.empty())
        return false;
    const std::size_t layersBefore = layers.size();
    const std::int32_t layerBefore = currentLayer;
    const bool drillBefore = isDrill;
    try {
        isDrill = gerber::beginsWithDrillHeader(text);
        if (isDrill)
            load_drill(text);
        load_layer(text);
    } catch (...) {
        // A failed read appends nothing.
        layers.resize(layersBefore);
        currentLayer = layerBefore;
        isDrill = drillBefore;
        throw;
    }
    // Computed only after a successful read, and over all layers, so the box also covers files
    // loaded earlier.
    bounds = touchLimits();
    return true;
}

// Uses the format of the layer at currentLayer, which must be set before any number is read; at()
// throws when there is no such layer. The result is in file units.
double GerberParser::numVal(const std::string& digits) const
{
    const GStruct& g = layers.at(static_cast<std::size_t>(currentLayer));
    return gerber::coordinateFromDigits(digits, g, [&g](std::string& t) {
        // Places the point counting from the left: with 2 integer digits, 0150 becomes 01.50. A
        // shorter text gets its point at the end, since inserting beyond it would throw.
        t.insert(std::min(t.size(), static_cast<std::size_t>(g.integerDigits)), 1, '.');
    });
}

// Drops n characters, then takes the number off the front of word: X100Y200 with n = 1 leaves Y200
// for the next call. A letter without a number reads as 0.
double GerberParser::getNum(std::string& word, int n)
{
    word.erase(0, std::min(word.size(), static_cast<std::size_t>(std::max(n, 0))));
    const std::string number = findFirstNumString(word);
    return number.empty() ? 0.0 : numVal(number);
}

bool GerberParser::load_layer(const std::string& text)
{
    const std::string compact = gerber::removeWhitespace(text);
    layers.emplace_back();
    currentLayer = static_cast<std::int32_t>(layers.size()) - 1;
    // The reference holds only while layers does not grow, so nothing called during the read may
    // append a layer.
    GStruct& g = layers.back();
    gerber::forEachCommandBlock(compact, [&](const std::vector<std::string>& words) {
        for (std::size_t k = 0; k < words.size(); ++k) {
            const std::string& w = words[k];
            if (legacyStartsWith(w, "AM")) {
                // A macro takes the rest of its block.
                g.apertureMacros[w.substr(2)] = std::vector<std::string>(
                    words.begin() + static_cast<std::ptrdiff_t>(k) + 1, words.end());
                // Leaves only this block; reading goes on with the next one.
                return;
            }
            // Parameters come first, so a format, unit or aperture is in force before the same
            // word is tried as data.
            readParameterWord(g, w);
            readDataWord(*this, g, w);
        }
    });
    return true;
}

bool GerberParser::load_drill(const std::string& text)
{
    freeDrillCircles();
    const std::string prepared = gerber::prepareExcellonText(text);
    layers.emplace_back();
    currentLayer = static_cast<std::int32_t>(layers.size()) - 1;
    GStruct& g = layers.back();

    // Code 7 is packed like the other records: mode 1 x 4 + operation 3. Moving the current
    // position here lets repeats and lines with one axis build on the last hole.
    const auto hit = [&](double x, double y) {
        GLegacyCommand record;
        record.code = 7;
        record.aperture = g.currentAperture;
        record.x = x;
        record.y = y;
        record.hole = true;
        appendRecord(g, record);
        g.currentX = x;
        g.currentY = y;
    };
    // Sets the scale and digit format together, since numVal needs both to match the unit line.
    const auto units = [&](double scale, bool leadingOmitted, int integer, int decimals) {
        g.unitScale = scale;
        g.leadingZerosOmitted = leadingOmitted;
        g.integerDigits = integer;
        g.decimalDigits = decimals;
        g.totalDigits = integer + decimals;
    };

    std::size_t from = 0;
    while (from <= prepared.size()) {
        std::size_t end = prepared.find('\n', from);
        if (end == std::string::npos)
            end = prepared.size();
        std::string line = prepared.substr(from, end - from);
        from = end + 1;
        // Up to the % line a T line defines a tool; after it, a T line selects one.
        if (!g.headerEnded) {
            if (legacyStartsWith(line, "T")) {
                std::string s = line;
                const int tool = legacyToolNumber(gerber::toInt(findFirstNumString(s)));
                const double diameter =
                    gerber::checkedValue(gerber::toDouble(findFirstNumString(s)), "drill diameter");
                // Tools are stored at their own number, without the offset of 10 that D codes
                // have, so T1C0.8 fills slot 1 with a circle of 0.8.
                gerber::storeAperture(g, static_cast<std::size_t>(tool),
                                      GAperture{"C", {diameter}, {}, {}});
            } else if (legacyStartsWith(line, "METRIC,LZ")) {
                // LZ means leading zeros are present, so the flag is false and the digits are
                // counted from the left.
                units(1.0, false, 3, 3);
            } else if (legacyStartsWith(line, "METRIC,TZ") || legacyStartsWith(line, "M71")) {
                units(1.0, true, 3, 3);
            } else if (legacyStartsWith(line, "INCH,LZ")) {
                units(25.4, false, 2, 4);
            } else if (legacyStartsWith(line, "INCH,TZ") || legacyStartsWith(line, "M72")) {
                units(25.4, true, 2, 4);
            } else if (line == "%") {
                g.headerEnded = true;
            }
            continue;
        }
        if (legacyStartsWith(line, "R")) {
            std::string s = line.substr(1);
            const int count = gerber::toInt(findFirstNumString(s));
            if (count > gerber::kMaxRepeatCount)
                throw std::runtime_error(
                    fmt::format("A repeat count of {} is above the limit of {}", count,
                                gerber::kMaxRepeatCount));
            // X must be read before Y, as getNum removes it from the front. An axis not given has
            // a step of 0.
            const double dx = legacyStartsWith(s, "X") ? getNum(s, 1) : 0.0;
            const double dy = legacyStartsWith(s, "Y") ? getNum(s, 1) : 0.0;
            // Each hit moves the position, so the steps add up: from x = 10, R3X with a step of 2
            // drills at 12, 14 and 16. A count of 0 or less drills nothing.
            for (int k = 1; k <= count; ++k)
                hit(gerber::checkedValue(g.currentX + dx, "coordinate"),
                    gerber::checkedValue(g.currentY + dy, "coordinate"));
        } else if (legacyStartsWith(line, "T")) {
            g.currentAperture = legacyToolNumber(gerber::toInt(line.substr(1)));
        } else if (legacyStartsWith(line, "X")) {
            const double x = getNum(line, 1);
            // A line without Y drills at the last Y.
            const double y = legacyStartsWith(line, "Y") ? getNum(line, 1) : g.currentY;
            hit(x, y);
        } else if (legacyStartsWith(line, "Y")) {
            const double x = g.currentX;
            hit(x, getNum(line, 1));
        }
    }
    return true;
}

glm::AABB GerberParser::touchLimits() const
{
    // Starts inside out so that the first counted record replaces both corners. If no record
    // counts, the box stays inside out.
    glm::vec2 lo(1e8f, 1e8f);
    glm::vec2 hi(-1e8f, -1e8f);
    for (const GStruct& g : layers) {
        const float scale = static_cast<float>(g.unitScale);
        // The corners are kept in millimetres between layers and turned into this layer's units to
        // compare with its records: 50.8 mm is 2 in an inch layer. They are scaled back after the
        // loop.
        lo /= scale;
        hi /= scale;
        for (const GLegacyCommand& r : g.legacyCommands) {
            // Markers have no position, and a slot beyond the stored apertures has no size to
            // measure.
            if (r.marker || r.aperture < 0 ||
                static_cast<std::size_t>(r.aperture) >= g.apertures.size())
                continue;
            const GAperture& a = g.apertures[static_cast<std::size_t>(r.aperture)];
            glm::vec2 half;
            // Half the size is added on each side of the point: a 0.8 circle at x = 10 reaches
            // from 9.6 to 10.4. Records with other aperture names don't widen the box.
            if (a.name == "C" && !a.params.empty())
                half = glm::vec2(static_cast<float>(a.params[0] / 2));
            else if (a.name == "R" && a.params.size() >= 2)
                half = glm::vec2(static_cast<float>(a.params[0] / 2),
                                 static_cast<float>(a.params[1] / 2));
            else
                continue;
            const glm::vec2 p(static_cast<float>(r.x), static_cast<float>(r.y));
            lo = glm::min(lo, p - half);
            hi = glm::max(hi, p + half);
        }
        lo *= scale;
        hi *= scale;
    }
    // The box is flat, with both corners at z = 0.
    return glm::AABB(glm::vec3(lo, 0.0f), glm::vec3(hi, 0.0f));
}
