/*
 * Writes a board's files, runs them through import and copper generation, and measures the
 * resulting moves against a raster of the copper. generateBoard must run first: it stores the
 * paths and the side's job that judge later reads. judge carries each move from the machining
 * frame to file millimetres by the matrix from frameToFile, then uses the points twice, as close
 * samples for clearance and as longer pieces painted into a pixel mask for enclosure. The helpers
 * at the top turn program words into points, depth into radius, and pixels into numbered features.
 */
#include "tests/pcb/PcbIsolationOracle.h"
#include "tests/pcb/GridFlood.h"

#include "library/LibraryProvisioning.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <set>
#include <tuple>

namespace {

// Any point of a move is then at most 0.01 mm from a sample, so the measured distance to copper
// can miss the true minimum by no more than that.
constexpr double kSampleMm = 0.02;
constexpr double kTwoPi = 6.283185307179586;
// Fine enough that the picture's own reach past the copper stays below
// the hundredth the job is judged to.
constexpr int kDpi = 2000;

// The value of the word `letter` on a program line, if it has one.
bool wordValue(const std::string& line, char letter, double& value)
{
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] != letter)
            continue;
        // A decimal point whatever this process's locale (strtod follows it).
        const char* begin = line.c_str() + k + 1;
        // from_chars refuses a leading plus sign, which a program word may carry.
        if (*begin == '+')
            ++begin;
        // An unmoved pointer means no number followed the letter, so the search goes on to its
        // next occurrence; value keeps what the caller put there.
        if (std::from_chars(begin, line.c_str() + line.size(), value).ptr != begin)
            return true;
    }
    return false;
}

// The points along a cutting move, no two more than kSampleMm apart; arcs
// follow their circle (centre offsets I and J from the start).
std::vector<glm::dvec2> samplesOf(const brenwick::test::ProgramMove& from,
                                  const brenwick::test::ProgramMove& to, double spacing)
{
    const glm::dvec2 a(from.x, from.y);
    const glm::dvec2 b(to.x, to.y);
    std::vector<glm::dvec2> points;
    double i = 0.0;
    double j = 0.0;
    const bool arc =
        (to.code == 2 || to.code == 3) && (wordValue(to.line, 'I', i) | wordValue(to.line, 'J', j));
    if (!arc) {
        // Rounding down and adding one keeps each step under the spacing: 0.05 mm at 0.02 gives 3
        // steps of about 0.017. A plunge has no length in the plane and yields its one point
        // twice.
        const int steps = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / spacing);
        for (int k = 0; k <= steps; ++k)
            points.push_back(a + (b - a) * (static_cast<double>(k) / steps));
        return points;
    }
    const glm::dvec2 c = a + glm::dvec2(i, j);
    const double r = std::hypot(a.x - c.x, a.y - c.y);
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    // The raw difference of two angles may have the wrong sign for the direction of travel, so a
    // whole turn is added or taken. Counter-clockwise from 170 to -170 degrees gives -340, which
    // becomes 20. Equal start and end give zero, which becomes a full circle.
    double sweep = std::atan2(b.y - c.y, b.x - c.x) - a0;
    const bool ccw = to.code == 3;
    if (ccw && sweep <= 1e-12)
        sweep += kTwoPi;
    if (!ccw && sweep >= -1e-12)
        sweep -= kTwoPi;
    // Arcs never step more than 0.1 mm, even when the caller asks for 1.0, since long chords would
    // cut inside the curve. A quarter turn of radius 1 is 1.57 mm long and gets 16 steps.
    const int steps = 1 + static_cast<int>(std::fabs(sweep) * r / std::min(spacing, 0.1));
    for (int k = 0; k <= steps; ++k) {
        const double t = a0 + sweep * (static_cast<double>(k) / steps);
        points.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
    // The last point is set to the programmed end, so rounding in the centre offsets leaves no gap
    // before the next move.
    points.back() = b;
    return points;
}

