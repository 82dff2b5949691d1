// A 3D thread against the hole the program's own 3D drill makes, over a
// seeded family of STEP blocks with two blind holes (a flat floor or a
// drill's point), drills of points from 60 to 140 degrees and thread
// depths from the whole wall up: the thread's lowest turn stays within the
// depth where the drill still cuts its full diameter, or the thread is
// refused naming the depth it can reach; and that depth, set through the
// End Depth Offset the refusal names, threads.
//
// The drill's full diameter is read from its own exported program (its
// deepest point on the hole's axis) less the point its test record has,
// not from the product's hole measures.

#include "tests/audit/AuditProgram.h"
#include "tests/workspace/ThreadWithinHoleBlock.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "model/Depth.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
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
#include "simulation/MillingTridexel.h"
#include "simulation/SurfaceMesh.h"
#include "simulation/SurfaceUpdate.h"
#include "tests/support/WaitFor.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace threadwithinhole;

constexpr double kPi = 3.14159265358979323846;

void ensureWithinHoleApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "thread-within-hole";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

Tool* drillOf(const Case& c)
{
    auto* tool = new Tool();
    tool->setToolName("Drill under test");
    tool->setToolType(static_cast<int32_t>(ToolType::Drill));
    tool->setDiameter(c.tap.drill);
    tool->setAngle(c.drillPoint);
    tool->setHalfAngle(0.5 * c.drillPoint);
    tool->setFluteLength(60.0);
    tool->setStickoutLength(80.0);
    tool->setStepDown(3.0);
    tool->setFeedrate(300);
    tool->setPlungeFeedrate(200);
    return tool;
}

