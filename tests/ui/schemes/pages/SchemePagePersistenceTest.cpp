// The cards of a scheme page kept in the open project's scheme lists and
// rebuilt from them, and the relief pages' tools from the recommender.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/ui/schemes/pages/SchemePageFixture.h"

#include "recommend/Graph2DRecommendParams.h"

#include "tests/recommend/strategies/StrategyLibrary.h"

#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"

namespace {

using schemepagetest::SchemePageFixture;
using schemepagetest::tool;

using SchemePagePersistence = SchemePageFixture;
using SchemeRecommendedTools = SchemePageFixture;

// The mesh id and the tool id share one suffix: pocket("a", 2.0) selects mesh "a", ends at 2.0 and
// holds tool "t-a". A record that lands in the wrong place or loses a part therefore shows up in
// several fields.
Pocket2DSchemeItemInfo pocket(const std::string& id, double end)
{
    Pocket2DSchemeItemInfo record;
    record.nSelectObjCount = 1;
    record.lstSelectMashID = {id};
    record.endDepth = end;
    record.lstTools = {tool(QString::fromStdString("t-" + id))};
    return record;
}

// Records built here select the same mesh and differ just in their tool id, so that id tells which
// record a card came from.
BaseSchemeItemInfo reliefRecord(const QString& toolId)
{
    BaseSchemeItemInfo record;
    record.nSelectObjCount = 1;
    record.lstSelectMashID = {"relief"};
    record.lstTools = {tool(toolId)};
    return record;
}

// Engraving cutters of the finishing tips on the project's chucks.
class FinishingLibrary
{
public:
    // The two cutters differ in tip diameter, 0.5 against 0.3, and both carry cutting data for
    // "alu", which is also set as the project's material. The project is edited here without being
    // put back, so this type relies on the fixture's restore and belongs inside a fixture test.
    FinishingLibrary()
    {
        using strategytest::cutter;
        using strategytest::cuttingData;
        Tool first = cutter("tip05", 3, 3.175, 3.175, {cuttingData("p1", "alu", 800)});
        first.setTipDiameter(0.5);
        Tool second = cutter("tip03", 3, 3.175, 3.175, {cuttingData("p2", "alu", 800)});
        second.setTipDiameter(0.3);
        library.official({strategytest::group("g", "Engraving", "", {first, second})});
        ProjectManager::getInstance().getProjectInfo().stStockInfo.materialobj.materialId =
            QStringLiteral("alu");
    }
    strategytest::ArrangedLibrary library;
};

TEST_F(SchemePagePersistence, AnEmptyPageStoresAnEmptyListAndRestoresNothing)
{
    auto page = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    // The record is put in after the page was built and is not restored into it, so the page still
    // has no cards. Saving has to overwrite the list with an empty one; skipping the write because
    // there are no cards would leave "a" behind.
    project().SchemeInfo2DCNC.lstPocket2DScheme = {pocket("a", 2.0)};
    page->saveSchemeToPrj();
    EXPECT_TRUE(project().SchemeInfo2DCNC.lstPocket2DScheme.isEmpty());
    EXPECT_FALSE(changed()) << "saving marks nothing";
    page->updateUIFromPrj();
    EXPECT_TRUE(page->schemeItems().isEmpty());
    EXPECT_FALSE(changed()) << "a restore of what the project holds changes nothing in it";
}

TEST_F(SchemePagePersistence, ARoundTripKeepsTheRecordsInOrderNumberedFromOne)
{
    project().SchemeInfo2DCNC.lstPocket2DScheme = {pocket("a", 1.0), pocket("b", 2.0),
                                                   pocket("c", 3.0)};
    auto page = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    page->updateUIFromPrj();
    EXPECT_EQ(titles(*page), (QStringList{"2D Pocket-1", "2D Pocket-2", "2D Pocket-3"}));
    // Emptying the list first proves that the save rebuilds it from the cards. Without this the
    // checks below would pass on the records the test itself stored.
    project().SchemeInfo2DCNC.lstPocket2DScheme.clear();
    page->saveSchemeToPrj();
    const QList<Pocket2DSchemeItemInfo>& stored = project().SchemeInfo2DCNC.lstPocket2DScheme;
    ASSERT_EQ(stored.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // For i = 1 this gives "b", so the second record must select mesh "b", end at 1.0 + 1 =
        // 2.0 and hold tool "t-b".
        const std::string id(1, static_cast<char>('a' + i));
        EXPECT_EQ(stored[i].lstSelectMashID, std::vector<std::string>{id});
        EXPECT_EQ(stored[i].endDepth, 1.0 + i);
        ASSERT_EQ(stored[i].lstTools.size(), 1);
        EXPECT_EQ(stored[i].lstTools[0].getId(), QString::fromStdString("t-" + id));
    }
    // Other pages' lists are left alone.
    EXPECT_TRUE(project().SchemeInfo2DCNC.lstContour2DScheme.isEmpty());
}

TEST_F(SchemePagePersistence, ExtraRoughRecordsAreDroppedWithOneWarning)
{
    // The cards keep only cutter ids the library knows.
    strategytest::ArrangedLibrary library;
    library.official({strategytest::group(
        "g", "G", "",
        {strategytest::cutter("first", 1, 6, 6), strategytest::cutter("extra", 1, 4, 6)})});
    // Three records go to a page that takes one card: the first is kept and two are dropped, which
    // is the '2' looked for in the box text. The kept one is told apart by its cutter id, so both
    // ids have to be in the library before the page restores.
    Pocket3DSchemeItemInfo rough;
    rough.cutterID = "first";
    Pocket3DSchemeItemInfo extra = rough;
    extra.cutterID = "extra";
    project().SchemeInfo3DCNC.lstRoughPocket3DScheme = {rough, extra, extra};
    auto page = makePage(SchemeType::CNC3D, PathType::Pocket3D);
    page->updateUIFromPrj();
    ASSERT_EQ(page->schemeItems().size(), 1);
    EXPECT_EQ(
        dynamic_cast<Pocket3DSchemeItemWgt*>(page->schemeItems()[0])->getSchemeItemInfo().cutterID,
        "first");
    ASSERT_EQ(boxes.boxes.size(), 1u) << "one warning, not one per record";
    EXPECT_TRUE(boxes.boxes[0].text.contains("At most one toolpath!"));
    EXPECT_TRUE(boxes.boxes[0].text.contains('2'));
    EXPECT_TRUE(changed()) << "saving now drops records: the project differs";
}

// Cards are matched to recommendations by position, and the last recommendation serves the cards
// left over. With metalDuty 1 there are two, so three cards get tip05, tip03, tip03; with 0 the
// single tip03 goes to all three. The recommended list and the current tools are separate: a
// restore fills the first and leaves the stored s1, s2 and s3 in the second.
TEST_F(SchemePagePersistence, ReliefFinishingCardsGetTheFirstThenTheSecondRecommendation)
{
    FinishingLibrary library;
    project().SchemeInfo3DRelief.lstFineScheme = {reliefRecord("s1"), reliefRecord("s2"),
                                                  reliefRecord("s3")};
    for (const bool metal : {true, false}) {
        SCOPED_TRACE(metal);
        project().stStockInfo.material.metalDuty = metal ? 1 : 0;
        auto page = makePage(SchemeType::Relief3D, PathType::Relief3D, true);
        page->updateUIFromPrj();
        ASSERT_EQ(page->schemeItems().size(), 3);
        QStringList recommended;
        QStringList current;
        for (QWidget* widget : page->schemeItems()) {
            auto* card = qobject_cast<BasePathItemWgt*>(widget);
            // An ASSERT, because the next line indexes entry 0 and must not run on an empty list.
            ASSERT_EQ(card->getRecommendedToolList().size(), 1);
            recommended << card->getRecommendedToolList()[0].tool.getId();
            current << card->getCurToolList().value(0).getId();
        }
        EXPECT_EQ(recommended, metal ? (QStringList{"tip05", "tip03", "tip03"})
                                     : (QStringList{"tip03", "tip03", "tip03"}));
        EXPECT_EQ(current, (QStringList{"s1", "s2", "s3"})) << "the stored tools are kept";
    }
}

// The second card must show its own stored tool, not that of the first card or of the recommender.
// The list is then emptied and saved again, so its two records can have come from nowhere but the
// cards.
TEST_F(SchemePagePersistence, ASecondReliefContourRecordEndsWithItsOwnTools)
{
    project().SchemeInfo3DRelief.lstContourScheme = {reliefRecord("first"), reliefRecord("second")};
    auto page = makePage(SchemeType::Relief3D, PathType::Contour3D);
    page->updateUIFromPrj();
    ASSERT_EQ(page->schemeItems().size(), 2);
    auto* second = qobject_cast<BasePathItemWgt*>(page->schemeItems()[1]);
    EXPECT_EQ(second->getCurToolList().value(0).getId(), "second");
    project().SchemeInfo3DRelief.lstContourScheme.clear();
    page->saveSchemeToPrj();
    ASSERT_EQ(project().SchemeInfo3DRelief.lstContourScheme.size(), 2);
    EXPECT_EQ(project().SchemeInfo3DRelief.lstContourScheme[0].lstTools.value(0).getId(), "first");
}

TEST_F(SchemePagePersistence, PagesWithoutAListNeitherWriteNorRead)
{
    // A stored record is needed for the chamfer case: the page must come out empty although the
    // project has something it could have read.
    project().SchemeInfo2DCNC.lstChamfer2DScheme = {Chamfer2DSchemeItemInfo()};
    struct Case
    {
        SchemeType scheme;
        PathType kind;
    };
    for (const Case& c : {Case{SchemeType::Relief4D, PathType::Pocket2D},
                          Case{SchemeType::Custom3D, PathType::Pocket2D},
                          Case{SchemeType::CNC2D, PathType::Chamfer2D}}) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        auto page = makePage(c.scheme, c.kind);
        // A card is added first so that the restore has something to remove. The flag is cleared
        // after the click, which keeps the edit from counting as a change during the restore.
        clickAdd(*page);
        ProjectManager::getInstance().setIsProjectChanged(false);
        page->updateUIFromPrj();
        EXPECT_TRUE(page->schemeItems().isEmpty()) << "the page is emptied";
    }
    // Chamfer cards are written, though never read back.
    auto chamfers = makePage(SchemeType::CNC2D, PathType::Chamfer2D);
    clickAdd(*chamfers);
    clickAdd(*chamfers);
    chamfers->saveSchemeToPrj();
    // The list held one record from the start of the test. Two cards give a size of 2, which shows
    // that the save replaces the list; appending would have given 3.
    EXPECT_EQ(project().SchemeInfo2DCNC.lstChamfer2DScheme.size(), 2);
    EXPECT_TRUE(project().SchemeInfo2DCNC.lstPocket2DScheme.isEmpty());
}