// The radius of `tool` at the copper's surface while its tip is at `z`:
// a pointed cutter's cone there, else its diameter.
double cuttingRadius(const Tool& tool, double z)
{
    const int type = tool.getToolType();
    if ((type != 2 && type != 3) || !(tool.getTipDiameter() > 0.0))
        return 0.5 * tool.getDiameter();
    // The full angle is preferred and halved; the half angle is the fallback. With a tip of 0.1
    // mm, an angle of 30 degrees and z at -0.1, the radius is 0.05 + 0.1 * tan(15°), about 0.077
    // mm.
    const double half = tool.getAngle() > 0.0 ? 0.5 * tool.getAngle() : tool.getHalfAngle();
    const double r = 0.5 * tool.getTipDiameter() + std::fabs(z) * std::tan(half * kTwoPi / 360.0);
    // The cone ends at the tool's full diameter, so a deeper tip widens the cut no further.
    return std::min(r, 0.5 * tool.getDiameter());
}

// One straight stretch of a cut in file millimetres, with the tool's radius there; the area it
// clears is the segment widened by r, with round ends.
struct Piece
{
    glm::dvec2 a;
    glm::dvec2 b;
    double r;
};

// Whether `p` lies within the piece's radius of its segment, as
// segmentDistance(p, a, b) <= r decides it: the squared distance settles
// all but the points within a rounding of the circle, which take the root.
bool withinSegment(const glm::dvec2& p, const Piece& piece)
{
    const glm::dvec2 d = piece.b - piece.a;
    const double length = d.x * d.x + d.y * d.y;
    // The nearest place on the segment, as a fraction held between its ends. A piece without
    // length, as a plunge makes, keeps 0 and is tested as a disc around a, which also avoids
    // dividing by zero.
    const double t =
        length > 0.0
            ? std::clamp(((p - piece.a).x * d.x + (p - piece.a).y * d.y) / length, 0.0, 1.0)
            : 0.0;
    const glm::dvec2 q = piece.a + d * t - p;
    const double d2 = q.x * q.x + q.y * q.y;
    const double r2 = piece.r * piece.r;
    if (d2 > r2 * (1.0 + 1e-9))
        return false;
    if (d2 < r2 * (1.0 - 1e-9))
        return true;
    return std::hypot(q.x, q.y) <= piece.r;
}

// Copper pixels in 4-connected features: the feature of each copper pixel
// (from 1), 0 elsewhere.
std::vector<int> copperFeatures(const pcbtest::GerbvCopper& copper, int& count)
{
    const int w = copper.width();
    const int h = copper.height();
    std::vector<int> feature(static_cast<std::size_t>(w) * h, 0);
    count = 0;
    std::deque<int> queue;
    for (int start = 0; start < w * h; ++start) {
        // A pixel that already has a number belongs to an earlier feature, so each feature is
        // counted once, at its first pixel in row order. Pixels that touch only at a corner fall
        // into different features.
        if (feature[start] || !copper.copperPixel(start % w, start / w))
            continue;
        feature[start] = ++count;
        queue.push_back(start);
        pcbtest::floodGrid(
            w, h, queue,
            [&](int n) {
                if (feature[n] || !copper.copperPixel(n % w, n / w))
                    return false;
                // Numbering the pixel as it is accepted makes the test above refuse it when
                // another neighbour offers it again.
                feature[n] = count;
                return true;
            },
            [](int) {});
    }
    return feature;
}

} // namespace

void PcbIsolationBoardFixture::useShippedLibrary()
{
    // The test library is let go before the new library file is set up. ensure() must then report
    // Created, which shows the library was made here and not found, and only after that are the
    // tools read into the store.
    library.reset();
    shipped = std::make_unique<librarytest::LibraryFile>();
    const LibraryProvisioning::Result made = LibraryProvisioning().ensure();
    ASSERT_EQ(made.status, LibraryProvisioning::Status::Created) << made.text.toStdString();
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    project().stStockInfo.materialobj.materialId =
        QStringLiteral("{1877a18a-3326-52b7-abba-7e40e237a721}");
}

