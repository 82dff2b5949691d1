// A relief never cuts deeper below the stock's top than the flute of the
// cutter of that pass, roughing or finishing: below it the shank would go
// into the material. Over the seeded overhang family (caps on a plate, and
// mushrooms on their foot), set with their tops flush with the stock's top,
// the relief is generated on a headless workspace with cutters whose flutes
// fall just short of the depth the relief cuts (the lowest point seen from
// above) and that reach past it: a relief the reach rule lets through keeps
// its written program within every flute, one whose flute reaches is made,
// and one whose roughing or finishing flute falls short is refused with the
// shared sentence naming that cutter. The depth the relief is asked is the
// depth seen from above, which on a plate lies well above the part's foot.

#include "tests/audit/AuditFamilies.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ProgramMoveLines.h"

#include "model/CutterReachRule.h"
#include "model/Depth.h"
#include "model/Relief3DPath.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "toolpath/gcode/ProgramCuts.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "ui/operations/checks/CutterReach.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/ReliefCutDepth.h"
#include "workspace/ToolpathDepths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "relief-within-flute";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// The stock: the family's parts fit within it, the work origin at its top
// centre.
constexpr float kStockSide = 100.0f;
constexpr float kStockHeight = 30.0f;

Tool* cutter(const char* name, int type, double diameter, double flute)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(name));
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setStepDown(2.0);
    tool->setStepOver(40.0);
    tool->setFeedrate(1200);
    tool->setPlungeFeedrate(400);
    tool->setSpindleSpeed(18000);
    tool->setFluteLength(flute);
    return tool;
}

// The deepest feed move of a written program below Z 0 (the stock's top):
// the Z of every feed, as the interpreter reads the lines, the motion in
// force carried from line to line.
double deepestFeed(const std::string& program)
{
    double deepest = 0.0;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program)) {
        if (move.rapid())
            continue;
        if (const std::optional<double> z = move.word('Z'))
            deepest = std::max(deepest, -*z);
    }
    return deepest;
}

class ReliefWithinFlute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        Interaction::setThumbnailWaitLimit(0);
        ProjectInfo& project = projects.getProjectInfo();
        project.machine.maxFeedRate = 3000.0;
        project.emOriginPoint = 2; // top centre
        app.reliefGenerator = std::make_unique<ReliefGenerator>(workspace.mainScene.get());
        // As the program sets it: the stock about the world's origin, the
        // work coordinate system at its top centre.
        const std::string top = workspace.mainScene->addCoordinate(
            glm::vec3(0.0f, 0.0f, kStockHeight / 2), glm::vec3(0.0f, 1.0f, 0.0f),
            glm::vec3(0.0f, 0.0f, 1.0f), "");
        workspace.mainScene->activateCoordinate(top);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        projects.resetProjectInfo();
    }

    // The part as a mesh file: its own where it has one.
    static audit::FamilyPart meshOf(audit::FamilyPart part)
    {
        part.meshFile = part.meshFile.empty() ? part.file : part.meshFile;
        return part;
    }

    // The seed's part opened from its mesh file, its top flush with the
    // top of a stock that holds it, centred; its id.
    std::string openFlushWithTheTop(const audit::FamilyPart& part)
    {
        ProjectInfo& project = projects.getProjectInfo();
        project.stStockInfo.length = kStockSide;
        project.stStockInfo.width = kStockSide;
        project.stStockInfo.height = kStockHeight;
        const Interaction::ImportResult opened =
            facade.import3DModel(QString::fromStdString(part.meshFile), 1);
        if (opened.size() != 1 || opened.begin()->second.size() != 1)
            return std::string();
        const std::string id = opened.begin()->second.front();
        Mesh* model = workspace.mainScene->getMeshById(id);
        if (!model)
            return std::string();
        const glm::AABB box = model->getWorldBounds();
        const glm::vec3 mid = (box.min + box.max) * 0.5f;
        model->move(-glm::vec3(mid.x, mid.y, box.max.z - kStockHeight / 2));
        return id;
    }

    void removeModel(const std::string& id)
    {
        if (Mesh* opened = workspace.mainScene->getMeshById(id)) {
            workspace.mainScene->remove(opened);
            delete opened;
        }
    }

    // A relief of the model: its cutters in order, the later ones
    // finishing passes.
    static void setUpRelief(Relief3DPath& path, const std::string& model,
                            const std::vector<Tool*>& tools)
    {
        path.setType(PathType::Relief3D);
        QList<bool> finishing;
        QList<double> allowance;
        for (std::size_t k = 0; k < tools.size(); ++k) {
            tools[k]->setToolNumber(int(k) + 1);
            path.appendTool(tools[k]);
            finishing.append(k > 0);
            allowance.append(0.0);
        }
        path.setListFinishing(finishing);
        path.setMachiningAllowance(allowance);
        path.setSelectedMeshesUuid({model});
        path.setBoundType(static_cast<BoundType>(0));
        SafePosition safe;
        safe.setSafeZ(5.0);
        safe.setStartZ(5.0);
        path.setSafePosition(safe);
        path.getDepth()->setStartDepth(0.0);
        path.setIsEnableRestMachining(false);
    }

    ProjectManager& projects = ProjectManager::getInstance();
    Application app{800, 600};
    HeadlessWorkspace workspace{glm::vec3(-kStockSide / 2, -kStockSide / 2, -kStockHeight / 2),
                                glm::vec3(kStockSide / 2, kStockSide / 2, kStockHeight / 2)};
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), &workspace);
    QTemporaryDir folder;
};