Tool* threadMillOf(const Case& c)
{
    auto* tool = new Tool();
    tool->setToolName("Thread mill under test");
    tool->setToolType(static_cast<int32_t>(ToolType::Thread));
    tool->setDiameter(0.7 * c.tap.drill);
    tool->setThreadSpecification(c.tap.nominal);
    tool->setPitch(c.tap.pitch);
    tool->setDrillDiameter(c.tap.drill);
    tool->setStickoutLength(80.0);
    tool->setFluteLength(40.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    return tool;
}

// A number as the refusal writes it, whatever the locale.
double number(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The lowest point a program's moves reach within `radius` of (x, y).
double lowestNear(const audit::ProgramRecord& program, double x, double y, double radius)
{
    double lowest = std::numeric_limits<double>::infinity();
    for (const audit::Move& move : program.moves)
        if (std::hypot(move.to[0] - x, move.to[1] - y) <= radius)
            lowest = std::min(lowest, move.to[2]);
    return lowest;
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

Tool* endMillOf(const Case& c)
{
    auto* tool = new Tool();
    tool->setToolName("End mill under test");
    tool->setToolType(static_cast<int32_t>(ToolType::FlatEnd));
    tool->setDiameter(std::round(6.0 * c.tap.drill) / 10.0);
    tool->setFluteLength(60.0);
    tool->setStickoutLength(80.0);
    tool->setStepDown(2.0);
    tool->setStepOver(40.0);
    tool->setFeedrate(800);
    tool->setPlungeFeedrate(200);
    return tool;
}

class ThreadWithinHole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureWithinHoleApplication();
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
        Interaction::setThumbnailWaitLimit(0);
        scene = app.getScene();
        const std::string work = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
        ASSERT_TRUE(folder.isValid());
        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        // The project owns its work systems.
        system = new Coordinates();
        info.lstCoordinate.insert(info.emCurMachiningAngle, system);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
    }

    Mesh* load(const Case& c)
    {
        const std::string file =
            folder.filePath(QStringLiteral("block-%1.step").arg(c.seed)).toStdString();
        if (!writeBlock(c, file))
            return nullptr;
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

    // A 3D drill and a 3D thread card on `model`, holding `faces` (the
    // thread none when empty: its card picked the whole part).
    Drill3DPath* drillCard(const Case& c, const Mesh* model, const Paths::FaceSelectionMap& faces)
    {
        auto* drill = new Drill3DPath();
        drill->setType(PathType::Drill3D);
        drill->setPathName(QStringLiteral("Drill"));
        drill->appendTool(drillOf(c));
        drill->setSelectedMeshesUuid({model->uuid});
        drill->setStepMeshFaceSelectionMap(faces);
        return drill;
    }
    Thread3DPath* threadCard(const Case& c, const Mesh* model, const Paths::FaceSelectionMap& faces)
    {
        auto* thread = new Thread3DPath();
        thread->setType(PathType::Thread3D);
        thread->setPathName(QStringLiteral("Thread"));
        thread->appendTool(threadMillOf(c));
        thread->setSelectedMeshesUuid({model->uuid});
        if (!faces.empty())
            thread->setStepMeshFaceSelectionMap(faces);
        thread->offset = c.threadOffset;
        SafePosition safe;
        safe.setSafeZ(15.0);
        safe.setStartZ(15.0);
        thread->setSafePosition(safe);
        return thread;
    }

    void clearOperations()
    {
        const QList<Paths*> held = system->getPath();
        system->setPath({});
        qDeleteAll(held);
    }

    // The thread generated against the holes some other operation of the
    // program makes, each keeping its full diameter `full[k]` deep (read
    // from that operation's own program): its lowest turn stays within it,
    // or the refusal names the hole, that depth and the offset that
    // reaches it, which then threads.
    void threadAgainst(const Case& c, Thread3DPath* thread, const double full[2], int& threaded,
                       int& refused)
    {
        Interaction& facade = *Interaction::getInstance();
        const auto lowestTurns = [&](double out[2]) {
            const audit::ProgramRecord cut =
                audit::readProgram(facade.exportPathsToGcode({thread}, false, false));
            for (int k = 0; k < 2; ++k)
                out[k] = -lowestNear(cut, c.holes[k].x, c.holes[k].y, 0.5 * c.tap.drill);
        };
        std::string refusal;
        try {
            EXPECT_EQ(facade.generate3DThreadPath(thread, false), 0);
        } catch (const std::invalid_argument& error) {
            refusal = error.what();
        }
        if (refusal.empty()) {
            ++threaded;
            double turn[2];
            lowestTurns(turn);
            for (int k = 0; k < 2; ++k)
                EXPECT_LE(turn[k], full[k] + 1e-3) << "hole " << k;
            return;
        }
        ++refused;
        // The refusal names the hole whose full diameter ends first and the
        // depth the thread can reach there.
        const std::regex reach(R"(in the hole at \(([-0-9.]+), ([-0-9.]+)\).* The thread can )"
                               R"(reach ([0-9.]+) mm: set its End Depth Offset to ([-0-9.]+) )");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(refusal, m, reach)) << refusal;
        const double x = number(m[1]), y = number(m[2]);
        const int k = std::hypot(x - c.holes[0].x, y - c.holes[0].y) < 0.1 ? 0 : 1;
        ASSERT_LT(std::hypot(x - c.holes[k].x, y - c.holes[k].y), 0.1) << refusal;
        EXPECT_NEAR(number(m[3]), full[k], 0.011) << refusal;
        // Refused only where the thread's end lies below that depth.
        EXPECT_GT(c.holes[k].wallDepth + c.threadOffset, full[k]) << refusal;

        // The offset it names threads, to within a hundredth of the reach.
        const std::string named = m[0].str();
        thread->offset = number(m[4]);
        refusal.clear();
        int code = 0;
        try {
            code = facade.generate3DThreadPath(thread, false);
        } catch (const std::invalid_argument& error) {
            refusal = error.what();
        }
        if (refusal.empty() && code == 0) {
            double turn[2];
            lowestTurns(turn);
            for (int h = 0; h < 2; ++h)
                EXPECT_LE(turn[h], full[h] + 1e-3) << "hole " << h;
            EXPECT_GE(turn[k], full[k] - 0.02);
        } else if (refusal.empty()) {
            // The offset is the operation's: it may leave nothing of the
            // other, shallower hole's wall to thread.
            EXPECT_LE(c.holes[1 - k].wallDepth + thread->offset, 1e-3) << "code " << code;
        } else {
            // The other hole may still be the shallower one.
            EXPECT_EQ(refusal.find(named), std::string::npos) << refusal;
        }
    }

    Application app{800, 600};
    Scene* scene = nullptr;
    QTemporaryDir folder;
    Coordinates* system = nullptr;
};

TEST_F(ThreadWithinHole, LowestTurnWithinTheDrillsFullDiameterOrRefusedWithItsReach)
{
    int threaded = 0, refused = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const Case c = seeded(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", point " + std::to_string(c.drillPoint));
        Mesh* model = load(c);
        ASSERT_NE(model, nullptr);
        Interaction& facade = *Interaction::getInstance();
        facade.changeGrid(2000.0f, 200.0f, float(c.height + 5.0), true, true);

        // Both bores' walls are what the user picked for the drill and the
        // thread alike.
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
        std::vector<int32_t> walls;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * c.tap.drill) < 1e-3)
                walls.push_back(r.faceIndex);
        ASSERT_GE(walls.size(), 2u);
        model->selectedFaces = walls;
        model->pickedFace = walls.back();
        Paths::FaceSelectionMap faces;
        faces[model->uuid] = walls;

        Drill3DPath* drill = drillCard(c, model, faces);
        drill->setPathName(QStringLiteral("Drill the taps"));
        Thread3DPath* thread = threadCard(c, model, faces);
        system->setPath({drill, thread});

        ASSERT_EQ(facade.generate3DDrillPath(drill, false), 0);
        const audit::ProgramRecord drilled =
            audit::readProgram(facade.exportPathsToGcode({drill}, false, false));
        ASSERT_TRUE(drilled.problems.empty());
        double full[2];
        for (int k = 0; k < 2; ++k) {
            const double tip = lowestNear(drilled, c.holes[k].x, c.holes[k].y, 0.05);
            ASSERT_TRUE(std::isfinite(tip)) << "hole " << k << " not drilled";
            full[k] = -tip - 0.5 * c.tap.drill / std::tan(0.5 * c.drillPoint * kPi / 180.0);
        }

        threadAgainst(c, thread, full, threaded, refused);
        clearOperations();
    }
    // The family holds both: a thread within its hole and one below it.
    EXPECT_GT(threaded, 0);
    EXPECT_GT(refused, 0);
}