// A refresh throws away the cards on the page and makes new ones from the recommendations. Two
// clicked cards stay two with metalDuty 1 (tip05, tip03) and shrink to one with 0 (tip03). The new
// cards still select "m1", the id the page was started on, and the refresh leaves the project's
// changed flag alone.
TEST_F(SchemeRecommendedTools, FinishingReliefPagesMakeOneCardPerRecommendation)
{
    FinishingLibrary library;
    for (const bool metal : {true, false}) {
        SCOPED_TRACE(metal);
        project().stStockInfo.material.metalDuty = metal ? 1 : 0;
        auto page = makePage(SchemeType::Relief3D, PathType::Relief3D, true);
        clickAdd(*page);
        clickAdd(*page);
        ProjectManager::getInstance().setIsProjectChanged(false);
        // Refreshed twice: still numbered from 1.
        page->updateRecommendedTools(nullptr);
        page->updateRecommendedTools(nullptr);
        const QStringList expected =
            metal ? QStringList{"3D Relief Finishing-1", "3D Relief Finishing-2"}
                  : QStringList{"3D Relief Finishing-1"};
        EXPECT_EQ(titles(*page), expected);
        EXPECT_FALSE(changed());
        auto* first = qobject_cast<BasePathItemWgt*>(page->schemeItems()[0]);
        EXPECT_EQ(first->getCurToolList().value(0).getId(), metal ? "tip05" : "tip03");
        EXPECT_EQ(first->itemStage(), "finishing");
        EXPECT_EQ(first->getSchemeItemInfo().lstSelectMashID, std::vector<std::string>{"m1"});
    }
}

