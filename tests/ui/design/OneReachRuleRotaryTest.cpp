// The one reach rule on the rotary carving: a "Rotary Carving" operation on a
// four-axis project asks its cutter the question every card asks once its
// toolpath is made, about the bar's axis. Where its radial layers cleared the
// bar round the part the flute must reach the part's own relief (the figure
// the four-axis road's recommendation asks, modelsWallDepth), where the
// cutter goes down to the part in one pass the whole radial depth; and its
// length below the holder the radial depth, so the holder stays off the bar.
// Seeded two-step parts of revolution in round bars, each with a cutter on
// either side of every limit, generated for real on the Design page; the
// verdicts are written from the part's own radii, not from the toolpath.

#include "tests/support/fouraxis/TurnedPart.h"
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/CutterReachRule.h"
#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "scene/GridMesh.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/ToolpathDepths.h"

#include <cmath>
#include <map>
#include <random>
#include <string>

namespace {

using brenwick::test::turned::TurnedPart;

struct Part
{
    TurnedPart shape;
    double small = 0.0; // the neck's radius
    double big = 0.0;   // the belly's radius
    double bar = 0.0;   // the round bar's radius
};

Part seededPart(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    Part p;
    p.small = uniform(5.0, 7.0);
    p.big = p.small + uniform(4.5, 7.0);
    p.bar = p.big + uniform(2.5, 4.0);
    // A short part: the cylinder map of a long one is most of the time.
    p.shape.profile = {{0, p.big}, {5, p.big}, {5, p.small}, {10, p.small}};
    p.shape.shift = -5.0;
    return p;
}

Mesh* turnedMesh(Scene* scene, const TurnedPart& part)
{
    auto* geometry = new Geometry();
    for (const auto& t : part.triangles(90, 0.5))
        for (int k = 0; k < 3; ++k) {
            geometry->indices.data.push_back(static_cast<uint32_t>(geometry->position.data.size()));
            geometry->position.data.emplace_back(t[3 * k], t[3 * k + 1], t[3 * k + 2]);
        }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), MeshType::Model);
    scene->addToCoordinate(mesh);
    mesh->updateBoundingBox();
    return mesh;
}

Tool* flatEnd(const char* name, double flute, double standing)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(name));
    tool->setToolType(1);
    tool->setDiameter(3.175);
    tool->setTipDiameter(3.175);
    tool->setHandleDiameter(3.175);
    tool->setFluteLength(flute);
    tool->setStickoutLength(standing);
    tool->setStepDown(2.5);
    tool->setStepOver(45.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    return tool;
}

enum class Expect { Takes, ShortFlute, ShortBelowHolder };

class OneReachRuleRotary : public machiningpage::MachiningPageTest
{
protected:
    void SetUp() override
    {
        MachiningPageTest::SetUp();
        project().b4DType = true;
        project().emSchemeType = SchemeType::Custom4D;
        project().lstClamDiameter = {3.175};
    }

    // The part in a round bar of its radius, 30 mm long from X -15, as the
    // scene's stock outline shows it (the generators map that bar).
    Mesh* inItsBar(const Part& part)
    {
        StockInfo& stock = project().stStockInfo;
        stock.StockShape = RoundBar;
        stock.length = 30.0;
        stock.width = stock.height = stock.diameter = 2.0 * part.bar;
        auto* grid = dynamic_cast<GridMesh*>(scene()->getMeshByName("grid"));
        EXPECT_NE(grid, nullptr);
        if (grid) {
            const glm::vec3 half(15.0f, float(part.bar), float(part.bar));
            grid->changeTo(-half, half);
            grid->updateBoundingBox();
        }
        return turnedMesh(scene(), part.shape);
    }

    // A carving of the part with one cutter, roughing in layers or going
    // down to the part in one (finishing) pass.
    static void carve(RotationReliefPath& carving, Tool* tool, const Part& part, Mesh* model,
                      bool layered, bool tailstock)
    {
        carving.setType(PathType::RotationRelief);
        carving.appendTool(tool);
        carving.setListFinishing({!layered});
        carving.setMachiningAllowance({0.0});
        carving.setLstSideAllowance({0.0});
        carving.setHaveTailTop(tailstock);
        carving.setSelectedMeshesUuid({model->uuid});
        SafePosition safe;
        safe.setSafeZ(part.bar + 5.0);
        safe.setStartZ(part.bar + 2.0);
        carving.setSafePosition(safe);
    }
};

