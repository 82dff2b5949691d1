// A road never drops a stage silently: the guided roads with a finishing
// stage (3-axis relief, 4-axis rotary carving) by hand in the program's
// window from a fresh data folder, on parts of the audit's families, with
// the shipped library or a cutter the user added to it. Where the
// recommendation finds a finishing cutter every stage is made with it;
// where none qualifies the road says which collet or which cutter would
// serve, and Generate refuses in the same words rather than make the job
// without its finishing; once the user has done what it said, every stage
// is made.

#include "model/CutterChoice.h"
#include "model/ToolType.h"
#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct StageCase
{
    const char* name;
    const char* road; // "relief" or "rotary"
    audit::Family family;
    std::uint32_t seed;
    // Cutters the user has added to the shipped library.
    std::vector<roadsteps::LibraryCutter> cutters;
    // A library stored before the small ball noses for a metal finish were
    // shipped: it holds none that meets the metal's finishing rules.
    bool olderLibrary;
    // What the road says where no finishing cutter qualifies; empty where
    // the recommendation finds one.
    const char* advice;
    // Only in a run of scripts/audit: CI takes each road and library once.
    bool longRunOnly = false;
};

// A small ball nose of the kind the finishing rules on metal look for.
roadsteps::LibraryCutter smallBall(double shank)
{
    roadsteps::LibraryCutter ball;
    ball.id = QStringLiteral("{b15-on-") + QString::number(shank) + QLatin1Char('}');
    ball.name = QStringLiteral("Ball Nose 1.5 mm");
    ball.type = ToolType::BallNose;
    ball.shank = shank;
    ball.diameter = 1.5;
    ball.flute = 12.0;
    return ball;
}

void PrintTo(const StageCase& c, std::ostream* out)
{
    *out << c.name << " (" << audit::familyName(c.family) << " seed " << c.seed << ")";
}

const char* const kNoFinishing = "No suitable finishing tool found.";

class NoStageDroppedSilently : public auditroad::GuidedRoad,
                               public ::testing::WithParamInterface<StageCase>
{
protected:
    bool rotary() const { return std::string(GetParam().road) == "rotary"; }

    // The stages the road's pages hold: the relief pages' cards, or the
    // rotary page's roughing and finishing rows.
    int stagesOnThePages() const
    {
        int stages = 0;
        if (rotary()) {
            for (const char* list : {"lwRoughCutter", "lwFineCutter"})
                if (auto* rows = design.page->findChild<QListWidget*>(QLatin1String(list)))
                    stages += rows->count();
            return stages;
        }
        QStackedWidget* stack = roadsteps::schemeStack(design);
        for (int i = 1; stack && i < stack->count(); ++i)
            if (auto* page = qobject_cast<SchemeStepWidget*>(stack->widget(i)))
                stages += page->schemeItems().size();
        return stages;
    }

    std::vector<QString> finishingNotices() const
    {
        std::vector<QString> out;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            if (box.text.contains(QLatin1String(kNoFinishing)))
                out.push_back(box.title + QStringLiteral(": ") + box.text);
        return out;
    }
};

TEST_P(NoStageDroppedSilently, EveryStageIsMadeOrTheRoadSaysWhatWouldServe)
{
    const StageCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    const QString mode = rotary() ? QStringLiteral("4-Axis Rotary Carving")
                                  : QStringLiteral("3-Axis Relief Carving");
    if (c.olderLibrary) {
        ASSERT_TRUE(roadsteps::removeLibraryCutters(*library, roadsteps::shippedFinishingBalls()));
    }
    ASSERT_TRUE(roadsteps::addLibraryCutters(*library, c.cutters));
    ASSERT_TRUE(startWithPart(mode, QString::fromStdString(part.file), !rotary()));

    // The road as a user takes it: the collet it advises ticked, the stock
    // fitted where it asks, and a finishing cutter chosen on its row from
    // the library where it says that none in it qualifies.
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();

    const std::vector<QString> notices = finishingNotices();
    std::string said;
    for (const QString& notice : notices)
        said += "\n  " + notice.toStdString();
    if (!*c.advice) {
        EXPECT_TRUE(notices.empty()) << said;
        EXPECT_TRUE(finishingChosen.isEmpty());
    } else {
        EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const QString& notice) {
            return notice.contains(QString::fromUtf8(c.advice));
        })) << said;
        // Named cutters alone are chosen by hand: a collet the road names
        // is ticked, and the recommendation then fills the row.
        const bool namesCollet = QString::fromUtf8(c.advice).contains(QLatin1String("collet"));
        EXPECT_EQ(finishingChosen.isEmpty(), namesCollet);
        if (!namesCollet) {
            // Generate refused in the same words: nothing was made without
            // the finishing.
            EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const QString& notice) {
                return notice.startsWith(QLatin1String("Warning:"));
            })) << said;
            // The refusal names the row the user left at "None", as the
            // three-axis roads name the card: on the rotary page, its row
            // of the Finishing list.
            if (rotary()) {
                EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const QString& notice) {
                    return notice.startsWith(QLatin1String("Warning:")) &&
                           notice.contains(QLatin1String("It is row 1 of the Finishing list: "
                                                         "choose its cutter there, or delete "
                                                         "the row."));
                })) << said;
            }
        }
    }

    // Every stage on the pages is an operation, made with a cutter someone
    // chose.
    const std::vector<Paths*> made = auditroad::operations();
    EXPECT_GT(stagesOnThePages(), 1);
    EXPECT_EQ(static_cast<int>(made.size()), stagesOnThePages()) << boxTexts();
    for (const Paths* path : made) {
        const QList<Tool*> tools = path->getTools();
        EXPECT_EQ(path->getPathState(), PathState::Success) << path->getPathName().toStdString();
        EXPECT_TRUE(std::any_of(tools.begin(), tools.end(), isChosenCutter))
            << path->getPathName().toStdString() << " has no cutter";
    }
}