// A rough relief page gets its single card from the refresh itself, with no click before it. Two
// refreshes ask the recommender once each, hence the count of 2, and the second replaces the card
// instead of running into the limit.
TEST_F(SchemeRecommendedTools, RoughReliefPagesAskOnceAndTwoDPagesKeepTheirCards)
{
    auto rough = makePage(SchemeType::Relief3D, PathType::Relief3D);
    rough->updateRecommendedTools(nullptr);
    rough->updateRecommendedTools(nullptr);
    EXPECT_EQ(titles(*rough), QStringList{"3D Relief Rough-1"});
    EXPECT_EQ(recommendations, 2);
    EXPECT_TRUE(boxes.boxes.empty()) << "no warning at the limit of one card";

    int pocketRequests = 0;
    Pocket2DSchemeItemWgt::setRecommender([&pocketRequests](const Graph2DRecommendParams&) {
        ++pocketRequests;
        return ToolRecommendationResponse();
    });
    project().SchemeInfo2DCNC.lstPocket2DScheme = {pocket("a", 2.5)};
    auto pockets = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    pockets->updateUIFromPrj();
    // The restore may ask for tools as well, so its requests are taken as the baseline and the
    // refresh has to add exactly one.
    const int restored = pocketRequests;
    pockets->updateRecommendedTools(nullptr);
    // The lambda holds a reference to the local counter, so it is taken out before the ASSERT
    // below, which can leave the function early.
    Pocket2DSchemeItemWgt::setRecommender(nullptr);
    ASSERT_EQ(pockets->schemeItems().size(), 1);
    auto* card = dynamic_cast<Pocket2DSchemeItemWgt*>(pockets->schemeItems()[0]);
    // The kept card asked again at once.
    EXPECT_EQ(pocketRequests, restored + 1);
    EXPECT_FALSE(card->areToolsDirty());
    EXPECT_EQ(card->getSchemeItemInfo().endDepth, 2.5);
    EXPECT_EQ(card->getSchemeItemInfo().lstSelectMashID, std::vector<std::string>{"a"});
}

// The answer follows the stored tool's id: a relief record whose tool has a null id makes the page
// invalid, and one with "cutter" makes it valid again. Both go through updateUIFromPrj, since
// editing the project's list does not touch cards already shown. The 2D page is valid with a card
// to which the test has given no tool.
TEST_F(SchemeRecommendedTools, AReliefPageWithoutACutterIdHasNoValidCutter)
{
    auto page = makePage(SchemeType::Relief3D, PathType::Relief3D);
    EXPECT_TRUE(page->hasValidCutter()) << "an empty page";
    project().SchemeInfo3DRelief.lstRoughScheme = {reliefRecord(QString())};
    page->updateUIFromPrj();
    EXPECT_FALSE(page->hasValidCutter());
    project().SchemeInfo3DRelief.lstRoughScheme = {reliefRecord("cutter")};
    page->updateUIFromPrj();
    EXPECT_TRUE(page->hasValidCutter());

    auto twoD = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    clickAdd(*twoD);
    EXPECT_TRUE(twoD->hasValidCutter());
}

} // namespace
