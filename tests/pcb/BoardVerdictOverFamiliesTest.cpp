// The board's verdict over seeded boards whose gaps lie below and above
// the cutter's width: two cells of a track between two round pads (the
// hand's board, a track between pads with a gap each side), each gap
// drawn narrower than the lone pointed cutter cuts at the copper's depth
// or clearly wider, go through import, alignment and generation, and the
// Top copper pocket's verdict is held against a checker of its own: the
// generator's pads and tracks drawn on a grid of 5 micrometres, the
// pocket's program swept over it by the cutter's width at the face, and
// the uncut grid flooded from each copper item. Every pair it finds
// joined is named at its gap in the verdict every reader reads, nothing
// else is named, and a pocket that leaves every item apart is green. Each gap narrower than the
// cutter is joined and each wider one cut, and no cut comes within its width at the face of the
// copper: a V-bit keeps its cone, not its tip, off the copper.

#include "tests/pcb/GridFlood.h"
#include "tests/pcb/PcbIsolationOracle.h"

#include "model/OperationVerdict.h"
#include "model/Paths.h"
#include "model/Tool.h"

#include <QRegularExpression>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Named, not anonymous: the test program's files share a unit.
namespace boardverdict {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCell = 0.005; // the checker's grid (mm)
constexpr double kDepth = 0.05; // the copper pocket's default depth

struct PointedCutter
{
    const char* id;
    const char* name;
    int type; // 2 V-bit, 3 engraving
    double tip;
    double angle;
    double width() const { return tip + 2.0 * kDepth * std::tan(0.5 * angle * kPi / 180.0); }
};

const PointedCutter kCutters[] = {
    {"verdict-vbit", "V-Bit 60° 0.1 mm", 2, 0.1, 60.0},
    {"verdict-engraving", "Engraving 30° 0.1 mm", 3, 0.1, 30.0},
};

// One cell: a vertical track between a pad on its left and one on its
// right, each gap narrower or wider than the cutter.
struct Cell
{
    glm::dvec2 centre{0.0};
    double track = 0.0; // width
    double padLeft = 0.0;
    double padRight = 0.0;
    double gapLeft = 0.0;
    double gapRight = 0.0;
    glm::dvec2 left() const { return centre - glm::dvec2(0.5 * track + gapLeft + padLeft, 0.0); }
    glm::dvec2 right() const { return centre + glm::dvec2(0.5 * track + gapRight + padRight, 0.0); }
    glm::dvec2 trackFrom() const { return centre - glm::dvec2(0.0, 2.5); }
    glm::dvec2 trackTo() const { return centre + glm::dvec2(0.0, 2.5); }
};

struct Family
{
    PointedCutter cutter;
    std::vector<Cell> cells;
    std::string description;
};

Family familyOf(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    Family family{kCutters[seed % 2], {}, {}};
    const double w = family.cutter.width();
    // Each board has a gap of either kind; the other two are drawn.
    std::vector<bool> narrow = {true, false, uniform(0, 1) < 0.5, uniform(0, 1) < 0.5};
    std::shuffle(narrow.begin(), narrow.end(), random);
    const auto gap = [&](bool below) {
        return below ? uniform(0.35, 0.75) * w : uniform(1.35, 2.5) * w;
    };
    std::ostringstream text;
    text << "seed " << seed << ", " << family.cutter.name << " cuts " << w << " wide;";
    for (int k = 0; k < 2; ++k) {
        Cell cell;
        cell.centre = glm::dvec2(41.0 + 8.0 * k, 45.0);
        cell.track = uniform(0.15, 0.3);
        cell.padLeft = uniform(0.5, 0.8);
        cell.padRight = uniform(0.5, 0.8);
        cell.gapLeft = gap(narrow[2 * k]);
        cell.gapRight = gap(narrow[2 * k + 1]);
        text << " cell " << k << " gaps " << cell.gapLeft << " and " << cell.gapRight;
        family.cells.push_back(cell);
    }
    family.description = text.str();
    return family;
}

QByteArray point(const glm::dvec2& p)
{
    return "X" + QByteArray::number(std::llround(p.x * 1e6)) + "Y" +
           QByteArray::number(std::llround(p.y * 1e6));
}

QByteArray header()
{
    return "%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\n";
}

QByteArray circleAperture(int d, double diameter)
{
    return "%ADD" + QByteArray::number(d) + "C," + QByteArray::number(diameter, 'f', 6) + "*%\n";
}

QByteArray topCopper(const Family& family)
{
    QByteArray text = header();
    int d = 10;
    for (const Cell& cell : family.cells) {
        text += circleAperture(d, cell.track) + "D" + QByteArray::number(d) + "*\n";
        text += point(cell.trackFrom()) + "D02*\n" + point(cell.trackTo()) + "D01*\n";
        ++d;
        for (const auto& [at, radius] :
             {std::pair(cell.left(), cell.padLeft), std::pair(cell.right(), cell.padRight)}) {
            text += circleAperture(d, 2.0 * radius) + "D" + QByteArray::number(d) + "*\n";
            text += point(at) + "D03*\n";
            ++d;
        }
    }
    return text + "M02*\n";
}

QByteArray bottomCopper()
{
    return header() + circleAperture(10, 1.6) + "D10*\n" + point({45.0, 54.0}) + "D03*\nM02*\n";
}

double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double length = glm::dot(d, d);
    const double t = length > 0.0 ? std::clamp(glm::dot(p - a, d) / length, 0.0, 1.0) : 0.0;
    return glm::distance(p, a + d * t);
}

