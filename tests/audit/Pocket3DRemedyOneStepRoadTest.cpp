// The guided 3D road's roughing, where no cutter the project's collets
// hold reaches the part's walls but a collet the set-up offers would hold
// one that does: the card names that collet and that cutter in one
// question, as the relief road does; Yes ticks the collet (shown on the
// set-up panel), the card takes the cutter, and the road goes on to a
// program. No leaves the notice, whose rules name the depth, the longest
// flute held and its cutter. By hand in the program's window from a fresh
// data folder, on L blocks whose upright stands taller than the default
// collet's flutes reach.

#include "tests/audit/AuditRoads.h"
#include "tests/audit/ColletQuestion.h"
#include "tests/audit/LBlockStep.h"

#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

// An L block, its upright's top flush with the fitted stock's.
struct LBlock
{
    const char* name;
    lblock::Block block;
};

void PrintTo(const LBlock& c, std::ostream* out)
{
    *out << c.name;
}

// The block's box as the fit question's Apply is reckoned from.
std::vector<glm::vec3> boxCorners(const lblock::Block& b)
{
    return {{0.0f, 0.0f, 0.0f},
            {float(b.length), float(b.width), float(b.height)},
            {float(b.length), 0.0f, 0.0f}};
}

class Pocket3DRemedyOneStep : public auditroad::GuidedRoad,
                              public ::testing::WithParamInterface<LBlock>
{
protected:
    // The block written as a STEP file, the 3D road started on it with the
    // part picked and the fit question answered with its Apply.
    void startOnTheBlock()
    {
        ASSERT_TRUE(folder.isValid());
        const lblock::Block& block = GetParam().block;
        const std::string file = folder.filePath("l block.step").toStdString();
        ASSERT_TRUE(lblock::writeBlock(block, file));
        ASSERT_TRUE(startWithPart(QStringLiteral("3D Model Machining"),
                                  QString::fromStdString(file), true));
        pressApplyOnFitQuestions(boxCorners(block));
    }

    // Next from the set-up page to the roughing page, where a user adds a
    // card and chooses the part in the view; the card recommends on the
    // choice's confirm, its boxes from `from` on answered `answer`.
    void recommendOnTheRoughingPage(QMessageBox::StandardButton answer, std::size_t& from)
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        ASSERT_NE(stack, nullptr);
        const auto onRoughing = [&] {
            SchemeStepWidget* page = roadsteps::shownSchemePage(design);
            return page && page->config().pathType == PathType::Pocket3D &&
                   !page->config().finishing;
        };
        for (int step = 0; step < 6 && !onRoughing(); ++step) {
            const int before = stack->currentIndex();
            const std::size_t boxes = script.boxes.size();
            ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
            ASSERT_TRUE(testwait::pumpUntil("the next page", [&] {
                return stack->currentIndex() != before || script.boxes.size() > boxes;
            })) << boxTexts();
        }
        ASSERT_TRUE(onRoughing()) << boxTexts();
        from = script.boxes.size();
        script.answer(answer);
        ASSERT_TRUE(addCardForThePart()) << boxTexts();
        script.dropUnused();
    }

    // The main cutter of the guided road's roughing card.
    Tool roughingCutter() const
    {
        for (Pocket3DSchemeItemWgt* card : design.page->findChildren<Pocket3DSchemeItemWgt*>())
            if (card->mainSlot() &&
                RecommendedToolValidity::isValidTool(card->mainSlot()->getCurrentTool()))
                return card->mainSlot()->getCurrentTool();
        return Tool();
    }

    QTemporaryDir folder;
};

const QRegularExpression kAsked(
    QStringLiteral("\\[3D Pocket Rough-1\\] .*A ([0-9.]+) mm collet would hold (.+), which serves "
                   "it\\. Tick the"));

TEST_P(Pocket3DRemedyOneStep, TheServingColletIsOneYesAway)
{
    startOnTheBlock();
    const QList<double> before = auditroad::project().lstClamDiameter;
    std::size_t from = 0;
    recommendOnTheRoughingPage(QMessageBox::Yes, from);

    // The question: the collet and the cutter by name, Yes or No.
    const auditroad::ColletQuestion asked = auditroad::colletQuestion(script.boxes, from, kAsked);
    ASSERT_GE(asked.box, 0) << boxTexts();
    EXPECT_TRUE(asked.offersYes) << boxTexts();
    const int question = asked.box;
    const QString collet = asked.collet, cutter = asked.cutter;
    EXPECT_FALSE(before.contains(collet.toDouble()));
    // Yes: the collet ticked in the project, and the card holds the cutter
    // named; not said again as a failure once taken.
    EXPECT_TRUE(auditroad::project().lstClamDiameter.contains(collet.toDouble()));
    EXPECT_EQ(roughingCutter().getToolName(), cutter) << boxTexts();
    for (std::size_t i = question + 1; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("[3D Pocket Rough-1] Tools are")))
            << boxTexts();
    // Back on the set-up panel the collet shows ticked.
    ASSERT_TRUE(backToSetUp()) << boxTexts();
    QString box = QStringLiteral("ck_") + collet + QStringLiteral("mm");
    box.replace(QLatin1Char('.'), QLatin1Char('_'));
    auto* ticked = qobject_cast<QCheckBox*>(roadsteps::shownNamed(design.page, box));
    ASSERT_NE(ticked, nullptr) << box.toStdString();
    EXPECT_TRUE(ticked->isChecked());
    // And the road goes on to a program.
    finishingByHand = QStringLiteral("Ball Nose 4 mm");
    ASSERT_TRUE(walkToToolpaths()) << boxTexts();
    EXPECT_GT(auditroad::generatedOperations(), 0);
}

// Answered No, the card says what it said before, its rules with their
// figures: the cut's depth and the longest flute held, on its cutter, and
// the kind of cutter the roughing takes.
TEST_P(Pocket3DRemedyOneStep, NoLeavesTheNoticeWithTheCutterAndTheFigures)
{
    startOnTheBlock();
    const QList<double> before = auditroad::project().lstClamDiameter;
    std::size_t from = 0;
    recommendOnTheRoughingPage(QMessageBox::No, from);
    EXPECT_EQ(auditroad::project().lstClamDiameter, before);
    const QRegularExpression figures(QStringLiteral(
        "Flute is shorter than the cut depth: the cut is [0-9.]+ mm deep, and the longest flute "
        "the project's collets hold, on \"[^\"]+\", is [0-9.]+ mm"));
    const bool asked = auditroad::colletQuestion(script.boxes, from, kAsked).box >= 0;
    bool named = false;
    for (std::size_t i = from; i < script.boxes.size(); ++i) {
        named = named || (script.boxes[i].text.startsWith(QLatin1String("[3D Pocket Rough-1]")) &&
                          script.boxes[i].text.contains(figures));
    }
    EXPECT_TRUE(asked) << boxTexts();
    EXPECT_TRUE(named) << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(Blocks, Pocket3DRemedyOneStep,
                         ::testing::Values(LBlock{"Short", {60.0, 40.0, 2.0, 10.0, 13.0}},
                                           LBlock{"Long", {80.0, 50.0, 1.5, 14.0, 12.6}}),
                         [](const ::testing::TestParamInfo<LBlock>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
