// The heights PCB jobs travel at: from the operation default files the PCB
// builders apply, with a clearance of 5 mm and a retract height of 1 mm
// above the board (Z 0 of both sides) where a file gives none above it. On
// a fresh data folder, with the shipped defaults the program installs at
// start and without any, the two-sided board's jobs lift off the board
// before every travel; a project's own defaults set the heights, and the
// strategy pages show the ones the job will use.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "model/DefaultParamFiles.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "pcb/services/toolpath/PCBClearanceHeights.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "tests/model/AppDataSandbox.h"

#include <QJsonDocument>
#include <QLabel>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A default file of the kind with the given heights.
template <typename Operation> QByteArray defaultsWith(PathType type, double safeZ, double startZ)
{
    Operation path;
    path.setType(type);
    SafePosition position;
    position.setSafeZ(safeZ);
    position.setStartZ(startZ);
    path.setSafePosition(position);
    return QJsonDocument(path.toJson()).toJson();
}

class PcbClearanceHeight : public PcbBoardJobFixture
{
protected:
    AppDataSandbox dataFolder;
};

// A data folder as the program finds it, and the heights its jobs get.
struct DataFolder
{
    bool shippedDefaults; // installed as at the program's start
    double clearance;
    double retract;
};

class PcbClearanceHeightOnAFreshFolder : public PcbClearanceHeight,
                                         public ::testing::WithParamInterface<DataFolder>
{
};

} // namespace

TEST_P(PcbClearanceHeightOnAFreshFolder, EveryTravelOfTheBoardsJobsRunsAboveTheBoard)
{
    const DataFolder folder = GetParam();
    if (folder.shippedDefaults) {
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
    ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
    ASSERT_NO_FATAL_FAILURE(generate());

    int operations = 0;
    for (int side : {0, 1}) {
        Coordinates* system = project().lstCoordinate.value(side);
        ASSERT_NE(system, nullptr);
        for (Paths* path : system->getPath()) {
            // The laser's head stays at its focus.
            if (path->getType() == PathType::LaserVector)
                continue;
            ++operations;
            const std::string name = path->getPathName().toStdString();
            EXPECT_DOUBLE_EQ(path->getSafePosition().getSafeZ(), folder.clearance) << name;
            EXPECT_DOUBLE_EQ(path->getSafePosition().getStartZ(), folder.retract) << name;
            const std::vector<Move> moves = jobOf(path, side);
            int travels = 0;
            double highest = -std::numeric_limits<double>::infinity();
            for (const Move& move : moves) {
                if (move.code != 0 || !move.movesPlane)
                    continue;
                ++travels;
                highest = std::max(highest, move.z);
                EXPECT_GE(move.z, folder.retract - 1e-9) << name << ": " << move.line;
            }
            EXPECT_GT(travels, 0) << name;
            EXPECT_DOUBLE_EQ(highest, folder.clearance) << name;
        }
    }
    EXPECT_EQ(operations, 7);
}

INSTANTIATE_TEST_SUITE_P(Defaults, PcbClearanceHeightOnAFreshFolder,
                         ::testing::Values(DataFolder{false, 5.0, 1.0},
                                           DataFolder{true, 10.0, 3.0}),
                         [](const ::testing::TestParamInfo<DataFolder>& info) {
                             return info.param.shippedDefaults ? "ShippedDefaults" : "NoDefaults";
                         });

TEST_F(PcbClearanceHeight, TheOperationDefaultsGiveTheHeights)
{
    struct Case
    {
        double safeZ;
        double startZ;
        double clearance;
        double retract;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {8.0, 3.0, 8.0, 3.0},  // the file's own
        {0.0, 0.0, 5.0, 1.0},  // at the board surface
        {-2.0, 2.0, 5.0, 2.0}, // a clearance below the board
        {4.0, 6.0, 4.0, 4.0},  // a retract above the clearance
        {nan, 0.5, 5.0, 0.5},
    };
    for (const Case& c : cases) {
        dataFolder.writeFile("PrjPathConfig/Pocket2DPath.json",
                             defaultsWith<Pocket2DPath>(PathType::Pocket2D, c.safeZ, c.startZ));
        const PCBClearanceHeights heights = PCBClearance::forType(PathType::Pocket2D);
        EXPECT_DOUBLE_EQ(heights.clearanceMm, c.clearance) << c.safeZ << " " << c.startZ;
        EXPECT_DOUBLE_EQ(heights.retractMm, c.retract) << c.safeZ << " " << c.startZ;
    }

    // The board's operations take their kind's file; a page shows the
    // lowest heights of the kinds.
    dataFolder.writeFile("PrjPathConfig/Pocket2DPath.json",
                         defaultsWith<Pocket2DPath>(PathType::Pocket2D, 8.0, 3.0));
    dataFolder.writeFile("configure/Drill2DPath.json",
                         defaultsWith<Drill2DPath>(PathType::Drill2D, 6.0, 2.5));
    ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
    ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
    ASSERT_NO_FATAL_FAILURE(generate());
    QStringList heights;
    for (const Paths* path : top->getPath())
        if (path->getType() != PathType::LaserVector)
            heights << QStringLiteral("%1 %2/%3")
                           .arg(path->getPathName().section(']', -1).trimmed())
                           .arg(path->getSafePosition().getSafeZ())
                           .arg(path->getSafePosition().getStartZ());
    EXPECT_EQ(heights.join(", ").toStdString(),
              "STEP1_Copper 8/3, STEP3_Solder Mask 8/3, STEP3_Hole Pocket 0.6 mm 8/3, "
              "STEP3_Drill 1 mm 6/2.5, STEP3_Dowel Pins 6/2.5");

    PCBStrategyWidget page(projectRecord(), pageScene());
    page.setContext(pcb().boardMode, Side::Top);
    auto* note = page.findChild<QLabel*>(QStringLiteral("pcbClearanceHeights"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(),
              "Clearance height 5 mm, retract height 1 mm above the board, from the operation "
              "defaults.");
    dataFolder.writeFile("PrjPathConfig/Contour2DPath.json",
                         defaultsWith<Contour2DPath>(PathType::Contour2D, 7.5, 2.5));
    page.refreshFromProject();
    EXPECT_EQ(note->text().toStdString(),
              "Clearance height 6 mm, retract height 2.5 mm above the board, from the operation "
              "defaults.");
}
