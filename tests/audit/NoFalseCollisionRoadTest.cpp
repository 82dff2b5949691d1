// The part-collision warning on the rotary and relief roads, by hand in the
// program's window from a fresh data folder with every value at its
// default, over seeded parts of the families those roads are made for
// (parts of revolution about X on the guided and the custom rotary road,
// height fields lower than, as high as and taller than the default stock). Where the audit finds
// every rapid above the stock or the bar and no cut into the part, neither the card nor the export
// may say the machine cuts into it; a gouge written into the same program is found by the same
// check on the same part.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/audit/RunCases.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/ProgramNumberText.h"
#include "tests/support/TestPaths.h"

#include "simulation/LoadOptions.h"
#include "simulation/PartCollision.h"
#include "workspace/PartCollisionCheck.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CollisionCase
{
    const char* road;
    const char* mode;
    audit::Family family;
    std::uint32_t seed;
};

std::string caseName(const testing::TestParamInfo<CollisionCase>& info)
{
    return std::string(info.param.road) + "_" + audit::familyName(info.param.family) + "_" +
           std::to_string(info.param.seed);
}

// The program with one line added after its first feed move: a straight
// feed to `target`, deep in the part. Its line number is `line`.
std::string withGouge(const std::string& program, const glm::dvec3& target, std::uint64_t& line)
{
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(program);
    std::istringstream in(program);
    std::string out, text;
    std::uint64_t number = 0;
    bool added = false;
    for (std::size_t k = 0; std::getline(in, text); ++k) {
        out += text + "\n";
        ++number;
        if (!added && motions[k] == gcode::LineMotionReader::Motion::Feed) {
            out += "G1 X" + brenwick::test::numberText(target.x) + " Y" +
                   brenwick::test::numberText(target.y) + " Z" +
                   brenwick::test::numberText(target.z) + "\n";
            line = ++number;
            added = true;
        }
    }
    return out;
}

// The case and its part in a line, for a failure's message.
std::string caseWhere(const CollisionCase& c, const audit::FamilyPart& part)
{
    return "seed " + std::to_string(c.seed) + ", family " + audit::familyName(c.family) + " (" +
           part.description + "), road " + c.road;
}

class NoFalseCollision : public auditroad::GuidedRoad,
                         public ::testing::WithParamInterface<CollisionCase>
{
};