// The same family with the holes made by the program's other kinds: a 2D
// drill on circles drawn over the holes (its point as its record holds
// it), and the bores milled to a flat floor by a 2D pocket on those
// circles. The full diameter is read from each one's own program: the
// drill's deepest point on the axis less its point, the pocket's floor.
TEST_F(ThreadWithinHole, HolesOfTwoDDrillsAndMilledBoresCount)
{
    int threaded = 0, refused = 0;
    for (unsigned seed = 11; seed <= 18; ++seed) {
        for (const bool milled : {false, true}) {
            Case c = seeded(seed);
            // Each block on its own place in the stock.
            if (milled) {
                c.x0 -= 1000.0;
                for (BlindHole& h : c.holes)
                    h.x -= 1000.0;
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + (milled ? ", milled" : ", 2D drill") +
                         ", point " + std::to_string(c.drillPoint));
            std::mt19937 random(seed * 7u + (milled ? 1u : 0u));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            Mesh* model = load(c);
            ASSERT_NE(model, nullptr);
            Interaction& facade = *Interaction::getInstance();
            facade.changeGrid(2000.0f, 200.0f, float(c.height + 5.0), true, true);
            ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
            std::vector<int32_t> walls;
            for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
                if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * c.tap.drill) < 1e-3)
                    walls.push_back(r.faceIndex);
            ASSERT_GE(walls.size(), 2u);
            model->selectedFaces = walls;
            model->pickedFace = walls.back();
            Paths::FaceSelectionMap faces;
            faces[model->uuid] = walls;

            std::vector<std::string> circles;
            for (const BlindHole& h : c.holes) {
                Mesh* circle = drawnCircle(h.x, h.y, 0.5 * c.tap.drill);
                ASSERT_NE(scene->addToCoordinate(circle), nullptr);
                circles.push_back(circle->uuid);
            }
            // Down to somewhere along the shallower wall.
            const double shallower = std::min(c.holes[0].wallDepth, c.holes[1].wallDepth);
            const double depth = shallower - 6.0 * unit(random);
            Paths* maker = nullptr;
            if (milled) {
                auto* pocket = new Pocket2DPath();
                pocket->setType(PathType::Pocket2D);
                pocket->setPathName(QStringLiteral("Mill the bores"));
                pocket->appendTool(endMillOf(c));
                maker = pocket;
            } else {
                auto* drill = new Drill2DPath();
                drill->setType(PathType::Drill2D);
                drill->setPathName(QStringLiteral("Drill the drawn holes"));
                drill->appendTool(drillOf(c));
                maker = drill;
            }
            maker->setSelectedMeshesUuid(circles);
            maker->setDepth(Depth(0.0, depth));
            Thread3DPath* thread = threadCard(c, model, faces);
            system->setPath({maker, thread});

            if (milled) {
                ASSERT_EQ(facade.generate2DPocketPath(dynamic_cast<Pocket2DPath*>(maker)), 0);
            } else {
                ASSERT_EQ(facade.generate2DDrillPath(dynamic_cast<Drill2DPath*>(maker)), 0);
            }
            maker->setPathState(PathState::Success);
            const audit::ProgramRecord made =
                audit::readProgram(facade.exportPathsToGcode({maker}, false, false));
            ASSERT_TRUE(made.problems.empty());
            double full[2];
            for (int k = 0; k < 2; ++k) {
                const BlindHole& h = c.holes[k];
                const double floor = -lowestNear(made, h.x, h.y, milled ? 0.5 * c.tap.drill : 0.05);
                ASSERT_TRUE(std::isfinite(floor)) << "hole " << k << " not made";
                full[k] =
                    milled ? floor
                           : floor - 0.5 * c.tap.drill / std::tan(0.5 * c.drillPoint * kPi / 180.0);
            }
            threadAgainst(c, thread, full, threaded, refused);
            clearOperations();
        }
    }
    EXPECT_GT(threaded, 0);
    EXPECT_GT(refused, 0);
}

