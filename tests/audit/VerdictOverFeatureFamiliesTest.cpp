// The job's one verdict over seeded families of features that the
// operations' own generators make on a headless workspace, each card's
// verdict checked against the audit's own reckoning, which shares no code
// with the replay: its own reading of the exported programs and its own
// solid test.
//
// - Blind tapped holes: a block with blind holes of a tap size, threaded by
//   the 3D thread with no drill before it, after a 2D drill stopped short
//   of the thread's depth, or after the 3D drill down the whole hole. Where
//   the audit finds the thread mill's core (inside the teeth's minor
//   diameter) in material no drill took out, the thread's card is red and
//   names its core; where it finds none, the card is green, and so is the
//   drill's.
// - Chamfers beside concave edges: an L of a base and an upright, the
//   base's top cleared by a 2D pocket, then a 3D chamfer of a picked flat
//   face, calculated as its card does: the base's top (its outline runs
//   along the concave edge at the upright's foot) or the upright's top
//   (convex edges only). Where the audit finds the V-bit's body above its
//   cone inside the upright (its cone at the upright's face always brings
//   the body over the upright, which stands taller than the cone), the
//   chamfer's card is red; where it finds the whole tool clear of the
//   upright but for the cone on the edges it chamfers, green.

#include "tests/audit/AuditProgram.h"
#include "tests/audit/SharpBlock.h"
#include "tests/support/FacadeView.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "model/Chamfer3DPath.h"
#include "model/Coordinates.h"
#include "model/Depth.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/OperationVerdict.h"
#include "model/Pocket2DPath.h"
#include "model/SafePosition.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/OperationCalculation.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The verdict's stated tolerance, and how far past it either way the
// audit must find a case before it asks the verdict anything of it: the
// two measure on grids of their own.
constexpr double kTolerance = 0.1;
constexpr double kMargin = 0.1;

// A widget application: the card's calculation may say a note in a box.
void ensureFamilyApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "verdict-over-features";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A metric coarse thread and its tap drill.
struct TapSize
{
    double nominal, pitch, drill;
};
constexpr TapSize kTaps[] = {{4.0, 0.7, 3.3}, {5.0, 0.8, 4.2}, {6.0, 1.0, 5.0}, {8.0, 1.25, 6.8}};

enum class Pilot { None, Short, Full };

const char* pilotName(Pilot pilot)
{
    return pilot == Pilot::None    ? "no drill"
           : pilot == Pilot::Short ? "a short drill"
                                   : "a full drill";
}

// A seeded block with its top at z 0 and one or two blind holes of a tap
// size, each to a flat floor.
struct TappedBlock
{
    sharpblock::Block block;
    TapSize tap{};
    double shortFraction = 0.5; // of the thread's depth, the short drill's
};

TappedBlock tappedBlock(std::uint32_t seed)
{
    std::mt19937 random(seed * 2654435761u);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    TappedBlock t;
    t.tap = kTaps[seed % 4];
    sharpblock::Block& b = t.block;
    b.length = std::round(between(50.0, 80.0));
    b.width = std::round(between(30.0, 50.0));
    b.height = std::round(between(20.0, 30.0));
    b.foot = -b.height;
    const int holes = 1 + int(random() % 2);
    for (int k = 0; k < holes; ++k) {
        sharpblock::Hole h;
        h.x = (k + 1) * b.length / (holes + 1) + between(-3.0, 3.0);
        h.y = 0.5 * b.width + between(-5.0, 5.0);
        h.diameter = t.tap.drill;
        h.depth = std::round(between(10.0, 16.0));
        b.holes.push_back(h);
    }
    t.shortFraction = between(0.3, 0.7);
    return t;
}

