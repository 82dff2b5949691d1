// What the layer cards show and write: file names as plain text, the
// copper end depth with its tolerance, the copper tool slots, the single
// selectors of the mask and outline cards, the dowel-pin groups, and every
// writing control disabled on a read-only part.
#include "tests/pcb/PcbStrategyFixture.h"

#include "model/Tool.h"
#include "pcb/model/PCBJson.h"
#include "pcb/workflow/PCBMillimeterInput.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Fixture for tests that put sources and processes into the project, build the page from them and
// then work its widgets. Results are read both from the widgets and from the project, since a
// commit has to reach the stored process as well as the screen.
class PcbStrategyCardsContents : public PcbStrategyFixture
{
protected:
    // A Top page of a board with a confirmed outline and a copper process
    // that already holds `tools`.
    void copperPage(const QStringList& tools, const QJsonValue& secondVisible = QJsonValue())
    {
        // The project is filled in completely before makePage, because the page takes its cards
        // and tool slots from it.
        mappedOutline(50, 40);
        addSource("cu", Side::Top, Layer::Copper);
        PCBLayerStrategyInfo& copper = addProcess(Side::Top, Layer::Copper, {"cu"});
        copper.parameters.insert("copperToolIds", PCBJson::stringListToJson(tools));
        if (!secondVisible.isUndefined())
            copper.parameters.insert("copperSecondToolVisible", secondVisible);
        // value(0) gives an empty string for an empty list, so copperPage can also be called
        // without tools.
        copper.toolId = tools.value(0);
        makePage(Side::Top);
        show();
    }
    // A missing card gives an empty list, so a caller's check on the number of selectors fails
    // cleanly instead of reading through null.
    QList<CutterCmbWgt*> selectors(QFrame* c) const
    {
        return c ? c->findChildren<CutterCmbWgt*>() : QList<CutterCmbWgt*>();
    }
    // Reads the list from the project's process and not from the selectors, so it tells what the
    // page has written.
    QStringList storedCopperTools() const
    {
        return PCBJson::stringListFromJson(
            process(Side::Top, Layer::Copper)->parameters.value("copperToolIds"));
    }
    // The user typing a depth into a millimetre field and pressing Enter.
    static void typeDepth(PCBMillimeterInput* input, const char* number)
    {
        // A failed assertion here ends only this helper, not the test that called it.
        auto* field = input->findChild<QDoubleSpinBox*>();
        ASSERT_NE(field, nullptr);
        // Selecting the old text makes the typed number replace it. The decimal point follows the
        // locale: "0.05" is typed as "0,05" where a comma is used. Return commits the value.
        field->selectAll();
        QTest::keyClicks(
            field, QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(PcbStrategyCardsContents, FileNamesShowAsPlainText)
{
    // The markup has to appear letter for letter. With automatic format detection QLabel would
    // take this name for rich text and show a bold x. The second source shows that a display name
    // is used in place of the file name.
    addSource("cu", Side::Top, Layer::Copper).originalFileName = "<b>x</b>.gbr";
    addSource("cu2", Side::Top, Layer::Copper).displayName = "Top copper";
    makePage(Side::Top);
    show();
    auto* sources = card(Layer::Copper)->findChild<QLabel*>("strategySources");
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->textFormat(), Qt::PlainText);
    EXPECT_EQ(sources->text(), "<b>x</b>.gbr\nTop copper");
}

TEST_F(PcbStrategyCardsContents, TheCopperDepthCommitKeepsToolsWithinItsTolerance)
{
    copperPage({"a", "b"});
    auto* depth = card(Layer::Copper)->findChild<PCBMillimeterInput*>();
    ASSERT_NE(depth, nullptr);
    EXPECT_DOUBLE_EQ(depth->getValue(), 0.05);
    // Clears the changed mark left from building the page, so that the check below speaks only for
    // the commit that follows.
    unmark();
    // Committing the depth the field already shows must leave the tools alone and the project
    // unmarked.
    typeDepth(depth, "0.05");
    EXPECT_EQ(storedCopperTools(), (QStringList{"a", "b"}));
    EXPECT_FALSE(markedChanged());

    // The spy starts after the first commit, so the single signal it counts belongs to the change
    // to 0.07.
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    typeDepth(depth, "0.07");
    const PCBLayerStrategyInfo* copper = process(Side::Top, Layer::Copper);
    EXPECT_DOUBLE_EQ(copper->parameters.value("endDepthMm").toDouble(), 0.07);
    // Tools chosen for one depth do not carry over to another: a real change empties the list and
    // the single tool id and closes the second slot.
    EXPECT_TRUE(storedCopperTools().isEmpty());
    // The default of true makes a missing key fail here; the commit must have stored false.
    EXPECT_FALSE(copper->parameters.value("copperSecondToolVisible").toBool(true));
    EXPECT_TRUE(copper->toolId.isEmpty());
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
    // The page was rebuilt with the new depth.
    EXPECT_DOUBLE_EQ(card(Layer::Copper)->findChild<PCBMillimeterInput*>()->getValue(), 0.07);
}

TEST_F(PcbStrategyCardsContents, TheCopperDepthCommitComparesWithinARelativeTolerance)
{
    // The two cases enclose the tolerance. The first differs from 0.05 by 1e-14, about 2e-13 of
    // the value, and counts as equal; the second differs by 1e-7, about 2e-6 of the value, and
    // counts as a change.
    const struct
    {
        const char* name;
        double stored;
        bool kept;
    } cases[] = {
        {"a stored depth a rounding step away", 0.05 + 1e-14, true},
        {"a stored depth a tenth of a micrometre away", 0.0500001, false},
    };
    for (const auto& c : cases) {
        // copperPage adds its sources and processes under the same ids each time, so the previous
        // case's entries are cleared first.
        pcb().layerStrategies.clear();
        pcb().sources.clear();
        copperPage({"a", "b"});
        // The stored depth is changed after the page was built. The commit therefore has to
        // compare the typed 0.05 with what the process holds at that moment, not with a value
        // remembered when the card was made.
        for (PCBLayerStrategyInfo& p : pcb().layerStrategies)
            if (p.layerType == Layer::Copper)
                p.parameters.insert("endDepthMm", c.stored);
        unmark();
        auto* depth = card(Layer::Copper)->findChild<PCBMillimeterInput*>();
        ASSERT_NE(depth, nullptr) << c.name;
        typeDepth(depth, "0.05");
        EXPECT_EQ(storedCopperTools(), (c.kept ? QStringList{"a", "b"} : QStringList())) << c.name;
        EXPECT_EQ(markedChanged(), !c.kept) << c.name;
    }
}

TEST_F(PcbStrategyCardsContents, TheSecondCopperSlotRules)
{
    // Two stored tools open the second slot even when the flag says hidden, so that a stored tool
    // is not kept out of sight. With one tool the flag decides: false hides the slot, and where no
    // boolean is stored the slot is shown.
    const struct
    {
        const char* name;
        QStringList tools;
        QJsonValue visible;
        bool second;
    } cases[] = {
        {"[a, b] with the second slot hidden", {"a", "b"}, false, true},
        {"[a] with the second slot hidden", {"a"}, false, false},
        {"[a] without the key", {"a"}, QJsonValue(), true},
    };
    for (const auto& c : cases) {
        pcb().layerStrategies.clear();
        pcb().sources.clear();
        copperPage(c.tools, c.visible);
        const QList<CutterCmbWgt*> selectorsOfCard = selectors(card(Layer::Copper));
        // Both selectors exist in each case and only their visibility changes. The add button is
        // the counterpart of the second slot: one is shown exactly when the other is hidden.
        ASSERT_EQ(selectorsOfCard.size(), 2) << c.name;
        EXPECT_EQ(selectorsOfCard.at(1)->isVisibleTo(page.get()), c.second) << c.name;
        EXPECT_EQ(named<QPushButton>("btnAddCopperTool")->isVisibleTo(page.get()), !c.second)
            << c.name;
        // The first slot offers no delete button, whatever the second slot does.
        EXPECT_FALSE(selectorsOfCard.at(0)
                         ->findChild<QPushButton*>("btnImgDel")
                         ->isVisibleTo(selectorsOfCard.at(0)));
    }
}

TEST_F(PcbStrategyCardsContents, AToolIdWithoutAListFillsTheFirstSlotAndShowsTheSecond)
{
    standardLibrary();
    const QString corn = pcbtest::PcbCutterLibrary::cornId(1.0);
    mappedOutline(50, 40);
    addSource("cu", Side::Top, Layer::Copper);
    // Stored by an older program: the tool, no list and no slot key.
    addProcess(Side::Top, Layer::Copper, {"cu"}).toolId = corn;
    makePage(Side::Top);
    show();
    const QList<CutterCmbWgt*> slotSelectors = selectors(card(Layer::Copper));
    ASSERT_EQ(slotSelectors.size(), 2);
    EXPECT_EQ(slotSelectors.at(0)->getCurrentTool().getId(), corn);
    EXPECT_EQ(slotSelectors.at(0)->currentText(), "Corn Bit 1 mm");
    EXPECT_TRUE(slotSelectors.at(1)->isVisibleTo(page.get()));
    // The second slot is open but empty: no tool name and no chosen entry, rather than the first
    // tool repeated.
    EXPECT_TRUE(slotSelectors.at(1)->getCurrentTool().getToolName().isEmpty());
    EXPECT_EQ(slotSelectors.at(1)->getCurIndex(), -1);
    EXPECT_FALSE(named<QPushButton>("btnAddCopperTool")->isVisibleTo(page.get()));
    // Nothing was recommended over the stored tool.
    EXPECT_EQ(process(Side::Top, Layer::Copper)->toolId, corn);
    // Building the page only reads the stored tool. It does not turn the id into a list behind the
    // user's back.
    EXPECT_TRUE(storedCopperTools().isEmpty());
}

// Under the application's style sheet, with the page's scroll bar shown,
// the copper selectors' buttons lie whole inside their card and inside
// what the page's scroll area shows.
TEST_F(PcbStrategyCardsContents, TheSelectorButtonsLieInsideTheCard)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    mappedOutline(50, 40);
    addSource("cu", Side::Top, Layer::Copper);
    addProcess(Side::Top, Layer::Copper, {"cu"})
        .parameters.insert("copperToolIds", PCBJson::stringListToJson({"a", "b"}));
    addSource("silk", Side::Top, Layer::Silkscreen);
    addProcess(Side::Top, Layer::Silkscreen, {"silk"});
    addSource("mask", Side::Top, Layer::Soldermask);
    addProcess(Side::Top, Layer::Soldermask, {"mask"});
    makePage(Side::Top);
    // The style sheet and size are set before the page is shown, since both affect the geometry
    // measured below. The size is small enough for the three layer cards to need the vertical
    // scroll bar.
    page->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    page->resize(360, 480);
    show();
    auto* area = named<QScrollArea>("scrollArea");
    // Layout settles over several event rounds, so measuring waits until the scroll bar is shown
    // and the content has shrunk to the viewport beside it. Measured earlier, the buttons could
    // still lie where they were without the bar.
    ASSERT_TRUE(testwait::pumpUntil("the page scrolls", [&] {
        return area->verticalScrollBar()->isVisible() &&
               area->widget()->width() <= area->viewport()->width();
    }));
    QFrame* copper = card(Layer::Copper);
    const QList<CutterCmbWgt*> copperSlots = selectors(copper);
    ASSERT_EQ(copperSlots.size(), 2);
    // The second slot's delete button must be visible, as the loop below skips hidden buttons and
    // would otherwise not measure it.
    EXPECT_TRUE(
        copperSlots.at(1)->findChild<QPushButton*>("btnImgDel")->isVisibleTo(copperSlots.at(1)));
    for (CutterCmbWgt* selector : copperSlots)
        for (QPushButton* button : selector->findChildren<QPushButton*>())
            if (button->isVisibleTo(selector)) {
                // The button's rectangle is moved into the card's coordinates, then its right edge
                // into the viewport's. Touching the edge is allowed: in a viewport 340 wide a
                // right edge at 340 passes and one at 341 fails.
                const QRect inCard(button->mapTo(copper, QPoint(0, 0)), button->size());
                EXPECT_TRUE(copper->rect().contains(inCard)) << button->objectName().toStdString();
                const int right = button->mapTo(area->viewport(), QPoint(button->width(), 0)).x();
                EXPECT_LE(right, area->viewport()->width()) << button->objectName().toStdString();
            }
}

TEST_F(PcbStrategyCardsContents, AddingAndDeletingTheSecondTool)
{
    // The flag is false, but two stored tools still open the second slot, so its delete button can
    // be clicked.
    copperPage({"a", "b"}, false);
    ModalScript boxes;
    CutterCmbWgt* second = selectors(card(Layer::Copper)).at(1);
    auto* remove = second->findChild<QPushButton*>("btnImgDel");
    ASSERT_NE(remove, nullptr);
    // The answer is set before the click because a modal box holds the click until it is closed.
    boxes.answer(QMessageBox::No);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.at(0).title, "Delete tool");
    EXPECT_EQ(boxes.boxes.at(0).text, "Delete this tool from the machining strategy?");
    // Answering No must leave both tools stored.
    EXPECT_EQ(storedCopperTools(), (QStringList{"a", "b"}));