TEST_F(ReliefWithinFlute, NoPassCutsPastItsFluteAndAReachingCutterMakesTheRelief)
{
    bool sawPlate = false, sawFoot = false;
    // Seed 20's plate lies 9.529 mm down, a thousandth past the shipped
    // 3.175 mm cutters' 9.52 mm flute.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 6u, 8u, 20u}) {
        const audit::FamilyPart part =
            audit::makeFamilyPart(audit::Family::Overhang, seed, folder.path().toStdString());
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + part.description);
        const std::string model = openFlushWithTheTop(part);
        ASSERT_FALSE(model.empty());
        // The depth the relief cuts: its lowest point seen from above, on a
        // plate the plate's top, well above the part's foot; a mushroom's
        // cap hides everything under it.
        const double seen =
            modelsReliefDepth(facade.getScene(), app.reliefGenerator.get(), {model});
        const double foot = facade.getRequiredCutDepth({model});
        if (!(part.widestOpening > 0.0)) {
            sawFoot = true;
            EXPECT_NEAR(seen, 0.0, 0.01);
            EXPECT_GT(foot, 4.0);
            removeModel(model);
            continue;
        }
        sawPlate = true;
        EXPECT_LT(seen, foot - 2.9) << "the plate is 3 mm thick or more";
        // Each pass as the guided road makes it, an operation of its own:
        // the flat end's roughing, the ball nose's finishing after it.
        struct Pass
        {
            const char* cutter;
            int type;
            double diameter;
            bool finishing;
        };
        const Pass passes[] = {{"Flat End rough", 1, 6.0, false},
                               {"Ball Nose finish", 0, 3.175, true}};
        constexpr double kShipped = 9.52;
        struct Flute
        {
            double length;
            bool refused;
        };
        const Flute flutes[] = {{seen - 0.3, true},
                                {seen + 0.5, false},
                                {kShipped, seen > kShipped + cutterreach::kTolerance}};
        for (const Pass& pass : passes)
            for (const Flute& flute : flutes) {
                SCOPED_TRACE(std::string(pass.cutter) + ", flute " + std::to_string(flute.length));
                Relief3DPath relief;
                setUpRelief(relief, model,
                            {cutter(pass.cutter, pass.type, pass.diameter, flute.length)});
                relief.setListFinishing({pass.finishing});
                ASSERT_EQ(facade.generate3DReliefPath(&relief), 0);
                const QStringList findings = deepestCutFindings(
                    relief, deepestCutsBelowStockTop(facade.getScene(),
                                                     facade.getStockAABBInCoord(), relief));
                const std::string program = facade.exportPathsToGcode({&relief}, false, false);
                if (flute.refused) {
                    ASSERT_EQ(findings.size(), 1) << findings.join('\n').toStdString();
                    EXPECT_TRUE(findings.front().startsWith("Flute is shorter than the cut depth"))
                        << findings.front().toStdString();
                    EXPECT_TRUE(findings.front().contains(QString::fromLatin1(pass.cutter)))
                        << findings.front().toStdString();
                } else {
                    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
                    EXPECT_TRUE(gcode::programCuts(program));
                    // What the rule lets through keeps within the flute, as
                    // the machine reads the program.
                    EXPECT_LE(deepestFeed(program), flute.length + cutterreach::kTolerance);
                }
            }
        removeModel(model);
    }
    EXPECT_TRUE(sawPlate);
    EXPECT_TRUE(sawFoot);
}

