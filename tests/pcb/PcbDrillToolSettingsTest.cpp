// The drill tools area of the drilling page: size texts and hole
// summaries, the rows of the side's drill tool entries, the delete
// question and its answers, and the scroll to the edited row.
#include "tests/pcb/PcbStrategyFixture.h"

#include "model/Tool.h"
#include "pcb/workflow/strategy/PCBDrillHoleSummary.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <clocale>

namespace {

using pcbtest::PcbCutterLibrary;

class PcbDrillToolSettings : public PcbStrategyFixture
{
protected:
    // A Top drilling page (a side page with `drill` false) over two 0.8 mm
    // holes and the standard library, refreshed.
    void arrange(bool drill = true)
    {
        standardLibrary();
        drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
                   {{10.0f, 10.0f}, {20.0f, 10.0f}});
        makePage(Side::Top, drill);
        show();
    }
    // The rows built into a short scroll area of the drill tools' name
    // that the test makes: a side page has no drill card, and an edit in
    // these rows rebuilds the card's rows but leaves these standing.
    void rowsInOwnScrollArea()
    {
        if (!scroll) {
            scroll = new QScrollArea(page.get());
            scroll->setObjectName(QStringLiteral("drillToolsScroll"));
            scroll->setWidgetResizable(true);
            scroll->setGeometry(0, 0, 320, 120);
            scroll->show();
        }
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        page->addDrillToolSettings(layout, content, nullptr);
        scroll->setWidget(content);
        content->show();
        unmark();
    }
    // The rows in the test's own scroll area.
    QList<QFrame*> rowFrames() const
    {
        return scroll->widget()->findChildren<QFrame*>(QStringLiteral("drillToolEntry"));
    }
    // The row of the page's own drill card that holds `toolId`.
    QFrame* rowOf(const QString& toolId) const
    {
        for (QFrame* row : cardRows())
            if (row->property("toolId").toString() == toolId)
                return row;
        return nullptr;
    }
    static QStringList listedIds(const CutterCmbWgt& selector)
    {
        QStringList ids;
        for (const Tool& tool : selector.listedTools())
            ids << tool.getId();
        return ids;
    }
    static QPushButton* deleteButton(QFrame* row)
    {
        return row ? row->findChild<QPushButton*>(QStringLiteral("btnImgDel")) : nullptr;
    }
    int entryCount() { return Assign::entries(pcb(), Side::Top).size(); }
    // The buttons of the page's own drill card, found afresh: every edit
    // rebuilds the card.
    QToolButton* resetButton() const { return named<QToolButton>("btnImgResetDrillTools"); }
    QPushButton* addButton() const { return named<QPushButton>("btnDrillToolTest"); }
    // The rows of the page's own drill card.
    QList<QFrame*> cardRows() const
    {
        auto* contents = named("drillToolsContents");
        return contents ? contents->findChildren<QFrame*>(QStringLiteral("drillToolEntry"))
                        : QList<QFrame*>();
    }
    // Rows of nine entries, eight without a tool, in the short scroll
    // area; the user picks the second corn bit (the first already holds
    // the holes) in the last row's selector.
    // The scroll bar, or null when the arrangement failed.
    QScrollBar* pickInLastOfManyRows()
    {
        for (int k = 0; k < 8; ++k)
            if (!Assign::addEmptyTool(project(), Side::Top, nullptr))
                return nullptr;
        page->refreshFromProject();
        rowsInOwnScrollArea();
        QFrame* last = rowFrames().last();
        auto* combo = last->findChild<QComboBox*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        EXPECT_EQ(last->property("toolId").toString(), QString());
        EXPECT_EQ(bar->value(), 0);
        if (!combo)
            return nullptr;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_TRUE(markedChanged());
        // What the edit had to say came in the "Drill tools" box.
        for (const ModalSeam::BoxRecord& box : script.boxes)
            EXPECT_EQ(box.title, "Drill tools") << box.text.toStdString();
        return bar;
    }

    QScrollArea* scroll = nullptr; // the test's own, once made
    // Answers every box of the test; none is ever shown.
    ModalScript script;
};