Tool* drillOf(const TapSize& tap)
{
    auto* tool = new Tool();
    tool->setToolName("Tap drill");
    tool->setToolType(static_cast<int32_t>(ToolType::Drill));
    tool->setDiameter(tap.drill);
    tool->setAngle(118.0);
    tool->setHalfAngle(59.0);
    tool->setFluteLength(40.0);
    tool->setShoulderLength(40.0);
    tool->setStickoutLength(50.0);
    tool->setStepDown(1.0);
    tool->setFeedrate(300);
    tool->setPlungeFeedrate(200);
    tool->setToolNumber(1);
    return tool;
}

Tool* threadMillOf(const TapSize& tap)
{
    auto* tool = new Tool();
    tool->setToolName("Thread mill");
    tool->setToolType(static_cast<int32_t>(ToolType::Thread));
    tool->setDiameter(std::round(7.0 * tap.drill) / 10.0);
    tool->setHandleDiameter(tool->getDiameter());
    tool->setThreadSpecification(tap.nominal);
    tool->setPitch(tap.pitch);
    tool->setDrillDiameter(tap.drill);
    tool->setFluteLength(30.0);
    tool->setShoulderLength(30.0);
    tool->setStickoutLength(40.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    tool->setToolNumber(2);
    return tool;
}

// A circle drawn on the block's top (z 0), as the 2D operations take it.
Mesh* drawnCircle(double x, double y, double radius)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    constexpr int kSides = 120;
    for (int k = 0; k < kSides; ++k)
        for (const int at : {k, (k + 1) % kSides}) {
            const double a = 2.0 * kPi * at / kSides;
            geometry->position.data.push_back(
                glm::vec3(float(x + radius * std::cos(a)), float(y + radius * std::sin(a)), 0.0f));
        }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// The audit's look at the stock a drill program leaves: each plunge of a
// drill a bore of its diameter down to its tip, with its point's cone
// below standing as metal, or taken out with the rest (the replay reads a
// drill as a flat end to its tip: what it names lies between the two).
class DrilledStock
{
public:
    DrilledStock(double top, bool pointed) : top_(top), pointed_(pointed) {}

    void drillAlong(const audit::ProgramRecord& program)
    {
        for (const audit::Move& move : program.moves) {
            const auto cutter = program.cutters.find(move.tool);
            if (move.code != 1 || cutter == program.cutters.end())
                continue;
            const bool plunge =
                std::hypot(move.to[0] - move.from[0], move.to[1] - move.from[1]) < 1e-6;
            if (!plunge || move.to[2] >= top_)
                continue;
            const double half = 0.5 * cutter->second.angle * kPi / 180.0;
            bores_.push_back({move.to[0], move.to[1], move.to[2], 0.5 * cutter->second.diameter,
                              pointed_ && half > 0.0 ? std::tan(half) : 0.0});
        }
    }

    // The material's top over (x, y).
    double topAt(double x, double y) const
    {
        double top = top_;
        for (const Bore& b : bores_) {
            const double r = std::hypot(x - b.x, y - b.y);
            if (r <= b.radius)
                top = std::min(top, b.tipZ + (b.slope > 0.0 ? r / b.slope : 0.0));
        }
        return top;
    }

private:
    struct Bore
    {
        double x, y, tipZ, radius, slope;
    };
    double top_;
    bool pointed_;
    std::vector<Bore> bores_;
};

// How deep the audit finds a thread mill's core in material: the deepest
// over its program's feed moves, sampled every 0.05 mm, of the material's
// top over the core's disc above the tip, and the first line where that is
// more than `beyond`.
struct CoreFinding
{
    double deepest = 0.0;
    int firstLine = 0;
    double firstDepth = 0.0;
};

CoreFinding coreInMaterial(const audit::ProgramRecord& thread, const DrilledStock& stock,
                           double beyond)
{
    CoreFinding found;
    for (const audit::Move& move : thread.moves) {
        const auto cutter = thread.cutters.find(move.tool);
        if (move.code < 1 || cutter == thread.cutters.end())
            continue;
        const double core = 0.5 * cutter->second.minorDiameter;
        if (!(core > 0.0))
            continue;
        const double length = std::hypot(move.to[0] - move.from[0], move.to[1] - move.from[1],
                                         move.to[2] - move.from[2]);
        const int steps = std::max(1, int(std::ceil(length / 0.05)));
        double deepest = 0.0;
        for (int s = 0; s <= steps; ++s) {
            const double f = double(s) / steps;
            const double x = move.from[0] + f * (move.to[0] - move.from[0]);
            const double y = move.from[1] + f * (move.to[1] - move.from[1]);
            const double z = move.from[2] + f * (move.to[2] - move.from[2]);
            for (int ring = 0; ring <= 4; ++ring) {
                const double r = 0.98 * core * ring / 4.0;
                const int around = ring == 0 ? 1 : 12 * ring;
                for (int a = 0; a < around; ++a) {
                    const double t = 2.0 * kPi * a / around;
                    deepest = std::max(deepest,
                                       stock.topAt(x + r * std::cos(t), y + r * std::sin(t)) - z);
                }
            }
        }
        found.deepest = std::max(found.deepest, deepest);
        if (found.firstLine == 0 && deepest > beyond) {
            found.firstLine = move.line;
            found.firstDepth = deepest;
        }
    }
    return found;
}

class VerdictOverFamilies : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    void SetUp() override
    {
        ensureFamilyApplication();
        projects.getProjectInfo().machine.maxFeedRate = 3000.0;
        Interaction::setThumbnailWaitLimit(0);
        scene = app.getScene();
        const std::string work = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
        ASSERT_TRUE(folder.isValid());
        ProjectInfo& info = projects.getProjectInfo();
        // The project owns its work systems.
        system = new Coordinates();
        info.lstCoordinate.insert(info.emCurMachiningAngle, system);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        projects.resetProjectInfo();
    }

    // The block written and loaded, the stock its own size with the work
    // origin at its top front left corner; its STEP model, or null.
    Mesh* load(const sharpblock::Block& b, const std::string& name)
    {
        const std::string file = folder.filePath(QString::fromStdString(name)).toStdString();
        if (!sharpblock::write(b, file))
            return nullptr;
        StockInfo& stock = projects.getProjectInfo().stStockInfo;
        stock.length = b.length;
        stock.width = b.width;
        stock.height = b.height;
        facade.changeGrid(float(b.length), float(b.width), float(b.height), true, true);
        LoadingManager loader;
        const std::vector<Mesh*> loaded =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        if (loaded.size() != 1 || scene->addToCoordinate(loaded.front()) == nullptr)
            return nullptr;
        for (Mesh* child : loaded.front()->children)
            if (child->kind == MeshType::StepModel)
                return child;
        return nullptr;
    }

    void clearOperations()
    {
        const QList<Paths*> held = system->getPath();
        system->setPath({});
        qDeleteAll(held);
    }

    ProjectManager& projects = ProjectManager::getInstance();
    Application app{800, 600};
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    Scene* scene = nullptr;
    QTemporaryDir folder;
    Coordinates* system = nullptr;
};

