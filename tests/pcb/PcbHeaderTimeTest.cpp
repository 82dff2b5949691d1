// The two-sided board's jobs tell the time their moves take: each side's
// header against the moves as the audit counts them (it shares no code with
// the writers), the bottom side's copper, holes and outline among them,
// whatever the PCB builders estimated.

#include "tests/audit/ProgramAudit.h"
#include "tests/pcb/PcbBoardJobFixture.h"

#include <iostream>

namespace {

using PcbHeaderTime = PcbBoardJobFixture;

} // namespace

TEST_F(PcbHeaderTime, EachSidesHeaderTellsItsMovesTime)
{
    ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
    ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
    ASSERT_NO_FATAL_FAILURE(generate());
    for (const int side : {0, 1}) {
        Coordinates* system = project().lstCoordinate.value(side);
        ASSERT_NE(system, nullptr);
        double estimated = 0.0;
        for (const Paths* path : system->getPath())
            estimated += path->getEstimatedProcessingTime();
        const std::string job = sideJob(side);
        audit::ProgramRecord record = audit::readProgram(job);
        // The test machine names no feed ceiling: rapids then run at the
        // 3000 mm/min the Device page times them at.
        ASSERT_EQ(record.maxFeed, 0.0);
        record.maxFeed = 3000.0;
        const double moves = audit::movesSeconds(record);
        ASSERT_GT(moves, 0.0) << side;
        std::cout << "[ header time ] PCB " << (side == 0 ? "top" : "bottom") << ": header "
                  << record.headerSeconds << " s, moves " << moves << " s, the builders' "
                  << estimated << " s\n";
        EXPECT_NEAR(record.headerSeconds, moves, 0.005 * moves) << side;
    }
}