void PcbIsolationBoardFixture::generateBoard(const IsolationBoard& board, const QString& stem,
                                             const QStringList& toolIds)
{
    // judge and the tests find the layers again through these four members, so a second call with
    // another stem replaces the board they refer to.
    topFile = stem + QStringLiteral("-top.gtl");
    bottomFile = stem + QStringLiteral("-bottom.gbl");
    topPath = write(topFile, board.top);
    bottomPath = write(bottomFile, board.bottom);
    QStringList files{topPath, bottomPath, write(stem + QStringLiteral(".drl"), board.drills)};
    if (!board.outline.isEmpty())
        files << write(stem + QStringLiteral("-outline.gko"), board.outline);
    ASSERT_NO_FATAL_FAILURE(importAndAlign(files));
    if (board.outline.isEmpty()) {
        // The card's offer for a board without an outline file: the box
        // around every layer's copper, here only bounding the pockets.
        PCBOutlineSelectionService::synchronize(scene(), project(), Side::Top, nullptr);
        QString error;
        ASSERT_TRUE(PCBOutlineSelectionService::useCopperBox(scene(), project(), Side::Top, &error))
            << error.toStdString();
        PCBOutlineSelectionService::setMachiningEnabled(project(), Side::Top, false);
    }
    for (const auto& [side, file] : {std::pair(Side::Top, topFile), {Side::Bottom, bottomFile}}) {
        // A fresh copy for each side: with no tools given, each side gets its own recommendation
        // instead of inheriting the one made for the side before. Tools passed by the caller serve
        // both sides.
        QStringList tools = toolIds;
        if (tools.isEmpty()) {
            const PCBCopperToolRecommendation copper =
                PCBToolRecommendationService::recommendCopperTools(scene(), project(), side, {});
            ASSERT_TRUE(copper.ok) << copper.error.toStdString();
            tools = copper.toolIds;
        }
        const QByteArray name = file.toUtf8();
        // The choice has to be in the process parameters before generate() runs below.
        process(Layer::Copper, side, name.constData()).parameters["copperToolIds"] =
            QJsonArray::fromStringList(tools);
    }
    generate();
    for (const ModalSeam::BoxRecord& box : boxes.boxes)
        ADD_FAILURE() << "the generation asked: " << box.text.toStdString();
}

bool PcbIsolationBoardFixture::frameToFile(Side side, const QString& file, glm::dmat4& toFile)
{
    // The top side's coordinate system is at index 0 and the bottom's at 1; value() gives null
    // when the list is shorter, which ends in the false return.
    const Coordinates* system = project().lstCoordinate.value(side == Side::Bottom ? 1 : 0);
    AxisNodeMesh* axis = system ? scene()->getCoordinateById(system->getUuid()) : nullptr;
    const QByteArray name = file.toUtf8();
    const QList<Mesh*> meshes = meshesOf(name.constData(), side);
    if (!axis || meshes.isEmpty())
        return false;
    // Both transforms are brought up to date before their world matrices are read; a stale one
    // would shift every distance judged later.
    axis->syncTransform();
    PCBSourceService::syncMeshHierarchy(meshes.front());
    // The inner product takes the layer's own coordinates to world and then into the machining
    // frame; its inverse goes the other way, from the frame to the file. toFile is written only on
    // success.
    toFile =
        glm::inverse(glm::dmat4(glm::inverse(axis->worldMatrix) * meshes.front()->worldMatrix));
    return true;
}

