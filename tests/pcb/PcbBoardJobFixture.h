#pragma once
// The two-sided board on a headless application, ready for its G-code:
// imported, placed and aligned on a 100 x 80 x 1.6 stock through the two
// alignment pages, the PCB test cutter library loaded, and the Design
// page's generation run with each side's job read back as text and as
// moves.
// Links: pcb_workflow, design_page, workspace, render, resources, library.

#include "tests/pcb/PcbAlignmentFixture.h"

#include "geometry/Aabb.h"
#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "pcb/services/toolpath/PCBDrillGroupDetection.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/services/toolpath/PCBLaserStrategy.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "ui/design/OperationCalculation.h"
#include "workspace/commands/CommandManager.h"

#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class PcbBoardJobFixture : public PcbAlignmentFixture
{
protected:
    using Side = PCBExecutionSide;
    using Layer = PCBLayerType;
    using PcbCutterLibrary = pcbtest::PcbCutterLibrary;
    // The job gives coordinates in hundredths: a point may move by half of
    // one on each axis.
    static inline const double kExportRounding = 0.005 * std::sqrt(2.0);

    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        CommandManager::instance()->clearHistory();
        ProjectInfo& p = project();
        p.emOriginPoint = 0;
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &pcbScene);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
        library = std::make_unique<PcbCutterLibrary>();
        PcbCutterLibrary::useForStock(p);
    }
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        library.reset();
        PcbAlignmentFixture::TearDown();
    }

    PCBLayerStrategyInfo& process(Layer type, Side side, const char* file)
    {
        PCBLayerStrategyInfo info;
        info.strategyId = QStringLiteral("p%1").arg(pcb().layerStrategies.size());
        info.layerType = type;
        info.executionSide = side;
        info.machiningEnabled = true;
        if (file)
            info.sourceIds = QStringList{sourceNamed(file)->sourceId};
        pcb().layerStrategies.append(info);
        return pcb().layerStrategies.last();
    }
    struct Move : brenwick::test::ProgramMove
    {
        int tool = 0; // the tool number in force
    };
    // The job of `paths` in the coordinate `index`, each move with the tool
    // number the job had called for it.
    // The exported job of `paths` in the coordinate `index`.
    std::string jobText(const QList<Paths*>& paths, int index)
    {
        Coordinates* system = project().lstCoordinate.value(index);
        EXPECT_NE(system, nullptr);
        if (!system)
            return {};
        project().emCurMachiningAngle = index;
        scene()->activateCoordinate(system->getUuid());
        for (Paths* path : paths)
            facade.SetGcodeStringToPath(path);
        return facade.exportPathsToGcode(paths, false, false);
    }
    // The whole job of the machining side `index` (0 Top, 1 Bottom).
    std::string sideJob(int index)
    {
        Coordinates* system = project().lstCoordinate.value(index);
        EXPECT_NE(system, nullptr);
        return system ? jobText(system->getPath(), index) : std::string();
    }
    std::vector<Move> jobOf(const QList<Paths*>& paths, int index)
    {
        const std::string job = jobText(paths, index);
        EXPECT_FALSE(job.empty());
        const std::vector<brenwick::test::ProgramMove> moves = brenwick::test::programMoves(job);
        std::vector<Move> out;
        const QRegularExpression toolWord("(^|\\s)T(\\d+)");
        int tool = 0;
        std::size_t next = 0;
        for (const QString& line : QString::fromStdString(job).split('\n')) {
            const QRegularExpressionMatch m = toolWord.match(line);
            if (m.hasMatch())
                tool = m.captured(2).toInt();
            if (next < moves.size() && line.trimmed().toStdString() == moves[next].line) {
                Move move;
                static_cast<brenwick::test::ProgramMove&>(move) = moves[next++];
                move.tool = tool;
                out.push_back(move);
            }
        }
        EXPECT_EQ(next, moves.size());
        return out;
    }
    std::vector<Move> jobOf(Paths* path, int index) { return jobOf(QList<Paths*>{path}, index); }

    // The edges of a source's copper in the Top frame.
    std::vector<std::pair<glm::dvec2, glm::dvec2>> copperEdges(const char* file)
    {
        AxisNodeMesh* axis = scene()->getCoordinateById(top->getUuid());
        axis->syncTransform();
        const glm::mat4 toTop = glm::inverse(axis->worldMatrix);
        std::vector<std::pair<glm::dvec2, glm::dvec2>> edges;
        for (Mesh* root : meshesOf(file, Side::Top))
            root->traverse([&](Mesh* mesh) {
                if (!mesh->geometry)
                    return;
                PCBSourceService::syncMeshHierarchy(mesh);
                const std::vector<glm::vec3>& v = mesh->geometry->position.data;
                for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                    const glm::vec4 a = toTop * mesh->worldMatrix * glm::vec4(v[i], 1.0f);
                    const glm::vec4 b = toTop * mesh->worldMatrix * glm::vec4(v[i + 1], 1.0f);
                    edges.emplace_back(glm::dvec2(a.x, a.y), glm::dvec2(b.x, b.y));
                }
            });
        return edges;
    }
    static double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
    {
        const glm::dvec2 d = b - a;
        const double length = d.x * d.x + d.y * d.y;
        const double t =
            length > 0.0 ? std::clamp(((p - a).x * d.x + (p - a).y * d.y) / length, 0.0, 1.0) : 0.0;
        const glm::dvec2 q = a + d * t - p;
        return std::hypot(q.x, q.y);
    }
    static double deepest(const std::vector<Move>& moves)
    {
        double z = 0.0;
        for (const Move& move : moves)
            z = std::min(z, move.z);
        return z;
    }
    // Every plunge at one of `holes` (within 0.01), each hole plunged.
    static void expectPlungesAt(const std::vector<Move>& moves,
                                const std::vector<std::pair<double, double>>& holes)
    {
        std::vector<bool> hit(holes.size(), false);
        for (const Move& move : moves) {
            if (move.code == 0 || move.z >= 0.0)
                continue;
            bool onHole = false;
            for (std::size_t i = 0; i < holes.size(); ++i)
                if (std::fabs(move.x - holes[i].first) <= 0.01 &&
                    std::fabs(move.y - holes[i].second) <= 0.01)
                    onHole = hit[i] = true;
            EXPECT_TRUE(onHole) << move.line;
        }
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(hit[i]) << "X" << holes[i].first << " Y" << holes[i].second;
    }

    // The board's files imported and placed, the pins laid out on the Top
    // alignment page and the Bottom aligned on its page.
    void importAndAlignBoard()
    {
        QStringList files;
        for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                                 "board-bottom.gbl", "board.drl", "board-outline.gko"})
            files << copyOf(name, name);
        importAndAlign(files);
    }
    // The same for the files at `files`, a double-sided board.
    void importAndAlign(const QStringList& files)
    {
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        ASSERT_NO_FATAL_FAILURE(placeAndAlign());
    }
    // The imported double-sided board placed, its pins laid out and its
    // Bottom aligned, as the alignment pages do it.
    void placeAndAlign()
    {
        QString error;
        ASSERT_TRUE(
            PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
            << error.toStdString();
        PCBSourceService::refreshBoardMode(pcb());
        ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
        makePages();
        controller->handlePageChanged(0, Side::Top);
        ASSERT_EQ(pcb().registrationPins.positions.size(), 2);
        stack->setCurrentWidget(bottomPage);
        controller->handlePageChanged(1, Side::Bottom);
        ASSERT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);
    }
    // The processes as the strategy pages set them, arranged in code.
    void arrangeProcessesByHand()
    {
        for (Side side : {Side::Top, Side::Bottom}) {
            const PCBCopperToolRecommendation copper =
                PCBToolRecommendationService::recommendCopperTools(scene(), project(), side, {});
            ASSERT_TRUE(copper.ok) << copper.error.toStdString();
            ASSERT_EQ(copper.toolIds,
                      (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
            process(Layer::Copper, side, side == Side::Top ? "board-top.gtl" : "board-bottom.gbl")
                .parameters["copperToolIds"] = QJsonArray::fromStringList(copper.toolIds);
        }
        PCBLaserStrategy::ensureDefaults(process(Layer::Silkscreen, Side::Top, "board-top.gto"));
        process(Layer::Soldermask, Side::Top, "board-top.gts").toolId =
            PCBToolRecommendationService::recommendToolId(PCBToolRole::SoldermaskRemoval, 0.0);
        // The drill file is Shared: drilled from the Top with the pins.
        process(Layer::Drill, Side::Top, "board.drl");
        process(Layer::Outline, Side::Bottom, "board-outline.gko").toolId =
            PCBToolRecommendationService::recommendToolId(PCBToolRole::OutlineCutting, 0.0);
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
    }
    // The box of `roots` read in the frame of the machining side.
    glm::AABB frameBox(const QList<Mesh*>& roots, Side side)
    {
        Coordinates* system = project().lstCoordinate.value(side == Side::Bottom ? 1 : 0);
        EXPECT_NE(system, nullptr);
        glm::AABB box;
        if (!system)
            return box;
        AxisNodeMesh* axis = scene()->getCoordinateById(system->getUuid());
        axis->syncTransform();
        const glm::mat4 toFrame = glm::inverse(axis->worldMatrix);
        for (Mesh* root : roots)
            root->traverse([&](Mesh* mesh) {
                if (!mesh->geometry)
                    return;
                PCBSourceService::syncMeshHierarchy(mesh);
                for (const glm::vec3& v : mesh->geometry->position.data)
                    box.extend(glm::vec3(toFrame * mesh->worldMatrix * glm::vec4(v, 1.0f)));
            });
        return box;
    }
    // The Design page's run: the generation hooks in its order, each
    // operation computed as the page computes it, the results committed.
    void generate()
    {
        PCBToolpathGeneration generation;
        QString error;
        ASSERT_TRUE(generation.canGenerate(scene(), &error, nullptr, nullptr))
            << error.toStdString();
        ASSERT_TRUE(generation.prepare(&pcbScene, &error)) << error.toStdString();
        QList<Paths*> paths = generation.createPaths(scene(), &error);
        ASSERT_FALSE(paths.isEmpty()) << error.toStdString();
        for (Paths* path : paths) {
            ASSERT_TRUE(generation.activateForPath(path, &pcbScene, &error)) << error.toStdString();
            ASSERT_EQ(OperationCalculation(nullptr, &facade).calculate(path), 0)
                << path->getPathName().toStdString();
        }
        for (Paths* path : paths)
            path->setPathState(PathState(1));
        ASSERT_TRUE(generation.commitPaths(paths, &pcbScene, &error)) << error.toStdString();
    }

    EngineHeightsGuard heights;
    std::unique_ptr<PcbCutterLibrary> library;
};