// The depth the finishing recommendation asks a relief's flutes to reach
// (the lowest point the relief reaches from above: the lowest top, or the
// floor its passes stop at inside an opening the part leaves) holds what
// generation then measures of the written passes, on every family the
// relief road takes, with the passes free and stopped above the tabs: a
// finishing ball nose whose flute is just that depth passes the
// generation's deepest-cut check, and cuts within its flute.
TEST_F(ReliefWithinFlute, TheDepthTheRecommendationAsksHoldsEveryFinishingPass)
{
    struct Seeds
    {
        audit::Family family;
        std::vector<std::uint32_t> seeds;
    };
    // A gear (mesh 17) and a stepped solid (mesh-solid 16) with a bore or
    // a through hole, where the finishing ball goes down to the foot.
    const std::vector<std::uint32_t> some =
        audit::longRun() ? audit::auditSeeds(1) : std::vector<std::uint32_t>{1, 2};
    const auto with = [&some](std::vector<std::uint32_t> extra) {
        extra.insert(extra.begin(), some.begin(), some.end());
        return extra;
    };
    const Seeds families[] = {
        {audit::Family::Mesh, with({17})},  {audit::Family::MeshSolid, with({16})},
        {audit::Family::HeightField, some}, {audit::Family::Overhang, some},
        {audit::Family::Gear, some},        {audit::Family::Deep, some},
    };
    int generated = 0;
    for (const Seeds& run : families)
        for (std::uint32_t seed : run.seeds) {
            const audit::FamilyPart part =
                audit::makeFamilyPart(run.family, seed, folder.path().toStdString());
            SCOPED_TRACE(std::string(audit::familyName(run.family)) + " seed " +
                         std::to_string(seed) + ": " + part.description);
            if (!part.refusal.empty() || part.height > kStockHeight)
                continue;
            const std::string model = openFlushWithTheTop(meshOf(part));
            ASSERT_FALSE(model.empty());
            const glm::AABB box = workspace.mainScene->getMeshById(model)->getWorldBounds();
            if (box.max.x - box.min.x > kStockSide || box.max.y - box.min.y > kStockSide) {
                removeModel(model);
                continue;
            }
            const double foot = facade.getRequiredCutDepth({model});
            // Its passes free, and stopped 0.8 mm above the foot as the tabs
            // stop them where the contours cut the part free.
            for (const std::optional<double> layer : {std::optional<double>(), {foot - 0.8}}) {
                const double asked = std::min(
                    modelsReliefDepth(facade.getScene(), app.reliefGenerator.get(), {model}, layer),
                    foot);
                for (double diameter : {1.0, 2.0}) {
                    SCOPED_TRACE("ball nose " + std::to_string(diameter) + ", flute " +
                                 std::to_string(asked) + (layer ? ", above the tabs" : ""));
                    Relief3DPath relief;
                    setUpRelief(relief, model, {cutter("Ball Nose finish", 0, diameter, asked)});
                    relief.setListFinishing({true});
                    if (layer) {
                        Depth depth = *relief.getDepth();
                        depth.setEnableLastLayer(true);
                        depth.setFinishStepDown(*layer);
                        relief.setDepth(depth);
                    }
                    ASSERT_EQ(facade.generate3DReliefPath(&relief), 0);
                    ++generated;
                    const QStringList findings = deepestCutFindings(
                        relief, deepestCutsBelowStockTop(facade.getScene(),
                                                         facade.getStockAABBInCoord(), relief));
                    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
                    const std::string program = facade.exportPathsToGcode({&relief}, false, false);
                    EXPECT_LE(deepestFeed(program), asked + cutterreach::kTolerance);
                }
            }
            removeModel(model);
        }
    EXPECT_GT(generated, 0);
}

} // namespace
