#include "toolpath/gcode/JobHeader.h"

#include "base/AppSettings.h"
#include "geometry/ThreadProfile.h"
#include "model/Paths.h"
#include "model/Tool.h"

#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/ProgramTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Six significant digits (as %g rounds them), written as a plain decimal
// like every number of the job: 1e-05 is "0.00001", 1.23457e+06 is
// "1234570", -0 is "0". fmt never reads the locale. A value that is not
// finite makes no job.
std::string headerReal(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format(
            "A size, feed or time for the job header is {}, not a finite number.", value));
    const std::string general = fmt::format("{:.6g}", value);
    double rounded = 0.0;
    std::from_chars(general.data(), general.data() + general.size(), rounded);
    return gcode::numberText(rounded);
}

// UTF-8 with every control character (C0, DEL, C1) and the Unicode line and
// paragraph separators turned into a blank, and the field separator "|"
// into "/": a name is one field's value and can never end its line or add
// a field (a stored name from before names refused "|" still has one).
// "=" needs nothing: every reader keys a field on its first "=".
std::string headerText(const QString& value)
{
    QString text = value;
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('|'))
            c = QLatin1Char('/');
    }
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

const char* cutterKindText(int32_t type)
{
    static const char* const kinds[] = {"Ball Nose", "Flat End", "V-Bit",  "Engraving",
                                        "Bull Nose", "Drill",    "Thread", "Tapered Ball Nose"};
    return (type >= 0 && type < 8) ? kinds[type] : "";
}

// What the record says the cutter is, whatever a library left in fields
// that do not belong to its kind: a rounded corner only on the kinds that
// have one (ball, bull and tapered ball nose), and a length out of the
// holder of at least the shoulder and flutes that stand out of it.
double recordCornerRadius(const Tool& tool)
{
    const int32_t type = tool.getToolType();
    return type == 0 || type == 4 || type == 7 ? tool.getCornerRadius() : 0.0;
}

// A point angle and a tip only on the kinds that have them: a flat, ball
// or bull nose says 0, as the shipped ones do, whatever a cutter made
// from another kind's defaults still holds.
bool hasNoPoint(const Tool& tool)
{
    const int32_t type = tool.getToolType();
    return type == 0 || type == 1 || type == 4;
}

double recordStickout(const Tool& tool)
{
    return std::max({static_cast<double>(tool.getStickoutLength()),
                     static_cast<double>(tool.getShoulderLength()),
                     static_cast<double>(tool.getFluteLength())});
}

std::string toolLine(const Tool& tool)
{
    std::string line = ";@KSW|TOOL|number=" + std::to_string(tool.getToolNumber());
    line += "|id=" + headerText(tool.getg_ID());
    line += "|name=" + headerText(tool.getToolName());
    line += "|type=" + std::string(cutterKindText(tool.getToolType()));
    line += "|handlediameter=" + headerReal(tool.getHandleDiameter());
    line += "|sticklength=" + headerReal(recordStickout(tool));
    line += "|shoulderlength=" + headerReal(tool.getShoulderLength());
    line += "|flutelength=" + headerReal(tool.getFluteLength());
    line += "|diameter=" + headerReal(tool.getDiameter());
    const bool flat = hasNoPoint(tool);
    line += "|tipdiameter=" + headerReal(flat ? 0.0 : tool.getTipDiameter());
    line += "|cornerradius=" + headerReal(recordCornerRadius(tool));
    line += "|angle=" + headerReal(flat ? 0.0 : tool.getAngle());
    line += "|halfAngle=" + headerReal(flat ? 0.0 : tool.getHalfAngle());
    // A thread mill cuts only with its teeth, a ring from its diameter in
    // to the profile's minor diameter: the replay needs to know where its
    // core begins, which cuts nothing.
    if (tool.getToolType() == 6 && tool.getPitch() > 0.0) {
        const double minor =
            ThreadProfile::metricMinorDiameter(tool.getDiameter(), tool.getPitch());
        line += "|pitch=" + headerReal(tool.getPitch());
        line += "|minordiameter=" + headerReal(std::max(0.0, minor));
    }
    return line;
}

// The stock's own size as the library names its sizes: "Round 35 x 120 mm"
// for a round bar, "100 x 80 x 10 mm" for a block.
std::string stockSizeText(const JobHeaderProject& project)
{
    if (project.stockShape == 0)
        return "Round " + headerReal(project.diameter) + " x " + headerReal(project.length) + " mm";
    return headerReal(project.length) + " x " + headerReal(project.width) + " x " +
           headerReal(project.height) + " mm";
}

