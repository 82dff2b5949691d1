// The relief scheme's card over scripted recommenders: which finishing
// recommendation a card takes by its row, the name a roughing card asks
// under, where failures go, the record and the fixed height.

#include "tests/support/ModalScript.h"

#include "recommend/ui/ToolRecommendationSession.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The fixture swaps the two static tool sources of BasePathItemWgt for lambdas that answer from
// its own fields, so a test scripts an answer by assigning `rough` or `finishing` before it
// triggers a request. Cards are driven through the recommend button or through
// generateRecommendedTool, and the tests then read back the card's tool list, the titles asked
// for, the message boxes and the session. The stage set on a card selects the source: finishing
// cards read `finishing`, roughing cards read `rough` and leave their title in `askedTitles`. The
// helpers here build tools whose id and name are the same text, so one string identifies a tool in
// an expectation.
Tool reliefCutter(const QString& id)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(id);
    return tool;
}

// The same tool is both the recommended one and the single member of its list; the two trailing
// strings stay empty.
RecommendedToolResult entry(const QString& id)
{
    const Tool tool = reliefCutter(id);
    return RecommendedToolResult{tool, {tool}, QString(), QString()};
}

class ReliefItemCard : public testing::Test
{
protected:
    ReliefItemCard()
    {
        // The lambdas capture the fixture itself and read its fields when called, so reassigning
        // `rough` or `finishing` in the middle of a test takes effect on the next request.
        BasePathItemWgt::setRecommendationSource([this](const QString& title, const QString&) {
            askedTitles.append(title);
            return rough;
        });
        BasePathItemWgt::setFinishingSource(
            [this](const QList<double>&, const QString&) { return finishing; });
        // Roughing succeeds by default while `finishing` starts empty, so a finishing test has to
        // fill in its own answer.
        rough.status = ToolRecommendationStatus::Success;
        rough.results = {entry("rough")};
    }
    ~ReliefItemCard() override
    {
        // The sources are static and outlive the fixture. Left in place, they would let a card of
        // a later test call into a destroyed object.
        BasePathItemWgt::setRecommendationSource(nullptr);
        BasePathItemWgt::setFinishingSource(nullptr);
    }

    // `count` finishing cards in the rows of a page-like list.
    std::vector<BasePathItemWgt*> finishingRows(QListWidget& list, int count)
    {
        // The list owns the cards, so the returned pointers are valid only as long as the list is.
        std::vector<BasePathItemWgt*> cards;
        for (int i = 0; i < count; ++i) {
            auto* card = new BasePathItemWgt(QStringLiteral("3D Relief Finishing-%1").arg(i + 1), 1,
                                             {"m1"}, {}, nullptr, &list);
            card->setItemStage(QStringLiteral("finishing"));
            // Constructing the item with the list appends it, so card i sits in row i. That row is
            // what the recommendation is picked by.
            auto* item = new QListWidgetItem(&list);
            list.setItemWidget(item, card);
            cards.push_back(card);
        }
        return cards;
    }

    QStringList askedTitles;
    ToolRecommendationResponse rough;
    QList<RecommendedToolResult> finishing;
    ModalScript boxes;
};

} // namespace

TEST_F(ReliefItemCard, AFinishingCardTakesTheRecommendationOfItsRow)
{
    // With fewer recommendations than rows the choice wraps around: two entries over three rows
    // give entries 0, 1 and 2 % 2 = 0, hence "first" again in the last row. A single entry serves
    // each row.
    struct Case
    {
        const char* name;
        QList<RecommendedToolResult> recommendations;
        QStringList perRow;
    };
    for (const Case& c :
         {Case{"metal: first, second, first again",
               {entry("first"), entry("second")},
               {"first", "second", "first"}},
          Case{"non-metal: the single one", {entry("single")}, {"single", "single", "single"}}}) {
        finishing = c.recommendations;
        QListWidget list;
        const std::vector<BasePathItemWgt*> cards = finishingRows(list, 3);
        list.show();
        for (int row = 0; row < 3; ++row) {
            QTest::mouseClick(cards[row]->reliefRecommendButton(), Qt::LeftButton);
            // The size is asserted before the element is read, since indexing an empty list would
            // end the whole test run instead of failing this case.
            ASSERT_EQ(cards[row]->getCurToolList().size(), 1) << c.name << " row " << row;
            EXPECT_EQ(cards[row]->getCurToolList()[0].getId(), c.perRow[row])
                << c.name << " row " << row;
            EXPECT_EQ(cards[row]->getRecommendedToolList().size(), 1) << "only its own entry";
        }
    }
    EXPECT_TRUE(askedTitles.isEmpty()) << "finishing never asks the general rules";
    EXPECT_TRUE(boxes.boxes.empty());

    // Outside any list a finishing card takes the first.
    finishing = {entry("first"), entry("second")};
    // The title ends in -3, yet the first entry is expected: the row comes from the surrounding
    // list and not from the number in the title.
    BasePathItemWgt alone(QStringLiteral("3D Relief Finishing-3"), 1, {"m1"}, {}, nullptr, nullptr);
    alone.setItemStage(QStringLiteral("finishing"));
    alone.generateRecommendedTool(ToolRecommendationNotifyPolicy::Immediate, nullptr);
    ASSERT_EQ(alone.getCurToolList().size(), 1);
    EXPECT_EQ(alone.getCurToolList()[0].getId(), "first");
}