TEST_F(OneReachRuleRotary, TheCarvingAsksTheFluteThePartsReliefAndTheHolderTheRadialDepth)
{
    for (std::uint32_t seed : {3u, 11u}) {
        const Part part = seededPart(seed);
        Mesh* model = inItsBar(part);
        const double relief = part.big - part.small; // less than the radial depth
        const double radial = part.bar - part.small;
        // The four-axis road's recommendation asks the flute the same figure.
        EXPECT_NEAR(modelsWallDepth(scene(), {model->uuid}), relief, 0.05);
        const struct
        {
            const char* what;
            bool layered;
            double flute;
            double standing;
            Expect verdict;
        } cases[] = {
            {"layers, a flute past the part's relief", true, relief + 1.0, radial + 5.0,
             Expect::Takes},
            {"layers, a flute short of the part's relief", true, relief - 1.5, radial + 5.0,
             Expect::ShortFlute},
            {"layers, the holder on the bar", true, relief + 1.0, radial - 1.5,
             Expect::ShortBelowHolder},
            {"one pass down to the part", false, relief + 1.0, radial + 5.0, Expect::ShortFlute},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + part.shape.describe() + ", bar radius " +
                         std::to_string(part.bar));
            boxes->boxes.clear();
            RotationReliefPath carving;
            carve(carving, flatEnd("Flat End under test", c.flute, c.standing), part, model,
                  c.layered, true);
            page->sltApplyPath(&carving);
            const QString shown = shownTexts().join('\n');
            if (c.verdict == Expect::Takes) {
                EXPECT_EQ(carving.getPathState(), PathState::Success) << shown.toStdString();
                EXPECT_FALSE(shown.contains("Flute is shorter") || shown.contains("stands out"))
                    << shown.toStdString();
                continue;
            }
            EXPECT_EQ(carving.getPathState(), PathState::Failed);
            const char* opening = c.verdict == Expect::ShortFlute
                                      ? "Flute is shorter than the cut depth"
                                      : "Cutter stands out of its holder less than the cut depth";
            ASSERT_TRUE(shown.startsWith(opening)) << shown.toStdString();
            // The cutter and the limit it breaks are named.
            EXPECT_TRUE(shown.contains("\"Flat End under test\"")) << shown.toStdString();
            const double limit = c.verdict == Expect::ShortBelowHolder ? c.standing : c.flute;
            EXPECT_TRUE(shown.contains(QString::number(limit, 'g', 6) + " mm"))
                << shown.toStdString();
        }
        scene()->remove(model);
        delete model;
    }
}

// The guided rotary road and the Custom 4-Axis road ask one rule of the
// same part in the same bar: the depths the wizard's set-up stores for its
// recommendation and finishing lists (the part's radial depth and relief)
// are those the carving's check asks once made, and each cutter, held in
// the project's collets or not, is taken or refused by both with the same
// sentence: the collet first, then the flute against the relief, then the
// length below the holder against the radial depth.
class RotaryReachOneRule : public OneReachRuleRotary
{
};

TEST_F(RotaryReachOneRule, BothRoadsAskTheSameDepthAndTakeTheSameCutters)
{
    for (std::uint32_t seed : {2u, 7u, 19u}) {
        const Part part = seededPart(seed);
        Mesh* model = inItsBar(part);
        // What the guided road's set-up step measures and stores.
        ModelInfo& guided = project().stModelInfo;
        guided.requiredCutDepth = static_cast<float>(facade->getRequiredCutDepth({model->uuid}));
        guided.wallDepth = static_cast<float>(modelsWallDepth(scene(), {model->uuid}));
        const double radial = part.bar - part.small;
        const double relief = part.big - part.small;
        EXPECT_NEAR(guided.requiredCutDepth, radial, 0.05);
        EXPECT_NEAR(guided.wallDepth, relief, 0.05);
        const struct
        {
            const char* what;
            double shank;
            double flute;
            double standing;
            bool takes;
        } cases[] = {
            {"reaches, in the collet", 3.175, relief + 1.0, radial + 2.0, true},
            {"reaches, but a 6 mm shank", 6.0, relief + 1.0, radial + 2.0, false},
            {"flute short of the relief", 3.175, relief - 1.0, radial + 2.0, false},
            {"holder on the bar", 3.175, relief + 1.0, radial - 1.0, false},
            {"flute short on a 6 mm shank", 6.0, relief - 1.0, radial + 2.0, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + part.shape.describe() + ", bar radius " +
                         std::to_string(part.bar));
            Tool* cutter = flatEnd("Flat End under test", c.flute, c.standing);
            cutter->setHandleDiameter(c.shank);
            const QString guidedReason = relieffinishing::reachRefusal(*cutter, {3.175});
            EXPECT_EQ(guidedReason.isEmpty(), c.takes) << guidedReason.toStdString();
            boxes->boxes.clear();
            RotationReliefPath carving;
            carve(carving, cutter, part, model, true, true);
            page->sltApplyPath(&carving);
            const QString shown = shownTexts().join('\n');
            if (c.takes) {
                ASSERT_EQ(carving.getPathState(), PathState::Success) << shown.toStdString();
                // The made carving is asked the guided road's figures.
                const std::map<int, RadialCut> cuts = deepestRadialCuts(scene(), carving, {});
                ASSERT_EQ(cuts.size(), 1u);
                EXPECT_NEAR(cuts.begin()->second.radial, guided.requiredCutDepth, 1e-4);
                EXPECT_NEAR(cuts.begin()->second.wall, guided.wallDepth, 1e-4);
                continue;
            }
            EXPECT_EQ(carving.getPathState(), PathState::Failed);
            EXPECT_TRUE(shown.contains(guidedReason)) << shown.toStdString();
            if (c.shank > 3.175) {
                EXPECT_TRUE(guidedReason.startsWith("Shank does not fit a collet"))
                    << guidedReason.toStdString();
            }
        }
        scene()->remove(model);
        delete model;
    }
    project().stModelInfo = ModelInfo();
}