bool sameSize(double a, double b)
{
    return std::fabs(a - b) <= 1e-6;
}

// Whether the chosen size of the material names the stock as it is: one of
// the stock's shape, and, where the entry has sizes, of the stock's sizes
// (a stock resized by hand is no longer the entry's). An entry of the
// user's own ("other": a name without an id or sizes) names no size.
bool specFitsStock(const JobHeaderProject& project)
{
    if (project.materialSpecShape == QLatin1String("R") && project.stockShape == 0)
        return false;
    if (project.materialSpecShape == QLatin1String("C") && project.stockShape != 0)
        return false;
    const bool sized = project.materialSpecLength > 0.0 || project.materialSpecWidth > 0.0 ||
                       project.materialSpecHeight > 0.0 || project.materialSpecDiameter > 0.0;
    if (!sized)
        return project.materialSpecId.isEmpty() ? project.materialSpecName.isEmpty() : true;
    if (!sameSize(project.materialSpecLength, project.length))
        return false;
    if (project.stockShape == 0)
        return sameSize(project.materialSpecDiameter, project.diameter);
    return sameSize(project.materialSpecWidth, project.width) &&
           sameSize(project.materialSpecHeight, project.height);
}

bool isLaserKind(PathType type)
{
    return type == PathType::LaserImage || type == PathType::LaserVector;
}

} // namespace

JobHeaderOrigin jobHeaderOrigin(int32_t code, double length, double width, double height)
{
    const float l = static_cast<float>(length / 2.0);
    const float w = static_cast<float>(width / 2.0);
    const float h = static_cast<float>(height / 2.0);
    switch (code) {
    case 0:
        return {"topFrontLeft", -l, -w, h};
    case 1:
        return {"topFrontRight", l, -w, h};
    case 2:
        return {"topCenter", 0.0f, 0.0f, h};
    case 3:
        return {"topBackLeft", -l, w, h};
    case 4:
        return {"topBackRight", l, w, h};
    case 5:
        return {"bottomFrontLeft", l, -w, -h};
    case 6:
        return {"bottomFrontRight", -l, -w, -h};
    case 7:
        return {"bottomCenter", 0.0f, 0.0f, -h};
    case 8:
        return {"bottomBackLeft", l, w, -h};
    case 9:
        return {"bottomBackRight", -l, w, -h};
    case 11:
    case 12:
    case 13:
    case 14:
        return {"leftCenter", -l, 0.0f, 0.0f};
    default:
        return {"", 0.0f, 0.0f, 0.0f};
    }
}

std::string buildJobHeader(const JobHeaderProject& project, const QList<Paths*>& paths)
{
    std::string out = ";@KSW|BEGIN\n;@KSW|SCHEMA|v=1.0.0\n";
    out += ";@KSW|MACHINE|id=" + headerText(project.machineId) +
           "|name=" + headerText(project.machineModel) + "\n";
    // A block's size left over on a round bar (or the other way round)
    // would name stock the machine does not hold: the stock's own size then.
    const bool specFits = specFitsStock(project);
    out += ";@KSW|MATERIAL|id=" + (specFits ? headerText(project.materialSpecId) : std::string()) +
           "|name3=" + (specFits ? headerText(project.materialSpecName) : stockSizeText(project)) +
           "|name1=" + headerText(project.materialName) +
           "|name2=" + headerText(project.materialCategory) +
           "|uuid1=" + headerText(project.materialId) + "\n";
    out += ";@KSW|STOCK|id=" + std::string(project.stockShape != 0 ? "cuboid" : "cylinder") +
           "|length=" + headerReal(project.length) + "|width=" + headerReal(project.width) +
           "|height=" + headerReal(project.height) + "|diameter=" + headerReal(project.diameter) +
           "\n";
    const JobHeaderOrigin origin =
        jobHeaderOrigin(project.originCode, project.length, project.width, project.height);
    out += ";@KSW|ORIGIN|id=" + std::to_string(project.originCode) + "|type_name=" + origin.name +
           "|x=" + headerReal(origin.x) + "|y=" + headerReal(origin.y) +
           "|z=" + headerReal(origin.z) + "\n";
    out += ";@KSW|CAM|id=Brenwick|name=Brenwick|v=" + headerText(project.version) + "\n";
    out += ";@KSW|UNIT|value=mm\n";
    out += ";@KSW|MAXFEEDRATE|value=" + headerReal(project.maxFeedRate) + "\n";

    // One line per distinct cutter description, in byte order of the text
    // (so tool 10 comes before tool 2, as the Device page expects).
    std::vector<std::string> tools;
    double seconds = 0.0;
    for (const Paths* path : paths) {
        if (!path)
            continue;
        for (const Tool* tool : path->getTools())
            if (tool)
                tools.push_back(toolLine(*tool));
        seconds += path->getEstimatedProcessingTime();
    }
    std::sort(tools.begin(), tools.end());
    tools.erase(std::unique(tools.begin(), tools.end()), tools.end());
    for (const std::string& line : tools)
        out += line + "\n";

    out += ";@KSW|TIME|seconds=" + headerReal(seconds) + "\n";
    int number = 0;
    for (const Paths* path : paths) {
        ++number;
        if (!path)
            continue;
        const std::string name = headerText(path->getPathName());
        if (isLaserKind(path->getType())) {
            out += ";@KSW|TOOLPATH|number=" + std::to_string(number) +
                   "|tool_number=0|name=" + name + "\n";
            continue;
        }
        for (const Tool* tool : path->getTools())
            if (tool)
                out += ";@KSW|TOOLPATH|number=" + std::to_string(number) +
                       "|tool_number=" + std::to_string(tool->getToolNumber()) + "|name=" + name +
                       "\n";
    }
    out += ";@KSW|END\n";
    return out;
}