TEST_P(VerdictOverFamilies, BlindTappedHoles)
{
    const TappedBlock t = tappedBlock(GetParam());
    int red = 0, green = 0;
    for (const Pilot pilot : {Pilot::None, Pilot::Short, Pilot::Full}) {
        const std::string where = "seed " + std::to_string(GetParam()) + ", M" +
                                  std::to_string(int(t.tap.nominal)) + ", " + pilotName(pilot);
        SCOPED_TRACE(where);
        Mesh* model = load(t.block, "tapped-" + std::to_string(int(pilot)) + ".step");
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
        std::vector<int32_t> walls;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * t.tap.drill) < 1e-3)
                walls.push_back(r.faceIndex);
        ASSERT_EQ(walls.size(), t.block.holes.size());
        model->selectedFaces = walls;
        model->pickedFace = walls.back();
        Paths::FaceSelectionMap faces;
        faces[model->uuid] = walls;

        auto* thread = new Thread3DPath();
        thread->setType(PathType::Thread3D);
        thread->setPathName(QStringLiteral("Thread the holes"));
        thread->appendTool(threadMillOf(t.tap));
        thread->setSelectedMeshesUuid({model->uuid});
        thread->setStepMeshFaceSelectionMap(faces);
        // Above the drill's point, so that the full drill's hole takes it.
        thread->offset = -std::ceil(0.5 * t.tap.drill / std::tan(59.0 * kPi / 180.0) + 0.5);
        SafePosition safe;
        safe.setSafeZ(10.0);
        safe.setStartZ(10.0);
        thread->setSafePosition(safe);

        Paths* drill = nullptr;
        if (pilot == Pilot::Full) {
            auto* drill3D = new Drill3DPath();
            drill3D->setType(PathType::Drill3D);
            drill3D->setPathName(QStringLiteral("Drill the holes"));
            drill3D->appendTool(drillOf(t.tap));
            drill3D->setSelectedMeshesUuid({model->uuid});
            drill3D->setStepMeshFaceSelectionMap(faces);
            system->setPath({drill3D, thread});
            ASSERT_EQ(facade.generate3DDrillPath(drill3D, false), 0);
            drill = drill3D;
        } else {
            // The thread made while no drill of the job makes its holes,
            // as when the drill's card was refused.
            system->setPath({thread});
        }
        ASSERT_EQ(facade.generate3DThreadPath(thread, false), 0);
        thread->setPathState(PathState::Success);
        const audit::ProgramRecord threaded =
            audit::readProgram(facade.exportPathsToGcode({thread}, false, false));
        ASSERT_TRUE(threaded.problems.empty());
        double threadBottom = 0.0;
        for (const audit::Move& move : threaded.moves)
            if (move.code >= 1)
                threadBottom = std::min(threadBottom, move.to[2]);

        if (pilot == Pilot::Short) {
            // A 2D drill on circles over the holes, typed short of the thread.
            std::vector<std::string> circles;
            for (const sharpblock::Hole& h : t.block.holes) {
                Mesh* circle = drawnCircle(h.x, h.y, 0.5 * t.tap.drill);
                ASSERT_NE(scene->addToCoordinate(circle), nullptr);
                circles.push_back(circle->uuid);
            }
            auto* drill2D = new Drill2DPath();
            drill2D->setType(PathType::Drill2D);
            drill2D->setPathName(QStringLiteral("Drill the drawn holes"));
            drill2D->appendTool(drillOf(t.tap));
            drill2D->setSelectedMeshesUuid(circles);
            drill2D->setDepth(Depth(0.0, std::round(-t.shortFraction * threadBottom)));
            system->setPath({drill2D, thread});
            ASSERT_EQ(facade.generate2DDrillPath(drill2D), 0);
            drill = drill2D;
        }

        QList<Paths*> job;
        if (drill) {
            drill->setPathState(PathState::Success);
            job << drill;
        }
        job << thread;
        facade.judgeJob(job);

        DrilledStock flat(0.0, false), pointed(0.0, true);
        double drillBottom = 0.0;
        if (drill) {
            const audit::ProgramRecord drilled =
                audit::readProgram(facade.exportPathsToGcode({drill}, false, false));
            ASSERT_TRUE(drilled.problems.empty());
            flat.drillAlong(drilled);
            pointed.drillAlong(drilled);
            for (const audit::Move& move : drilled.moves)
                if (move.code >= 1)
                    drillBottom = std::min(drillBottom, move.to[2]);
        }
        const CoreFinding core = coreInMaterial(threaded, flat, kTolerance + kMargin);
        const CoreFinding withPoint = coreInMaterial(threaded, pointed, kTolerance + kMargin);
        std::printf("[ verdict ] %s | drill to %.2f, thread to %.2f, core %.2f deep in material "
                    "at most, thread card: %s\n",
                    where.c_str(), drillBottom, threadBottom, core.deepest,
                    verdictSentence(*thread).toStdString().c_str());

        if (drill) {
            EXPECT_EQ(verdictShown(*drill), VerdictShown::Green)
                << verdictSentence(*drill).toStdString();
        }
        if (core.firstLine > 0) {
            ++red;
            ASSERT_EQ(verdictShown(*thread), VerdictShown::Red);
            const QString said = verdictSentence(*thread);
            EXPECT_TRUE(said.contains(QStringLiteral("the thread mill's core")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("line %1 ").arg(core.firstLine)))
                << said.toStdString() << " (the audit's first line " << core.firstLine << ")";
            // As deep as the audit finds it, between the drill's point
            // taken out and left standing.
            const QRegularExpressionMatch depth =
                QRegularExpression(QStringLiteral("meets ([0-9.]+) mm")).match(said);
            ASSERT_TRUE(depth.hasMatch()) << said.toStdString();
            EXPECT_GE(depth.captured(1).toDouble(), core.deepest - kMargin) << said.toStdString();
            EXPECT_LE(depth.captured(1).toDouble(), withPoint.deepest + kMargin)
                << said.toStdString();
            const QStringList findings = verdictFindings(job);
            ASSERT_EQ(findings.size(), 1);
            EXPECT_TRUE(findings.front().startsWith(thread->getPathName()))
                << findings.front().toStdString();
        } else if (withPoint.deepest < kTolerance - kMargin / 2.0) {
            ++green;
            EXPECT_EQ(verdictShown(*thread), VerdictShown::Green)
                << verdictSentence(*thread).toStdString();
        }
        // The family asks what it means to: no drill and a short one leave
        // the core in material, a full drill does not.
        EXPECT_EQ(core.firstLine > 0, pilot != Pilot::Full) << core.deepest;
        clearOperations();
    }
    EXPECT_EQ(red, 2);
    EXPECT_EQ(green, 1);
}