PCBDrillFeatureInfo drillSlot(double mm)
{
    PCBDrillFeatureInfo f;
    f.featureType = PCBDrillFeatureType::Slot;
    f.featureSizeMm = mm;
    return f;
}

} // namespace

TEST_F(PcbDrillToolSettings, SizeTextsKeepThreeDecimalsWithoutTheLocale)
{
    const struct
    {
        double mm;
        const char* text;
    } cases[] = {{1.0, "1"},      {0.25, "0.25"}, {2.5004, "2.5"},  {0.8, "0.8"},
                 {0.8004, "0.8"}, {10.0, "10"},   {0.1234, "0.123"}};
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto& c : cases)
            EXPECT_EQ(drillSizeText(c.mm), QStringLiteral("<b>%1&nbsp;mm</b>").arg(c.text))
                << locale << " " << c.mm;
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TEST_F(PcbDrillToolSettings, HoleSummariesListEachSizeOnceSmallestFirst)
{
    const QString b08 = QStringLiteral("<b>0.8&nbsp;mm</b>");
    const QString b1 = QStringLiteral("<b>1&nbsp;mm</b>");
    const QString sep = QStringLiteral("  \u00b7  ");
    const struct
    {
        QList<PCBDrillFeatureInfo> features;
        bool unassigned;
        QString text;
        const char* name;
    } cases[] = {
        {{hole(1.0, "a"), hole(0.8004, "b"), hole(0.8, "c")},
         false,
         "Holes: " + b08 + sep + b1,
         "strategyProcess"},
        {{drillSlot(1.0), drillSlot(0.8)},
         false,
         "Slot holes: " + b08 + sep + b1,
         "strategyProcess"},
        {{drillSlot(1.0), hole(0.8, "a")},
         false,
         "Holes: " + b08 + "<br/>Slot holes: " + b1,
         "strategyProcess"},
        {{hole(0.8, "a")},
         true,
         QStringLiteral("Unassigned holes \u2014 add or change tools before calculating.<br/>"
                        "Holes: ") +
             b08,
         "unassignedDrillHoles"},
        {{}, false, "No assigned holes", "strategyProcess"},
    };
    for (const auto& c : cases) {
        QWidget parent;
        auto* layout = new QVBoxLayout(&parent);
        QLabel* label = addDrillHoleSummaryLabel(c.features, c.unassigned, layout, &parent);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->objectName(), c.name);
        EXPECT_EQ(label->textFormat(), Qt::RichText);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(layout->indexOf(label), 0);
    }
}

TEST_F(PcbDrillToolSettings, AnEntryWithoutToolOffersNoneAndTheOfficialCornBits)
{
    arrange();
    ASSERT_TRUE(Assign::addEmptyTool(project(), Side::Top, nullptr));
    page->refreshFromProject();
    QFrame* row = rowOf(QString());
    ASSERT_NE(row, nullptr);
    auto* selector = row->findChild<CutterCmbWgt*>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(listedIds(*selector),
              QStringList({"", PcbCutterLibrary::cornId(0.6), PcbCutterLibrary::cornId(1.0),
                           PcbCutterLibrary::cornId(1.5)}));
    EXPECT_EQ(selector->listedTools().first().getToolName(), "None");
    EXPECT_EQ(row->findChild<QComboBox*>()->currentIndex(), 0);
    // No group of its own: no hole summary, not even "No assigned holes".
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("strategyProcess")), nullptr);
    // Every widget of the row answers for its entry.
    for (QWidget* child : row->findChildren<QWidget*>())
        EXPECT_EQ(child->property("drillToolEntryId"), row->property("entryId"));
}

TEST_F(PcbDrillToolSettings, AProtectedEntrysDeleteIsDisabledWithTheReason)
{
    arrange();
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    ASSERT_EQ(entries.size(), 1);
    QString reason;
    ASSERT_FALSE(Assign::canRemove(pcb(), Side::Top, entries.first().entryId, &reason));
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_EQ(cardRows().size(), 1);
    QPushButton* remove = deleteButton(cardRows().first());
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip(), reason);
    EXPECT_TRUE(remove->styleSheet().contains("Knife_btnClearWdg_disable.svg"));
    // The row's holes, and no unassigned line while every hole has a tool.
    auto* summary = cardRows().first()->findChild<QLabel*>(QStringLiteral("strategyProcess"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().startsWith("Holes: <b>")) << summary->text().toStdString();
    EXPECT_EQ(named<QLabel>("unassignedDrillHoles"), nullptr);
}

