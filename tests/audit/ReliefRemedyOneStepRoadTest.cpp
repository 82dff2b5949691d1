// The relief road's roughing, where no cutter the project's collets hold
// serves it but a collet the set-up offers would hold one that does: on
// Next the road names that collet and that cutter in one question, as the
// rotary road does; Yes ticks the collet, the card takes the cutter, and
// the road goes on to a program. By hand in the program's window from a
// fresh data folder, on seeded gears whose cut outreaches the default
// collet's flutes.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/ColletQuestion.h"
#include "ui/schemes/cards/BasePathItemWgt.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <utility>

namespace {

struct RemedyCase
{
    const char* name;
    audit::Family family;
    std::uint32_t seed;
};

void PrintTo(const RemedyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReliefRemedyOneStep : public auditroad::GuidedRoad,
                            public ::testing::WithParamInterface<RemedyCase>
{
};

TEST_P(ReliefRemedyOneStep, TheServingColletIsOneYesAway)
{
    const RemedyCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    ASSERT_TRUE(startWithPart(
        QStringLiteral("3-Axis Relief Carving"),
        QString::fromStdString(part.meshFile.empty() ? part.file : part.meshFile), true));
    pressApplyOnFitQuestions(part.triangles);
    const QList<double> before = auditroad::project().lstClamDiameter;
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    const std::size_t boxes = script.boxes.size();
    script.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(testwait::pumpUntil("the next page or a box", [&] {
        return stack->currentIndex() != 0 || script.boxes.size() > boxes;
    })) << boxTexts();
    script.dropUnused();

    // The question: the collet and the cutter by name, Yes or No.
    const QRegularExpression colletAsked(
        QStringLiteral("A ([0-9.]+) mm collet would hold (.+), which serves it\\. Tick the"));
    const auditroad::ColletQuestion asked =
        auditroad::colletQuestion(script.boxes, boxes, colletAsked);
    ASSERT_GE(asked.box, 0) << part.description << boxTexts();
    EXPECT_TRUE(asked.offersYes) << boxTexts();
    const int question = asked.box;
    const QString collet = asked.collet, cutter = asked.cutter;
    EXPECT_FALSE(before.contains(collet.toDouble()));
    // Yes: the collet ticked, and the card holds the cutter named.
    EXPECT_TRUE(auditroad::project().lstClamDiameter.contains(collet.toDouble()));
    bool taken = false;
    for (BasePathItemWgt* card : design.page->findChildren<BasePathItemWgt*>())
        for (const Tool& tool : card->getCurToolList())
            taken = taken || tool.getToolName() == cutter;
    EXPECT_TRUE(taken) << cutter.toStdString() << boxTexts();
    // Not said again as a failure once taken.
    for (std::size_t i = question + 1; i < script.boxes.size(); ++i)
        EXPECT_FALSE(
            script.boxes[i].text.contains(QStringLiteral("A %1 mm collet would hold").arg(collet)))
            << boxTexts();
    // And the road goes on to a program; where no finishing cutter meets
    // the metal's rules, the user takes the smallest shipped ball nose whose
    // flute reaches the part's foot.
    for (const auto& [ball, flute] :
         {std::pair{"Ball Nose 3.175 mm", 9.52}, std::pair{"Ball Nose 4 mm", 12.0},
          std::pair{"Ball Nose 6 mm", 18.0}}) {
        finishingByHand = QString::fromLatin1(ball);
        if (part.height <= flute)
            break;
    }
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();
    EXPECT_GT(auditroad::generatedOperations(), 0);
}

// Answered No, the road says what it said before, with its figures: the
// collet that would serve, and the flute rule with the cut's depth and
// the longest flute held, on its cutter.
TEST_P(ReliefRemedyOneStep, NoLeavesTheNoticeWithTheCutterAndTheFigures)
{
    const RemedyCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    ASSERT_TRUE(startWithPart(
        QStringLiteral("3-Axis Relief Carving"),
        QString::fromStdString(part.meshFile.empty() ? part.file : part.meshFile), true));
    pressApplyOnFitQuestions(part.triangles);
    const QList<double> before = auditroad::project().lstClamDiameter;
    const std::size_t boxes = script.boxes.size();
    script.answer(QMessageBox::No);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(testwait::pumpUntil("the notice", [&] {
        for (std::size_t i = boxes; i < script.boxes.size(); ++i)
            if (script.boxes[i].text.contains(QLatin1String("Rules not met")))
                return true;
        return false;
    })) << boxTexts();
    script.dropUnused();
    EXPECT_EQ(auditroad::project().lstClamDiameter, before);
    const QRegularExpression figures(QStringLiteral(
        "Flute is shorter than the cut depth: the cut is [0-9.]+ mm deep, and the longest flute "
        "the project's collets hold, on \"[^\"]+\", is [0-9.]+ mm"));
    bool named = false;
    for (std::size_t i = boxes; i < script.boxes.size(); ++i)
        named = named || (script.boxes[i].text.contains(figures) &&
                          script.boxes[i].text.contains(QLatin1String("collet would hold")));
    EXPECT_TRUE(named) << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(Parts, ReliefRemedyOneStep,
                         ::testing::Values(RemedyCase{"Gear21", audit::Family::Gear, 21},
                                           RemedyCase{"Gear22", audit::Family::Gear, 22}),
                         [](const ::testing::TestParamInfo<RemedyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