namespace {

// Where the header's line that starts with `key` starts; npos when the
// header block has none.
std::size_t headerLine(const std::string& job, const std::string& key)
{
    const std::size_t end = job.find(";@KSW|END");
    std::size_t at = job.compare(0, key.size(), key) == 0 ? 0 : job.find("\n" + key);
    if (at != 0 && at != std::string::npos)
        ++at;
    return end != std::string::npos && at < end ? at : std::string::npos;
}

} // namespace

void stampJobTime(std::string& job, double defaultRapidFeed)
{
    const std::string timeKey = ";@KSW|TIME|seconds=";
    const std::size_t time = headerLine(job, timeKey);
    if (time == std::string::npos)
        return;
    double rapid = 0.0;
    const std::string feedKey = ";@KSW|MAXFEEDRATE|value=";
    const std::size_t feed = headerLine(job, feedKey);
    if (feed != std::string::npos) {
        const char* first = job.data() + feed + feedKey.size();
        std::from_chars(first, job.data() + job.size(), rapid);
    }
    if (!(rapid > 0.0))
        rapid = defaultRapidFeed;
    const std::string seconds = headerReal(gcode::programSeconds(job, rapid));
    const std::size_t value = time + timeKey.size();
    const std::size_t lineEnd = job.find('\n', value);
    job.replace(value, (lineEnd == std::string::npos ? job.size() : lineEnd) - value, seconds);
}

void keepCalledTools(std::string& job)
{
    const std::size_t end = job.find(";@KSW|END");
    if (end == std::string::npos)
        return;
    // The numbers the program changes to.
    std::vector<std::string> called;
    for (std::size_t at = job.find('\n', end); at != std::string::npos;
         at = job.find('\n', at + 1)) {
        const std::size_t first = at + 1;
        if (first >= job.size() || job[first] != 'T')
            continue;
        std::size_t digits = first + 1;
        while (digits < job.size() && job[digits] >= '0' && job[digits] <= '9')
            ++digits;
        if (digits > first + 1 && job.compare(digits, 4, " M6\n") == 0)
            called.push_back(job.substr(first + 1, digits - first - 1));
    }
    if (called.empty())
        return;
    const auto kept = [&](const std::string& line, const std::string& key) {
        const std::size_t at = line.find(key);
        if (at == std::string::npos)
            return true;
        const std::size_t value = at + key.size();
        const std::string number = line.substr(value, line.find('|', value) - value);
        return number == "0" || std::find(called.begin(), called.end(), number) != called.end();
    };
    std::string header;
    std::size_t line = 0;
    while (line < end) {
        const std::size_t next = job.find('\n', line);
        const std::size_t stop = next == std::string::npos || next > end ? end : next + 1;
        const std::string text = job.substr(line, stop - line);
        const bool tool = text.compare(0, 16, ";@KSW|TOOL|numbe") == 0;
        const bool toolpath = text.compare(0, 15, ";@KSW|TOOLPATH|") == 0;
        if ((!tool || kept(text, "|number=")) && (!toolpath || kept(text, "|tool_number=")))
            header += text;
        line = stop;
    }
    job.replace(0, end, header);
}

QString jobHeaderProgramVersion()
{
    const QVariant value =
        AppSettings::openServerSettings()->value(QStringLiteral("Version/version"));
    // The INI reader splits an unquoted value at commas; the version is the
    // whole text.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
