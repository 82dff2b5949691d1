// A cutter the user adds is a cutter like the shipped ones everywhere: on
// plates of the audit's family deeper than every shipped flute (19.05 mm),
// by hand in the program's window from a fresh data folder, the user copies
// a shipped flat end into Custom Tools with the cutter library's own
// buttons, lengthens its flute in the library's editor, and takes the
// guided 3D model road: the recommendation offers the copy (or names the
// collet that holds it), the cards take it, every stage is generated with
// it and the export writes it into the job.

#include "tests/app/window/BoxSteps.h"
#include "tests/audit/AuditFamilies.h"
#include "tests/audit/RunCases.h"
#include "tests/audit/UserCutterRoad.h"

#include "library/CutterLibraryStore.h"

#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testwait::pumpUntil;

// Deeper than this no shipped flute reaches.
constexpr double kLongestShippedFlute = 19.05;
constexpr double kLongFlute = 42.0;

struct CopyCase
{
    const char* name;
    const char* source; // the shipped cutter copied
    const char* copy;   // the copy's name, typed in the editor
    // The collet the road names for the copy; empty where the project's
    // default collet holds it.
    const char* collet;
    // The deep family's seed the search for a part starts from.
    int deepSeed;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

// The copies are at most this wide: every hole lets them in.
constexpr double kWidestCopy = 6.0;

// The deep family's first part from the seed on whose holes, too, go
// deeper below their rim than every shipped flute reaches: the roughing's
// hole contour then needs the user's long cutter wherever the roughing
// cleared down to the rim, as the part's height alone no longer says. Its
// holes are wide enough for every copy, which the main cutter must enter.
audit::FamilyPart deepPlate(int seed, const std::string& folder)
{
    for (int k = seed; k < seed + 60; ++k) {
        audit::FamilyPart part =
            audit::makeFamilyPart(audit::Family::Deep, static_cast<std::uint32_t>(k), folder);
        const bool wide = std::all_of(part.holeDiameters.begin(), part.holeDiameters.end(),
                                      [](double d) { return d > kWidestCopy + 1.0; });
        if (part.height > kLongestShippedFlute + 1.0 &&
            part.holeDepth > kLongestShippedFlute + 1.0 && wide)
            return part;
    }
    return {};
}

// The guided road with the user's cutters added by hand in the library.
class UserCutterRoad : public auditroad::UserCutterRoad
{
protected:
    // The copy's name and a long flute typed on a shipped flat end.
    testing::AssertionResult copyIntoCustomTools(const CopyCase& c)
    {
        return auditroad::UserCutterRoad::copyIntoCustomTools(
            {QStringLiteral("Flat End"),
             QString::fromLatin1(c.source),
             QString::fromLatin1(c.copy),
             {{QStringLiteral("lineEdit_fluter_length"), QString::number(kLongFlute)}}});
    }

    // The list's export by hand: the preview question answered "Send
    // Anyway", the export dialog's Export, the file named.
    // The export by its buttons, its questions answered "anyway". The
    // deep plates' pocket corners lie deeper than the finishing ball's
    // flute, so the job's verdict names what it leaves standing: the
    // question must repeat every card's own regions, as the cards say them.
    testing::AssertionResult exportByHand(const QString& file)
    {
        script.answerFile({file});
        const size_t before = script.boxes.size();
        const auto anyway = [](QDialog& box, const ModalSeam::BoxRecord& record) {
            if (record.text.contains(QLatin1String("leave material standing")))
                return roadsteps::clickInBox(box, QStringLiteral("Export Anyway"));
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        };
        script.act(anyway);
        script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
        script.act(anyway);
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "the export cannot be clicked";
        const bool written = pumpUntil("the job written", [&] { return QFile::exists(file); });
        script.dropUnused();
        if (!written)
            return testing::AssertionFailure() << "no job written";
        for (size_t i = before; i < script.boxes.size(); ++i) {
            const QString& asked = script.boxes[i].text;
            if (!asked.contains(QLatin1String("leave material standing")))
                continue;
            std::printf("[ standing ] %s\n", qPrintable(asked));
            for (const Paths* path : auditroad::operations())
                if (!path->getVerdictLeft().isEmpty() && !asked.contains(path->getVerdictLeft()))
                    return testing::AssertionFailure()
                           << "the question leaves out what " << path->getPathName().toStdString()
                           << " says: " << path->getVerdictLeft().toStdString();
        }
        return testing::AssertionSuccess();
    }

    // A deep plate of the family in a new 3D model project, picked.
    testing::AssertionResult startWithDeepPlate(int seed)
    {
        const audit::FamilyPart part = deepPlate(seed, folder.path().toStdString());
        if (part.file.empty())
            return testing::AssertionFailure() << "the family has no plate that deep";
        std::printf("[ part ] plate seed %u | %s | %.2f mm tall\n", part.seed,
                    part.description.c_str(), part.height);
        description = part.description;
        return startWithPart(QStringLiteral("3D Model Machining"),
                             QString::fromStdString(part.file), true);
    }