// The copper items of a cell on the checker's grid: 1 the left pad, 2 the
// track, 3 the right pad, 0 no copper.
int itemAt(const Cell& cell, const glm::dvec2& p)
{
    if (glm::distance(p, cell.left()) <= cell.padLeft)
        return 1;
    if (segmentDistance(p, cell.trackFrom(), cell.trackTo()) <= 0.5 * cell.track)
        return 2;
    if (glm::distance(p, cell.right()) <= cell.padRight)
        return 3;
    return 0;
}

double toCopper(const Cell& cell, const glm::dvec2& p)
{
    return std::min({glm::distance(p, cell.left()) - cell.padLeft,
                     segmentDistance(p, cell.trackFrom(), cell.trackTo()) - 0.5 * cell.track,
                     glm::distance(p, cell.right()) - cell.padRight});
}

struct Stroke
{
    glm::dvec2 a;
    glm::dvec2 b;
    double r;
};

// What the checker finds of one cell: whether each gap stays joined.
struct CellFinding
{
    bool leftJoined = false;
    bool rightJoined = false;
};

CellFinding flood(const Cell& cell, const std::vector<Stroke>& strokes)
{
    const glm::dvec2 low(cell.left().x - cell.padLeft - 0.4, cell.centre.y - 2.9);
    const glm::dvec2 high(cell.right().x + cell.padRight + 0.4, cell.centre.y + 2.9);
    const int w = static_cast<int>(std::ceil((high.x - low.x) / kCell));
    const int h = static_cast<int>(std::ceil((high.y - low.y) / kCell));
    const auto centreOf = [&](int x, int y) {
        return low + glm::dvec2((x + 0.5) * kCell, (y + 0.5) * kCell);
    };
    std::vector<char> swept(static_cast<std::size_t>(w) * h, 0);
    for (const Stroke& s : strokes) {
        const int x0 = std::max(0, int(std::floor((std::min(s.a.x, s.b.x) - s.r - low.x) / kCell)));
        const int x1 =
            std::min(w - 1, int(std::ceil((std::max(s.a.x, s.b.x) + s.r - low.x) / kCell)));
        const int y0 = std::max(0, int(std::floor((std::min(s.a.y, s.b.y) - s.r - low.y) / kCell)));
        const int y1 =
            std::min(h - 1, int(std::ceil((std::max(s.a.y, s.b.y) + s.r - low.y) / kCell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                char& cellSwept = swept[std::size_t(y) * w + x];
                if (!cellSwept && segmentDistance(centreOf(x, y), s.a, s.b) <= s.r)
                    cellSwept = 1;
            }
    }
    // Flood the uncut grid from the left pad and from the right pad: which
    // items each reaches.
    const auto reaches = [&](int from) {
        std::vector<char> seen(swept.size(), 0);
        std::deque<int> queue;
        for (int p = 0; p < w * h; ++p)
            if (!swept[p] && itemAt(cell, centreOf(p % w, p / w)) == from) {
                seen[p] = 1;
                queue.push_back(p);
            }
        bool met[4] = {false, false, false, false};
        pcbtest::floodGrid(
            w, h, queue,
            [&](int n) {
                if (seen[n] || swept[n])
                    return false;
                seen[n] = 1;
                return true;
            },
            [&](int p) { met[itemAt(cell, centreOf(p % w, p / w))] = true; });
        return std::vector<bool>(met, met + 4);
    };
    const std::vector<bool> fromLeft = reaches(1);
    const std::vector<bool> fromRight = reaches(3);
    // A pad whose flood reaches the track is joined to it across its gap.
    return {fromLeft[2], fromRight[2]};
}

// The arc words of a G2/G3 line, relative to its start.
bool arcCentre(const std::string& line, glm::dvec2& offset)
{
    static const QRegularExpression i("I(-?[0-9.]+)");
    static const QRegularExpression j("J(-?[0-9.]+)");
    const QString text = QString::fromStdString(line);
    const QRegularExpressionMatch mi = i.match(text);
    const QRegularExpressionMatch mj = j.match(text);
    if (!mi.hasMatch() && !mj.hasMatch())
        return false;
    offset = glm::dvec2(mi.hasMatch() ? mi.captured(1).toDouble() : 0.0,
                        mj.hasMatch() ? mj.captured(1).toDouble() : 0.0);
    return true;
}

// A move's path across the face as chords of at most 0.02 mm.
std::vector<glm::dvec2> pathOf(const glm::dvec2& from, int code, const glm::dvec2& to,
                               const std::string& line)
{
    glm::dvec2 offset(0.0);
    if ((code != 2 && code != 3) || !arcCentre(line, offset))
        return {from, to};
    const glm::dvec2 c = from + offset;
    const double r = glm::length(offset);
    double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - a0;
    if (code == 3 && sweep <= 1e-12)
        sweep += 2.0 * kPi;
    if (code == 2 && sweep >= -1e-12)
        sweep -= 2.0 * kPi;
    const int steps = 1 + static_cast<int>(std::fabs(sweep) * r / 0.02);
    std::vector<glm::dvec2> points;
    for (int k = 0; k <= steps; ++k) {
        const double t = a0 + sweep * (double(k) / steps);
        points.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
    points.back() = to;
    return points;
}

// The places the verdict names, "at X <x> Y <y>".
std::vector<glm::dvec2> namedPlaces(const QString& verdict)
{
    static const QRegularExpression at("at X (-?[0-9.]+) Y (-?[0-9.]+)");
    std::vector<glm::dvec2> places;
    for (auto m = at.globalMatch(verdict); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        places.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return places;
}

} // namespace boardverdict

namespace {

using namespace boardverdict;

class BoardVerdictOverFamilies : public PcbIsolationBoardFixture,
                                 public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(BoardVerdictOverFamilies, EveryJoinOfCopperIsNamedAtItsGapAndOnlyThen)
{
    const Family family = familyOf(GetParam());
    const PointedCutter& cutter = family.cutter;
    library.reset();
    library = std::make_unique<PcbCutterLibrary>(false);
    library->group(QStringLiteral("g-pointed"), QStringLiteral("Pointed Cutters"));
    for (const PointedCutter& each : kCutters)
        library->cutter(QStringLiteral("g-pointed"),
                        {QString::fromUtf8(each.id), QString::fromUtf8(each.name), each.type, 3.175,
                         each.tip, each.angle, 0.5 * each.angle, 0.0});
    library->load();

    IsolationBoard board;
    board.top = topCopper(family);
    board.bottom = bottomCopper();
    board.outline = outlineRectangle({35.0, 38.0}, {59.0, 56.0});
    board.drills = drillFile({{{37.0, 54.0}, 0.8}});
    ASSERT_NO_FATAL_FAILURE(
        generateBoard(board, QStringLiteral("verdict"), {QString::fromUtf8(cutter.id)}))
        << family.description;
    ASSERT_EQ(top->getPath().size(), 1) << family.description;
    Paths* pocket = top->getPath().front();
    ASSERT_EQ(pocket->getPathState(), PathState::Success) << family.description;
    ASSERT_EQ(pocket->getTools().size(), 1) << family.description;
    // What every reader reads: the card, the export's question, the summary.
    const VerdictShown shown = verdictShown(*pocket);
    const QString verdict = verdictSentence(*pocket);

    glm::dmat4 toFile(1.0);
    ASSERT_TRUE(frameToFile(Side::Top, topFile, toFile));
    const auto fileOf = [&](const glm::dvec2& p) {
        const glm::dvec4 q = toFile * glm::dvec4(p.x, p.y, 0.0, 1.0);
        return glm::dvec2(q.x, q.y);
    };

    // The program's moves below the face, each by its cutter's width
    // there at its shallower end.
    const double half = 0.5 * cutter.angle * kPi / 180.0;
    const auto radiusAt = [&](double z) {
        return std::min(0.5 * 3.175, 0.5 * cutter.tip + std::max(0.0, -z) * std::tan(half));
    };
    std::vector<Stroke> strokes;
    const std::vector<Move> moves = jobOf(pocket, 0);
    for (std::size_t k = 1; k < moves.size(); ++k) {
        const Move& from = moves[k - 1];
        const Move& move = moves[k];
        if (std::min(from.z, move.z) >= 0.0)
            continue;
        const double r = radiusAt(std::max(from.z, move.z));
        const std::vector<glm::dvec2> chain =
            pathOf({from.x, from.y}, move.code, {move.x, move.y}, move.line);
        for (std::size_t s = 1; s < chain.size(); ++s)
            strokes.push_back({fileOf(chain[s - 1]), fileOf(chain[s]), r});
        if (chain.size() == 2 && glm::distance(chain[0], chain[1]) < 1e-9)
            strokes.push_back(
                {fileOf(chain[0]), fileOf(chain[0]), radiusAt(std::min(from.z, move.z))});
    }
    ASSERT_GT(strokes.size(), 10u) << family.description;

    // No cut comes within its width at the face of the copper.
    const double tolerance = 0.01 + kExportRounding;
    int intoCopper = 0;
    for (const Stroke& s : strokes) {
        const int steps = 1 + static_cast<int>(glm::distance(s.a, s.b) / 0.02);
        for (int k = 0; k <= steps; ++k) {
            const glm::dvec2 p = s.a + (s.b - s.a) * (double(k) / steps);
            for (const Cell& cell : family.cells)
                if (toCopper(cell, p) < s.r - tolerance && ++intoCopper <= 3)
                    ADD_FAILURE() << family.description << ": cuts into copper at X" << p.x << " Y"
                                  << p.y;
        }
    }

    std::vector<glm::dvec2> joins; // the middle of each gap found joined
    const double w = cutter.width();
    for (const Cell& cell : family.cells) {
        const CellFinding found = flood(cell, strokes);
        for (const auto& [joined, gap, middle] :
             {std::tuple(found.leftJoined, cell.gapLeft,
                         cell.centre - glm::dvec2(0.5 * cell.track + 0.5 * cell.gapLeft, 0.0)),
              std::tuple(found.rightJoined, cell.gapRight,
                         cell.centre + glm::dvec2(0.5 * cell.track + 0.5 * cell.gapRight, 0.0))}) {
            // The generator's own part: a gap narrower than the cutter
            // stays, a wider one is cut.
            EXPECT_EQ(joined, gap < w) << family.description << ": gap " << gap;
            if (joined)
                joins.push_back(middle);
        }
    }

    // Green exactly when the checker finds every item apart, and each
    // join named once at its gap.
    EXPECT_EQ(shown, joins.empty() ? VerdictShown::Green : VerdictShown::Red)
        << family.description << "\n"
        << verdict.toStdString();
    std::vector<glm::dvec2> named;
    for (const glm::dvec2& place : namedPlaces(verdict))
        named.push_back(fileOf(place));
    EXPECT_EQ(named.size(), joins.size()) << family.description << "\n" << verdict.toStdString();
    for (const glm::dvec2& join : joins) {
        const bool said = std::any_of(named.begin(), named.end(), [&](const glm::dvec2& place) {
            return std::fabs(place.x - join.x) <= 0.03 && std::fabs(place.y - join.y) <= 0.3;
        });
        EXPECT_TRUE(said) << family.description << ": the gap at X" << join.x << " Y" << join.y
                          << " is not named in\n"
                          << verdict.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardVerdictOverFamilies,
                         ::testing::Values(11u, 12u, 23u, 24u, 35u, 36u));

} // namespace