// Failures here are recorded without stopping the test, and the verdict comes back as filled so
// far. A verdict of zeros can therefore mean that nothing was judged, so callers should also
// expect some cuts and features.
IsolationVerdict PcbIsolationBoardFixture::judge(Side side, const QString& file,
                                                 const IsolationBoard& board)
{
    IsolationVerdict verdict;
    const int index = side == Side::Bottom ? 1 : 0;
    Coordinates* system = project().lstCoordinate.value(index);
    if (!system || system->getPath().size() != 1) {
        ADD_FAILURE() << "side " << index << " has no single copper operation";
        return verdict;
    }
    Paths* pocket = system->getPath().front();
    std::map<int, const Tool*> tools;
    for (const Tool* tool : pocket->getTools())
        tools[tool->getToolNumber()] = tool;
    const std::vector<Move> moves = jobOf(pocket, index);

    const QByteArray name = file.toUtf8();
    glm::dmat4 toFile(1.0);
    if (!frameToFile(side, file, toFile)) {
        ADD_FAILURE() << "no placement of " << name.constData();
        return verdict;
    }
    // Only the position in the plane is mapped; depth is used earlier, to find the radius, and is
    // dropped here.
    const auto fileOf = [&](const glm::dvec2& p) {
        const glm::dvec4 q = toFile * glm::dvec4(p.x, p.y, 0.0, 1.0);
        return glm::dvec2(q.x, q.y);
    };

    pcbtest::GerbvCopper copper;
    QString error;
    const QString path = side == Side::Bottom ? bottomPath : topPath;
    if (!copper.render(path, board.low, board.high, kDpi, &error)) {
        ADD_FAILURE() << error.toStdString();
        return verdict;
    }
    if (copper.copperPixels() == 0) {
        ADD_FAILURE() << "gerbv drew no copper for " << name.constData();
        return verdict;
    }

    // 0.01 mm, plus what the judge cannot see finer: the job's hundredths
    // and how far gerbv's picture lights copper past the file's.
    const double tolerance = 0.01 + kExportRounding + copper.reachPastCopperMm();
    std::vector<Piece> pieces;
    std::set<std::tuple<int, long long, long long, long long, long long, long long>> seen;
    // Rounds to hundredths of a millimetre so that ends differing by less can still match: 1.234
    // and 1.2301 both become 123.
    const auto grid = [](double v) { return std::llround(v * 100.0); };
    double minutes = 0.0;
    for (std::size_t k = 1; k < moves.size(); ++k) {
        const Move& from = moves[k - 1];
        const Move& move = moves[k];
        const double length =
            std::hypot(std::hypot(move.x - from.x, move.y - from.y), move.z - from.z);
        // This stands before the depth test, so feed moves above the surface and plunges add their
        // time too, while rapids add none. Length over feed per minute gives minutes.
        if (move.code != 0 && move.feed && *move.feed > 0.0)
            minutes += length / *move.feed;
        // A move counts as cutting when it is not a rapid and ends below the surface at zero, so a
        // feed move that retracts to zero or higher is left out.
        if (move.code == 0 || move.z >= 0.0)
            continue;
        const auto tool = tools.find(move.tool);
        if (tool == tools.end()) {
            ADD_FAILURE() << "no tool for " << move.line;
            continue;
        }
        // The whole move is given the radius at its end depth.
        const double r = cuttingRadius(*tool->second, move.z);
        ++verdict.cuts;
        bool breach = false;
        bool overCopper = false;
        for (const glm::dvec2& point : samplesOf(from, move, kSampleMm)) {
            const double d = copper.distanceToCopper(fileOf(point), r);
            // With a radius of 0.10 and a tolerance of 0.02, a distance of 0.07 is a breach, while
            // 0.09 is not. The worst reach is kept without the tolerance, so it can be above zero
            // with no breach counted.
            breach = breach || d < r - tolerance;
            verdict.worstMm = std::max(verdict.worstMm, r - d);
            overCopper = overCopper || d == 0.0;
        }
        // Pieces of at most a millimetre, arcs as chains of short chords.
        const std::vector<glm::dvec2> chain = samplesOf(from, move, 1.0);
        double planar = 0.0;
        for (std::size_t s = 1; s < chain.size(); ++s) {
            const glm::dvec2 q = fileOf(chain[s - 1]);
            const glm::dvec2 p = fileOf(chain[s]);
            pieces.push_back({q, p, r});
            planar += std::hypot(p.x - q.x, p.y - q.y);
        }
        verdict.cutMm += planar;
        if (breach && ++verdict.intoCopper == 1)
            verdict.firstBreach = from.line + " -> " + move.line;
        verdict.centreInCopper += overCopper ? 1 : 0;
        // Plunges have no length in the plane and are kept out, so entering twice at one spot is
        // not retracing.
        if (planar > 0.0) {
            auto key = std::make_tuple(move.tool, grid(from.x), grid(from.y), grid(move.x),
                                       grid(move.y), grid(move.z));
            // The same move with its ends swapped, so a cut from (0,0) to (10,0) is recognised
            // when it is run back. Tool and depth are part of the key: a second pass at another
            // depth is new work.
            auto back = std::make_tuple(move.tool, grid(move.x), grid(move.y), grid(from.x),
                                        grid(from.y), grid(move.z));
            if (seen.count(key) || seen.count(back))
                verdict.retracedMm += planar;
            else
                seen.insert(key);
        }
    }
    verdict.hours = minutes / 60.0;

    // The cut drawn over gerbv's picture; each copper feature must be shut
    // in by it: no path of uncut pixels leads from it to another feature
    // or to the edge of the picture (beyond the board).
    const int w = copper.width();
    const int h = copper.height();
    std::vector<char> swept(static_cast<std::size_t>(w) * h, 0);
    for (const Piece& piece : pieces) {
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        // Rows count downwards while Y grows upwards, so the low corner gives the first column but
        // the last row, and the high corner the reverse.
        copper.pixelOf(glm::min(piece.a, piece.b) - glm::dvec2(piece.r), c0, r1);
        copper.pixelOf(glm::max(piece.a, piece.b) + glm::dvec2(piece.r), c1, r0);
        // The pieces overlap along each cut: a pixel already swept is not
        // measured again.
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                char& pixel = swept[static_cast<std::size_t>(row) * w + column];
                // A pixel counts as cut when its centre lies within the tool's radius of the
                // piece.
                if (!pixel && withinSegment(copper.pixelCentre(column, row), piece))
                    pixel = 1;
            }
    }
    const std::vector<int> feature = copperFeatures(copper, verdict.features);
    // Holds the number of the last feature whose flood came by, not a plain flag, so it needs no
    // clearing between features.
    std::vector<int> reached(feature.size(), 0);
    std::deque<int> queue;
    // Each feature's pixels in picture order, gathered in one pass.
    std::vector<std::vector<int>> featurePixels(static_cast<std::size_t>(verdict.features) + 1);
    for (int p = 0; p < w * h; ++p)
        if (feature[p] != 0)
            featurePixels[static_cast<std::size_t>(feature[p])].push_back(p);
    for (int f = 1; f <= verdict.features; ++f) {
        queue.clear();
        for (const int p : featurePixels[static_cast<std::size_t>(f)]) {
            reached[p] = f;
            queue.push_back(p);
        }
        bool escaped = false;
        while (!queue.empty() && !escaped) {
            const int p = queue.front();
            queue.pop_front();
            const int x = p % w;
            const int y = p / w;
            // Steps go sideways and up or down only, so a cut whose pixels join just at their
            // corners still closes the way.
            for (const auto& [dx, dy] : {std::pair(1, 0), {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                    escaped = true;
                    break;
                }
                const int n = ny * w + nx;
                // The swept test comes before the test for other copper: a cut pixel is a wall
                // even where it lies on another feature.
                if (reached[n] == f || swept[n])
                    continue;
                if (feature[n] != 0 && feature[n] != f) {
                    escaped = true;
                    break;
                }
                reached[n] = f;
                queue.push_back(n);
            }
        }
        // Counted per feature: two pads joined to each other but to nothing else add 2.
        verdict.unenclosed += escaped ? 1 : 0;
    }
    return verdict;
}

