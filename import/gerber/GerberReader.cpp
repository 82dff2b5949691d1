// MyGerberParser::load: the RS-274X command interpreter, the ".txt" gate,
// the Excellon hand-off and the X2 drill check.

#include "geometry/ClipperHelper.h"
#include "import/gerber/GerberFormatStatement.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/GerberReading.h"
#include "import/gerber/GerberScan.h"
#include "import/gerber/GerberTextPasses.h"
#include "import/gerber/GerberUnapplied.h"
#include "import/gerber/MacroEval.h"
#include "import/gerber/MacroShapes.h"
#include "import/gerber/MyGerberParser.h"
#include "import/gerber/OutlineBudget.h"
#include "scene/Sigs.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace {

// rfind from position 0 can match only at the very start, so a long command is not scanned to its
// end when the prefix is missing.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A character that is no digit counts as 0, so a malformed one-digit code reads as code 0 and does
// not throw.
int digitValue(char c)
{
    return gerber::isAsciiDigit(c) ? c - '0' : 0;
}

// Gives the extension with its dot, in lower case: "/jobs/Board.GKO" gives ".gko". Only the part
// after the last '/' is searched, so a dot in a folder name is not taken for an extension; a name
// without a dot gives an empty string. Only ASCII letters are lowered, which leaves UTF-8 bytes
// alone.
std::string lowerExtensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Reads the commands of one layer into `g`.
class GerberInterpreter
{
public:
    // `fileBytes`: the size of the file's commands, which bounds what step
    // and repeat may add. An outline layer takes no width from its
    // apertures: any of them may draw its edges.
    GerberInterpreter(GStruct& layer, std::size_t fileBytes, bool outline)
        : g(layer), repeatLimit(gerber::maxRepeatedCommands(fileBytes)), outlineLayer(outline)
    {
    }

    // The commands of one block; an aperture macro takes the rest of it.
    void block(const std::vector<std::string>& commands)
    {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::string& c = commands[k];
            if (startsWith(c, "AM")) {
                // The key is the text behind "AM", and the value is the list of commands after it
                // in the block, kept as text. They are evaluated when an ADD command names the
                // macro, because the parameter values are known only then. A second macro of the
                // same name replaces the first.
                g.apertureMacros[c.substr(2)] = std::vector<std::string>(
                    commands.begin() + static_cast<std::ptrdiff_t>(k) + 1, commands.end());
                return;
            }
            command(c);
        }
    }