TEST_F(PcbDrillToolSettings, NoToTheDeleteQuestionLeavesTheProjectYesRemoves)
{
    arrange();
    ASSERT_TRUE(Assign::addEmptyTool(project(), Side::Top, nullptr));
    page->refreshFromProject();
    unmark();
    ASSERT_EQ(entryCount(), 2);
    QFrame* row = rowOf(QString());
    QPushButton* remove = deleteButton(row);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip(), "Delete tool");
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);

    script.answer(QMessageBox::No);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.at(0).title, "Delete drill tool");
    EXPECT_EQ(entryCount(), 2);
    // Not refreshed either: the row on the page is still the clicked one.
    EXPECT_EQ(rowOf(QString()), row);
    EXPECT_FALSE(markedChanged());
    EXPECT_EQ(changed.count(), 0);

    script.answer(QMessageBox::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PcbDrillToolSettings, AToolPickedOnTheDrillPageScrollsToItsRow)
{
    arrange(true);
    QScrollBar* bar = pickInLastOfManyRows();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(testwait::pumpUntil("the edited row scrolled into view",
                                    [bar] { return bar->value() > 0; }));
}

// The rows fit the page: the tools area shows no scroll bar, and every
// row's buttons lie inside what the area shows, under the application's
// style sheet.
TEST_F(PcbDrillToolSettings, RowsThatFitShowNoScrollBarAndTheirButtonsWhole)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    standardLibrary();
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
               {{10.0f, 10.0f}, {20.0f, 10.0f}});
    drillLayer(QStringLiteral("big"), Side::Top, QStringLiteral("big.drl --hole-- 1.00 mm"),
               {{30.0f, 10.0f}});
    makePage(Side::Top, true);
    page->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    page->resize(360, 900);
    show();
    auto* scroll = named<QScrollArea>("drillToolsScroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_GE(cardRows().size(), 2);
    // The page made shorter, as the window's panel settles: the area
    // shrinks with its card while its rows still fit.
    const int tall = scroll->viewport()->height();
    page->resize(360, 720);
    ASSERT_TRUE(testwait::pumpUntil("the area shrunk with its card",
                                    [&] { return scroll->height() < tall; }));
    ASSERT_TRUE(testwait::pumpPastTimers(0));
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QRect shown = scroll->viewport()->rect();
    for (QFrame* row : cardRows())
        for (QPushButton* button : row->findChildren<QPushButton*>())
            if (button->isVisibleTo(row)) {
                const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
                EXPECT_TRUE(shown.contains(at)) << button->objectName().toStdString();
            }
}

TEST_F(PcbDrillToolSettings, ASidePageScrollsNothing)
{
    arrange(false);
    QScrollBar* bar = pickInLastOfManyRows();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(testwait::pumpPastTimers(300));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PcbDrillToolSettings, HolesNoToolCanDrillGoAboveTheRows)
{
    standardLibrary();
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
               {{10.0f, 10.0f}});
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.10 mm"),
               {{20.0f, 10.0f}}, 0.05f);
    makePage(Side::Top, true);
    show();
    ASSERT_NE(storedGroup(Side::Top, "drill-unassigned"), nullptr);

    QWidget host(page.get());
    auto* hostLayout = new QVBoxLayout(&host);
    auto* summary = new QVBoxLayout;
    auto* rowsLayout = new QVBoxLayout;
    hostLayout->addLayout(summary);
    hostLayout->addLayout(rowsLayout);
    page->addDrillToolSettings(rowsLayout, &host, summary);
    ASSERT_EQ(summary->count(), 1);
    auto* unassigned = qobject_cast<QLabel*>(summary->itemAt(0)->widget());
    ASSERT_NE(unassigned, nullptr);
    EXPECT_EQ(unassigned->objectName(), "unassignedDrillHoles");
    EXPECT_EQ(unassigned->text(),
              QStringLiteral("Unassigned holes \u2014 add or change tools before calculating.<br/>"
                             "Holes: <b>0.1&nbsp;mm</b>"));
    EXPECT_EQ(unassigned->parentWidget(), &host);
    for (int k = 0; k < rowsLayout->count(); ++k)
        EXPECT_EQ(rowsLayout->itemAt(k)->widget()->objectName(), "drillToolEntry");
}

