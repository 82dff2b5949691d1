// CNC: line classification, comment and header lines; the motion words
// live in CncMotion.cpp.
#include "render/gcodepreview/PreviewCnc.h"

#include "geometry/MathConstants.h"
#include "render/gcodepreview/GcodeNumberText.h"

#include "cutsim/HeaderFields.h"

#include <algorithm>
#include <cmath>

// These three are static, so all parsers share them, and init() does not set inch or accuracy
// back.
bool CNC::inch = false;
double CNC::accuracy = 0.01;
CncVariables CNC::vars;

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Lines of any program a user loads, read as the classic controls do:
// spaces are no separators ("X1 2" is X12), a comment ends at the first
// ")", a ";" ends the code, either case; no exponent, so "X1E5" is X1 and
// a word E5.
gcode::WordRules previewRules()
{
    gcode::WordRules rules;
    rules.parentheses = gcode::WordRules::Parentheses::Flat;
    rules.spacesIgnored = true;
    return rules;
}

// The field's text as the one header reader finds it (the first
// occurrence of a key counts), empty when the key is missing.
std::string fieldOf(const std::string& line, const char* key)
{
    return std::string(cutsim::headerField(line, key).value_or(std::string_view()));
}

} // namespace

// init() ends in resetMargins(), which reads publishing, so that member has to be set in the
// initialiser list and not in the body.
CNC::CNC(bool publishesBounds) : publishing(publishesBounds), wordReader(previewRules())
{
    init(std::string());
}

// Forgets the whole program: tools, toolpaths, points, state and bounds. The swap also gives back
// the path's memory, which clear() would keep. The value -1 stands for a stock size or toolpath
// number not yet read. The argument is unused.
void CNC::init(const std::string&)
{
    tools.clear();
    toolpaths.clear();
    std::vector<Point4D>().swap(path);
    stock_length = stock_width = stock_height = -1;
    toolpath_number = -1;
    first_tool = 0;
    state = CncParserState();
    resetMargins();
}

// Starts a new path at the given point with a fresh parser state. Unlike init() it keeps the
// tools, toolpaths, stock size and bounds.
void CNC::initPath(double x, double y, double z, double a)
{
    const CncParserState fresh;
    state = fresh;
    state.x0 = state.x = x;
    state.y0 = state.y = y;
    state.z0 = state.z = z;
    state.a0 = state.a = a;
    path.clear();
}

// A publishing parser keeps its bounds in the shared vars, others in ownMargins. The reset empties
// ownMargins in both cases and the shared bounds only when publishing; margins() and pathMargins()
// choose the same way.
void CNC::resetMargins()
{
    ownMargins = CutBounds::empty();
    if (publishing)
        vars.setBounds(ownMargins);
}

CutBounds CNC::margins() const
{
    return publishing ? vars.bounds() : ownMargins;
}

void CNC::pathMargins(const std::vector<Point4D>& points)
{
    if (points.empty())
        return;
    // The points are gathered in a local box first, so the shared bounds are widened once per call
    // and not once per point.
    CutBounds box = CutBounds::empty();
    for (const Point4D& p : points)
        box.widen(p.x, p.y, p.z);
    if (publishing) {
        vars.widenBounds(box);
        return;
    }
    // Widening by the two opposite corners has the effect of widening by the whole box.
    ownMargins.widen(box.xmin, box.ymin, box.zmin);
    ownMargins.widen(box.xmax, box.ymax, box.zmax);
}

void CNC::parseLine(const std::string& line, std::int32_t lineNumber)
{
    // An empty line is treated as a comment, which also keeps line[0] from being read. "@KSW"
    // lines do not start with a comment sign and so reach readProgramLine().
    const char first = line.empty() ? ';' : line[0];
    if (first == '#' || first == '%' || first == '(' || first == ';')
        readCommentLine(line);
    else
        readProgramLine(line, lineNumber);
}

// Turns one line into path points. motionStart() takes in the words, motionPath() gives the
// points, and motionEnd() comes last, after the colour and the bounds have been worked out from
// the state.
void CNC::readProgramLine(const std::string& line, std::int32_t lineNumber)
{
    if (line.size() >= 20 && startsWith(line, "@KSW|TOOLPATH_START|")) {
        const std::size_t key = line.find("toolpath_number=");
        if (key != std::string::npos) {
            // The key is 16 characters long, so rest starts at the value. "toolpath_number=12|"
            // gives the digits "12"; the loop stops at the bar. The number holds for the points of
            // the lines that follow, until another start line.
            const std::string rest = line.substr(key + 16);
            std::size_t digits = 0;
            while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
                ++digits;
            toolpath_number = GcodeNumberText::leadingInt(rest.substr(0, digits));
        }
        return;
    }
    wordReader.read(line, words);
    if (words.empty())
        return;
    motionStart(words);
    const std::vector<Point4D> points = motionPath();
    for (Point4D p : points) {
        // A point with exactly the position of the last one kept is dropped, so the path holds no
        // segments of zero length. The rotary value is not compared.
        if (p.x == state.lastX && p.y == state.lastY && p.z == state.lastZ)
            continue;
        state.lastX = p.x;
        state.lastY = p.y;
        state.lastZ = p.z;
        // Motion 0 or a spindle value below 0.001 marks the point as not cutting.
        p.color = state.motion == 0 || state.s < 0.001 ? 0.0f : 1.0f;
        p.line = lineNumber;
        p.tool = state.tool;
        p.toolpath = toolpath_number;
        path.push_back(p);
    }
    // Rapids do not widen the bounds. Other motions count with all their points, including those
    // dropped from the path as repeats.
    if (state.motion != 0)
        pathMargins(points);
    motionEnd();
}