    QTemporaryDir folder;
    std::string description;
};

class UserCutterEverywhere : public UserCutterRoad, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(UserCutterEverywhere, TheCopyIsRecommendedTakenGeneratedAndExported)
{
    const CopyCase& c = GetParam();
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(startWithDeepPlate(c.deepSeed));
    ASSERT_TRUE(copyIntoCustomTools(c)) << boxTexts();
    const QString copy = QString::fromLatin1(c.copy);

    const testing::AssertionResult walked = walkToToolpaths();
    byhand::saveGrab(window, QStringLiteral("user-cutter-road"));
    ASSERT_TRUE(walked) << description << boxTexts();

    // What the road said counts the copy: no box says the library's
    // longest flute is a shipped one, and where the default collet cannot
    // hold it the advice names the collet that does and the copy.
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_FALSE(box.text.contains(QLatin1String("the longest flute in the library")))
            << boxTexts();
    if (*c.collet) {
        const QString advice =
            QStringLiteral("A %1 mm collet would hold %2").arg(QLatin1String(c.collet), copy);
        EXPECT_TRUE(
            std::any_of(script.boxes.begin(), script.boxes.end(),
                        [&](const ModalSeam::BoxRecord& box) { return box.text.contains(advice); }))
            << boxTexts();
        EXPECT_EQ(colletAdvised, QString::fromLatin1(c.collet) + QStringLiteral(" mm"));
    }

    // Every stage made; the roughing and the contour with the copy, the
    // only cutter whose flute reaches the part's walls.
    bool rough = false;
    bool contour = false;
    for (const Paths* path : auditroad::operations()) {
        const std::string name = path->getPathName().toStdString();
        EXPECT_EQ(path->getPathState(), PathState::Success) << name << boxTexts();
        bool withCopy = false;
        for (const Tool* tool : path->getTools())
            withCopy = withCopy || (tool && tool->getToolName() == copy);
        rough = rough || (path->getType() == PathType::Pocket3D && withCopy);
        contour = contour || (path->getType() == PathType::Contour3D && withCopy);
    }
    EXPECT_TRUE(rough) << "no 3D pocket took the copy" << boxTexts();
    EXPECT_TRUE(contour) << "no 3D contour took the copy" << boxTexts();

    // The export writes the job with the copy in it.
    const QString job = folder.filePath(QStringLiteral("job.nc"));
    ASSERT_TRUE(exportByHand(job)) << boxTexts();
    QFile written(job);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(copy)) << "the job's header names no " << c.copy;
    EXPECT_TRUE(text.contains(QLatin1String("G1"))) << "the job holds no cut";
}

// Each card's cutter is its own, and a card deleted stays deleted.
class CardOwnCutter : public UserCutterRoad
{
protected:
    static QString cutterName(const QString& id)
    {
        Tool tool;
        return CutterLibraryStore::instance().getCutterFromSql(id, tool) ? tool.getToolName()
                                                                         : QString();
    }

    // The operation's name without the tool number the list puts first.
    static QString bareName(const Paths& path)
    {
        static const QRegularExpression number(QStringLiteral("^\\[T[0-9]+\\]"));
        return path.getPathName().remove(number);
    }

    // Every operation with its cutters, for a failure's message.
    static std::string made()
    {
        std::string all;
        for (const Paths* path : auditroad::operations()) {
            all += "\n  " + path->getPathName().toStdString() + ":";
            for (const Tool* tool : path->getTools())
                all += " " + (tool ? tool->getToolName().toStdString() : std::string("-"));
        }
        return all;
    }

    // The cutters of the operations whose names start with `prefix`.
    static QStringList cuttersOf(const QString& prefix)
    {
        QStringList names;
        for (const Paths* path : auditroad::operations())
            if (bareName(*path).startsWith(prefix))
                for (const Tool* tool : path->getTools())
                    if (tool && !names.contains(tool->getToolName()))
                        names << tool->getToolName();
        return names;
    }
};

