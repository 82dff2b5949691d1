// The job's one verdict against the audit's own reckoning, over the seeded
// relief families (discs with a bore, plates with a square hole, a slot and
// a notch; plates with a round, a D and a hexagonal bore and a blind pocket
// with sharp corners; all below the default block's top): the guided relief road by
// hand in the program's window, then the program it exports, as made and
// broken on purpose, judged twice: by the verdict (the replay on the
// stock's heights the cards read) and by the audit's material model, which
// shares no code with it (the stock lowered under each cutting move by the
// cutter's form, read through the audit's own program reader).
//
// - As made: where the audit finds every opening a cutter fits cut to the
//   part's foot (a pocket to its floor), every card is green; where it
//   finds one standing, a card names a region over it; and every region
//   named stands on the audit's material above the part by more than the
//   job's smallest allowance and the tolerance.
// - With the cuts over one opening lifted to the stock's top: the audit
//   finds the opening standing, and the verdict names a region over it.
// - With one cutting move over the part's top taken 1 mm into it: the
//   verdict is red at that line or before, at least that deep.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/BorePlateFamily.h"
#include "tests/audit/OpeningPlateFamily.h"
#include "tests/audit/StandingMaterial.h"

#include "model/OperationVerdict.h"
#include "model/Relief3DPath.h"
#include "simulation/JobVerdict.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace {

// What a cut may stand above the floor besides the stock an operation
// leaves: the finishing passes' sampling and a cell of the audit's grid.
constexpr double kFloorTolerance = 0.08;

class VerdictOverFamilies : public auditroad::GuidedRoad,
                            public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    // The road on the plate, then its program judged as made and broken.
    void judgeOverPlate(const audit::OpeningPlate& plate);
};

// The same on plates with a round, a D and a hexagonal bore and a blind
// pocket with sharp corners.
class VerdictOverBorePlates : public VerdictOverFamilies
{
};

double largestLeave(const std::vector<Paths*>& made)
{
    double leave = 0.0;
    for (const Paths* path : made)
        if (const auto* relief = dynamic_cast<const Relief3DPath*>(path))
            for (double each : relief->getMachiningAllowance())
                leave = std::max(leave, each);
    return leave;
}

double smallestLeave(const std::vector<Paths*>& made)
{
    double leave = std::numeric_limits<double>::infinity();
    for (const Paths* path : made)
        if (const auto* relief = dynamic_cast<const Relief3DPath*>(path))
            for (double each : relief->getMachiningAllowance())
                leave = std::min(leave, each);
    return std::isfinite(leave) ? std::max(0.0, leave) : 0.0;
}

// The highest of the triangles over (x, y), -infinity off them: the
// audit's own look at the part from above.
double topAt(const std::vector<glm::vec3>& corners, double x, double y)
{
    double top = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3 a(corners[i]), b(corners[i + 1]), c(corners[i + 2]);
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-12)
            continue;
        const double u = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
        const double v = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / area;
        if (u < 0.0 || v < 0.0 || u + v > 1.0)
            continue;
        top = std::max(top, u * a.z + v * b.z + (1.0 - u - v) * c.z);
    }
    return top;
}

