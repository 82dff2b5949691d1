// The guided 3-axis relief road, with every value at its default, on flat
// parts thinner than the default block, so that they sit below its top,
// with a bore, or a square hole, a slot and a notch into an edge through
// them (seeded), by hand in the program's window. Every operation the
// road marks computed is followed by the audit's own material model (the
// stock lowered under each cutting move by the cutter's form), and the
// material over every point of an opening that one of the operations'
// cutters fits is cut down to the part's foot within the stock the
// operations leave: a green tick means the part. A road that stops says
// why, and then no tick is green to be judged.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/OpeningPlateFamily.h"
#include "tests/audit/StandingMaterial.h"

#include "model/Relief3DPath.h"
#include "model/Tool.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

namespace {

// What a cut may stand above the floor besides the stock an operation
// leaves: the finishing passes' sampling, and a cell of the material's grid.
constexpr double kFloorTolerance = 0.08;

class GreenMeansPart : public auditroad::GuidedRoad,
                       public ::testing::WithParamInterface<std::uint32_t>
{
};

// The largest stock a computed operation says it leaves on the floors.
double largestLeave(const std::vector<Paths*>& made)
{
    double leave = 0.0;
    for (const Paths* path : made)
        if (const auto* relief = dynamic_cast<const Relief3DPath*>(path))
            for (double each : relief->getMachiningAllowance())
                leave = std::max(leave, each);
    return leave;
}

TEST_P(GreenMeansPart, EveryOpeningACutterFitsIsCutToThePartsFoot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::OpeningPlate plate = audit::openingPlate(GetParam(), folder.path().toStdString());
    const std::string where = "seed " + std::to_string(GetParam()) + ": " + plate.part.description;
    ASSERT_TRUE(startWithPart(QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(plate.part.file), true))
        << where;
    pressApplyOnFitQuestions(plate.part.triangles);
    const testing::AssertionResult walked = walkToToolpaths();
    ASSERT_TRUE(walked) << where << boxTexts();

    std::vector<Paths*> green;
    for (Paths* path : auditroad::operations())
        if (path->getPathState() == PathState::Success && !path->getMapGcodeMeshesUuid().empty())
            green.push_back(path);
    ASSERT_FALSE(green.empty()) << where << boxTexts();
    QList<Paths*> exported;
    for (Paths* path : green)
        exported.push_back(path);
    const audit::ProgramRecord program =
        audit::readProgram(Interaction::getInstance()->exportPathsToGcode(exported, false, false));
    ASSERT_FALSE(program.moves.empty()) << where;

    // The part where the road was asked to place it, in the programs'
    // frame: the generator's own solid moved into the stock.
    const audit::StockRecord known = audit::knownStock(askedStock);
    const std::vector<glm::vec3> placed =
        stockApplied ? appliedPart : audit::placedPart(plate.part.triangles, known, askedPlacement);
    glm::dvec3 fileLow(std::numeric_limits<double>::max()), placedLow = fileLow;
    glm::dvec3 fileHigh(-std::numeric_limits<double>::max()), placedHigh = fileHigh;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        fileLow = glm::min(fileLow, glm::dvec3(plate.part.triangles[i]));
        fileHigh = glm::max(fileHigh, glm::dvec3(plate.part.triangles[i]));
        placedLow = glm::min(placedLow, glm::dvec3(placed[i]));
        placedHigh = glm::max(placedHigh, glm::dvec3(placed[i]));
    }
    // Moved, not turned: the openings move with it.
    ASSERT_NEAR(fileHigh.x - fileLow.x, placedHigh.x - placedLow.x, 1e-3) << where;
    ASSERT_NEAR(fileHigh.y - fileLow.y, placedHigh.y - placedLow.y, 1e-3) << where;
    const glm::dvec2 shift(placedLow.x - fileLow.x, placedLow.y - fileLow.y);
    const double foot = placedLow.z;
    // The family's point: the part sits below the block's top.
    ASSERT_LT(placedHigh.z, known.high[2] - 0.5) << where;

    double finest = std::numeric_limits<double>::infinity();
    for (const auto& entry : program.cutters)
        finest = std::min(finest, entry.second.diameter / 2.0);
    ASSERT_TRUE(std::isfinite(finest)) << where;
    audit::StandingMaterial material(known, finest);
    material.cutAlong(program);
    const double bound = foot + largestLeave(green) + kFloorTolerance;

