// The one reach rule on the custom operations: an operation added by hand
// with "Add Toolpath" asks the cutter the same question as a guided card
// (a shank one of the project's collets holds, a flute reaching the depth
// it cuts below the stock's top) before its generator runs, and refuses
// with the same reason. A table of wall-cutting kinds x cutters x depths,
// applied on the Design page with a recording generator; the verdict is
// written from the rule, not from the code.

#include "tests/ui/design/MachiningPageFixture.h"
#include "tests/ui/operations/checks/ReachOracle.h"

#include "model/Contour2DPath.h"
#include "model/CutterReachRule.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "ui/design/GenerationGate.h"
#include "ui/operations/checks/MachineLimits.h"

#include <memory>
#include <string>

namespace {

using reachoracle::Cutter;
using reachoracle::expected;
using reachoracle::kFlatEnds;
using reachoracle::Verdict;

const double kDepths[] = {5.0, 9.52, 18.0, 24.2};

Tool* makeCutter(const Cutter& c)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(c.name));
    tool->setDiameter(c.shank);
    tool->setHandleDiameter(c.shank);
    tool->setFluteLength(c.flute);
    tool->setStepDown(1.0);
    tool->setToolType(1);
    return tool;
}

// A custom operation of `kind` on the outline, `depth` mm deep.
std::unique_ptr<Paths> operationOf(PathType kind, Mesh* outline, double depth, const Cutter& c)
{
    std::unique_ptr<Paths> path;
    if (kind == PathType::Pocket2D)
        path = std::make_unique<Pocket2DPath>();
    else if (kind == PathType::Contour2D)
        path = std::make_unique<Contour2DPath>();
    else
        path = std::make_unique<Pocket3DPath>();
    path->setType(kind);
    path->appendTool(makeCutter(c));
    path->setSelectedMeshesUuid({outline->uuid});
    path->setDepth(Depth(0.0, depth));
    path->setSafePosition(bridgetest::shippedHeights(15));
    return path;
}

class OneReachRuleCustom : public machiningpage::MachiningPageTest
{
protected:
    void SetUp() override
    {
        MachiningPageTest::SetUp();
        saved = project().lstClamDiameter;
    }
    void TearDown() override
    {
        project().lstClamDiameter = saved;
        MachiningPageTest::TearDown();
    }
    QList<double> saved;
};

// With the default collet alone a 6 mm shank is refused with the rule's
// reason, whatever its flute; with the 6 mm collet ticked the flute alone
// decides.
TEST_F(OneReachRuleCustom, EveryWallCuttingOperationAsksTheRuleBeforeItsGeneratorRuns)
{
    Mesh* outline = work->rectangle(0, 0, 30, 20);
    const PathType kinds[] = {PathType::Pocket2D, PathType::Contour2D};
    for (const QList<double>& collets : {QList<double>{3.175}, QList<double>{3.175, 6.0}}) {
        project().lstClamDiameter = collets;
        for (PathType kind : kinds)
            for (const Cutter& c : kFlatEnds)
                for (double depth : kDepths) {
                    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth) +
                                 " mm, kind " + std::to_string(static_cast<int>(kind)) +
                                 ", collets " + std::to_string(collets.size()));
                    const Verdict verdict = expected(c, depth, collets);
                    boxes->boxes.clear();
                    work->paths->runs = 0;
                    auto path = operationOf(kind, outline, depth, c);
                    const int result = page->sltApplyPath(path.get());
                    if (verdict == Verdict::Takes) {
                        // Nothing of the rule stands in its way.
                        for (const QString& text : shownTexts())
                            EXPECT_FALSE(text.contains("Shank does not fit") ||
                                         text.contains("Flute is shorter"))
                                << text.toStdString();
                        continue;
                    }
                    EXPECT_EQ(result, -1);
                    EXPECT_EQ(work->paths->runs, 0);
                    EXPECT_EQ(path->getPathState(), PathState::Failed);
                    const std::unique_ptr<Tool> one(makeCutter(c));
                    const QString reason = cutterreach::refusal(*one, depth, collets);
                    ASSERT_EQ(shownTexts().join('\n').toStdString(), reason.toStdString());
                    EXPECT_TRUE(reason.startsWith(verdict == Verdict::NoCollet
                                                      ? "Shank does not fit a collet"
                                                      : "Flute is shorter than the cut depth"))
                        << reason.toStdString();
                }
    }
}

// The 3D kinds find their depth from the faces they are given (the 3D
// pocket its deepest chosen face, asked just before it is computed; the 3D
// contour the part's foot): the gate before any generator asks the shank
// of each already, in the same words.
TEST_F(OneReachRuleCustom, TheThreeDKindsAskTheShankBeforeAnythingIsComputed)
{
    Mesh* outline = work->rectangle(0, 0, 30, 20);
    const MachineLimits none;
    for (PathType kind : {PathType::Pocket3D, PathType::Contour3D})
        for (const Cutter& c : kFlatEnds) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(static_cast<int>(kind)));
            project().lstClamDiameter = {3.175};
            auto path = operationOf(kind, outline, 0.0, c);
            path->setType(kind);
            const std::unique_ptr<Tool> one(makeCutter(c));
            const QString reason = cutterreach::refusal(*one, 0.0, {3.175});
            const QStringList found = generationGateFindings(*path, true, none);
            if (reason.isEmpty())
                EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
            else
                EXPECT_EQ(found.join('\n').toStdString(), reason.toStdString());
            project().lstClamDiameter = {3.175, 6.0};
            EXPECT_TRUE(generationGateFindings(*path, true, none).isEmpty());
        }
}

} // namespace

// A 3D pocket whose cutter does not reach its deepest face is refused in
// one box with the rule's reason; no generator's failure follows it for a
// generator that never ran.
TEST_F(OneReachRuleCustom, AThreeDPocketTooDeepForItsFluteSaysSoOnce)
{
    // A stock deep enough to hold the model, its face 8 mm down.
    facade->changeGrid(100.0f, 100.0f, 40.0f, true, true);
    Mesh* model = machiningpage::stepFaces(scene(), {3}, {-8.0f}, {0.0f});
    project().lstClamDiameter = {3.175};
    const Cutter stub{"Stub 3.175", 3.175, 2.0};
    boxes->boxes.clear();
    work->paths->runs = 0;
    auto path = operationOf(PathType::Pocket3D, model, 0.0, stub);
    path->setStepMeshFaceSelectionMap({{model->uuid, {3}}});
    EXPECT_NE(page->sltApplyPath(path.get()), 0);
    EXPECT_EQ(work->paths->runs, 0);
    EXPECT_EQ(path->getPathState(), PathState::Failed);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown.first().startsWith("Flute is shorter than the cut depth"))
        << shown.first().toStdString();
}
