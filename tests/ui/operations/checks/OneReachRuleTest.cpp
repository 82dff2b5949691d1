// One reach rule for every operation that cuts a wall: a table of
// operations x depths x cutters, each refused or accepted by the same rule
// (a shank one of the project's collets holds, a flute that reaches the
// depth cut below the stock's top) and with the same reason whatever the
// kind. The oracle here is written from the rule, not from the code.
#include "model/Chamfer3DPath.h"
#include "model/CutterReachRule.h"
#include "model/Pocket2DPath.h"
#include "model/Relief3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/ui/operations/checks/ReachOracle.h"
#include "ui/operations/checks/CutterReach.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using reachoracle::Cutter;
using reachoracle::expected;
using reachoracle::Verdict;

// The flat ends, and one whose flute the library does not know.
const std::vector<Cutter> kCutters = [] {
    std::vector<Cutter> all(std::begin(reachoracle::kFlatEnds), std::end(reachoracle::kFlatEnds));
    all.push_back({"Unknown flute", 3.175, 0.0});
    return all;
}();

const double kDepths[] = {5.0, 9.52, 9.535, 18.0, 19.05, 24.2, 38.0};

// Every kind that mills a wall with the cutter's side: to its end depth,
// or (the 3D pocket) to its deepest face.
const PathType kWallKinds[] = {PathType::Pocket2D, PathType::Contour2D, PathType::Contour3D,
                               PathType::Pocket3D};
// The drills and the chamfer's V-bits: their flute against the depth.
const PathType kFluteKinds[] = {PathType::Drill2D, PathType::Drill3D, PathType::Chamfer2D};

Tool* makeCutter(const Cutter& c)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(c.name));
    tool->setHandleDiameter(c.shank);
    tool->setFluteLength(c.flute);
    return tool;
}

// What the operation of `kind` finds for the cutter cutting `depth` mm
// below the stock's top with the project's collets.
QStringList findingsOf(PathType kind, const Cutter& c, double depth)
{
    Pocket2DPath path;
    path.setType(kind);
    path.setDepth(Depth(0.0, depth));
    path.appendTool(makeCutter(c));
    return cutterReachFindings(path, depth, projectCollets());
}

class OneReachRule : public ::testing::Test
{
protected:
    void SetUp() override { info().lstClamDiameter = {3.175}; }
    void TearDown() override { info().lstClamDiameter = saved; }
    static ProjectInfo& info() { return ProjectManager::getInstance().getProjectInfo(); }

    QList<double> saved = info().lstClamDiameter;
};

TEST_F(OneReachRule, EveryWallCuttingKindAsksTheSameQuestionWithTheSameReason)
{
    const QList<double> collets = info().lstClamDiameter;
    for (const Cutter& c : kCutters)
        for (double depth : kDepths) {
            const Verdict verdict = expected(c, depth, collets);
            const Tool one = *std::unique_ptr<Tool>(makeCutter(c));
            // The reason one kind gives is every kind's, and the guided
            // cards' checks' too.
            const QString reason = cutterReachFinding(one, depth);
            EXPECT_EQ(reason, cutterreach::refusal(one, depth, collets));
            for (PathType kind : kWallKinds) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth) + " mm, kind " +
                             std::to_string(static_cast<int>(kind)));
                const QStringList found = findingsOf(kind, c, depth);
                if (verdict == Verdict::Takes) {
                    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
                    continue;
                }
                ASSERT_EQ(found, QStringList{reason});
                const QString name = QStringLiteral("\"%1\"").arg(QLatin1String(c.name));
                EXPECT_TRUE(reason.contains(name)) << reason.toStdString();
                if (verdict == Verdict::NoCollet) {
                    // Refused with a reason, not taken: the shank and the
                    // collets it would need.
                    EXPECT_TRUE(reason.startsWith("Shank does not fit a collet"))
                        << reason.toStdString();
                    EXPECT_TRUE(reason.contains(QStringLiteral("%1 mm").arg(c.shank)));
                    EXPECT_TRUE(reason.contains(QStringLiteral("3.175 mm")));
                } else {
                    EXPECT_TRUE(reason.startsWith("Flute is shorter than the cut depth"))
                        << reason.toStdString();
                    EXPECT_TRUE(reason.contains(QString::number(depth, 'f', 3)));
                }
            }
            // The drills and chamfers ask the flute's part in the same words.
            const QString flute = cutterreach::shortFlute(one, depth);
            for (PathType kind : kFluteKinds)
                EXPECT_EQ(findingsOf(kind, c, depth),
                          flute.isEmpty() ? QStringList{} : QStringList{flute});
        }
}

TEST_F(OneReachRule, ACutterOnAColletTheProjectHoldsIsJudgedByItsFluteAlone)
{
    // With the 6 mm collet ticked, the long copy reaches 38 mm and the
    // shipped 18 mm flute does not.
    info().lstClamDiameter = {3.175, 6.0};
    const Cutter shipped{"Flat End 6 mm", 6.0, 18.0};
    const Cutter copy{"Flat End 6 mm long", 6.0, 42.0};
    for (PathType kind : kWallKinds) {
        EXPECT_TRUE(findingsOf(kind, copy, 38.0).isEmpty());
        const QStringList found = findingsOf(kind, shipped, 38.0);
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.front().startsWith("Flute is shorter than the cut depth"));
    }
    // Without collets to judge by (no project facts) only the flute counts.
    info().lstClamDiameter.clear();
    EXPECT_TRUE(findingsOf(PathType::Contour3D, copy, 38.0).isEmpty());
}