// An older library whose one small ball nose (added by the user) serves
// the first finishing pass on metal but not the second (1 or 1.5 mm): the recommendation leaves no
// empty card or row for the second pass that Generate would then refuse,
// says in a box that the pass is left out and what would serve, and the
// road makes every stage that stands, each with a chosen cutter.
TEST_P(NoStageDroppedSilently, APassNoCutterServesIsLeftOutWithAWord)
{
    const StageCase& c = GetParam();
    if (!c.cutters.empty() || !*c.advice)
        GTEST_SKIP() << "the left-out pass is tried on the older library's roads";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    ASSERT_TRUE(roadsteps::removeLibraryCutters(*library, roadsteps::shippedFinishingBalls()));
    roadsteps::LibraryCutter two = smallBall(3.175);
    two.id = QStringLiteral("{b2-on-3175}");
    two.name = QStringLiteral("Ball Nose 2 mm");
    two.diameter = 2.0;
    ASSERT_TRUE(roadsteps::addLibraryCutters(*library, {two}));
    const QString mode = rotary() ? QStringLiteral("4-Axis Rotary Carving")
                                  : QStringLiteral("3-Axis Relief Carving");
    ASSERT_TRUE(startWithPart(mode, QString::fromStdString(part.file), !rotary()));
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();

    const bool leftOut =
        std::any_of(script.boxes.begin(), script.boxes.end(), [](const ModalSeam::BoxRecord& b) {
            return b.text.contains(QLatin1String("second finishing pass on metal is left out")) &&
                   b.text.contains(QLatin1String("1 or 1.5 mm"));
        });
    EXPECT_TRUE(leftOut) << boxTexts();
    // No box of the run is the no-cutter refusal, and nothing was chosen
    // by hand: the road went through on the recommendation alone.
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_FALSE(box.text.contains(QLatin1String("has no cutter"))) << box.text.toStdString();
    EXPECT_TRUE(finishingChosen.isEmpty()) << finishingChosen.toStdString();
    const std::vector<Paths*> made = auditroad::operations();
    EXPECT_EQ(static_cast<int>(made.size()), stagesOnThePages()) << boxTexts();
    bool finishedWithTheBall = false;
    for (const Paths* path : made) {
        const QList<Tool*> tools = path->getTools();
        EXPECT_EQ(path->getPathState(), PathState::Success) << path->getPathName().toStdString();
        EXPECT_TRUE(std::all_of(tools.begin(), tools.end(), isChosenCutter))
            << path->getPathName().toStdString() << " has a row at None";
        finishedWithTheBall =
            finishedWithTheBall || std::any_of(tools.begin(), tools.end(), [&](const Tool* t) {
                return t->getToolName() == two.name;
            });
    }
    EXPECT_TRUE(finishedWithTheBall) << boxTexts();
}

// The cases, each road and library once in CI, the rest in a run of
// scripts/audit.
std::vector<StageCase> stageCases()
{
    const StageCase all[] = {
        // The shipped library on the default aluminium: its small ball
        // noses meet both finishing passes' rules on the default collet.
        StageCase{"ReliefShippedLibrary", "relief", audit::Family::HeightField, 1, {}, false, ""},
        StageCase{"RotaryShippedLibrary", "rotary", audit::Family::Revolution, 1, {}, false, ""},
        // A library stored before them: no cutter meets the finishing rules
        // with any collet (no engraving cutter has aluminium data, no ball
        // nose is small enough).
        StageCase{"ReliefGearOlderLibrary",
                  "relief",
                  audit::Family::Gear,
                  4,
                  {},
                  true,
                  "a ball nose cutter of at most 2 mm would serve"},
        StageCase{"RotaryOlderLibrary",
                  "rotary",
                  audit::Family::Revolution,
                  1,
                  {},
                  true,
                  "a ball nose cutter of at most 2 mm would serve",
                  true},
        // The user's small ball nose on the default collet serves both metal
        // passes of an older library.
        StageCase{"ReliefSmallBall",
                  "relief",
                  audit::Family::Gear,
                  5,
                  {smallBall(3.175)},
                  true,
                  "",
                  true},
        StageCase{"RotarySmallBall",
                  "rotary",
                  audit::Family::Revolution,
                  2,
                  {smallBall(3.175)},
                  true,
                  "",
                  true},
        // On a 6 mm shank: the road names the collet that holds it.
        StageCase{"ReliefSmallBallOnSixMillimetres",
                  "relief",
                  audit::Family::HeightField,
                  3,
                  {smallBall(6.0)},
                  true,
                  "A 6 mm collet would hold Ball Nose 1.5 mm"}};
    std::vector<StageCase> cases;
    for (const StageCase& c : all)
        if (audit::longRun() || !c.longRunOnly)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Roads, NoStageDroppedSilently, ::testing::ValuesIn(stageCases()),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