    // Over each opening, on a grid of the material's cells, every point
    // the narrowest cutter can stand over with its whole body inside.
    const double margin = finest + 2.0 * material.cell();
    int judged = 0;
    for (std::size_t k = 0; k < plate.openings.size(); ++k) {
        const audit::Opening& opening = plate.openings[k];
        const glm::dvec2 low = opening.radius > 0.0 ? opening.centre - opening.radius : opening.low;
        const glm::dvec2 high =
            opening.radius > 0.0 ? opening.centre + opening.radius : opening.high;
        double highest = -std::numeric_limits<double>::infinity();
        glm::dvec2 worst(0.0);
        for (double y = low.y; y <= high.y; y += material.cell())
            for (double x = low.x; x <= high.x; x += material.cell()) {
                if (opening.inside({x, y}) < margin)
                    continue;
                ++judged;
                const double height = material.heightAt(x + shift.x, y + shift.y);
                if (height > highest) {
                    highest = height;
                    worst = {x + shift.x, y + shift.y};
                }
            }
        std::printf("[ opening ] seed %u | %zu | highest %.3f over the foot at %.3f\n", GetParam(),
                    k, highest - foot, foot);
        EXPECT_LE(highest, bound) << where << ": opening " << k << " stands " << highest - foot
                                  << " mm over the part's foot at X" << worst.x << " Y" << worst.y
                                  << boxTexts();
    }
    EXPECT_GT(judged, 0) << where << ": no opening a cutter of the program fits";
    // Every gap takes a cutter: no card names anything left standing.
    for (const Paths* path : green) {
        EXPECT_EQ(path->getLeftStanding().toStdString(), "")
            << where << ", " << path->getPathName().toStdString();
    }
}

// A plate with, besides its openings, a notch narrower than every cutter
// the road chose: the relief goes into it only as far as its cutters fit,
// and the material left there stands under a tick only where the relief's
// card names it (its cutter and the width) and the run says so.
class GreenMeansPartNarrowGap : public auditroad::GuidedRoad,
                                public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(GreenMeansPartNarrowGap, AGapNoCutterFitsIsNamedOnTheCard)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::OpeningPlate plate =
        audit::openingPlate(GetParam(), folder.path().toStdString(), true);
    ASSERT_GE(plate.narrowOpening, 0);
    const audit::Opening& narrow = plate.openings.at(std::size_t(plate.narrowOpening));
    const double width = narrow.high.x - narrow.low.x;
    const std::string where = "seed " + std::to_string(GetParam()) + ": " + plate.part.description;
    ASSERT_TRUE(startWithPart(QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(plate.part.file), true))
        << where;
    pressApplyOnFitQuestions(plate.part.triangles);
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();

    int reliefs = 0;
    for (Paths* path : auditroad::operations()) {
        if (path->getType() != PathType::Relief3D || path->getPathState() != PathState::Success)
            continue;
        ++reliefs;
        const Tool* finest = nullptr;
        for (const Tool* tool : path->getTools())
            if (tool && (!finest || tool->getDiameter() < finest->getDiameter()))
                finest = tool;
        ASSERT_NE(finest, nullptr) << where;
        // The family's point: no cutter of the relief fits the notch.
        ASSERT_GT(finest->getDiameter(), width) << where;
        const QString named = path->getLeftStanding();
        SCOPED_TRACE(path->getPathName().toStdString() + ": " + named.toStdString());
        EXPECT_TRUE(named.contains(QLatin1String("left standing"))) << where;
        EXPECT_TRUE(named.contains(QLatin1Char('"') + finest->getToolName() + QLatin1Char('"')))
            << where;
        EXPECT_TRUE(named.contains(QString::number(finest->getDiameter(), 'f', 3))) << where;
        // And the run says it where the user looks once it is done.
        EXPECT_NE(boxTexts().find(named.toStdString()), std::string::npos) << where << boxTexts();
    }
    EXPECT_GT(reliefs, 0) << where << boxTexts();
}

// The plates (odd seeds) of the family.
INSTANTIATE_TEST_SUITE_P(Seeds, GreenMeansPartNarrowGap, ::testing::Values(1u, 3u));

INSTANTIATE_TEST_SUITE_P(Seeds, GreenMeansPart,
                         ::testing::ValuesIn(audit::auditSeeds(1).size() > 1
                                                 ? audit::auditSeeds(1)
                                                 : std::vector<std::uint32_t>{1, 2, 3, 4}));

} // namespace
