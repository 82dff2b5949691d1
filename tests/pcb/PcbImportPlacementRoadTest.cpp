// A board's layer archive through the whole road to a drilled Bottom side:
// the archive imported into a PCB project whose Top coordinate sits at the
// top front-left corner of a 100 x 80 x 1.6 stock, the layers placed on
// their sides, the Bottom mirrored about its outline copy's centre, and the
// drill source, mapped to the Bottom by the user (a Shared one is drilled
// from the Top), drilled in the Bottom coordinate and exported; then the
// mirror undone and the holes drilled where the file has them.
//
// By hand: the outline spans x 10..50 in the files. In the Bottom system
// (origin (50, -40, -0.8), X pointing to -X) the copy stands at world
// x = 50 - x, so 0..40 with its centre at 20; the mirror about x = 20
// brings a file x to world x - 10, which the Bottom system reads as
// 60 - x: the holes at 20, 40 and 30 are drilled at 40, 20 and 30.

#include "tests/pcb/PcbProjectFixture.h"

#include "geometry/Aabb.h"
#include "model/Drill2DPath.h"
#include "model/Tool.h"
#include "tests/support/ZipBytes.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "workspace/commands/CommandManager.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace {

using Side = PCBExecutionSide;

const char* const kBoardFiles[] = {"board-top.gtl",    "board-top.gts",    "board-top.gto",
                                   "board-top.gtp",    "board-bottom.gbl", "board.drl",
                                   "board-outline.gko"};

class PcbImportPlacementRoad : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        CommandManager::instance()->clearHistory();
        ProjectInfo& p = project();
        p.stStockInfo.length = 100.0;
        p.stStockInfo.width = 80.0;
        p.stStockInfo.height = 1.6;
        p.emOriginPoint = 0;
        // The Top machining coordinate the PCB wizard starts from.
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &pcbScene);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        // No view draws the job's thumbnail: the export goes on without one.
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
    }
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        PcbProjectFixture::TearDown();
    }

    QString boardArchive()
    {
        QList<ZipBytesEntry> entries;
        for (const char* name : kBoardFiles) {
            QFile file(fixture(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            ZipBytesEntry entry;
            entry.name = QByteArray("board/") + name;
            entry.data = file.readAll();
            entries.append(entry);
        }
        ZipBytesEntry readme;
        readme.name = "readme.txt";
        readme.data = "Board files for the shop.\n";
        ZipBytesEntry fork;
        fork.name = "__MACOSX/._board-top.gtl";
        fork.data = QByteArray("\0\5\26\7", 4);
        entries << readme << fork;
        const QString zip = folder.filePath("board.zip");
        EXPECT_TRUE(writeZipBytes(zip, entries));
        return zip;
    }
    PCBSourceRecord& source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == QString("board/") + name)
                return s;
        ADD_FAILURE() << name;
        return pcb().sources[0];
    }
    QList<Graphics*> layersOf(const char* name)
    {
        return PCBSourceService::graphicsForSource(project(), source(name));
    }

    // The drill source's holes drilled in the Bottom system, as exported.
    std::vector<brenwick::test::ProgramMove> drillBottom()
    {
        Coordinates* bottom = project().lstCoordinate.value(1);
        project().emCurMachiningAngle = 1;
        scene()->activateCoordinate(bottom->getUuid());
        std::vector<std::string> holes;
        for (const Graphics* layer : layersOf("board.drl"))
            for (const std::string& uuid : layer->getMeshesUuidList())
                if (Mesh* group = scene()->getMeshById(uuid))
                    for (const Mesh* hole : group->children)
                        holes.push_back(hole->uuid);
        EXPECT_EQ(holes.size(), 3u);
        Drill2DPath path;
        auto* tool = new Tool();
        tool->setToolName(QStringLiteral("Board cutter"));
        tool->setToolType(1);
        tool->setDiameter(0.8);
        tool->setStepDown(0.5);
        path.appendTool(tool);
        path.setSelectedMeshesUuid(holes);
        path.getDepth()->setStartDepth(0.0);
        path.getDepth()->setEndDepth(1.6);
        EXPECT_EQ(facade.generate2DDrillPath(&path), 0);
        facade.SetGcodeStringToPath(&path);
        const std::string job = facade.exportPathsToGcode({&path}, false, false);
        EXPECT_FALSE(job.empty());
        std::vector<brenwick::test::ProgramMove> plunges;
        for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(job))
            if (move.code != 0 && move.z < 0.0)
                plunges.push_back(move);
        facade.deletePathMeshesFromPaths(&path);
        return plunges;
    }
    static void expectHoles(const std::vector<brenwick::test::ProgramMove>& plunges,
                            const std::vector<std::pair<double, double>>& holes)
    {
        std::vector<bool> drilled(holes.size(), false);
        for (const auto& move : plunges) {
            bool onHole = false;
            for (std::size_t i = 0; i < holes.size(); ++i)
                if (std::fabs(move.x - holes[i].first) <= 0.01 &&
                    std::fabs(move.y - holes[i].second) <= 0.01)
                    onHole = drilled[i] = true;
            EXPECT_TRUE(onHole) << move.line;
        }
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(drilled[i]) << "X" << holes[i].first << " Y" << holes[i].second;
    }

    EngineHeightsGuard heights;
};

} // namespace

