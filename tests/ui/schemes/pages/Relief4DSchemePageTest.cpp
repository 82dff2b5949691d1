// The four-axis relief page over the open project: its cutter rows restored
// against a fresh recommendation, the rows' limits, the frustum sizes and
// the auto-tab switch kept in the project.

#include "tests/ui/schemes/pages/SchemePageFixture.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSignalSpy>

namespace {

using schemepagetest::recommending;
using schemepagetest::SchemePageFixture;
using schemepagetest::tool;

// The recommended tool also leads its own alternatives, so a row's list contains it even when no
// others are given.
RecommendedToolResult recommendation(const Tool& cutter, const QList<Tool>& alternatives = {})
{
    RecommendedToolResult result;
    result.tool = cutter;
    result.alternatives = QList<Tool>{cutter} + alternatives;
    return result;
}

// The recommenders are static on the page class and read this fixture's lists at each call, so a
// test can change an answer between two actions. The destructor removes them before the lists are
// gone.
class Relief4DSchemePage : public SchemePageFixture
{
protected:
    Relief4DSchemePage()
    {
        Relief4DSchemeWgt::setRecommender({[this] {
                                               ++roughAsked;
                                               ToolRecommendationResponse answer =
                                                   recommending(tool("rough-rec"));
                                               // An empty roughResults means the default answer,
                                               // "rough-rec", and not "no results". A failed
                                               // roughing recommendation therefore has to be
                                               // scripted as a result without a usable tool.
                                               if (!roughResults.isEmpty())
                                                   answer.results = roughResults;
                                               return answer;
                                           },
                                           [this] { return fineResults; }});
    }
    ~Relief4DSchemePage() override { Relief4DSchemeWgt::setRecommender({}); }

    // Sized and shown because the tests click and type into its widgets.
    std::unique_ptr<Relief4DSchemeWgt> makeRelief()
    {
        auto page = std::make_unique<Relief4DSchemeWgt>();
        page->resize(360, 900);
        page->show();
        return page;
    }
    static QListWidget* list(Relief4DSchemeWgt& page, const char* name)
    {
        return page.findChild<QListWidget*>(QString::fromLatin1(name));
    }
    static CutterCmbWgt* selector(Relief4DSchemeWgt& page, const char* name, int row)
    {
        QListWidget* rows = list(page, name);
        // Null when the row holds some other widget. The callers use it directly, so they check
        // the row count first where it could differ.
        return qobject_cast<CutterCmbWgt*>(rows->itemWidget(rows->item(row)));
    }
    static QStringList ids(const QList<Tool>& tools)
    {
        QStringList out;
        for (const Tool& t : tools)
            out << t.getId();
        return out;
    }
    // A reference to the open project's own record: what a test writes here is what the page
    // restores, and what the page saves is read back from here.
    static SchemeInfo4DRelief& stored() { return project().SchemeInfo4DRelief; }