// The guided road asks the collet's part of every card before it computes
// (the depth is final only in the computation, which asks the flute's).
TEST_F(OneReachRule, TheGuidedRoadAsksTheColletOfEveryWallCuttingCard)
{
    const Cutter six{"Flat End 6 mm long", 6.0, 42.0};
    const Cutter small{"Flat End 3.175 mm", 3.175, 9.52};
    for (PathType kind : kWallKinds) {
        Pocket2DPath path;
        path.setType(kind);
        path.appendTool(makeCutter(six));
        const QStringList found = colletFindings(path, projectCollets());
        ASSERT_EQ(found.size(), 1);
        const Tool one = *std::unique_ptr<Tool>(makeCutter(six));
        EXPECT_EQ(found.front(), cutterreach::refusal(one, 5.0, projectCollets()));
        Pocket2DPath fits;
        fits.setType(kind);
        fits.appendTool(makeCutter(small));
        EXPECT_TRUE(colletFindings(fits, projectCollets()).isEmpty());
    }
    for (PathType kind : kFluteKinds) {
        Pocket2DPath path;
        path.setType(kind);
        path.appendTool(makeCutter(six));
        EXPECT_TRUE(colletFindings(path, projectCollets()).isEmpty());
    }
}

// Every kind of operation answers the rule one way or says why not: the
// kinds that mill walls with their side, those whose flute alone goes to
// a depth, those measured once made, the carving capped at its flute, and
// the rest, which cut no wall with a side or are judged on their own road.
TEST_F(OneReachRule, EveryKindOfOperationIsNamedByTheRule)
{
    const std::map<PathType, ReachQuestion> expected = {
        {PathType::Pocket2D, ReachQuestion::WallAtEndDepth},
        {PathType::Contour2D, ReachQuestion::WallAtEndDepth},
        {PathType::Contour3D, ReachQuestion::WallAtEndDepth},
        {PathType::Pocket3D, ReachQuestion::WallAtDeepestFace},
        {PathType::Drill2D, ReachQuestion::FluteAtEndDepth},
        {PathType::Drill3D, ReachQuestion::FluteAtEndDepth},
        {PathType::Chamfer2D, ReachQuestion::FluteAtEndDepth},
        {PathType::Relief3D, ReachQuestion::FluteAtDeepestCut},
        {PathType::Chamfer3D, ReachQuestion::NotJudged},
        {PathType::VTool, ReachQuestion::CappedAtFlute},
        {PathType::Thread2D, ReachQuestion::NotJudged},
        {PathType::Thread3D, ReachQuestion::NotJudged},
        {PathType::RotationRelief, ReachQuestion::RadialAtDeepestCut},
        {PathType::Rotation4D, ReachQuestion::NotJudged},
        {PathType::LaserImage, ReachQuestion::NotJudged},
        {PathType::LaserVector, ReachQuestion::NotJudged},
        {PathType::TangentialCut, ReachQuestion::NotJudged},
        {PathType::VCarve, ReachQuestion::NotJudged},
    };
    for (int32_t kind = kFirstPathType; kind <= kLastPathType; ++kind) {
        const auto found = expected.find(static_cast<PathType>(kind));
        ASSERT_NE(found, expected.end()) << "kind " << kind << " has no answer in this table";
        EXPECT_EQ(reachQuestion(found->first), found->second) << "kind " << kind;
    }
}

// A relief, which finds its own bottom, is judged by the deepest cut of
// its made toolpath, each toolpath by the cutter it is filed under, with
// the reason every kind gives: its roughing and its finishing passes
// alike. A flute reaches to the written program's rounding, no further.
TEST_F(OneReachRule, AKindThatFindsItsBottomIsJudgedByItsDeepestCut)
{
    const Cutter rough{"Flat End 6 mm", 6.0, 18.0};
    const Cutter finish{"Ball Nose 3.175 mm", 3.175, 9.52};
    struct Case
    {
        double roughing, finishing;
        bool roughRefused, finishRefused;
    };
    for (const Case& c : {Case{38.0, 38.0, true, true}, Case{18.0, 38.0, false, true},
                          Case{17.0, 5.0, false, false}, Case{18.02, 0.0, true, false},
                          Case{18.004, 9.524, false, false}, Case{18.006, 9.529, true, true},
                          Case{9.0, 9.52, false, false}}) {
        Relief3DPath relief;
        relief.setType(PathType::Relief3D);
        relief.appendTool(makeCutter(rough));
        relief.appendTool(makeCutter(finish));
        relief.setListFinishing({false, true});
        const QStringList found = deepestCutFindings(relief, {{0, c.roughing}, {1, c.finishing}});
        QStringList expected;
        if (c.roughRefused)
            expected << cutterreach::shortFlute(*std::unique_ptr<Tool>(makeCutter(rough)),
                                                c.roughing);
        if (c.finishRefused)
            expected << cutterreach::shortFlute(*std::unique_ptr<Tool>(makeCutter(finish)),
                                                c.finishing);
        EXPECT_EQ(found, expected) << c.roughing << " / " << c.finishing;
    }
    // A 3D chamfer breaks an edge wherever it lies, the part open above it.
    Chamfer3DPath chamfer;
    chamfer.setType(PathType::Chamfer3D);
    chamfer.appendTool(makeCutter(finish));
    EXPECT_TRUE(deepestCutFindings(chamfer, {{0, 12.0}}).isEmpty());
    // The kinds asked before they are computed are not asked again.
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    pocket.appendTool(makeCutter(rough));
    EXPECT_TRUE(deepestCutFindings(pocket, {{0, 38.0}}).isEmpty());
}

} // namespace
