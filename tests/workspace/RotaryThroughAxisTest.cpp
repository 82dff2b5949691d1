// Rotary carving of parts of revolution through the facade, from a fresh
// data folder with the shipped defaults, on the default 35 mm bar (round
// and square): the part of the report (radius 8 to 18 over 70 mm, a groove
// and a flat across its belly, so it stands out of the bar) and a seeded
// family of others (flats, grooves, bellies just under and over the bar,
// ends off the centre). Each is carved as the guided road makes it (a
// roughing and a finishing operation) and as a custom "Rotary Carving"
// with one cutter, the job exported, and the program judged against the
// part's exact surface: no cut past the axis, no cutter inside the part
// beyond the grid's tolerance, every lateral and rotary rapid 3 mm clear
// of the bar and clear of the part. ROTARY_SEEDS=N runs N seeds.

#include "model/DefaultParamFiles.h"
#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "project/RotaryPlacement.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/import/ImportFiles.h"
#include "tests/support/fouraxis/RotaryProgramJudge.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace turned = brenwick::test::turned;

// The tip at its own angle stays within the cylinder map's cell (0.05) and
// the writer's merging of heights within 0.05; the whole cutter besides
// within the 0.1 the passes' fill moves may dip below the map and the
// footprint's cells on a curved surface.
constexpr double kTipTolerance = 0.1;
constexpr double kCutterTolerance = 0.2;
constexpr double kBarClearance = 3.0;
constexpr double kBarDiameter = 35.0;
constexpr double kBarLength = 100.0;

void ensureRotaryApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "rotary-through-axis";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

Tool* cutter(int number, int type, double diameter)
{
    auto* tool = new Tool();
    tool->setToolName(type == 0 ? "Ball 4" : "Flat 4");
    tool->setToolNumber(number);
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setTipDiameter(diameter);
    tool->setFluteLength(12.0);
    tool->setStepDown(1.0);
    tool->setStepOver(40.0);
    tool->setFeedrate(730);
    tool->setPlungeFeedrate(243);
    return tool;
}

struct Carving
{
    std::vector<std::unique_ptr<RotationReliefPath>> operations;
    std::map<int, turned::Cutter> cutters;
};