// An L of a base and an upright, its top at z 0: the block with a
// shoulder along its right end down to the base's top.
struct LBlock
{
    sharpblock::Block block;
    double chamferDepth = 1.0;
    double baseTop() const { return -block.shoulderDepth; }
};

LBlock lBlock(std::uint32_t seed)
{
    std::mt19937 random(seed * 40503u + 17u);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    LBlock l;
    sharpblock::Block& b = l.block;
    b.length = std::round(between(50.0, 80.0));
    b.width = std::round(between(30.0, 50.0));
    b.height = std::round(between(16.0, 24.0));
    b.foot = -b.height;
    b.shoulderWidth = std::round(between(0.55, 0.75) * b.length);
    b.shoulderDepth = b.height - std::round(between(4.0, 8.0));
    l.chamferDepth = std::round(between(5.0, 15.0)) / 10.0;
    return l;
}

Tool* vBitOf()
{
    auto* tool = new Tool();
    tool->setToolName("V-bit 60");
    tool->setToolType(static_cast<int32_t>(ToolType::VBit));
    tool->setDiameter(6.0);
    tool->setHandleDiameter(6.0);
    tool->setAngle(60.0);
    tool->setHalfAngle(30.0);
    tool->setTipDiameter(0.2);
    tool->setFluteLength(10.0);
    tool->setShoulderLength(10.0);
    tool->setStickoutLength(20.0);
    tool->setStepDown(1.0);
    tool->setFeedrate(800);
    tool->setPlungeFeedrate(200);
    tool->setToolNumber(3);
    return tool;
}