private:
    // The commands are told apart by prefix, and the first match wins, so the order of the tests
    // matters. What no prefix claims goes to generalParse as a coordinate, interpolation or D code
    // command.
    void command(const std::string& c)
    {
        // Comments leave first, so that their free text is neither checked by
        // refuseUnappliedCommand nor read as coordinates.
        if (startsWith(c, "G04"))
            return;
        gerber::refuseUnappliedCommand(c);
        if (startsWith(c, "IR"))
            return;
        if (startsWith(c, "FS")) {
            readFormatStatement(g, c, "relative coordinate isnot supported");
        } else if (startsWith(c, "MO")) {
            // Any other MO text leaves the scale as it was. The scale is only stored here;
            // coordinates and sizes are recorded in the file's own units.
            if (c == "MOIN")
                g.unitScale = 25.4;
            else if (c == "MOMM")
                g.unitScale = 1.0;
        } else if (startsWith(c, "IP")) {
            if (c == "IPNEG")
                throw std::runtime_error("neg image isnot supported");
        } else if (startsWith(c, "OF")) {
            // "OFA1B2" gives the pieces "1" and "2", taken by position and not by letter.
            const std::vector<std::string> pieces = numberPieces(c.substr(2));
            if (pieces.size() > 0)
                g.offsetA = gerber::toInt(pieces[0]);
            if (pieces.size() > 1)
                g.offsetB = gerber::toInt(pieces[1]);
        } else if (startsWith(c, "MI")) {
            for (const std::string& piece : firstTwo(numberPieces(c.substr(2))))
                gerber::toInt(piece);
        } else if (startsWith(c, "SF")) {
            for (const std::string& piece : firstTwo(numberPieces(c.substr(2))))
                gerber::toDouble(piece);
        } else if (startsWith(c, "ADD")) {
            apertureDefinition(c);
        } else if (startsWith(c, "SR")) {
            stepAndRepeat(c.substr(2));
        } else if (startsWith(c, "LP")) {
            if (c.size() > 2 && c[2] == 'C')
                g.clearPolarity = true;
            else if (c.size() > 2 && c[2] == 'D')
                g.clearPolarity = false;
            // The selected aperture stays selected: a clear flash after
            // %LPC*% uses it.
            append(GCommand::marker(GCommandKind::Polarity, g.clearPolarity ? 1 : 0));
        } else if (startsWith(c, "G54")) {
            // "G54D10" is the older way to select an aperture. Without its first three characters
            // it is the plain "D10" that generalParse understands.
            generalParse(c.substr(3));
        } else if (startsWith(c, "G70")) {
            g.unitScale = 25.4;
        } else if (startsWith(c, "G75")) {
            // Quadrant and region modes go into the command list as markers, so whoever walks the
            // list meets each change at its place between the operations. G75 (multi quadrant)
            // gives 1, G74 (single quadrant) gives 0.
            append(GCommand::marker(GCommandKind::Quadrant, 1));
        } else if (startsWith(c, "G74")) {
            append(GCommand::marker(GCommandKind::Quadrant, 0));
        } else if (startsWith(c, "G36")) {
            // The flag serves operation(), which allows macro apertures inside a region; the
            // marker serves the readers of the layer. Both have to change together, here and at
            // G37.
            inRegion = true;
            append(GCommand::marker(GCommandKind::Region, 1));
        } else if (startsWith(c, "G37")) {
            inRegion = false;
            append(GCommand::marker(GCommandKind::Region, 0));
        } else {
            generalParse(c);
        }
    }

public:
    // The end of the file closes an open step and repeat block.
    void finish() { closeRepeat(); }