QByteArray PcbIsolationBoardFixture::outlineRectangle(const glm::dvec2& low, const glm::dvec2& high)
{
    const auto point = [](const glm::dvec2& p) {
        // Format 4.6 writes millimetres as whole millionths without a decimal point, so 10.5
        // becomes 10500000.
        return "X" + QByteArray::number(std::llround(p.x * 1e6)) + "Y" +
               QByteArray::number(std::llround(p.y * 1e6));
    };
    QByteArray text = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n" + point(low) + "D02*\n";
    // The last corner is the starting point again, which closes the outline.
    for (const glm::dvec2& p : {glm::dvec2(high.x, low.y), high, glm::dvec2(low.x, high.y), low})
        text += point(p) + "D01*\n";
    return text + "M02*\n";
}

QByteArray
PcbIsolationBoardFixture::drillFile(const std::vector<std::pair<glm::dvec2, double>>& holesMm)
{
    QByteArray text = "M48\nMETRIC,TZ\n";
    // Each hole gets a tool of its own, numbered from 1, even where diameters repeat; the second
    // loop relies on the same numbering. A 0.8 mm hole at (3, 4) gives T1C0.800 here and T1 with
    // X3.000Y4.000 below. An empty list leaves just the header and the end.
    for (std::size_t k = 0; k < holesMm.size(); ++k)
        text += "T" + QByteArray::number(static_cast<int>(k) + 1) + "C" +
                QByteArray::number(holesMm[k].second, 'f', 3) + "\n";
    text += "%\nG90\nG05\n";
    for (std::size_t k = 0; k < holesMm.size(); ++k)
        text += "T" + QByteArray::number(static_cast<int>(k) + 1) + "\nX" +
                QByteArray::number(holesMm[k].first.x, 'f', 3) + "Y" +
                QByteArray::number(holesMm[k].first.y, 'f', 3) + "\n";
    return text + "T0\nM30\n";
}