class RotaryThroughAxis : public importtest::ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        ensureRotaryApplication();
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
        Interaction::setThumbnailWaitLimit(0);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
        ImportFolder::TearDown();
    }

    // The project on the bar, the part opened from its STL file and the
    // stock's box laid round the axis as the set-up panel lays it.
    void openPart(const turned::TurnedPart& part, bool round)
    {
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.b4DType = true;
        project.machine.maxFeedRate = 3000.0;
        StockInfo& stock = project.stStockInfo;
        stock.StockShape = round ? RoundBar : Square;
        stock.length = kBarLength;
        stock.width = stock.height = stock.diameter = kBarDiameter;
        barRadius = round ? kBarDiameter / 2.0 : rotaryStockRadius(stock);

        Scene* scene = app.getScene();
        const std::string work = scene->addCoordinate(
            glm::vec3(-kBarLength / 2.0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
        scene->activateCoordinate(work);
        // The bar's box: a round bar's inscribed square, as the panel makes it.
        const float half = float(round ? kBarDiameter / 2.0 / std::sqrt(2.0) : kBarDiameter / 2.0);
        auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        grid->changeTo(glm::vec3(-kBarLength / 2.0, -half, -half),
                       glm::vec3(kBarLength / 2.0, half, half));
        grid->updateBoundingBox();

        const auto triangles = part.triangles();
        const std::string file =
            write("turned.stl", importtest::binaryStl(uint32_t(triangles.size()), triangles));
        const Interaction::ImportResult opened =
            Interaction::getInstance()->import3DModel(QString::fromStdString(file), 1);
        ASSERT_EQ(opened.size(), 1u);
        ASSERT_EQ(opened.begin()->second.size(), 1u);
        model = opened.begin()->second[0];
        // The loader puts it on the work origin; the four-axis set-up
        // centres it in the bar, as a user sees it there.
        Mesh* opened3D = scene->getMeshById(model);
        ASSERT_NE(opened3D, nullptr);
        const glm::vec3 middle = opened3D->getWorldBounds().getCenter();
        opened3D->setPosWorld(opened3D->getPosWorld() - glm::vec3(middle.x, 0.0f, 0.0f));
        opened3D->syncTransform();
        opened3D->updateBoundingBox();
        // Where the loader put the part: its box centred as it chose.
        glm::AABB own;
        for (const auto& t : triangles)
            for (int k = 0; k < 3; ++k)
                own.extend(glm::vec3(t[3 * k], t[3 * k + 1], t[3 * k + 2]));
        const glm::AABB box = scene->getMeshById(model)->getWorldBounds();
        AxisNodeMesh* node = scene->getCoordinateById(work);
        node->syncTransform();
        const glm::vec3 origin = node->getPosWorld();
        ASSERT_NEAR(origin.x, -kBarLength / 2.0, 1e-3);
        ASSERT_NEAR(box.max.x - box.min.x, part.length(), 1e-3);
        ASSERT_GE(box.min.x, -kBarLength / 2.0) << "the part is not in its bar";
        ASSERT_LE(box.max.x, kBarLength / 2.0) << "the part is not in its bar";
        placed.x0 = box.min.x - origin.x;
        placed.y0 = (box.getCenter() - own.getCenter()).y - origin.y;
        placed.z0 = (box.getCenter() - own.getCenter()).z - origin.z;
    }

    std::unique_ptr<RotationReliefPath> operation(Tool* tool) const
    {
        auto path = std::make_unique<RotationReliefPath>();
        path->loadJsonFile(QStringLiteral("RotationReliefPath.json"));
        path->setType(PathType::RotationRelief);
        path->clearTools();
        path->appendTool(tool);
        path->setSelectedMeshesUuid({model});
        path->setSelectObjCount(1);
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        path->setIsSquareStockShape(stock.StockShape == Square);
        placeAroundRotaryAxis(*path, rotaryStockRadius(stock));
        return path;
    }

    // As the guided road makes it: a flat end roughs leaving 0.4 mm, a
    // ball finishes across.
    Carving guided() const
    {
        Carving c;
        auto rough = operation(cutter(1, 1, 4.0));
        rough->setListFinishing({false});
        rough->setMachiningAllowance({0.4});
        rough->setLstSideAllowance({0.1});
        auto fine = operation(cutter(2, 0, 4.0));
        fine->setListFinishing({true});
        fine->setMachiningAllowance({0.0});
        fine->setLstSideAllowance({0.0});
        fine->setDirection(1);
        c.operations.push_back(std::move(rough));
        c.operations.push_back(std::move(fine));
        c.cutters = {{1, {4.0, false}}, {2, {4.0, true}}};
        return c;
    }

    // A custom "Rotary Carving" with the shipped defaults and one flat end.
    Carving custom() const
    {
        Carving c;
        c.operations.push_back(operation(cutter(1, 1, 4.0)));
        c.cutters = {{1, {4.0, false}}};
        return c;
    }

    turned::Verdict carve(Carving& carving)
    {
        QList<Paths*> paths;
        for (auto& path : carving.operations) {
            EXPECT_EQ(Interaction::getInstance()->generateRotationReliefPath(path.get()), 0);
            EXPECT_FALSE(path->getMapGcodeMeshesUuid().empty());
            paths.push_back(path.get());
        }
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode(paths, false, false);
        EXPECT_FALSE(program.empty());
        if (const char* keep = std::getenv("ROTARY_KEEP_JOB"))
            std::ofstream(std::string(keep) + "-" + std::to_string(++kept) + ".nc") << program;
        return turned::judgeProgram(program, *part, placed, carving.cutters);
    }

    void expectSound(const turned::Verdict& v, const char* road)
    {
        SCOPED_TRACE(road);
        EXPECT_GT(v.moves, 100u);
        EXPECT_EQ(v.cutsPastAxis, 0u) << "deepest " << v.lowestCut.say();
        EXPECT_GE(v.lowestCut.value, 0.0) << v.lowestCut.say();
        EXPECT_LE(v.tipGouge(), kTipTolerance) << v.tipClearance.say();
        EXPECT_LE(v.gouge(), cutterTolerance) << v.clearance.say();
        const double clear = std::max(barRadius + kBarClearance, part->largestRadius());
        EXPECT_GE(v.lowestSideRapid.value, clear - 0.01) << v.lowestSideRapid.say();
        std::cout << "[ rotary ] " << road << ": lowest cut Z " << v.lowestCut.value << ", gouge "
                  << v.gouge() << " (the tip " << v.tipGouge() << "), lowest lateral rapid "
                  << v.lowestSideRapid.value - barRadius << " above the bar\n";
    }

    void carveBoth(const turned::TurnedPart& shape, bool round)
    {
        part = &shape;
        ASSERT_NO_FATAL_FAILURE(openPart(shape, round));
        Carving g = guided();
        expectSound(carve(g), "guided");
        Carving c = custom();
        expectSound(carve(c), "custom");
    }

    QTemporaryDir home;
    QByteArray previousHome;
    Application app{800, 600};
    std::string model;
    turned::Placement placed;
    double barRadius = 0.0;
    int kept = 0;
    double cutterTolerance = kCutterTolerance;
    const turned::TurnedPart* part = nullptr;
};

TEST_F(RotaryThroughAxis, TheBellyWithAFlatOnTheRoundBar)
{
    carveBoth(turned::bellyWithFlatAndGroove(), true);
}

TEST_F(RotaryThroughAxis, TheBellyWithAFlatOnTheSquareBar)
{
    carveBoth(turned::bellyWithFlatAndGroove(), false);
}

// A shape the carving was not tuned on: a slender part, half the bar's
// size (so a cutter's width spans three times the angle it spans on the
// sampling circle), with two flats off the Y = 0 plane that overlap along
// the axis, one across a groove. A flat end's corner beside a flat stands
// where the part's surface is three times as far round as on the circle:
// the whole cutter stays within the 0.1 a finish may leave.
TEST_F(RotaryThroughAxis, TwoFlatsAtOtherAnglesOnASlenderPart)
{
    cutterTolerance = 0.1;
    turned::TurnedPart slender;
    slender.profile = {{0, 6}, {12, 9}, {40, 9}, {55, 7}};
    slender.grooves = {{30, 33, 1.5}};
    slender.flats = {{8, 36, 6.0, 70.0 * M_PI / 180.0}, {20, 50, 6.5, 215.0 * M_PI / 180.0}};
    slender.shift = 7.0;
    SCOPED_TRACE(slender.describe());
    carveBoth(slender, true);
}

// One part a seed, on a fresh facade each; the seed and the part are said
// on failure.
class RotaryThroughAxisFamily : public RotaryThroughAxis,
                                public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(RotaryThroughAxisFamily, NoCutPastTheAxisOrIntoThePart)
{
    const uint32_t seed = GetParam();
    const turned::TurnedPart shape = turned::seededPart(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + shape.describe());
    carveBoth(shape, seed % 2 == 0);
}

std::vector<uint32_t> familySeeds()
{
    const char* asked = std::getenv("ROTARY_SEEDS");
    const int n = asked ? std::max(1, std::atoi(asked)) : 4;
    std::vector<uint32_t> seeds;
    for (int k = 0; k < n; ++k)
        seeds.push_back(uint32_t(1820 + k));
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeded, RotaryThroughAxisFamily, ::testing::ValuesIn(familySeeds()));

} // namespace