private:
    // "SRX<n>Y<n>I<step>J<step>" opens a block of n by n copies; "SR" alone,
    // the next SR or the end of the file closes it.
    void stepAndRepeat(const std::string& text)
    {
        // The open block must be copied before the new one is set up, because closeRepeat takes
        // everything from the block's first command to the end of the list.
        closeRepeat();
        long long columns = 1;
        long long rows = 1;
        double stepX = 0.0;
        double stepY = 0.0;
        std::string rest = text;
        // Each round takes one letter and the number behind it. "X3Y2I10J5" gives 3 columns, 2
        // rows and steps of 10 and 5. A letter left without any number passes an empty string to
        // the conversion, which throws.
        while (!rest.empty()) {
            const char letter = rest[0];
            rest.erase(0, 1);
            const std::string number = findFirstNumString(rest);
            if (letter == 'X')
                columns = gerber::toInt(number);
            else if (letter == 'Y')
                rows = gerber::toInt(number);
            else if (letter == 'I')
                stepX = gerber::checkedValue(gerber::toDouble(number), "step distance");
            else if (letter == 'J')
                stepY = gerber::checkedValue(gerber::toDouble(number), "step distance");
            else
                throw std::runtime_error(
                    fmt::format("Step and repeat \"SR{}\" is not understood", text));
        }
        // The counts come from int values, so their product fits long long, and the test for
        // counts below 1 runs before the product is compared.
        if (columns < 1 || rows < 1 || columns * rows > gerber::kMaxStepRepeatCopies)
            throw std::runtime_error(fmt::format(
                "A step and repeat of {} by {} copies is outside the limits 1 to {} copies",
                columns, rows, gerber::kMaxStepRepeatCopies));
        // A single copy is the block as read, so nothing needs to be remembered. This covers the
        // bare "SR" too, whose counts keep their default of 1.
        if (columns * rows == 1)
            return;
        // The start is kept as an index, because an iterator would become invalid when the command
        // list grows. The steps stay in file units like the coordinates they are added to.
        repeat = Repeat{g.commands.size(), columns, rows, stepX, stepY, g.clearPolarity};
        repeating = true;
    }

    // Each further copy starts in the polarity the block started in; the
    // first copy is the block as read.
    void closeRepeat()
    {
        if (!repeating)
            return;
        // Cleared before the work, so that a later SR or finish() does not copy the same block
        // again.
        repeating = false;
        // The block is copied out because append() below grows the vector it comes from, which
        // could move the commands while they are read.
        const std::vector<GCommand> block(g.commands.begin() +
                                              static_cast<std::ptrdiff_t>(repeat.firstCommand),
                                          g.commands.end());
        if (block.empty())
            return;
        // Every copy is drawn: a short file must not ask for more than a
        // panel of boards holds.
        repeatedCommands +=
            (block.size() + 1) * static_cast<std::size_t>(repeat.columns * repeat.rows - 1);
        // The sum runs over all blocks of the file, and each further copy costs the block plus its
        // polarity marker: 10 commands repeated 3 by 2 add 11 * 5 = 55. The test comes before the
        // first append, so a refused block takes no memory for its copies.
        if (repeatedCommands > repeatLimit)
            throw std::runtime_error(fmt::format(
                "Step and repeat copies more than the limit of {} commands ({} for each byte "
                "of the file, at least {})",
                repeatLimit, gerber::kRepeatedCommandsPerByte, gerber::kMinRepeatedCommands));
        for (long long row = 0; row < repeat.rows; ++row)
            for (long long column = 0; column < repeat.columns; ++column) {
                // The commands as read already stand in the list as the copy at row 0, column 0.
                if (row == 0 && column == 0)
                    continue;
                const double dx = gerber::checkedValue(column * repeat.stepX, "coordinate");
                const double dy = gerber::checkedValue(row * repeat.stepY, "coordinate");
                // Without this marker a copy would start in whatever polarity the previous one
                // ended in. The block's own polarity markers are replayed after it, so the list
                // ends in the polarity held by g.clearPolarity.
                append(GCommand::marker(GCommandKind::Polarity, repeat.clear ? 1 : 0));
                for (GCommand command : block) {
                    if (command.kind == GCommandKind::Operation) {
                        command.x = gerber::checkedValue(command.x + dx, "coordinate");
                        command.y = gerber::checkedValue(command.y + dy, "coordinate");
                    }
                    append(command);
                }
            }
    }

    void append(const GCommand& command)
    {
        // The check sees the size before the push. Reading and repeating both add their commands
        // through here, so neither can get past the bound.
        gerber::checkCommandCount(g.commands.size());
        g.commands.push_back(command);
    }

    // Letters become blanks and the text is split at the blanks.
    static std::vector<std::string> numberPieces(const std::string& text)
    {
        std::vector<std::string> pieces;
        std::string piece;
        for (char ch : text) {
            if (gerber::isAsciiLetter(ch) || gerber::isAsciiSpace(ch)) {
                if (!piece.empty())
                    pieces.push_back(std::move(piece));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // piece is collected.
                piece.clear();
            } else {
                piece.push_back(ch);
            }
        }
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        return pieces;
    }
    static std::vector<std::string> firstTwo(std::vector<std::string> pieces)
    {
        if (pieces.size() > 2)
            pieces.resize(2);
        return pieces;
    }

    // Apertures are stored at slot d - 10, so D10 is slot 0. The range has to be checked before
    // that subtraction, since the result is used as an index.
    static int checkedDCode(int d)
    {
        if (d < gerber::kMinDCode || d > gerber::kMaxDCode)
            throw std::runtime_error(fmt::format("D code {} is outside the limits {} to {}", d,
                                                 gerber::kMinDCode, gerber::kMaxDCode));
        return d;
    }

    // Cuts the definition from the front. "ADD10C,0.5X0.2" loses "ADD", then gives the number
    // "10", the name "C" and the rest "0.5X0.2". The macro must already have been read when an
    // aperture names it, since its shapes are made here and not at the flash.
    void apertureDefinition(const std::string& c)
    {
        std::string t = c;
        findFirstNotnumString(t);
        const std::string number = findFirstNumString(t);
        const std::string name = findStringEndByComma(t);
        std::vector<std::string> texts;
        // C takes a diameter, R and O two sizes, each then the optional
        // hole: one size for a round hole, two for the rectangular hole of
        // older files.
        const bool circle = name == "C" || name == "c";
        const bool box = name == "R" || name == "r" || name == "O" || name == "o";
        if (circle || box) {
            texts.push_back(findFirstNumString(t));
            // A missing size yields an empty text, which is skipped below: "0.5X0.2" for a circle
            // gives "0.5", "0.2" and "", hence two parameters.
            for (int k = box ? 3 : 2; k > 0; --k) {
                findFirstNotnumString(t);
                texts.push_back(findFirstNumString(t));
            }
        } else {
            texts = gerber::xSeparatedFields(t);
        }
        const int d = checkedDCode(gerber::toInt(number));

        GAperture entry;
        const auto macro = g.apertureMacros.find(name);
        if (macro != g.apertureMacros.end()) {
            gerber::MacroVariables variables;
            // Field k becomes variable k + 1. An empty field is left unset but keeps its place:
            // "1XX3" sets variables 1 and 3, not 1 and 2.
            for (std::size_t k = 0; k < texts.size(); ++k)
                if (!texts[k].empty())
                    variables[static_cast<int>(k) + 1] =
                        gerber::checkedValue(gerber::toDouble(texts[k]), "macro parameter");
            entry = gerber::instantiateMacro(macro->second, std::move(variables));
            gerber::checkMacroBounds(entry);
        } else {
            entry.name = name;
            for (const std::string& text : texts)
                if (!text.empty())
                    entry.params.push_back(
                        gerber::checkedValue(gerber::toDouble(text), "aperture size"));
            // Every size of C, R and O; the diameter and hole sizes of P (not
            // its vertex count and rotation); the first value of any other,
            // which a draw takes as its width.
            const bool polygon = name == "P" || name == "p";
            // For a polygon "2X6X0X0.5" the values 2 and 0.5 are checked, while the 6 vertices and
            // the rotation of 0 are not sizes.
            for (std::size_t k = 0; k < entry.params.size(); ++k)
                if (k == 0 || (!polygon && (circle || box)) || (polygon && k >= 3))
                    gerber::checkApertureSize(entry.params[k]);
        }
        gerber::storeAperture(g, static_cast<std::size_t>(d - 10), std::move(entry));
        // -1 stands for no selected aperture. With D20 selected (slot 10), defining D15 (slot 5)
        // drops the selection, while defining D20 again or D25 keeps it.
        if (d - 10 < g.currentAperture)
            g.currentAperture = -1;
    }

    // The point goes in front of the last decimalDigits digits, counted from the end of the padded
    // text. With six digits in total, four of them decimals and leading zeros omitted, "12345"
    // becomes "012345", then "01.2345". No point is set when the format has no decimals.
    double coordinateToValue(const std::string& text) const
    {
        return gerber::coordinateFromDigits(text, g, [this](std::string& t) {
            const auto decimals = std::min(t.size(), static_cast<std::size_t>(g.decimalDigits));
            if (decimals > 0)
                t.insert(t.size() - decimals, 1, '.');
        });
    }

    // Cuts the axis letter and its number off the front, so that the caller finds the next letter
    // at the start. With no number left in the command the coordinate is 0.
    double readCoordinate(std::string& c) const
    {
        c.erase(0, 1);
        const std::string number = findFirstNumString(c);
        return number.empty() ? 0.0 : coordinateToValue(number);
    }

    // Reads one command from the front, taking what it finds in the order G, X, Y, I, J, D.
    // "G01X100Y200D01" sets linear interpolation, reads the two coordinates and records a draw.
    // The text is taken by value because each step cuts its part off.
    void generalParse(std::string c)
    {
        if (!c.empty() && c[0] == 'G' && c.size() >= 5) {
            int value = 0;
            c = findFirstInt(c, value);
            // Only G00 to G03 set the interpolation: "G55" before a flash
            // leaves a modal arc mode as it was.
            if (value <= 3)
                g.interpolation = value;
        } else if (startsWith(c, "G0")) {
            // A bare "G01" sets the mode and ends here, so it records no operation.
            g.interpolation = c.size() > 2 ? digitValue(c[2]) : 0;
            return;
        }
        double x = g.currentX;
        double y = g.currentY;
        double i = 0.0;
        double j = 0.0;
        bool readX = false;
        bool readY = false;
        if (startsWith(c, "X")) {
            x = readCoordinate(c);
            readX = true;
        }
        if (startsWith(c, "Y")) {
            y = readCoordinate(c);
            readY = true;
        }
        if (startsWith(c, "I")) {
            i = readCoordinate(c);
            readX = true;
        }
        if (startsWith(c, "J")) {
            j = readCoordinate(c);
            readY = true;
        }
        if (startsWith(c, "D")) {
            // "D01" and "D1" are operations, with the code in the last digit; anything longer
            // without the leading 0, such as "D10", selects an aperture. The selected slot need
            // not be defined yet.
            if (c.size() >= 2 && c[1] == '0')
                operation(x, y, i, j, c.size() > 2 ? digitValue(c[2]) : 0);
            else if (c.size() == 2)
                operation(x, y, i, j, digitValue(c[1]));
            else
                g.currentAperture = checkedDCode(gerber::toInt(c.substr(1))) - 10;
        } else if ((readX && x != g.currentX) || (readY && y != g.currentY)) {
            // Operation codes are modal in older files: a coordinate alone
            // repeats the last one, so a row of pads flashed once with
            // D03 stays a row of pads.
            operation(x, y, i, j, lastOperation);
        }
        // The position is stored last, because the test for a coordinate alone compares the new
        // values with the old position.
        g.currentX = x;
        g.currentY = y;
    }

    // Records the operation with the modes in force: polarity, aperture slot and interpolation.
    // Later mode changes therefore do not affect commands already in the list.
    void operation(double x, double y, double i, double j, int code)
    {
        // A draw takes a width from its aperture, which a macro shape does not offer. Edges in a
        // region only bound a filled area, and an outline layer ignores widths, so both pass.
        if (code == 1 && !inRegion && !outlineLayer && drawsWithMacro())
            gerber::refuseMacroDraw(g.currentAperture + 10);
        // Other codes are recorded but not remembered, so a coordinate alone can repeat only a
        // draw, a move or a flash.
        if (code >= 1 && code <= 3)
            lastOperation = code;
        GCommand command;
        command.kind = GCommandKind::Operation;
        command.value = g.clearPolarity ? 1 : 0;
        command.x = x;
        command.y = y;
        command.i = i;
        command.j = j;
        command.aperture = g.currentAperture;
        command.operation = code;
        command.interpolation = g.interpolation;
        append(command);
    }

    bool drawsWithMacro() const
    {
        // A selection is not checked against the table when it is made, so the slot may lie past
        // its end.
        if (g.currentAperture < 0 ||
            static_cast<std::size_t>(g.currentAperture) >= g.apertures.size())
            return false;
        const std::string& name = g.apertures[static_cast<std::size_t>(g.currentAperture)].name;
        // The first letter 'M' marks a macro aperture. A slot that was only created by growing the
        // table has an empty name, hence the test before name[0].
        return !name.empty() && name[0] == 'M';
    }

    struct Repeat
    {
        std::size_t firstCommand = 0;
        long long columns = 1;
        long long rows = 1;
        double stepX = 0.0;
        double stepY = 0.0;
        bool clear = false;
    };

    // Refers to an element of the parser's layer vector: no layer may be added while the
    // interpreter is in use, or the reference could dangle.
    GStruct& g;
    Repeat repeat;
    bool repeating = false;
    std::size_t repeatLimit;
    // Counts across all blocks of the file and is not reset when a block closes, so many small
    // repeats meet the same limit as one large one.
    std::size_t repeatedCommands = 0;
    bool outlineLayer = false;
    bool inRegion = false;
    // The operation a coordinate alone repeats: a draw before any code.
    int lastOperation = 1;
};