    QList<RecommendedToolResult> roughResults;
    QList<RecommendedToolResult> fineResults;
    int roughAsked = 0;
};

TEST_F(Relief4DSchemePage, TwoStoredRoughToolsRestoreTwoRows)
{
    stored().lstRoughTools = {tool("r1"), tool("r2")};
    // One recommendation for two stored tools, so the second row exists because of the record and
    // not because of the answer.
    roughResults = {recommendation(tool("r1"))};
    auto page = makeRelief();
    page->updateSchemeWidget(true);
    EXPECT_EQ(page->roughCutterCount(), 2);
    EXPECT_EQ(ids(stored().lstRoughTools), (QStringList{"r1", "r2"}));
    EXPECT_EQ(selector(*page, "lwRoughCutter", 1)->getCurrentTool().getId(), "r2");
    // The rough list's own button (hidden) would refuse a further tool.
    page->findChild<QPushButton*>("btnAddRoughCutter")->click();
    // The limit applies to adding a row; the two restored rows stay although they exceed it.
    EXPECT_EQ(boxTexts(), QStringList{"Rough machining can use at most one tool."});
    EXPECT_EQ(page->roughCutterCount(), 2);
}

TEST_F(Relief4DSchemePage, SavedFinishingToolsMeetTheNewRecommendation)
{
    // Three saved tools on two recommendations: the third row uses the
    // second; a tool the recommendation dropped comes back as it was.
    Tool dropped = tool("gone");
    // A value the recommended tools are not given, so finding it in the row later shows that the
    // saved copy came back with its own parameters.
    dropped.setFeedrate(1234);
    Tool kept = tool("alt");
    stored().lstFineTools = {dropped, kept, tool("f2")};
    // "alt" belongs to the first recommendation but is saved in the second row, which is paired
    // with "f2". It still has to stay the current tool there.
    fineResults = {recommendation(tool("f1"), {tool("alt")}), recommendation(tool("f2"))};
    auto page = makeRelief();
    page->updateSchemeWidget(true);
    ASSERT_EQ(list(*page, "lwFineCutter")->count(), 3);
    QStringList recommended;
    QStringList current;
    for (int row = 0; row < 3; ++row) {
        recommended << selector(*page, "lwFineCutter", row)->getRecommendationResult().tool.getId();
        current << selector(*page, "lwFineCutter", row)->getCurrentTool().getId();
    }
    // The row number is capped at the last recommendation: row 0 takes f1, row 1 takes f2, and row
    // 2, having no third one, takes f2 again.
    EXPECT_EQ(recommended, (QStringList{"f1", "f2", "f2"}));
    EXPECT_EQ(current, (QStringList{"gone", "alt", "f2"}));
    EXPECT_EQ(selector(*page, "lwFineCutter", 0)->getCurrentTool().getFeedrate(), 1234);
    EXPECT_EQ(ids(stored().lstFineTools), (QStringList{"gone", "alt", "f2"}));
}

TEST_F(Relief4DSchemePage, TheOnlyRoughRowStaysTheOnlyFineRowGoes)
{
    fineResults = {recommendation(tool("f1"))};
    auto page = makeRelief();
    page->findChild<QPushButton*>("btnTxtGenerateCutter")->click();
    ASSERT_EQ(page->roughCutterCount(), 1);
    ASSERT_EQ(list(*page, "lwFineCutter")->count(), 1);
    EXPECT_TRUE(changed());

    selector(*page, "lwRoughCutter", 0)->findChild<QPushButton*>("btnImgDel")->click();
    EXPECT_EQ(boxTexts(), QStringList{"At least one roughing tool is required!"});
    EXPECT_EQ(page->roughCutterCount(), 1);

    selector(*page, "lwFineCutter", 0)->findChild<QPushButton*>("btnImgDel")->click();
    EXPECT_EQ(list(*page, "lwFineCutter")->count(), 0);
    // Deleting the row also empties the stored list, so the tool does not return with the next
    // restore.
    EXPECT_TRUE(stored().lstFineTools.isEmpty());
    // With the last finishing row gone there is nothing to add from, and the page asks for a
    // calculation instead of adding an empty row.
    QTest::mouseClick(page->findChild<QPushButton*>("btnAddFineCutter"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().last(), "Please calculate tools first.");
    EXPECT_EQ(list(*page, "lwFineCutter")->count(), 0);
}

TEST_F(Relief4DSchemePage, AFailedRecommendationWithoutFinishingToolsChangesNothing)
{
    stored().lstRoughTools = {tool("r1")};
    roughResults = {recommendation(tool("r1"))};
    auto page = makeRelief();
    page->updateSchemeWidget(true);
    // A result whose tool has no id counts as a failure. The list itself is not empty, so the
    // fixture's default answer does not step in.
    roughResults = {recommendation(tool(QString()))};
    page->generateRecommendedTool();
    EXPECT_EQ(page->roughCutterCount(), 1);
    EXPECT_EQ(ids(stored().lstRoughTools), QStringList{"r1"});
    EXPECT_EQ(boxes.boxes.size(), 1u) << "the failure is explained";
}

TEST_F(Relief4DSchemePage, FrustumSizesAreStoredOnlyWhenTheyChange)
{
    // Differs from 10 by 0.000004, too little for the page to count as a change. Typing 10 must
    // not replace the stored value with the rounded one.
    stored().dDiameter1 = 10.000004;
    auto page = makeRelief();
    page->updateSchemeWidget(true);
    QSignalSpy supports(page.get(), &Relief4DSchemeWgt::sigUpdateSupport);
    // The named widget wraps the real spin box, so the field is looked up in two steps.
    auto* field = page->findChild<QWidget*>("dspbDiameter1")->findChild<QDoubleSpinBox*>();
    // Types as a user does: the old text is replaced and Return commits the value, which makes the
    // page compare it with the stored one.
    const auto type = [field](const char* text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // Cleared after the restore so that the flag reflects the typing alone.
    ProjectManager::getInstance().setIsProjectChanged(false);
    type("10");
    EXPECT_EQ(supports.count(), 0);
    EXPECT_DOUBLE_EQ(stored().dDiameter1, 10.000004);
    EXPECT_FALSE(changed());

    type("12");
    EXPECT_EQ(supports.count(), 1);
    EXPECT_DOUBLE_EQ(stored().dDiameter1, 12.0);
    EXPECT_TRUE(changed()) << "a new size is saved with the project";
}

TEST_F(Relief4DSchemePage, AStoredAutoTabOffSurvivesBuildingAndRestoring)
{
    stored().bAutoTab = false;
    auto page = makeRelief();
    EXPECT_FALSE(stored().bAutoTab) << "building the page writes nothing";
    page->updateSchemeWidget(true);
    auto* toggle = page->findChild<QCheckBox*>("chkSwitch_AutoTab");
    EXPECT_FALSE(toggle->isChecked());
    // isHidden reports the widget's own hidden state, so it is not affected by whether its parents
    // are shown.
    EXPECT_TRUE(page->findChild<QWidget*>("widgetAutoTab")->isHidden());
    EXPECT_FALSE(stored().bAutoTab);

    QSignalSpy supports(page.get(), &Relief4DSchemeWgt::sigUpdateSupport);
    // Aims at the left end of the switch, since the middle of a stretched check box may not react.
    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(4, toggle->height() / 2));
    EXPECT_TRUE(stored().bAutoTab);
    EXPECT_FALSE(page->findChild<QWidget*>("widgetAutoTab")->isHidden());
    EXPECT_EQ(supports.count(), 1);
}

TEST_F(Relief4DSchemePage, AnUnendedChoiceOnlyMarksTheProjectChanged)
{
    stored().lstSelectMashID = {"before"};
    stored().nSelectObjCount = 1;
    auto page = makeRelief();
    // The third argument tells whether the choice has ended. With false the stored ids stay
    // "before" while the project already counts as changed; with true the new ids and their count
    // replace the old ones.
    page->setChooseObjList({"a", "b"}, 2, false, true);
    EXPECT_EQ(stored().lstSelectMashID, std::vector<std::string>{"before"});
    EXPECT_TRUE(changed());
    page->setChooseObjList({"a", "b"}, 2, true, true);
    EXPECT_EQ(stored().lstSelectMashID, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(stored().nSelectObjCount, 2);
    EXPECT_TRUE(page->hasSelectedObjects());
    EXPECT_EQ(page->getObjectIDList(), (std::vector<std::string>{"a", "b"}));
}

} // namespace