TEST_P(NoFalseCollision, NoWarningWhereTheMovesStayOutAndAGougeIsFound)
{
    const CollisionCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    const std::string where = caseWhere(c, part);
    const std::string road = c.road;
    const bool rotary = road == "rotary" || road == "custom4d";
    ASSERT_TRUE(startWithPart(QString::fromUtf8(c.mode), QString::fromStdString(part.file),
                              road != "rotary"))
        << where;
    if (road == "custom4d") {
        // The custom rotary job: its one rotary operation with a library
        // cutter, the fit question's Apply taking the bar that holds the
        // part.
        pressApplyOnFitQuestions(part.triangles);
        ASSERT_TRUE(
            customOperation(QStringLiteral("Rotary Carving"), QStringLiteral("Flat End 3.175 mm")))
            << where;
    } else {
        ASSERT_TRUE(walkToToolpaths()) << where;
    }
    byhand::saveGrab(window, QStringLiteral("toolpaths"));

    Interaction& facade = *Interaction::getInstance();
    const std::vector<glm::vec3> triangles = auditroad::modelTriangles(*design.scene);
    const audit::ModelSolid model(triangles);
    const glm::AABB stock = rotary ? glm::AABB() : facade.getStockAABBInCoord();
    const tridexel::PartSolid machined(
        partcheck::machinedPart(*design.scene, auditroad::project().lst3DModels, stock));
    tridexel::LoadOptions options;
    options.fourAxis = auditroad::project().b4DType;
    options.cylinderStock = rotary;

    // Deep in the part: on the axis's side of the bar at its middle, or a
    // millimetre over the height field's base under its middle.
    const glm::dvec3 low = model.low(), high = model.high();
    const glm::dvec3 deep =
        rotary ? glm::dvec3((low.x + high.x) / 2.0, 0.0, part.maxRadius / 3.0)
               : glm::dvec3((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, low.z + 1.0);
    int clean = 0;
    bool gougeTried = false;
    for (Paths* path : auditroad::operations()) {
        if (!partcheck::machinesPart(*path) || path->getPathState() != PathState::Success)
            continue;
        const std::string kind = path->getPathName().toStdString();
        const std::string program = facade.exportPathsToGcode({path}, false, false);
        std::ofstream(brenwick::test::testOutputDir() + "/" + kind + ".nc") << program;
        ASSERT_FALSE(program.empty()) << where << ", " << kind;
        audit::AuditLimits limits;
        limits.standard.allowance = partcheck::tolerance(*path);
        const audit::AuditReport report = audit::auditProgram(program, &model, limits);
        const bool outside = report.keeps('a') && report.keeps('c');
        std::printf("[ collision ] %s | %u | %s | audit %s | card \"%s\"\n", c.road, c.seed,
                    kind.c_str(), outside ? "outside the part" : report.summary().c_str(),
                    path->getPartCollision().toStdString().c_str());
        if (outside) {
            ++clean;
            EXPECT_TRUE(path->getPartCollision().isEmpty())
                << where << ", " << kind << ": " << path->getPartCollision().toStdString();
            EXPECT_TRUE(facade.operationPartCollision(path).isEmpty())
                << where << ", " << kind << " at export";
        }
        if (gougeTried)
            continue;
        gougeTried = true;
        std::uint64_t line = 0;
        const std::string gouged = withGouge(program, deep, line);
        ASSERT_NE(line, 0u) << where << ", " << kind << ": no feed move to follow";
        const QString found =
            partcheck::finding(gouged, options, machined, partcheck::tolerance(*path));
        EXPECT_FALSE(found.isEmpty()) << where << ", " << kind << ": a feed to (" << deep.x << ", "
                                      << deep.y << ", " << deep.z << ") not found";
    }
    EXPECT_GT(clean, 0) << where << ": no program of the road stayed outside the part"
                        << boxTexts();
    EXPECT_TRUE(gougeTried) << where << ": no program to gouge";
}

INSTANTIATE_TEST_SUITE_P(Roads, NoFalseCollision,
                         ::testing::ValuesIn(audit::runCases<CollisionCase>(
                             {{"rotary", "4-Axis Rotary Carving", audit::Family::Revolution, 1},
                              {"relief", "3-Axis Relief Carving", audit::Family::HeightField, 2}},
                             // In a run of scripts/audit: the custom four-axis road (its
                             // road and part the families' CI case takes too) and more seeds.
                             {{"custom4d", "Custom 4-Axis Machining", audit::Family::Revolution, 2},
                              {"rotary", "4-Axis Rotary Carving", audit::Family::Revolution, 2},
                              {"relief", "3-Axis Relief Carving", audit::Family::HeightField, 4}})),
                         caseName);

// The header's TIME against the moves' own time, summed by the audit
// from the program's words: on the relief road over seeds of every height
// class, and on one program of each other road.
class ReliefHeaderTime : public auditroad::GuidedRoad,
                         public ::testing::WithParamInterface<CollisionCase>
{
};

TEST_P(ReliefHeaderTime, TheHeaderSaysTheTimeOfTheMoves)
{
    const CollisionCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    const std::string road = c.road;
    const std::string where = caseWhere(c, part);
    if (road == "vector2d") {
        ASSERT_TRUE(
            startWithDrawing(QString::fromUtf8(c.mode), QString::fromStdString(part.outline)))
            << where;
        ASSERT_TRUE(walkVectorRoad()) << where;
    } else {
        ASSERT_TRUE(startWithPart(QString::fromUtf8(c.mode), QString::fromStdString(part.file),
                                  road != "rotary"))
            << where;
        ASSERT_TRUE(walkToToolpaths()) << where;
    }
    int timed = 0;
    for (Paths* path : auditroad::operations()) {
        if (path->getPathState() != PathState::Success)
            continue;
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({path}, false, false);
        const audit::ProgramRecord record = audit::readProgram(program);
        const double moves = audit::movesSeconds(record);
        std::printf("[ time ] %s | %u | %s | header %.1f s | moves %.1f s\n", c.road, c.seed,
                    path->getPathName().toStdString().c_str(), record.headerSeconds, moves);
        ASSERT_GE(record.headerSeconds, 0.0) << where << ": the header says no time";
        // The header rounds its seconds; nothing else may part them.
        EXPECT_NEAR(record.headerSeconds, moves, 0.001 * moves + 0.1)
            << where << ", " << path->getPathName().toStdString();
        ++timed;
    }
    EXPECT_GT(timed, 0) << where << ": no program" << boxTexts();
    // The road's job exported whole: one header for every toolpath.
    QList<Paths*> made;
    for (Paths* path : auditroad::operations())
        if (path->getPathState() == PathState::Success)
            made.push_back(path);
    if (made.size() > 1 && road != "rotary") {
        const audit::ProgramRecord job =
            audit::readProgram(Interaction::getInstance()->exportPathsToGcode(made, false, false));
        const double moves = audit::movesSeconds(job);
        std::printf("[ time ] %s | %u | the whole job | header %.1f s | moves %.1f s\n", c.road,
                    c.seed, job.headerSeconds, moves);
        EXPECT_NEAR(job.headerSeconds, moves, 0.001 * moves + 0.1) << where << ", the whole job";
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ReliefHeaderTime,
                         ::testing::ValuesIn(audit::runCases<CollisionCase>(
                             {{"relief", "3-Axis Relief Carving", audit::Family::HeightField, 1}},
                             // In a run of scripts/audit: the other height classes, a mesh, the
                             // rotary road, and the 3D model and 2D roads on the parts their
                             // families' CI cases take (each of whose programs' header time
                             // every family road checks in CI too; the whole job's header
                             // here on the relief's).
                             {{"model3d", "3D Model Machining", audit::Family::Plate, 4},
                              {"vector2d", "2D Vector Machining", audit::Family::Gear, 1},
                              {"relief", "3-Axis Relief Carving", audit::Family::HeightField, 2},
                              {"relief", "3-Axis Relief Carving", audit::Family::HeightField, 3},
                              {"relief", "3-Axis Relief Carving", audit::Family::Mesh, 8},
                              {"rotary", "4-Axis Rotary Carving", audit::Family::Revolution, 1}})),
                         caseName);

} // namespace