TEST_F(ReliefItemCard, AFailedFinishingIsShownAtOnceEvenWhileASessionCollects)
{
    Tool nothing;
    nothing.setId(QString());
    // Two shapes of "nothing found" must end alike: no results at all, and one result whose tool
    // has an empty id.
    for (const QList<RecommendedToolResult>& answer :
         {QList<RecommendedToolResult>{},
          QList<RecommendedToolResult>{RecommendedToolResult{nothing, {}, QString(), QString()}}}) {
        // A script per pass starts its box count at zero, so exactly one box can be asserted for
        // each answer.
        ModalScript caseBoxes;
        finishing = answer;
        BasePathItemWgt card(QStringLiteral("3D Relief Finishing-1"), 1, {"m1"},
                             {reliefCutter("kept")}, nullptr, nullptr);
        card.setItemStage(QStringLiteral("finishing"));
        ToolRecommendationSession session;
        // The session is handed over with the deferred policy and still has to stay empty. A
        // finishing failure goes straight to a box, unlike the roughing failure in the next test.
        card.generateRecommendedTool(ToolRecommendationNotifyPolicy::Deferred, &session);
        EXPECT_TRUE(session.failures().isEmpty());
        ASSERT_EQ(caseBoxes.boxes.size(), 1u);
        // Then what would serve: here no collet gives a cutter, so the
        // cutter the library lacks.
        const QString text = caseBoxes.boxes[0].text;
        EXPECT_TRUE(text.startsWith("[3D Relief Finishing-1] No suitable finishing tool found. "))
            << text.toStdString();
        EXPECT_TRUE(text.contains("would serve")) << text.toStdString();
        ASSERT_EQ(card.getCurToolList().size(), 1) << "the card is unchanged";
        EXPECT_EQ(card.getCurToolList()[0].getId(), "kept");
    }
}