// The roughing card keeps the cutter it recommended, the contour card the
// other copy, chosen on its row by hand: each of their operations cuts
// with its own card's cutter.
TEST_F(CardOwnCutter, TwoCardsGenerateWithTheirOwnCutters)
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(startWithDeepPlate(3));
    const CopyCase first{"", "Flat End 3.175 mm", "Flat End 3.175 mm long", "", 3};
    const CopyCase second{"", "Flat End 3.175 mm", "Flat End 3.175 mm longer", "", 3};
    ASSERT_TRUE(copyIntoCustomTools(first)) << boxTexts();
    ASSERT_TRUE(copyIntoCustomTools(second)) << boxTexts();

    QString roughing;
    QString contour;
    beforeNextOnPage = [&](SchemeStepWidget* page) -> testing::AssertionResult {
        if (!page || page->config().pathType != PathType::Contour3D || !contour.isEmpty())
            return testing::AssertionSuccess();
        const auto& rough = auditroad::project().SchemeInfo3DCNC.lstRoughPocket3DScheme;
        if (rough.isEmpty())
            return testing::AssertionFailure() << "no roughing card";
        roughing = cutterName(rough.front().cutterID);
        contour = roughing == QLatin1String(first.copy) ? QString::fromLatin1(second.copy)
                                                        : QString::fromLatin1(first.copy);
        CutterCmbWgt* row = nullptr;
        for (CutterCmbWgt* slot : page->findChildren<CutterCmbWgt*>())
            if (byhand::onScreen(slot))
                row = slot;
        if (!row)
            return testing::AssertionFailure() << "the contour card shows no cutter row";
        const QString wanted = contour;
        script.act([wanted](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, wanted);
        });
        if (!byhand::scrollTo(row) || !byhand::click(row, QStringLiteral("btnImgEdit")))
            return testing::AssertionFailure() << "the row's cutter cannot be chosen";
        return pumpUntil("the contour card's cutter",
                         [&] { return row->getCurrentTool().getToolName() == wanted; });
    };
    const testing::AssertionResult walked = walkToToolpaths();
    byhand::saveGrab(window, QStringLiteral("card-own-cutter"));
    ASSERT_TRUE(walked) << description << boxTexts();
    ASSERT_FALSE(roughing.isEmpty());
    ASSERT_NE(roughing, contour);

    // The roughing card's operations, its hole contour included, and the
    // contour card's each with their own.
    EXPECT_EQ(cuttersOf(QStringLiteral("3D Pocket Rough")), QStringList{roughing}) << made();
    const QStringList holeContour = cuttersOf(QStringLiteral("3D Contour(Large Hole)"));
    if (!holeContour.isEmpty()) {
        EXPECT_EQ(holeContour, QStringList{roughing});
    }
    EXPECT_EQ(cuttersOf(QStringLiteral("3D Contour-")), QStringList{contour}) << boxTexts();
    for (const Paths* path : auditroad::operations())
        EXPECT_EQ(path->getPathState(), PathState::Success) << path->getPathName().toStdString();
}

// A contour card deleted on its page before Generate makes no operation:
// the contours that remain are the roughing card's own.
TEST_F(CardOwnCutter, ADeletedCardStaysDeleted)
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(startWithDeepPlate(3));
    ASSERT_TRUE(copyIntoCustomTools({"", "Flat End 3.175 mm", "Flat End 3.175 mm long", "", 3}))
        << boxTexts();
    bool deleted = false;
    beforeNextOnPage = [&](SchemeStepWidget* page) -> testing::AssertionResult {
        if (!page || page->config().pathType != PathType::Contour3D || deleted)
            return testing::AssertionSuccess();
        const QList<QWidget*> cards = page->schemeItems();
        if (cards.size() != 1)
            return testing::AssertionFailure() << "the contour page holds " << cards.size();
        // The card's delete, its question answered OK.
        script.answer(QMessageBox::Ok);
        if (!byhand::click(cards.front(), QStringLiteral("btnImgDelPath")))
            return testing::AssertionFailure() << "the card's delete cannot be clicked";
        deleted = true;
        return pumpUntil("the card gone", [&] { return page->schemeItems().isEmpty(); });
    };
    // Only the roughing gets a card of the road's own.
    const testing::AssertionResult walked = walkToToolpaths();
    ASSERT_TRUE(deleted);
    ASSERT_TRUE(walked) << description << boxTexts();
    EXPECT_TRUE(auditroad::project().SchemeInfo3DCNC.lstContour3DScheme.isEmpty());
    EXPECT_TRUE(cuttersOf(QStringLiteral("3D Contour-")).isEmpty())
        << "the deleted card made an operation";
    for (const Paths* path : auditroad::operations()) {
        EXPECT_FALSE(bareName(*path).startsWith(QLatin1String("3D Contour-")))
            << path->getPathName().toStdString();
        EXPECT_EQ(path->getPathState(), PathState::Success) << path->getPathName().toStdString();
    }
}

// The finishing recommendation counts the user's copies too. On a plate
// whose pocket floor lies deeper than every shipped flute reaches (deep
// seed 9: 19.3 mm under the stock's top), with a flat end and a ball nose
// copied into Custom Tools with long flutes, the user picks that floor on
// the 3D pocket finishing card and presses its Calculate Tools: the card
// takes the ball nose copy by itself (no shipped ball nose reaches the
// floor), and the finishing is made with it. (The card's own face, unpicked,
// is the plate's top round the boss, 2 to 5 mm down, which a shipped small
// ball nose rightly serves.)
class UserCutterEverywhereFinishing : public UserCutterRoad
{
protected:
    // The faces the card holds, as deep as the rule judges them.
    static double cardDepth(const Paths& path)
    {
        Paths& held = const_cast<Paths&>(path);
        return Interaction::getInstance()->getDeepestCutDepth(held.getStepMeshFaceSelectionMap(),
                                                              held.getSelectedMeshesUuid());
    }
};