TEST_F(PcbDrillToolSettings, AReadOnlyPartOffersNoEdit)
{
    arrange();
    pcb().bReadOnly = true;
    unmark();
    const QList<PCBDrillToolEntry> before = Assign::entries(pcb(), Side::Top);
    page->refreshFromProject();
    ASSERT_FALSE(cardRows().isEmpty());
    for (QFrame* row : cardRows())
        EXPECT_FALSE(row->findChild<CutterCmbWgt*>()->isEnabled());
    QToolButton* reset = resetButton();
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(Assign::entries(pcb(), Side::Top), before);
    EXPECT_FALSE(markedChanged());
}

TEST_F(PcbDrillToolSettings, AResetAsksFirstAndRestoresTheRecommendedTools)
{
    arrange();
    const QList<PCBDrillToolEntry> recommended = Assign::entries(pcb(), Side::Top);
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, PcbCutterLibrary::cornId(1.5), nullptr));
    ASSERT_TRUE(Assign::isManual(pcb(), Side::Top));
    unmark();
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);

    ASSERT_NE(resetButton(), nullptr);
    script.answer(QMessageBox::No);
    QTest::mouseClick(resetButton(), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.at(0).title, "Reset drill tools");
    EXPECT_TRUE(Assign::isManual(pcb(), Side::Top));
    EXPECT_FALSE(markedChanged());

    script.answer(QMessageBox::Yes);
    ASSERT_NE(resetButton(), nullptr);
    QTest::mouseClick(resetButton(), Qt::LeftButton);
    EXPECT_EQ(script.boxes.size(), 2u); // no message box after it
    EXPECT_FALSE(Assign::isManual(pcb(), Side::Top));
    EXPECT_EQ(entryTools(Side::Top).size(), recommended.size());
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PcbDrillToolSettings, APressAnywhereInARowMakesItsEntryActive)
{
    arrange();
    ASSERT_TRUE(Assign::addEmptyTool(project(), Side::Top, nullptr));
    page->refreshFromProject();
    ASSERT_EQ(cardRows().size(), 2);
    QFrame* holes = rowOf(PcbCutterLibrary::cornId(0.6));
    ASSERT_NE(holes, nullptr) << entryTools(Side::Top).join(",").toStdString();
    const QString entryId = holes->property("entryId").toString();
    auto* summary = holes->findChild<QLabel*>(QStringLiteral("strategyProcess"));
    ASSERT_NE(summary, nullptr);
    QTest::mousePress(summary, Qt::LeftButton);
    QTest::mouseRelease(summary, Qt::LeftButton);

    // The card's rows mark it at once, and only it, and so do the rows of
    // the next refresh.
    for (QFrame* row : cardRows())
        EXPECT_EQ(row->property("active").toBool(), row->property("entryId") == entryId);
    page->refreshFromProject();
    ASSERT_EQ(cardRows().size(), 2);
    for (QFrame* row : cardRows())
        EXPECT_EQ(row->property("active").toBool(), row->property("entryId") == entryId);
}

TEST_F(PcbDrillToolSettings, AnAddedEntryBecomesTheActiveOne)
{
    arrange();
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    unmark();
    ASSERT_NE(addButton(), nullptr);
    QTest::mouseClick(addButton(), Qt::LeftButton);
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.last().toolId.isEmpty());
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(script.boxes.empty());
    // The rebuilt card marks the new row, and only it.
    ASSERT_EQ(cardRows().size(), 2);
    for (QFrame* row : cardRows())
        EXPECT_EQ(row->property("active").toBool(),
                  row->property("entryId") == entries.last().entryId);
}