void CNC::readCommentLine(const std::string& line)
{
    // This test must come before the general ";@KSW" one below, which would also match the line;
    // readHeaderLine() handles only STOCK and TOOL. The prefix is 15 characters long, so the
    // fields start at index 15.
    if (line.size() >= 15 && startsWith(line, ";@KSW|TOOLPATH|")) {
        ToolPathInfo info;
        info.number = -1;
        info.toolNumber = -1;
        std::size_t start = 15;
        // The last field has no bar after it, so its end is the line's end; start then becomes
        // size + 1 and ends the loop. A closing bar leaves one empty field, which is skipped for
        // want of "=".
        while (start <= line.size()) {
            std::size_t end = line.find('|', start);
            if (end == std::string::npos)
                end = line.size();
            const std::string field = line.substr(start, end - start);
            start = end + 1;
            const std::size_t eq = field.find('=');
            if (eq == std::string::npos)
                continue;
            // The field is split at its first "=", so a value may itself contain that sign.
            // Unknown keys are passed over.
            const std::string key = field.substr(0, eq);
            const std::string value = field.substr(eq + 1);
            if (key == "number")
                info.number = GcodeNumberText::toInt(value);
            else if (key == "tool_number")
                info.toolNumber = GcodeNumberText::toInt(value);
            else if (key == "name")
                info.name = value;
        }
        toolpaths.push_back(info);
        return;
    }
    if (line.size() >= 4 && startsWith(line, "; T") && line[3] >= '0' && line[3] <= '9') {
        // Only the fourth character names the tool: "; T12" is tool 1.
        const std::int32_t number = line[3] - '0';
        const std::size_t dash = line.find('-');
        const std::size_t from = dash == std::string::npos ? 0 : dash + 1;
        const std::size_t star = line.find('*');
        const std::size_t length = star == std::string::npos ? std::string::npos : star;
        const float value = GcodeNumberText::toFloat(line.substr(from, length));
        // A tool already known under this number is kept, so this short form never replaces a full
        // TOOL header line.
        if (tools.count(number) == 0) {
            CNCTool tool;
            tool.type = 0;
            tool.number = number;
            tool.r1 = value;
            tool.r2 = 1.2f;
            tool.length = 10.0f;
            tools[number] = tool;
        }
        return;
    }
    if (startsWith(line, ";@KSW"))
        readHeaderLine(line);
}

// The kind is the text between the first two bars: ";@KSW|STOCK|length=300|width=200" gives
// "STOCK", and the fields are read from the second bar on. Lines with fewer than two bars are
// ignored.
void CNC::readHeaderLine(const std::string& line)
{
    const std::size_t firstBar = line.find('|');
    if (firstBar == std::string::npos)
        return;
    const std::size_t secondBar = line.find('|', firstBar + 1);
    if (secondBar == std::string::npos)
        return;
    const std::string kind = line.substr(firstBar + 1, secondBar - firstBar - 1);
    // The fields after the kind, so that no key is read out of the kind.
    const std::string fields = line.substr(secondBar);
    if (kind == "STOCK") {
        stock_length = GcodeNumberText::leadingInt(fieldOf(fields, "length"));
        stock_width = GcodeNumberText::leadingInt(fieldOf(fields, "width"));
        stock_height = GcodeNumberText::leadingInt(fieldOf(fields, "height"));
        return;
    }
    if (kind != "TOOL")
        return;
    CNCTool tool;
    tool.number = GcodeNumberText::leadingInt(fieldOf(fields, "number"));
    const std::string type = fieldOf(fields, "type");
    // Type 1 is a flat cutter and type 2 a tapered one; any other text, or none, gives type 0.
    if (type == "Flat End")
        tool.type = 1;
    else if (type == "V-bit" || type == "Engraving")
        tool.type = 2;
    else
        tool.type = 0;
    // For a tapered tool r2 is half the diameter and r1 a fixed small tip radius, while the other
    // types put half the diameter in r1.
    if (tool.type == 2) {
        tool.r2 = GcodeNumberText::toFloat(fieldOf(fields, "diameter")) * 0.5f;
        tool.r1 = 0.1f;
        const double angle = GcodeNumberText::toFloat(fieldOf(fields, "angle")) * 0.5;
        const double halfAngle = GcodeNumberText::toFloat(fieldOf(fields, "halfAngle"));
        const double pi = Math::kPi;
        // The length is that of a cone with radius r2 at the given half angle. Diameter 12 and
        // angle 60 give r2 = 6 and a half angle of 30 degrees, so 6 / tan(30°) is about 10.39.
        // "angle" is halved above and "halfAngle" taken as it is; the larger of the two counts.
        tool.length = static_cast<float>(static_cast<double>(tool.r2) /
                                         std::tan(std::max(angle, halfAngle) * pi / 180.0));
    } else {
        tool.r1 = GcodeNumberText::toFloat(fieldOf(fields, "diameter")) * 0.5f;
        tool.length = GcodeNumberText::toFloat(fieldOf(fields, "flutelength"));
    }
    // A later TOOL line with the same number replaces the earlier entry, also one made from a ";
    // T" line.
    tools[tool.number] = tool;
}