TEST_F(UserCutterEverywhereFinishing, TheFinishingCardRecommendsALongBallNoseCopy)
{
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part = deepPlate(9, folder.path().toStdString());
    ASSERT_FALSE(part.pocketFloors.empty());
    ASSERT_TRUE(startWithDeepPlate(9));
    const QString ball = QStringLiteral("Ball Nose 3.175 mm long");
    for (const auto& [group, copy] :
         {std::pair{QStringLiteral("Flat End"), QStringLiteral("Flat End 3.175 mm long")},
          std::pair{QStringLiteral("Ball Nose"), ball}}) {
        const QString source = group + QStringLiteral(" 3.175 mm");
        ASSERT_TRUE(auditroad::UserCutterRoad::copyIntoCustomTools(
            {group,
             source,
             copy,
             {{QStringLiteral("lineEdit_fluter_length"), QString::number(kLongFlute)}}}))
            << copy.toStdString() << boxTexts();
    }
    // On the finishing page: its card's faces picked on the deepest floor,
    // then the card's own Calculate Tools.
    bool picked = false;
    QString recommended;
    beforeNextOnPage = [&](SchemeStepWidget* page) {
        if (picked || !page || page->config().pathType != PathType::Pocket3D ||
            !page->config().finishing || page->schemeItems().isEmpty())
            return testing::AssertionSuccess();
        picked = true;
        QWidget* card = page->schemeItems().front();
        const glm::vec3 placed = partBounds().min;
        glm::vec3 deepest = part.pocketFloors.front();
        for (const glm::vec3& floor : part.pocketFloors)
            if (floor.z < deepest.z)
                deepest = floor;
        if (auto chosen = chooseOnCard(card, {deepest + placed}); !chosen)
            return chosen;
        QWidget* calculate = byhand::findAll(card, "btnTxtGenerateCutter").value(0);
        if (!calculate || !byhand::scrollTo(calculate) || !byhand::click(calculate))
            return testing::AssertionFailure() << "the card's Calculate Tools cannot be clicked";
        if (!testwait::pumpUntil("the card's cutter", [&] {
                for (CutterCmbWgt* slot : card->findChildren<CutterCmbWgt*>())
                    if (RecommendedToolValidity::isValidTool(slot->getCurrentTool()))
                        recommended = slot->getCurrentTool().getToolName();
                return !recommended.isEmpty();
            }))
            return testing::AssertionFailure() << "the card recommended nothing" << boxTexts();
        return testing::AssertionSuccess();
    };
    const testing::AssertionResult walked = walkToToolpaths();
    byhand::saveGrab(window, QStringLiteral("user-cutter-finishing"));
    ASSERT_TRUE(walked) << description << boxTexts();
    ASSERT_TRUE(picked);
    EXPECT_EQ(recommended, ball) << boxTexts();
    // No finishing cutter was chosen by hand on a row.
    EXPECT_TRUE(finishingChosen.isEmpty()) << finishingChosen.toStdString() << boxTexts();
    bool finished = false;
    for (const Paths* path : auditroad::operations()) {
        const std::string name = path->getPathName().toStdString();
        EXPECT_EQ(path->getPathState(), PathState::Success) << name << boxTexts();
        if (path->getType() != PathType::Pocket3D ||
            !path->getPathName().contains(QLatin1String("Finishing")))
            continue;
        finished = true;
        // The premise: the faces it finishes lie past every shipped flute.
        EXPECT_GT(cardDepth(*path), kLongestShippedFlute) << name;
        QStringList cutters;
        for (const Tool* tool : path->getTools())
            if (tool)
                cutters << tool->getToolName();
        EXPECT_EQ(cutters, QStringList{ball}) << name;
    }
    EXPECT_TRUE(finished) << "no 3D pocket finishing was made" << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, UserCutterEverywhere,
    ::testing::ValuesIn(audit::runCases<CopyCase>(
        // The copy: a 6 mm shank, which the road names the collet
        // for; the user ticks it and the road goes on.
        {{"OnASixMillimetreShank", "Flat End 6 mm", "Flat End 6 mm long", "6", 3}},
        // In a run of scripts/audit: on the default collet, recommended
        // outright.
        {{"OnTheDefaultCollet", "Flat End 3.175 mm", "Flat End 3.175 mm long", "", 3}})),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

} // namespace
