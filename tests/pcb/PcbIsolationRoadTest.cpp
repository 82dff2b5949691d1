// The copper analyses on a headless application, through the real import
// and placement: the board's outline (x 10..50, y 10..40 in the files,
// world (-40, -30)..(0, 0) on Top) around clearance-top.gtl, two 1.6 mm
// pads at (20, 20) and (21.85, 20). By hand: their edges stand 1.85 - 1.6
// = 0.25 apart, the gap's middle at file (20.925, 20), world (-29.075,
// -20); a 0.2 mm cutter passes through it, 0.3 and 0.4 do not.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "tests/workspace/EngineHeightsGuard.h"

#include <QImage>

namespace {

using Side = PCBExecutionSide;

class PcbIsolationRoad : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        PCBOutlineSelectionTables::reset();
        ProjectInfo& p = project();
        p.stStockInfo.length = 100.0;
        p.stStockInfo.width = 80.0;
        p.stStockInfo.height = 1.6;
        p.emOriginPoint = 0;
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &facade);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
    }
    void TearDown() override
    {
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scope);
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }
    void importAndPlace(const QList<const char*>& names)
    {
        QList<QString> paths;
        for (const char* name : names)
            paths.append(copyOf(name, name));
        QStringList messages;
        ASSERT_TRUE(PCBSourceService::importFiles(&facade, paths, &messages))
            << messages.join('\n').toStdString();
        QString error;
        ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(&facade, &error))
            << error.toStdString();
    }

    EngineHeightsGuard heights;
};

} // namespace

TEST_F(PcbIsolationRoad, TheGapBetweenTwoPadsChoosesTheCutter)
{
    importAndPlace({"board-outline.gko", "clearance-top.gtl"});
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::SingleTop);

    const PCBCopperClearanceAnalysis clearance =
        PCBToolpathGeneration::analyzeCopperClearance(project(), Side::Top, 1.0, 0.0);
    ASSERT_TRUE(clearance.ok) << clearance.error.toStdString();
    EXPECT_NEAR(clearance.minClearanceMm, 0.25, 0.001);
    EXPECT_NEAR(clearance.minClearanceLocation.x, -29.075, 0.01);
    EXPECT_NEAR(clearance.minClearanceLocation.y, -20.0, 0.01);
    EXPECT_EQ(clearance.copperContourCount, 2);

    const PCBCopperToolSuitability suitable = PCBToolpathGeneration::analyzeCopperToolSuitability(
        project(), Side::Top, {0.4, 0.3, 0.2}, 0.0, {});
    ASSERT_TRUE(suitable.ok) << suitable.error.toStdString();
    EXPECT_EQ(suitable.suitableIndex, 2);
}