// The X2 drill layer holds nothing but moves and dark flashes of circles
// with a positive diameter.
bool onlyDrillFlashes(const GStruct& g)
{
    // A region marker, a draw or an unknown operation code fails the layer. A layer without
    // commands passes.
    for (const GCommand& c : g.commands) {
        if (c.kind == GCommandKind::Polarity || c.kind == GCommandKind::Quadrant)
            continue;
        if (c.kind != GCommandKind::Operation)
            return false;
        if (c.operation == 2)
            continue;
        if (c.operation != 3 || c.value != 0 || c.aperture < 0 ||
            static_cast<std::size_t>(c.aperture) >= g.apertures.size())
            return false;
        const GAperture& a = g.apertures[static_cast<std::size_t>(c.aperture)];
        // Exactly one parameter means a circle without a hole: "C,0.8" passes and "C,0.8X0.3" does
        // not. The name is compared in upper case only.
        if (a.name != "C" || a.params.size() != 1 || !std::isfinite(a.params[0]) ||
            a.params[0] <= 0.0)
            return false;
    }
    return true;
}

} // namespace

MyGerberParser::MyGerberParser() : clipper(std::make_shared<Utility::ClipperHelper>())
{
}

MyGerberParser::~MyGerberParser() = default;

// Everything from an earlier load is dropped first, so a result of false or an exception leaves no
// layers behind. The text is then tried as a drill file, and only after that as RS-274X commands.
bool MyGerberParser::load(const std::string& path, bool asOutline)
{
    layers.clear();
    currentLayer = -1;
    isDrill = false;
    isGerberDrill = false;
    notes.clear();
    const std::string extension = lowerExtensionOf(path);
    isOutline = asOutline || extension == ".gko";

    const std::string text = gerber::readBoundedText(path);
    if (text.empty())
        return false;
    // ".txt" is a common ending for drill files but also for plain notes, so the content has to
    // look like a board file before it is parsed.
    if (extension == ".txt" && !gerber::txtLooksLikeBoardFile(text))
        return false;

    try {
        Sigs::get()->sigLoadProgress(1);
        isDrill = gerber::hasDrillHeader(text);
        if (isDrill)
            return loadDrill(text);
        // Without a file function the flag stays false from the reset above, and readGerber then
        // accepts any mix of commands. It must be set before readGerber, whose result depends on
        // it.
        if (const auto function = gerber::findFileFunction(text))
            isGerberDrill = gerber::fileFunctionIsDrill(*function);
        if (!readGerber(text)) {
            layers.clear();
            currentLayer = -1;
            return false;
        }
        Sigs::get()->sigLoadProgress(5);
        return true;
    } catch (...) {
        // A read that fails midway leaves a partly filled layer, which must not be taken for a
        // board. The exception goes on to the caller.
        layers.clear();
        currentLayer = -1;
        throw;
    }
}

// Reads the whole text into one new layer. The result is false only when the file calls itself a
// drill file but its commands are not plain drill flashes; load then discards the layer.
bool MyGerberParser::readGerber(const std::string& text)
{
    const std::string compact = gerber::removeWhitespace(text);
    layers.emplace_back();
    currentLayer = static_cast<std::int32_t>(layers.size()) - 1;
    GStruct& g = layers.back();
    // The bounds follow the commands, not the comments around them.
    const std::size_t contentBytes = gerber::gerberContentBytes(compact);
    GerberInterpreter interpreter(g, contentBytes, isOutline);
    gerber::forEachCommandBlock(compact, [&](const std::vector<std::string>& commands) {
        Sigs::get()->sigLoadProgress(4);
        interpreter.block(commands);
    });
    // Has to run before the outline check, so that the copies of a block still open at the end of
    // the file are counted too.
    interpreter.finish();
    gerber::checkOutlinePoints(g, contentBytes);
    // The commands grew by doubling; a large layer keeps them while its
    // meshes are made.
    g.commands.shrink_to_fit();
    return !isGerberDrill || onlyDrillFlashes(g);
}
