// One verdict, read the same way by every reader, by hand in the program's
// window: the guided relief road on plates of the seeded family with a
// square hole, a slot and a notch (whose verdict names regions on some
// cards and none on others). The run's summary box, each card's state
// button (its icon and its words) and the export's question before the job
// is written say the same thing of every operation: a card that names
// nothing shows the tick and the note "Made within 0.1 mm"; a card that
// names something shows the warning and its words, which the summary and
// the question repeat, "Name: words". Cancel on the question writes
// nothing.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/OpeningPlateFamily.h"

#include "model/OperationVerdict.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>

namespace {

class VerdictSameForEveryReader : public auditroad::GuidedRoad,
                                  public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    static QImage iconImage(const char* resource)
    {
        return QIcon(QString::fromLatin1(resource)).pixmap(16).toImage();
    }
};

TEST_P(VerdictSameForEveryReader, TheCardTheSummaryAndTheExportSayOneVerdict)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::OpeningPlate plate = audit::openingPlate(GetParam(), folder.path().toStdString());
    const std::string where = "seed " + std::to_string(GetParam()) + ": " + plate.part.description;
    ASSERT_TRUE(startWithPart(QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(plate.part.file), true))
        << where;
    pressApplyOnFitQuestions(plate.part.triangles);
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();

    QList<Paths*> made;
    for (Paths* path : auditroad::operations())
        if (path->getPathState() == PathState::Success)
            made << path;
    ASSERT_FALSE(made.isEmpty()) << where << boxTexts();
    const std::string summary = boxTexts();
    int named = 0;
    for (Paths* path : made) {
        const VerdictShown shown = verdictShown(*path);
        const QString words = verdictSentence(*path);
        SCOPED_TRACE(path->getPathName().toStdString() + ": " + words.toStdString());
        ASSERT_FALSE(words.isEmpty()) << where;
        // The list scrolled to the card, as a user looks for it.
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        ASSERT_NE(list, nullptr);
        KnifePathDragWdg* card = list->cardOf(path->getId());
        ASSERT_NE(card, nullptr) << where;
        byhand::scrollTo(card);
        auto* state = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
        ASSERT_NE(state, nullptr);
        // The card: its words, and the icon of what they say.
        EXPECT_EQ(state->toolTip().toStdString(), words.toStdString()) << where;
        const QImage icon = state->icon().pixmap(16).toImage();
        if (shown == VerdictShown::Green) {
            EXPECT_TRUE(icon == iconImage(":/images/ToolPath/PathStateSuccess.svg")) << where;
            EXPECT_TRUE(words.startsWith(QLatin1String("Made within 0.1 mm"))) << where;
            EXPECT_EQ(summary.find(path->getPathName().toStdString() + ": "), std::string::npos)
                << where << summary;
        } else {
            ++named;
            EXPECT_TRUE(icon == iconImage(":/images/ToolPath/PathStateCollision.svg")) << where;
            // The summary repeats the card's words.
            const std::string line =
                (path->getPathName() + QStringLiteral(": ") + words).toStdString();
            EXPECT_NE(summary.find(line), std::string::npos) << where << summary;
        }
    }

    // The export's question repeats every named card's words.
    const std::size_t before = script.boxes.size();
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainExportPath"))) << where;
    const std::size_t asked = named > 0 ? 3 : 2;
    ASSERT_TRUE(testwait::pumpUntil("the export's boxes",
                                    [&] { return script.boxes.size() >= before + asked; }))
        << where << boxTexts();
    if (named == 0)
        return;
    const QString question = script.boxes[before + 2].text;
    for (Paths* path : made)
        if (verdictShown(*path) != VerdictShown::Green)
            EXPECT_TRUE(question.contains(path->getPathName() + QStringLiteral(": ") +
                                          verdictSentence(*path)))
                << where << ": " << path->getPathName().toStdString() << "\n"
                << question.toStdString();
        else
            EXPECT_FALSE(question.contains(path->getPathName() + QStringLiteral(": ")))
                << where << question.toStdString();
}

// Plates (odd seeds) name regions on some cards and none on others.
INSTANTIATE_TEST_SUITE_P(Seeds, VerdictSameForEveryReader, ::testing::Values(1u, 3u));

} // namespace