    boxes.answer(QMessageBox::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    // Answering Yes removes the second tool and keeps the first.
    EXPECT_EQ(storedCopperTools(), QStringList{"a"});
    // Defaulting to true proves that false was stored and the key not just dropped. Without it,
    // the slot would open again for a single tool.
    EXPECT_FALSE(process(Side::Top, Layer::Copper)
                     ->parameters.value("copperSecondToolVisible")
                     .toBool(true));
    EXPECT_FALSE(second->isVisibleTo(page.get()));
    auto* add = named<QPushButton>("btnAddCopperTool");
    ASSERT_TRUE(add->isVisibleTo(page.get()));
    // isVisibleTo is already true once the button is no longer hidden within the page; the click
    // waits until it is really on screen.
    ASSERT_TRUE(testwait::pumpUntil("the add button shown", [&] { return add->isVisible(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    // The default here is false, so the click must have stored true for the slot to stay open.
    EXPECT_TRUE(
        process(Side::Top, Layer::Copper)->parameters.value("copperSecondToolVisible").toBool());
    EXPECT_TRUE(second->isVisibleTo(page.get()));
    EXPECT_FALSE(add->isVisibleTo(page.get()));
}

TEST_F(PcbStrategyCardsContents, MaskAndOutlineCardsHaveOneSelectorWithoutDelete)
{
    // No process is added here, so the cards have to come from the sources alone.
    addSource("mask", Side::Top, Layer::Soldermask);
    addSource("edge", Side::Top, Layer::Outline);
    makePage(Side::Top);
    show();
    for (Layer type : {Layer::Soldermask, Layer::Outline}) {
        const QList<CutterCmbWgt*> selectorsOfCard = selectors(card(type));
        ASSERT_EQ(selectorsOfCard.size(), 1) << static_cast<int>(type);
        EXPECT_FALSE(selectorsOfCard.at(0)
                         ->findChild<QPushButton*>("btnImgDel")
                         ->isVisibleTo(selectorsOfCard.at(0)));
    }
    QStringList outlineSwitches;
    // The switches on a card share one object name, so the tab switch is found by its text.
    for (QCheckBox* box : card(Layer::Outline)->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
        outlineSwitches << box->text();
    EXPECT_TRUE(outlineSwitches.contains("Enable Tab"));

    QCheckBox* tabs = nullptr;
    for (QCheckBox* box : card(Layer::Outline)->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
        if (box->text() == "Enable Tab")
            tabs = box;
    EXPECT_TRUE(tabs->isChecked());
    // Cleared just before the press, so that the mark can come only from switching tabs off.
    unmark();
    press(tabs);
    EXPECT_FALSE(pcb().outlineSupportEnabled);
    EXPECT_TRUE(markedChanged());
}

TEST_F(PcbStrategyCardsContents, DowelPinSummariesAndTheirOneTitle)
{
    addSource("holes", Side::Top, Layer::Drill);
    PCBRegistrationPinState& pins = pcb().registrationPins;
    pins.enabled = true;
    pins.executionSide = Side::Top;
    PCBPointInfo point;
    point.geometryReference.meshUuids = QStringList{"pin-a"};
    point.geometryReference.referenceState = PCBReferenceState::Valid;
    pins.positions = {point};
    // A stored pin group with 0.8, 0.80 and 1.0 mm holes; a read-only part
    // keeps it exactly as stored through the refresh.
    pcb().drillGroups = {group("registration-pins", Side::Top, "",
                               {hole(0.8, "p1"), hole(0.80, "p2"), hole(1.0, "p3")}, false, 1.0)};
    addProcess(Side::Top, Layer::Drill, {"holes"});
    // Set before the page is built, because the refresh that comes with building it must not
    // regroup the stored holes.
    pcb().bReadOnly = true;
    makePage(Side::Top);
    show();
    QFrame* pinsCard = card(Layer::Drill);
    ASSERT_NE(pinsCard, nullptr);
    QWidget* settings = pinsCard->findChild<QWidget*>("dowelPinsSettings");
    ASSERT_NE(settings, nullptr);
    QStringList titles;
    for (QLabel* label : pinsCard->findChildren<QLabel*>("strategyTitle"))
        titles << label->text();
    // The card is named Dowel Pins; its pins take no second title on a side
    // page (the drilling page titles them among the file's holes).
    EXPECT_EQ(titles.count("Dowel Pins"), 1);
    auto* summary = settings->findChild<QLabel*>("strategyProcess");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), "Holes: <b>0.8&nbsp;mm</b>  \u00b7  <b>1&nbsp;mm</b>");
}

TEST_F(PcbStrategyCardsContents, TypingThePinDepthWritesOnceAndEachArrowStepWrites)
{
    addSource("holes", Side::Top, Layer::Drill);
    PCBRegistrationPinState& pins = pcb().registrationPins;
    pins.enabled = true;
    pins.executionSide = Side::Top;
    PCBPointInfo point;
    point.geometryReference.meshUuids = QStringList{"pin-a"};
    point.geometryReference.referenceState = PCBReferenceState::Valid;
    pins.positions = {point};
    addProcess(Side::Top, Layer::Drill, {"holes"});
    makePage(Side::Top);
    show();
    ASSERT_NE(card(Layer::Drill), nullptr);
    auto* depth = card(Layer::Drill)->findChild<PCBMillimeterInput*>("dowelPinsEndDepth");
    ASSERT_NE(depth, nullptr);
    auto* field = depth->findChild<QDoubleSpinBox*>();
    ASSERT_NE(field, nullptr);
    // A missing key reads as -1, which cannot be mistaken for a stored depth of zero.
    const auto stored = [this] {
        return process(Side::Top, Layer::Drill)
            ->parameters.value("registrationPinEndDepthMm")
            .toDouble(-1.0);
    };
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    field->selectAll();
    // Neither the "1" nor the "12" on the way may be written; the project changes only when Return
    // commits the number. Otherwise the half-typed depth of 1 mm would be stored first.
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(stored(), 12.0);

    // An arrow step needs no Return: each one adds 0.1 and is written at once, giving 12.1 and
    // then 12.2. The same field is used after the commit, so that commit must leave the widget in
    // place. The steps add up in binary fractions, hence the comparison with a margin.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_NEAR(stored(), 12.1, 1e-9);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_NEAR(stored(), 12.2, 1e-9);
}

TEST_F(PcbStrategyCardsContents, OnAReadOnlyPartEveryWritingControlIsDisabled)
{
    addSource("cu", Side::Top, Layer::Copper);
    addSource("mask", Side::Top, Layer::Soldermask);
    addSource("edge", Side::Top, Layer::Outline);
    addProcess(Side::Top, Layer::Copper, {"cu"});
    addProcess(Side::Top, Layer::Soldermask, {"mask"});
    addProcess(Side::Top, Layer::Outline, {"edge"});
    pcb().bReadOnly = true;
    makePage(Side::Top);
    show();
    // The outline setup card first, then the three layer cards.
    ASSERT_EQ(cards().size(), 4);
    for (QFrame* c : cards()) {
        // Only the view switches stay on, the outline setup card's aside:
        // it goes with that card's edit permission.
        const bool setup = c->property("pcbLayerType").toInt() == 0;
        for (QCheckBox* box : c->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
            EXPECT_EQ(box->isEnabled(), box->property("currentLayerOnlyKey").isValid() && !setup)
                << box->text().toStdString();
        for (PCBMillimeterInput* input : c->findChildren<PCBMillimeterInput*>())
            EXPECT_FALSE(input->isEnabled());
        for (CutterCmbWgt* selector : c->findChildren<CutterCmbWgt*>())
            EXPECT_FALSE(selector->isEnabled());
    }
    // The button is checked whether or not it is shown, since being enabled does not depend on
    // being visible.
    EXPECT_FALSE(named<QPushButton>("btnAddCopperTool")->isEnabled());
}

} // namespace
