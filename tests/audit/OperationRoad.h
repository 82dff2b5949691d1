#pragma once
// One operation of a custom project as a user makes it in the program's
// window: "Add Toolpath" and the kind's card until its panel shows,
// Calculate until it is computed or refused, its program exported into the
// test's output folder; and the audit's breaches of a
// program that no owner is mending, as one text.

#include "tests/audit/AuditRoads.h"
#include "tests/audit/PendingCombinations.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/support/TestPaths.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace auditroad {

class OperationRoad : public GuidedRoad
{
protected:
    // "Add Toolpath" and the kind's card, until its panel shows.
    testing::AssertionResult openOperation(const QString& kind, BasePathWgt*& panel,
                                           Paths*& operation)
    {
        return roadsteps::openOperation(design, kind, panel, operation);
    }

    // Calculate, until the operation is computed or refused.
    testing::AssertionResult calculate(BasePathWgt& panel, Paths& operation)
    {
        if (!byhand::click(&panel, QStringLiteral("btnMainCalculate")))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        return testwait::pumpUntil(
            "the operation computed or refused",
            [&] { return operation.getPathState() != PathState::None; }, std::chrono::seconds(120));
    }

    std::string exported(Paths& operation, const std::string& name)
    {
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({&operation}, false, false);
        std::ofstream(brenwick::test::testOutputDir() + "/" + name + ".nc") << program;
        return program;
    }
};

// The breaches of a report that no owner is mending (rule (e), the header's
// time, is the writer's; the pending list names the others), one text.
inline std::string audited(const audit::AuditReport& report, const std::string& what,
                           const char* family = "", const std::string& operation = "")
{
    const audit::AuditFigures& f = report.figures;
    std::printf("[ audit ] %s | rapid %.3f | bottom %.3f | time %.3f / %.3f\n", what.c_str(),
                f.lowestLateralRapidAboveTop, f.deepestCutAboveBottom, f.headerSeconds,
                f.movesSeconds);
    std::string breaches;
    for (const audit::Breach& b : report.breaches) {
        if (b.rule == 'e')
            continue;
        const std::string text = std::string(" (") + b.rule + ") " + b.what + " at line " +
                                 std::to_string(b.line) + ": " + b.text;
        if (audit::pendingFor("holes", family, operation, b.rule)) {
            std::printf("[ pending ] %s |%s\n", what.c_str(), text.c_str());
            continue;
        }
        breaches += text;
    }
    return breaches;
}

} // namespace auditroad