// The program with every cutting move's end written whole (X, Y and Z),
// its Z replaced by `lift(move)` where that says so.
template <class Lift>
std::string rewritten(const audit::ProgramRecord& program, const std::string& text, Lift lift)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const audit::Move& move : program.moves) {
        if (move.code < 1 || move.line < 1 || std::size_t(move.line) > lines.size())
            continue;
        const std::optional<double> z = lift(move);
        if (!z)
            continue;
        // An arc becomes the straight cut to its end: it is lifted or
        // broken either way.
        // Written with a point whatever the locale the suite runs under.
        std::ostringstream cut;
        cut.imbue(std::locale::classic());
        cut << std::fixed << std::setprecision(4) << "G1 X" << move.to[0] << " Y" << move.to[1]
            << " Z" << *z;
        lines[std::size_t(move.line - 1)] = cut.str();
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

verdict::Verdict judged(const std::string& text, const std::vector<glm::vec3>& part)
{
    verdict::Operation operation;
    operation.program = tridexel::parseProgram(text, tridexel::LoadOptions());
    std::vector<glm::dvec3> corners(part.begin(), part.end());
    return verdict::judgeJob({operation}, corners);
}

// Whether a region the verdict names lies over the box.
bool namedOver(const verdict::Verdict& verdict, const glm::dvec2& low, const glm::dvec2& high)
{
    for (const verdict::Region& region : verdict.regions)
        if (region.low.x < high.x && low.x < region.high.x && region.low.y < high.y &&
            low.y < region.high.y)
            return true;
    return false;
}

// The verdict's regions in a line, for a failure's message.
std::string told(const verdict::Verdict& verdict)
{
    std::string out;
    char buffer[200];
    for (const verdict::Region& r : verdict.regions) {
        std::snprintf(buffer, sizeof buffer, "\n  [%.2f %.2f]-[%.2f %.2f] %.3f high, top %.3f",
                      r.low.x, r.low.y, r.high.x, r.high.y, r.height, r.top);
        out += buffer;
    }
    return out;
}

void VerdictOverFamilies::judgeOverPlate(const audit::OpeningPlate& plate)
{
    const std::string where = "seed " + std::to_string(GetParam()) + ": " + plate.part.description;
    ASSERT_TRUE(startWithPart(QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(plate.part.file), true))
        << where;
    pressApplyOnFitQuestions(plate.part.triangles);
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();

    std::vector<Paths*> made;
    QList<Paths*> exported;
    for (Paths* path : auditroad::operations())
        if (path->getPathState() == PathState::Success && !path->getMapGcodeMeshesUuid().empty()) {
            made.push_back(path);
            exported.push_back(path);
        }
    ASSERT_FALSE(made.empty()) << where << boxTexts();
    const std::string text = Interaction::getInstance()->exportPathsToGcode(exported, false, false);
    const audit::ProgramRecord program = audit::readProgram(text);
    ASSERT_FALSE(program.moves.empty()) << where;

    const audit::StockRecord known = audit::knownStock(askedStock);
    const std::vector<glm::vec3> placed =
        stockApplied ? appliedPart : audit::placedPart(plate.part.triangles, known, askedPlacement);
    glm::dvec3 fileLow(std::numeric_limits<double>::max()), placedLow = fileLow;
    glm::dvec3 placedHigh(-std::numeric_limits<double>::max());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        fileLow = glm::min(fileLow, glm::dvec3(plate.part.triangles[i]));
        placedLow = glm::min(placedLow, glm::dvec3(placed[i]));
        placedHigh = glm::max(placedHigh, glm::dvec3(placed[i]));
    }
    const glm::dvec2 shift(placedLow.x - fileLow.x, placedLow.y - fileLow.y);
    const double foot = placedLow.z;
    double finest = std::numeric_limits<double>::infinity();
    for (const auto& entry : program.cutters)
        finest = std::min(finest, entry.second.diameter / 2.0);
    ASSERT_TRUE(std::isfinite(finest)) << where;
    // The most a cut may stand over the opening's floor (the part's foot
    // through it).
    const auto bound = [&](const audit::Opening& o) {
        return foot + o.floor + largestLeave(made) + kFloorTolerance;
    };
    const double margin = finest + 0.5;

    // The highest material the audit finds over the opening, where the
    // finest cutter stands with its whole body inside.
    const auto highestOver = [&](audit::StandingMaterial& material, const audit::Opening& o) {
        const glm::dvec2 low = o.boxLow(), high = o.boxHigh();
        double highest = -std::numeric_limits<double>::infinity();
        for (double y = low.y; y <= high.y; y += material.cell())
            for (double x = low.x; x <= high.x; x += material.cell())
                if (o.inside({x, y}) >= margin)
                    highest = std::max(highest, material.heightAt(x + shift.x, y + shift.y));
        return highest;
    };
    const auto boxOf = [&](const audit::Opening& o, glm::dvec2& low, glm::dvec2& high) {
        low = o.boxLow() + shift;
        high = o.boxHigh() + shift;
    };

    // As made. Every region the verdict names stands there on the audit's
    // material too, over the part (or its foot beside it) by more than
    // the allowance; and over every opening the audit finds standing
    // where the finest cutter reaches, a region is named.
    const verdict::Verdict asMade = judged(text, placed);
    {
        audit::StandingMaterial material(known, finest);
        material.cutAlong(program);
        // The two grids' cells lie apart: the audit is asked round the
        // place named, one cell of each away.
        const double near = asMade.cell + material.cell();
        for (const verdict::Region& region : asMade.regions) {
            double over = -std::numeric_limits<double>::infinity();
            for (double dy = -near; dy <= near + 1e-9; dy += near / 2.0)
                for (double dx = -near; dx <= near + 1e-9; dx += near / 2.0) {
                    const double x = region.at.x + dx, y = region.at.y + dy;
                    over = std::max(over,
                                    material.heightAt(x, y) - std::max(topAt(placed, x, y), foot));
                }
            // The verdict's own rule: above the part by more than the
            // job's smallest allowance and its tolerance.
            EXPECT_GT(over, smallestLeave(made) + verdict::kTolerance)
                << where << ": a region named at X" << region.at.x << " Y" << region.at.y
                << " that the audit finds cut (" << over << " over the part at most)";
        }
        for (std::size_t k = 0; k < plate.openings.size(); ++k) {
            if (!(highestOver(material, plate.openings[k]) > bound(plate.openings[k])))
                continue;
            glm::dvec2 low, high;
            boxOf(plate.openings[k], low, high);
            EXPECT_TRUE(namedOver(asMade, low, high))
                << where << ": opening " << k << " stands on the audit, unnamed" << told(asMade);
        }
        // The cards read the same verdict: green only when it names nothing.
        const bool clean = asMade.regions.empty() && !asMade.operations.front().intoPart &&
                           !asMade.operations.front().cannotCut;
        int green = 0;
        for (const Paths* path : made)
            green += verdictShown(*path) == VerdictShown::Green ? 1 : 0;
        if (clean)
            EXPECT_EQ(green, int(made.size())) << where;
        else
            EXPECT_LT(green, int(made.size())) << where << told(asMade);
        std::printf("[ verdict ] seed %u | %zu regions named, %d of %zu cards green\n", GetParam(),
                    asMade.regions.size(), green, made.size());
    }

    // The cuts over one opening lifted to the stock's top.
    const audit::Opening& lifted = plate.openings.front();
    const std::string unmade = rewritten(program, text, [&](const audit::Move& move) {
        const glm::dvec2 at(move.to[0] - shift.x, move.to[1] - shift.y);
        return lifted.inside(at) > -finest ? std::optional<double>(known.high[2] + 1.0)
                                           : std::optional<double>();
    });
    {
        const audit::ProgramRecord reread = audit::readProgram(unmade);
        audit::StandingMaterial material(known, finest);
        material.cutAlong(reread);
        ASSERT_GT(highestOver(material, lifted), bound(lifted))
            << where << ": the mutation cut it still";
        glm::dvec2 low, high;
        boxOf(lifted, low, high);
        EXPECT_TRUE(namedOver(judged(unmade, placed), low, high))
            << where << ": the lifted opening is not named";
    }

    // One cutting move over the part's top taken 1 mm into it.
    const double partTop = placedHigh.z;
    int broken = -1;
    const std::string gouged = rewritten(program, text, [&](const audit::Move& move) {
        const glm::dvec2 at(move.to[0] - shift.x, move.to[1] - shift.y);
        if (broken >= 0 || move.code != 1 || std::fabs(move.to[2] - partTop) > 0.6)
            return std::optional<double>();
        for (const audit::Opening& opening : plate.openings)
            if (opening.inside(at) > -finest - 1.0)
                return std::optional<double>();
        // Over the part's top, with room for the cutter all round.
        const double room = finest + 1.0;
        for (const glm::dvec2 d : {glm::dvec2(0.0), glm::dvec2(room, 0.0), glm::dvec2(-room, 0.0),
                                   glm::dvec2(0.0, room), glm::dvec2(0.0, -room)})
            if (topAt(placed, move.to[0] + d.x, move.to[1] + d.y) < partTop - 0.01)
                return std::optional<double>();
        broken = move.line;
        return std::optional<double>(partTop - 1.0);
    });
    ASSERT_GE(broken, 0) << where << ": no cut over the part's top";
    const verdict::Verdict red = judged(gouged, placed);
    ASSERT_FALSE(red.operations.empty());
    ASSERT_TRUE(red.operations.front().intoPart) << where;
    EXPECT_LE(red.operations.front().intoPart->line, std::uint64_t(broken)) << where;
    EXPECT_GE(red.operations.front().intoPart->depth, 0.9) << where;
}

TEST_P(VerdictOverFamilies, ReliefPartsWithOpenings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    judgeOverPlate(audit::openingPlate(GetParam(), folder.path().toStdString()));
}

TEST_P(VerdictOverBorePlates, ReliefPartsWithShapedBoresAndAPocket)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    judgeOverPlate(audit::borePlate(GetParam(), folder.path().toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, VerdictOverBorePlates,
                         ::testing::ValuesIn(audit::auditSeeds(1).size() > 1
                                                 ? audit::auditSeeds(1)
                                                 : std::vector<std::uint32_t>{5, 6, 7}));

INSTANTIATE_TEST_SUITE_P(Seeds, VerdictOverFamilies,
                         ::testing::ValuesIn(audit::auditSeeds(1).size() > 1
                                                 ? audit::auditSeeds(1)
                                                 : std::vector<std::uint32_t>{1, 2, 3, 4}));

} // namespace