// The simulation of the whole program, drill and thread together, as the
// program exports it: each blind hole shows, open down to where the drill's
// tip went, its wall at the thread's major diameter over the threaded
// length; the top stays whole away from the holes.
TEST_F(ThreadWithinHole, SimulationShowsHoles)
{
    Case c = seeded(2);
    c.drillPoint = 118.0;
    c.threadOffset = -4.0;
    // The block at the work origin, on a stock of its own size: the job's
    // header places the stock from the project's record.
    for (BlindHole& h : c.holes)
        h.x -= c.x0;
    c.x0 = 0.0;
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    stock.length = 60.0;
    stock.width = 30.0;
    stock.height = c.height + 5.0;
    Mesh* model = load(c);
    ASSERT_NE(model, nullptr);
    Interaction& facade = *Interaction::getInstance();
    facade.changeGrid(60.0f, 30.0f, float(c.height + 5.0), true, true);
    ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
    std::vector<int32_t> walls;
    for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
        if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * c.tap.drill) < 1e-3)
            walls.push_back(r.faceIndex);
    model->selectedFaces = walls;
    model->pickedFace = walls.back();
    Paths::FaceSelectionMap faces;
    faces[model->uuid] = walls;
    Drill3DPath* drill = drillCard(c, model, faces);
    drill->getTools().first()->setToolNumber(1);
    Thread3DPath* thread = threadCard(c, model, faces);
    thread->getTools().first()->setToolNumber(2);
    system->setPath({drill, thread});
    ASSERT_EQ(facade.generate3DDrillPath(drill, false), 0);
    ASSERT_EQ(facade.generate3DThreadPath(thread, false), 0);
    const std::string job = facade.exportPathsToGcode({drill, thread}, false, false);
    const audit::ProgramRecord program = audit::readProgram(job);
    ASSERT_TRUE(program.hasHeader);

    for (const bool incremental : {false, true}) {
        SCOPED_TRACE(incremental ? "meshed brick by brick, as the preview shows it"
                                 : "meshed whole");
        tridexel::MillingTridexel sim;
        tridexel::MillingTridexel::LoadOptions options;
        options.incrementalSurface = incremental;
        options.collisionTracking = incremental;
        sim.load(job, 0.2, options);
        ASSERT_TRUE(testwait::pollUntil("loaded", [&] {
            const auto s = sim.status();
            return s.ready || s.failed;
        }));
        auto status = sim.status();
        ASSERT_TRUE(status.ready) << status.message;
        sim.play();
        ASSERT_TRUE(testwait::pollUntil("finished", [&] {
            const auto s = sim.status();
            return s.failed || (s.ready && !s.playing && s.currentMove >= s.totalMoves);
        }));
        tridexel::SurfaceMesh surface;
        if (incremental) {
            // The bricks as the last updates left them.
            std::map<std::uint64_t, tridexel::SurfaceMesh> bricks;
            tridexel::SurfaceUpdate update;
            while (sim.consumeSurfaceUpdate(update, status)) {
                if (update.fullReset)
                    bricks.clear();
                for (const tridexel::BrickMesh& brick : update.bricks)
                    bricks[brick.brickIndex] = brick.mesh;
            }
            for (const auto& [index, mesh] : bricks)
                surface.vertices.insert(surface.vertices.end(), mesh.vertices.begin(),
                                        mesh.vertices.end());
        } else {
            ASSERT_TRUE(sim.consumeSurface(surface, status));
        }
        ASSERT_FALSE(status.failed) << status.message;
        ASSERT_FALSE(surface.vertices.empty());
        for (int k = 0; k < 2; ++k) {
            const BlindHole& h = c.holes[k];
            const double tip = -lowestNear(program, h.x, h.y, 0.05);
            double deepest = 0.0, widest = 0.0;
            for (const auto& v : surface.vertices) {
                const double from = std::hypot(v.position.x - h.x, v.position.y - h.y);
                // The stock's own bottom face lies under every hole.
                if (from < 0.5 * c.tap.drill - 0.3 && v.position.z > status.stockMin.z + 0.5f)
                    deepest = std::max(deepest, -double(v.position.z));
                if (v.position.z < -1.0f && v.position.z > -(h.wallDepth + c.threadOffset - 1.0) &&
                    from < 0.5 * c.tap.nominal + 1.0)
                    widest = std::max(widest, from);
            }
            EXPECT_NEAR(deepest, tip, 0.5) << "hole " << k << ": not open to the drill's tip";
            EXPECT_NEAR(widest, 0.5 * c.tap.nominal, 0.4)
                << "hole " << k << ": its thread does not show";
        }
    }
}