Tool* endMillOf()
{
    auto* tool = new Tool();
    tool->setToolName("Flat 6");
    tool->setToolType(static_cast<int32_t>(ToolType::FlatEnd));
    tool->setDiameter(6.0);
    tool->setHandleDiameter(6.0);
    tool->setFluteLength(30.0);
    tool->setShoulderLength(30.0);
    tool->setStickoutLength(40.0);
    tool->setStepDown(3.0);
    tool->setStepOver(40.0);
    tool->setFeedrate(800);
    tool->setPlungeFeedrate(200);
    tool->setToolNumber(4);
    return tool;
}

// A rectangle drawn on the block's top (z 0).
Mesh* drawnRectangle(double x0, double y0, double x1, double y1)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    const glm::vec3 corners[] = {{float(x0), float(y0), 0.0f},
                                 {float(x1), float(y0), 0.0f},
                                 {float(x1), float(y1), 0.0f},
                                 {float(x0), float(y1), 0.0f}};
    for (int k = 0; k < 4; ++k) {
        geometry->position.data.push_back(corners[k]);
        geometry->position.data.push_back(corners[(k + 1) % 4]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// How far the audit finds a V-bit's body (above its cone, as wide as the
// bit) inside the upright: the deepest, over the chamfer's feed moves
// sampled every 0.05 mm, of the upright's top above the body's bottom
// where the body's disc overlaps the upright's footprint by more than
// `overlap`. The cone's height is the audit's own: the bit's radius less
// its tip's over the tangent of its half angle.
double bodyInUpright(const audit::ProgramRecord& chamfer, const glm::dvec2& low,
                     const glm::dvec2& high, double top, double overlap)
{
    double deepest = 0.0;
    for (const audit::Move& move : chamfer.moves) {
        const auto cutter = chamfer.cutters.find(move.tool);
        if (move.code < 1 || cutter == chamfer.cutters.end())
            continue;
        const audit::CutterRecord& bit = cutter->second;
        const double radius = 0.5 * bit.diameter;
        const double cone =
            (radius - 0.5 * bit.tipDiameter) / std::tan(0.5 * bit.angle * kPi / 180.0);
        const double length = std::hypot(move.to[0] - move.from[0], move.to[1] - move.from[1],
                                         move.to[2] - move.from[2]);
        const int steps = std::max(1, int(std::ceil(length / 0.05)));
        for (int s = 0; s <= steps; ++s) {
            const double f = double(s) / steps;
            const double x = move.from[0] + f * (move.to[0] - move.from[0]);
            const double y = move.from[1] + f * (move.to[1] - move.from[1]);
            const double z = move.from[2] + f * (move.to[2] - move.from[2]);
            const double dx = std::max({low.x - x, 0.0, x - high.x});
            const double dy = std::max({low.y - y, 0.0, y - high.y});
            if (std::hypot(dx, dy) < radius - overlap)
                deepest = std::max(deepest, top - (z + cone));
        }
    }
    return deepest;
}

TEST_P(VerdictOverFamilies, ChamfersBesideConcaveEdges)
{
    const LBlock l = lBlock(GetParam());
    const sharpblock::Block& b = l.block;
    const double right = b.topRight(); // the upright's inner face
    int red = 0, green = 0;
    for (const bool baseTop : {true, false}) {
        const std::string where =
            "seed " + std::to_string(GetParam()) + ", " + std::to_string(int(b.length)) + " x " +
            std::to_string(int(b.width)) + " x " + std::to_string(int(b.height)) +
            (baseTop ? ", the base's top chamfered" : ", the upright's top chamfered");
        SCOPED_TRACE(where);
        Mesh* model = load(b, std::string("l-block-") + (baseTop ? "base" : "upright") + ".step");
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
        const double faceZ = baseTop ? l.baseTop() : 0.0;
        std::vector<int32_t> picked;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (std::abs(r.zMin - faceZ) < 1e-3 && std::abs(r.zMax - faceZ) < 1e-3 &&
                (r.centroid.x > right) == baseTop)
                picked.push_back(r.faceIndex);
        ASSERT_EQ(picked.size(), 1u);
        model->selectedFaces = picked;
        model->pickedFace = picked.front();
        Paths::FaceSelectionMap faces;
        faces[model->uuid] = picked;

        // The base's top cleared first, out past the block's open sides.
        Mesh* shoulder = drawnRectangle(right, -5.0, b.length + 5.0, b.width + 5.0);
        ASSERT_NE(scene->addToCoordinate(shoulder), nullptr);
        auto* pocket = new Pocket2DPath();
        pocket->setType(PathType::Pocket2D);
        pocket->setPathName(QStringLiteral("Clear the base"));
        pocket->appendTool(endMillOf());
        pocket->setSelectedMeshesUuid({shoulder->uuid});
        pocket->setDepth(Depth(0.0, b.shoulderDepth));

        auto* chamfer = new Chamfer3DPath();
        chamfer->setType(PathType::Chamfer3D);
        chamfer->setPathName(QStringLiteral("Chamfer the edges"));
        chamfer->appendTool(vBitOf());
        chamfer->setSelectedMeshesUuid({model->uuid});
        chamfer->setStepMeshFaceSelectionMap(faces);
        chamfer->setChooseType(1);
        chamfer->getDepth()->setEndDepth(l.chamferDepth);
        SafePosition safe;
        safe.setSafeZ(10.0);
        safe.setStartZ(10.0);
        chamfer->setSafePosition(safe);
        system->setPath({pocket, chamfer});

        ASSERT_EQ(facade.generate2DPocketPath(pocket), 0);
        pocket->setPathState(PathState::Success);
        QStringList refusals;
        ASSERT_EQ(OperationCalculation(nullptr, &facade, &refusals).calculate(chamfer), 0)
            << refusals.join(QLatin1Char('\n')).toStdString();
        chamfer->setPathState(PathState::Success);
        const QList<Paths*> job = {pocket, chamfer};
        facade.judgeJob(job);

        const audit::ProgramRecord chamfered =
            audit::readProgram(facade.exportPathsToGcode({chamfer}, false, false));
        ASSERT_TRUE(chamfered.problems.empty());
        // It chamfers: its cone goes below the face it was asked for.
        ASSERT_TRUE(
            std::any_of(chamfered.moves.begin(), chamfered.moves.end(),
                        [&](const audit::Move& m) { return m.code >= 1 && m.to[2] < faceZ; }));
        const double inUpright =
            bodyInUpright(chamfered, {0.0, 0.0}, {right, b.width}, 0.0, kMargin);
        std::printf("[ verdict ] %s | the body %.2f into the upright at most, chamfer card: "
                    "%s\n",
                    where.c_str(), inUpright, verdictSentence(*chamfer).toStdString().c_str());
        EXPECT_NE(verdictShown(*pocket), VerdictShown::Red)
            << verdictSentence(*pocket).toStdString();
        if (inUpright > kTolerance + kMargin) {
            ++red;
            EXPECT_EQ(verdictShown(*chamfer), VerdictShown::Red);
            EXPECT_TRUE(verdictSentence(*chamfer).contains(
                QStringLiteral("the cutter's body above its cone")))
                << verdictSentence(*chamfer).toStdString();
            const QStringList findings = verdictFindings(job);
            ASSERT_FALSE(findings.isEmpty());
            EXPECT_TRUE(findings.back().startsWith(chamfer->getPathName()))
                << findings.back().toStdString();
        } else if (inUpright < kTolerance - kMargin / 2.0) {
            ++green;
            EXPECT_EQ(verdictShown(*chamfer), VerdictShown::Green)
                << verdictSentence(*chamfer).toStdString();
        }
        clearOperations();
    }
    // The base's top takes the concave edge into its outline; the
    // upright's top has none.
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VerdictOverFamilies, ::testing::Values(11u, 12u, 13u, 14u));

} // namespace