TEST_F(PcbImportPlacementRoad, ArchiveToADrilledMirroredBottom)
{
    QStringList messages;
    ASSERT_TRUE(
        PCBSourceService::importFiles(projectRecord(), &pcbScene, {boardArchive()}, &messages));
    ASSERT_EQ(pcb().sources.size(), 7);
    for (const PCBSourceRecord& s : pcb().sources)
        EXPECT_TRUE(s.originalFilePath.startsWith("zip:file://"))
            << s.originalFilePath.toStdString();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Empty files: no drawable geometry was found."));
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("\u2022 readme.txt")));
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    EXPECT_EQ(source("board.drl").sourceSide, PCBSourceSide::SharedMechanical);
    EXPECT_EQ(source("board.drl").executionSide, PCBExecutionSide::Top);
    source("board.drl").sourceSide = PCBSourceSide::Bottom;
    source("board.drl").classificationSource = PCBClassificationSource::User;

    QString error;
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
        << error.toStdString();
    Coordinates* bottom = project().lstCoordinate.value(1, nullptr);
    ASSERT_NE(bottom, nullptr);
    for (const char* name :
         {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp", "board-outline.gko"})
        for (Graphics* layer : layersOf(name))
            EXPECT_TRUE(top->getGraphics().contains(layer)) << name;
    for (const char* name : {"board-bottom.gbl", "board.drl"})
        for (Graphics* layer : layersOf(name))
            EXPECT_TRUE(bottom->getGraphics().contains(layer)) << name;
    const QList<Graphics*> copy = PCBSourceService::graphicsForReference(
        project(), source("board-outline.gko").sharedBottomObjectReference);
    ASSERT_FALSE(copy.isEmpty());
    for (Graphics* layer : copy)
        EXPECT_TRUE(bottom->getGraphics().contains(layer));
    EXPECT_TRUE(pcb().bottomFace.manualMirrorApplied);
    glm::AABB copyBox;
    ASSERT_TRUE(PCBSourceService::layerRootsWorldBounds(copy, scene(), copyBox));
    EXPECT_NEAR(copyBox.getCenter().x, 20.0f, 0.01f);
    EXPECT_NEAR(copyBox.min.x, 0.0f, 0.06f);
    EXPECT_NEAR(copyBox.max.x, 40.0f, 0.06f);

    expectHoles(drillBottom(), {{40.0, 15.0}, {20.0, 15.0}, {30.0, 35.0}});

    facade.undo();
    EXPECT_FALSE(pcb().bottomFace.manualMirrorApplied);
    expectHoles(drillBottom(), {{20.0, 15.0}, {40.0, 15.0}, {30.0, 35.0}});
}