TEST_F(ReliefItemCard, ARoughingCardAsksUnderItsTitleAndAFailureGoesToTheSession)
{
    BasePathItemWgt card(QStringLiteral("3D Relief Rough-1"), 1, {"m1"}, {}, nullptr, nullptr);
    card.setItemStage(QStringLiteral("roughing"));
    // The rename button is hidden until editing is enabled, so this has to come before the rename
    // below.
    card.setEditEnabled(true);
    card.show();
    card.generateRecommendedTool(ToolRecommendationNotifyPolicy::Immediate, nullptr);
    EXPECT_EQ(card.getCurToolList()[0].getId(), "rough");

    // A rename changes the name the next request is sent under.
    QTest::mouseClick(card.header()->findChild<QPushButton*>(QStringLiteral("btnImgRenamePath")),
                      Qt::LeftButton);
    auto* edit = card.header()->findChild<QLineEdit*>(QStringLiteral("lineEdt_knifeWorkTitle"));
    // Selecting everything makes the typed text replace the old title instead of being added to
    // it; Return then confirms the edit.
    edit->selectAll();
    QTest::keyClicks(edit, "Face");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::mouseClick(card.reliefRecommendButton(), Qt::LeftButton);
    // Two requests were made, the direct call under the original title and the click under the new
    // one. The list also proves that the rename sent no request of its own.
    EXPECT_EQ(askedTitles, (QStringList{"3D Relief Rough-1", "Face"}));

    // A failure leaves the card as it was; a deferring page collects it.
    rough = ToolRecommendationResponse();
    rough.status = ToolRecommendationStatus::NoMatchingTool;
    rough.failure.toolpathName = QStringLiteral("Face");
    rough.failure.message = QStringLiteral("No cutter fits.");
    ToolRecommendationSession session;
    // The same failure is sent down both routes: deferred with a session it is stored and no box
    // opens, immediate without a session it opens the one box counted below.
    card.generateRecommendedTool(ToolRecommendationNotifyPolicy::Deferred, &session);
    EXPECT_EQ(session.failures().size(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    card.generateRecommendedTool(ToolRecommendationNotifyPolicy::Immediate, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "[Face] No cutter fits.");
    EXPECT_EQ(card.getCurToolList()[0].getId(), "rough");
}

TEST_F(ReliefItemCard, TheRecommendButtonNeedsObjects)
{
    BasePathItemWgt card(QStringLiteral("3D Relief Rough-1"), 0, {}, {}, nullptr, nullptr);
    card.setItemStage(QStringLiteral("roughing"));
    card.show();
    // The scripted answer is a success, so only the check for objects can stop this click. The
    // empty `askedTitles` shows that it stops before the source is called.
    QTest::mouseClick(card.reliefRecommendButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "Please select objects");
    EXPECT_TRUE(askedTitles.isEmpty());
}

TEST_F(ReliefItemCard, TheRecordCarriesObjectsAndToolsAndNeverAFaceMap)
{
    BaseSchemeItemInfo record;
    record.nSelectObjCount = 2;
    record.lstSelectMashID = {"a", "b"};
    record.lstTools = {reliefCutter("t1"), reliefCutter("t2")};
    // The face map is filled on purpose, so that finding it empty in the returned record shows the
    // card drops it, not that it was never there.
    record.stepmesh_face_selection_map["a"] = std::vector<int32_t>{1, 2};
    // The card starts with no objects and no tools, so what it returns can only have come from the
    // record. Checking the second tool also covers the order.
    BasePathItemWgt card(QStringLiteral("3D Contour-1"), 0, {}, {}, nullptr, nullptr);
    card.setBaseSchemeItemInfo(record);
    const BaseSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_EQ(back.nSelectObjCount, 2);
    EXPECT_EQ(back.lstSelectMashID, record.lstSelectMashID);
    ASSERT_EQ(back.lstTools.size(), 2);
    EXPECT_EQ(back.lstTools[1].getId(), "t2");
    EXPECT_TRUE(back.stepmesh_face_selection_map.empty());
    EXPECT_EQ(card.toolList()->getCutterCount(), 2);
    EXPECT_EQ(card.chooser()->getObjCount(), 2);
}

TEST_F(ReliefItemCard, TheHeightIsBodyHeaderAndTwoAndCollapsedTheHeader)
{
    BasePathItemWgt card(QStringLiteral("3D Relief Rough-1"), 1, {"m1"}, {}, nullptr, nullptr);
    card.show();
    auto* column = card.findChild<QWidget*>(QStringLiteral("widget"))
                       ->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    ASSERT_NE(column, nullptr);
    // A layout caches its size hint; invalidating it makes the next reading a fresh one.
    column->invalidate();
    const int natural = column->sizeHint().height();
    // A body that asks for exactly 200 pixels: the tool list makes up the
    // rest.
    ToolListWgt* list = card.toolList();
    // The body without the list takes natural minus the list's hint, and the list is fixed to what
    // is left of 200. With a natural height of 150 and a list of 90, the rest is 60, the list
    // becomes 140 and the body asks for 200.
    list->setFixedHeight(200 - (natural - list->sizeHint().height()));
    QSignalSpy heights(&card, &BasePathItemWgt::sigHeightChanged);
    // The call makes the card measure itself again. The height comes from the body and not from
    // the argument, as 0 is passed and 240 results: 200 for the body, 38 for the header and 2
    // more.
    card.sltToolListHeightChanged(0);
    ASSERT_EQ(column->sizeHint().height(), 200);
    EXPECT_EQ(card.header()->height(), 38);
    EXPECT_EQ(card.height(), 240);
    ASSERT_FALSE(heights.isEmpty());
    // The last emission is read because more than one may arrive while the height settles; the
    // final one has to agree with the card.
    EXPECT_EQ(heights.last()[0].toSize().height(), 240);

    QTest::mouseClick(card.header()->findChild<QCheckBox*>(QStringLiteral("checkBox_Arrow")),
                      Qt::LeftButton);
    EXPECT_EQ(card.height(), 38);
    EXPECT_EQ(heights.last()[0].toSize().height(), 38);
}

// A recommendation that finds a cutter for one role of the card and none
// for another keeps the user's pick on the row it has nothing for: the
// cutter they added or edited is not reset to "None".
TEST_F(ReliefItemCard, RecommendationNamesCutterAndAHandPickStays)
{
    // The id and the name differ here, so the check below proves that the name the user sees
    // survived.
    Tool mine = reliefCutter("long8");
    mine.setToolName(QStringLiteral("Flat End 8 long"));
    BasePathItemWgt card(QStringLiteral("3D Relief Rough-1"), 1, {"m1"},
                         {mine, reliefCutter("old")}, nullptr, nullptr);
    card.setItemStage(QStringLiteral("roughing"));
    card.show();
    Tool blank; // what a rule that matched no cutter hands back
    rough.status = ToolRecommendationStatus::Success;
    // Results are matched to the card's tools by position: the blank first result leaves "long8"
    // alone, while the second replaces "old" with "cleanup".
    rough.results = {RecommendedToolResult{blank, {}, QString(), QString()}, entry("cleanup")};
    QTest::mouseClick(card.reliefRecommendButton(), Qt::LeftButton);
    const QList<Tool> now = card.getCurToolList();
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].getToolName().toStdString(), "Flat End 8 long");
    EXPECT_EQ(now[1].getId().toStdString(), "cleanup");
}