// Without a tailstock a rotary carving cuts down to the axis past the
// part's free end: the page says that the bar's end comes off there while
// the part stays held in the chuck (at the bar's low X end), which holds
// since nothing is cut between the chuck and the part, wherever the part
// stands on the bar. The carving stays within the bar. With the tailstock
// it leaves the end standing and says nothing.
TEST_F(OneReachRuleRotary, PartingOffSaidAndTheCarvingStaysWithinTheBar)
{
    const char* offcut = "cuts off the bar's end past the part's free end";
    const char* held = "while the part stays held in the chuck";
    for (std::uint32_t seed : {5u, 17u})
        for (double shift : {-12.0, 2.0}) {
            Part part = seededPart(seed);
            // The 10 mm part on a 30 mm bar from X -15: 3 mm from the bar's
            // chuck end and 17 short of its free end, or the other way.
            part.shape.shift = shift;
            Mesh* model = inItsBar(part);
            const glm::AABB partBox = model->getWorldBounds();
            for (bool tailstock : {false, true}) {
                SCOPED_TRACE(std::string(tailstock ? "tailstock" : "no tailstock") + ", shift " +
                             std::to_string(shift) + ", " + part.shape.describe());
                boxes->boxes.clear();
                RotationReliefPath carving;
                // The flute reaches the bar's whole radius: the parting cut
                // is no reach refusal.
                carve(carving, flatEnd("Flat End under test", part.bar + 1.0, part.bar + 5.0), part,
                      model, true, tailstock);
                page->sltApplyPath(&carving);
                const QString shown = shownTexts().join('\n');
                ASSERT_EQ(carving.getPathState(), PathState::Success) << shown.toStdString();
                // The moves, read from the previews the program is written
                // from: how near the axis they come on either side.
                double farthest = -1e9;
                double nearestPastEnd = 1e9;
                double nearestBeforeStart = 1e9;
                for (const auto& [record, ids] : carving.getMapGcodeMeshesUuid())
                    for (const std::string& id : ids)
                        if (const Mesh* preview = scene()->getMeshById(id))
                            for (const glm::vec3& p : preview->geometry->position.data) {
                                farthest = std::max(farthest, double(p.x));
                                const double r = std::hypot(double(p.y), double(p.z));
                                if (p.x > partBox.max.x + 0.5)
                                    nearestPastEnd = std::min(nearestPastEnd, r);
                                if (p.x < partBox.min.x - 0.5)
                                    nearestBeforeStart = std::min(nearestBeforeStart, r);
                            }
                EXPECT_LE(farthest, 15.0 + 1e-3) << "past the bar's end";
                EXPECT_EQ(nearestPastEnd < 0.05, !tailstock) << nearestPastEnd;
                EXPECT_GT(nearestBeforeStart, 0.05) << "the part cut loose from the chuck";
                EXPECT_EQ(shown.contains(offcut), !tailstock) << shown.toStdString();
                EXPECT_EQ(shown.contains(held), !tailstock) << shown.toStdString();
                EXPECT_FALSE(shown.contains("the part comes loose")) << shown.toStdString();
            }
            scene()->remove(model);
            delete model;
        }
}

// Every reason is the rule's own sentence: what the custom relief and the
// guided cards show for the same flute and depth.
TEST(OneReachRuleRotaryText, TheRotarySentencesAreTheRulesOwn)
{
    Tool tool;
    tool.setToolName("Ball Nose 3.175 mm");
    tool.setFluteLength(9.52);
    tool.setStickoutLength(12.0);
    EXPECT_TRUE(cutterreach::shortFlute(tool, 12.916)
                    .startsWith("Flute is shorter than the cut depth: the cut depth is 12.916 mm"));
    EXPECT_TRUE(cutterreach::shortBelowHolder(tool, 12.0).isEmpty());
    EXPECT_TRUE(cutterreach::shortBelowHolder(tool, 12.004).isEmpty());
    const QString holder = cutterreach::shortBelowHolder(tool, 13.5);
    EXPECT_TRUE(holder.contains("13.500 mm into the bar")) << holder.toStdString();
    EXPECT_TRUE(holder.contains("\"Ball Nose 3.175 mm\" stands out 12 mm")) << holder.toStdString();
    tool.setStickoutLength(0.0); // not known: no refusal
    EXPECT_TRUE(cutterreach::shortBelowHolder(tool, 13.5).isEmpty());
}

} // namespace