// The models' selection in the view is the last card's pick, not the
// thread's: whatever another card picked or generated before, the thread
// threads the holes its own card holds, and a thread card that picked the
// whole part is refused as such, whatever the view shows.
TEST_F(ThreadWithinHole, ThreadJudgesOnlyItsOwnPick)
{
    Case c = seeded(3);
    c.drillPoint = 118.0;
    c.threadOffset = -4.0;
    Mesh* model = load(c);
    ASSERT_NE(model, nullptr);
    Interaction& facade = *Interaction::getInstance();
    facade.changeGrid(2000.0f, 200.0f, float(c.height + 5.0), true, true);
    ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
    std::vector<int32_t> walls, every;
    int32_t noHoleFace = -1;
    for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords) {
        every.push_back(r.faceIndex);
        if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * c.tap.drill) < 1e-3)
            walls.push_back(r.faceIndex);
        else if (r.surfaceKind != 1)
            noHoleFace = r.faceIndex;
    }
    ASSERT_GE(walls.size(), 2u);
    ASSERT_GT(noHoleFace, 0);

    struct Row
    {
        const char* label;
        bool threadPicksHoles; // else its card picked the whole part
        std::vector<int32_t> viewShows;
    };
    const Row rows[] = {
        {"another card picked the body", true, {}},
        {"another card picked every face", true, every},
        {"another card picked a face of no hole", true, {noHoleFace}},
        {"the thread card picked the whole part, the view the holes", false, walls},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Paths::FaceSelectionMap holes;
        holes[model->uuid] = walls;
        Drill3DPath* drill = drillCard(c, model, holes);
        Thread3DPath* thread =
            threadCard(c, model, row.threadPicksHoles ? holes : Paths::FaceSelectionMap());
        system->setPath({drill, thread});

        model->selectedFaces = row.viewShows;
        model->pickedFace = row.viewShows.empty() ? -1 : row.viewShows.back();
        ASSERT_EQ(facade.generate3DDrillPath(drill, false), 0);
        std::string refusal;
        int code = -100;
        try {
            code = facade.generate3DThreadPath(thread, false);
        } catch (const std::invalid_argument& error) {
            refusal = error.what();
        }
        if (row.threadPicksHoles) {
            ASSERT_EQ(refusal, "");
            ASSERT_EQ(code, 0);
            const audit::ProgramRecord cut =
                audit::readProgram(facade.exportPathsToGcode({thread}, false, false));
            for (const BlindHole& h : c.holes)
                EXPECT_LT(lowestNear(cut, h.x, h.y, 0.5 * c.tap.drill), -1.0)
                    << "no thread in the hole at " << h.x << ", " << h.y;
        } else {
            EXPECT_NE(refusal.find("The whole part is picked"), std::string::npos) << refusal;
        }
        // The view keeps what the other card picked.
        EXPECT_EQ(model->selectedFaces, row.viewShows);
        clearOperations();
    }
}

} // namespace
