// Developer dumps of the arc fitter: point groups to and from a text file,
// fitted pieces as a small G-code program, and arcs as plotting script
// blocks. The caller names the file; every file is replaced as a whole, so
// a failed write leaves the old one in place.
#include "toolpath/gcode/ArcFitter.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <iostream>
#include <sstream>
#include <string>

namespace Fitter {

namespace {

// Writes the text through a temporary file that replaces the target at commit. The conditions run
// in order, so a failed open or short write returns before the commit and the temporary is
// discarded.
bool saveWhole(const std::wstring& path, const std::string& text, const char* failure)
{
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        std::cerr << failure;
        return false;
    }
    return true;
}

// Three numbers separated by blanks, nothing else but blanks.
bool readPoint(const std::string& line, glm::vec3& p)
{
    // from_chars does not skip leading blanks, hence the loop before each number; '\r' counts as
    // blank for files with CRLF line ends. "1 2" fails at the third number, "1 2 3 4" at the final
    // end test. On failure p may already hold the first values.
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (int axis = 0; axis < 3; ++axis) {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\r'))
            ++at;
        float value = 0.0f;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || next == at)
            return false;
        p[axis] = value;
        at = next;
    }
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r'))
        ++at;
    return at == end;
}

// Empty for a blank line, including one that holds just '\r', which lets the reader skip it.
std::string firstWord(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    const std::size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Atomic because dumps may be made from several threads at once.
std::atomic<int> plotCount{0};

} // namespace

bool ArcFitter::dump_point_groups(const std::wstring& path, const std::vector<PointGroup>& groups)
{
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The blank after "point_group_" matters: the reader compares the first word as a whole,
        // and without it the header would be taken for a damaged point line.
        text += fmt::format("point_group_ {}(count:{}):\n", i, groups[i].size());
        for (const glm::vec3& p : groups[i])
            text += fmt::format("    {:.16f} {:.16f} {:.16f}\n", p.x, p.y, p.z);
    }
    return saveWhole(path, text, "Path Txt File Open Failed！\n");
}

// Points ahead of the first header form a group too. Groups without points are dropped, so a dump
// of three groups whose middle one is empty reads back as two.
bool ArcFitter::read_point_groups(const std::wstring& path, std::vector<PointGroup>& groups)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "Read Path Txt File Open Failed！\n";
        return false;
    }
    std::istringstream lines(file.readAll().toStdString());
    // Collected here and appended to the caller's list at the end, so an error halfway leaves that
    // list untouched.
    std::vector<PointGroup> read;
    PointGroup group;
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts blank lines and headers too, so the reported number matches the line in the file.
        ++number;
        const std::string word = firstWord(line);
        if (word.empty())
            continue;
        if (word == "point_group_" || word == "path_") {
            if (!group.empty())
                read.push_back(std::move(group));
            // A moved-from vector has no guaranteed content; clearing makes it surely empty for
            // the next group.
            group.clear();
            continue;
        }
        glm::vec3 p(0.0f);
        if (!readPoint(line, p)) {
            // Nothing of a damaged file reaches the caller.
            std::cerr << fmt::format("Line {} of the point group file is not three numbers.\n",
                                     number);
            return false;
        }
        group.push_back(p);
    }
    // No header follows the last group, so it is stored here.
    if (!group.empty())
        read.push_back(std::move(group));
    groups.insert(groups.end(), read.begin(), read.end());
    return true;
}

bool ArcFitter::gen_gcode(const std::wstring& path, const Pieces& pieces)
{
    // Absolute coordinates in millimetres.
    std::string text = "G90 G21\n";
    for (const PathFittingData& piece : pieces) {
        const bool arc = piece.type == EMovePathType::ClockwiseArc ||
                         piece.type == EMovePathType::CounterClockwiseArc;
        if (!arc) {
            for (const glm::vec3& p : piece.points)
                text += fmt::format("G1 X{:.7f} Y{:.7f} Z{:.7f}\n", p.x, p.y, p.z);
            continue;
        }
        const glm::vec3& s = piece.start_point;
        const glm::vec3& e = piece.end_point;
        text += fmt::format("G0 X{:.7f} Y{:.7f} Z{:.7f}\n", s.x, s.y, s.z);
        text += fmt::format("{} X{:.7f} Y{:.7f} I{:.7f} J{:.7f}",
                            piece.type == EMovePathType::ClockwiseArc ? "G2" : "G3", e.x, e.y,
                            piece.center.x - s.x, piece.center.y - s.y);
        // A Z word turns the arc into a helix; level arcs go without it.
        if (e.z != s.z)
            text += fmt::format(" Z{:.7f}", e.z);
        text += "\n";
    }
    return saveWhole(path, text, "Path NC File Open Failed！\n");
}

// Since saving replaces the whole file, the old text is read first and the new block added behind
// it. A missing file counts as empty, but one that exists and cannot be read ends the call, so its
// content is not overwritten.
bool ArcFitter::gen_matlab(const std::wstring& path, const PointGroup& points,
                           const glm::vec3& center, double radius, EMovePathType direction)
{
    QFile old(QString::fromStdWString(path));
    std::string text;
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) {
            std::cerr << "TestArc.m File Open Failed！\n";
            return false;
        }
        text = old.readAll().toStdString();
        // Releases the file before saveWhole replaces it.
        old.close();
    }
    text += fmt::format("%test {}\ndata = [\n", ++plotCount);
    for (const glm::vec3& p : points)
        text += fmt::format("{} {}\n", p.x, p.y);
    // Any direction other than counterclockwise, None included, is written as 0.
    text += fmt::format("];\ncenter = [{} {}];\nR = {};\nccw = {};\n", center.x, center.y, radius,
                        direction == EMovePathType::CounterClockwiseArc ? 1 : 0);
    // The arc is drawn from the first to the last data row, so points must not be empty. drawArc
    // is not defined in the block and has to be available to the script.
    text += "X = data(:,1);\n"
            "Y = data(:,2);\n"
            "color_str = 'r';\n"
            "plot(X, Y, 'o'); hold on;\n"
            "drawArc(center, R, data(1,:), data(end,:), color_str, ccw);\n";
    return saveWhole(path, text, "TestArc.m File Open Failed！\n");
}

} // namespace Fitter
