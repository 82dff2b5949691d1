// The program audit over the families of generated parts: each guided road
// taken by hand in the program's window from a fresh data folder with the
// shipped defaults, on parts of the families it is made for, every program
// it writes exported and audited against the stock its header names and
// the part's mesh. A breach fails the test with the seed, the family, the
// road, the operation and the first offending line, unless the combination
// is one of the pending ones (PendingCombinations.h), whose owners mend it.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/PendingCombinations.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/support/TestPaths.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct RoadCase
{
    const char* road;
    const char* mode;
    audit::Family family;
    std::uint32_t seed;
};

void PrintTo(const RoadCase& c, std::ostream* out)
{
    *out << c.road << "/" << audit::familyName(c.family) << "/" << c.seed;
}

std::vector<RoadCase> roadCases()
{
    const struct
    {
        const char* road;
        const char* mode;
        audit::Family family;
    } roads[] = {
        {"rotary", "4-Axis Rotary Carving", audit::Family::Revolution},
        {"relief", "3-Axis Relief Carving", audit::Family::HeightField},
        {"relief", "3-Axis Relief Carving", audit::Family::Gear},
        {"model3d", "3D Model Machining", audit::Family::Plate},
    };
    std::vector<RoadCase> cases;
    for (const auto& road : roads)
        for (std::uint32_t seed : audit::auditSeeds(2))
            cases.push_back({road.road, road.mode, road.family, seed});
    return cases;
}

std::string figure(double value)
{
    if (std::isnan(value))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string kindName(const Paths& path)
{
    return path.getPathName().toStdString();
}

class ProgramAuditFamilies : public auditroad::GuidedRoad,
                             public ::testing::WithParamInterface<RoadCase>
{
};

TEST_P(ProgramAuditFamilies, EveryProgramKeepsTheRules)
{
    const RoadCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    const std::string where = std::string("seed ") + std::to_string(c.seed) + ", family " +
                              audit::familyName(c.family) + " (" + part.description + "), road " +
                              c.road;
    // The four-axis road takes the part itself; the others work on the
    // selection.
    const bool pick = std::string(c.road) != "rotary";
    ASSERT_TRUE(startWithPart(QString::fromUtf8(c.mode), QString::fromStdString(part.file), pick))
        << where;
    // A road that stops on its way is a finding of its own (rule "r"); the
    // stages it made are audited all the same.
    if (const testing::AssertionResult walked = walkToToolpaths(); !walked) {
        const audit::Pending* pending =
            audit::pendingFor(c.road, audit::familyName(c.family), "", 'r');
        // One line: the last thing the road said.
        QString said = script.boxes.empty() ? QString() : script.boxes.back().text;
        said.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::printf("[ %s ] seed %u | %s | %s | - | (r) the road stops | %s\n",
                    pending ? "pending" : "BREACH", c.seed, audit::familyName(c.family), c.road,
                    said.toStdString().c_str());
        if (!pending)
            ADD_FAILURE() << where << ": " << walked.message();
        byhand::saveGrab(window, QStringLiteral("road-stop"));
    }
    if (stockFitted)
        std::printf(
            "[ stock ] seed %u | %s | %s | the road asked for a fit: stock typed to %g x %g "
            "x %g\n",
            c.seed, audit::familyName(c.family), c.road, auditroad::project().stStockInfo.length,
            auditroad::project().stStockInfo.width, auditroad::project().stStockInfo.height);
    if (!colletAdvised.isEmpty())
        std::printf("[ collet ] seed %u | %s | %s | the road advised the %s collet\n", c.seed,
                    audit::familyName(c.family), c.road, colletAdvised.toStdString().c_str());

    const audit::ModelSolid model(auditroad::modelTriangles(*design.scene));
    // Finishing leaves the surface within a tenth of a millimetre, and
    // roughing leaves more: no cut goes deeper into the part.
    audit::AuditLimits limits;
    limits.standard.allowance = 0.1;
    for (Paths* path : auditroad::operations()) {
        const std::string kind = kindName(*path);
        if (path->getMapGcodeMeshesUuid().empty() || path->getPathState() != PathState::Success)
            continue; // the road's stop says why
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({path}, false, false);
        std::ofstream(brenwick::test::testOutputDir() + "/" + kind + ".nc") << program;
        ASSERT_FALSE(program.empty()) << where << ", operation " << kind;
        const audit::AuditReport report = audit::auditProgram(program, &model, limits);
        const audit::AuditFigures& f = report.figures;
        std::printf("[ audit ] %s | %s | %u | %s | rapid %s | bottom %s | gouge %s | profile %s | "
                    "time %s / %s\n",
                    c.road, audit::familyName(c.family), c.seed, kind.c_str(),
                    figure(f.lowestLateralRapidAboveTop).c_str(),
                    figure(f.deepestCutAboveBottom).c_str(), figure(f.largestGouge).c_str(),
                    figure(f.profileDepthOverLowest).c_str(), figure(f.headerSeconds).c_str(),
                    figure(f.movesSeconds).c_str());
        for (const audit::Breach& breach : report.breaches) {
            const audit::Pending* pending =
                audit::pendingFor(c.road, audit::familyName(c.family), kind, breach.rule);
            std::printf("[ %s ] seed %u | %s | %s | %s | (%c) %s | line %d: %s\n",
                        pending ? "pending" : "BREACH", c.seed, audit::familyName(c.family), c.road,
                        kind.c_str(), breach.rule, breach.what.c_str(), breach.line,
                        breach.text.c_str());
            if (!pending)
                ADD_FAILURE() << where << ", operation " << kind << ": (" << breach.rule << ") "
                              << breach.what << "; first at line " << breach.line << ": "
                              << breach.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ProgramAuditFamilies, ::testing::ValuesIn(roadCases()),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             return std::string(info.param.road) + "_" +
                                    audit::familyName(info.param.family) + "_" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
