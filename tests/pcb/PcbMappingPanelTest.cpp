// The layer mapping page on its own, offscreen: which rows are flagged, the
// single Outline rule, the card order, hiding and selecting, the wheel over
// a closed box, names shown as plain text, and a refill from inside a
// card's own click.
#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/PCBWizardPages.h"
#include "pcb/workflow/wizard/MiddleElideLabel.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "pcb/workflow/wizard/PCBMappingComboBox.h"
#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

using Side = PCBSourceSide;
using Type = PCBLayerType;

// The defaults make a row that parsed and mapped cleanly, so a test spells out just what it
// varies. The id also makes the names: "edge" becomes edge.gbr under /boards/edge.gbr, and the
// expected messages below are written against that.
PCBSourceRecord source(const QString& id, Side side, Type type,
                       PCBParseStatus status = PCBParseStatus::Ready,
                       const QString& state = QStringLiteral("Mapped"))
{
    PCBSourceRecord s;
    s.sourceId = id;
    s.originalFileName = id + QStringLiteral(".gbr");
    s.originalFilePath = QStringLiteral("/boards/") + id + QStringLiteral(".gbr");
    s.sourceSide = side;
    s.layerType = type;
    s.status = status;
    s.strMappingState = state;
    return s;
}

// What a rich-text tool tip reads once rendered.
QString renderedText(const QString& tip)
{
    // Going through a document decodes entities and drops tags, so a properly escaped "&lt;b&gt;"
    // comes back as "<b>", while a raw "<b>x</b>" would come back as "x". That difference is what
    // the plain-text checks rest on.
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Googletest builds a new fixture object for each test, so each one starts with its own empty
// panel and no selection or hidden files left from another.
class PcbMappingPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile sheet(QStringLiteral(":/qss/whiteStyle.qss"));
        // A fatal failure in SetUp keeps the test body from running, so the colour and arrow
        // checks are never made against an unstyled panel.
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        panel.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        panel.resize(360, 720);
        // isVisible() is false for a child of a window that is not shown, and windowHandle() needs
        // a native window, so both the visibility checks and the wheel test depend on this.
        panel.show();
    }

    QGroupBox* card(const QString& id)
    {
        // Takes the first card with this id. After a refill that reuses an id the old card can
        // still be a child of the panel, so call settle() before looking it up.
        for (QGroupBox* c : panel.findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
            if (c->property("sourceId").toString() == id)
                return c;
        // This records a failure but does not stop the test. in() hands the null on, while
        // review() uses the card directly, so pass ids that were given to the panel.
        ADD_FAILURE() << "no card for " << id.toStdString();
        return nullptr;
    }
    QStringList cardOrder()
    {
        // The order is read from the layout, as that decides what the user sees; the order of
        // child objects follows creation instead. Items without a widget, such as a stretch, are
        // left out.
        QStringList ids;
        auto* layout =
            panel.findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents"))->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget())
                ids << w->property("sourceId").toString();
        return ids;
    }
    // Each card repeats the same object names, so the search has to start at the card and not at
    // the panel. QWidget is enough as T for a click; reading a label's full text needs its own
    // class.
    template <typename T> T* in(const QString& id, const char* name)
    {
        QGroupBox* c = card(id);
        return c ? c->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    PCBMappingComboBox* typeBox(const QString& id)
    {
        return in<PCBMappingComboBox>(id, "pcbLayerTypeCombo");
    }
    PCBMappingComboBox* sideBox(const QString& id)
    {
        return in<PCBMappingComboBox>(id, "pcbSideCombo");
    }
    bool review(const QString& id) { return card(id)->property("review").toBool(); }
    QString summary() { return panel.findChild<QLabel*>(QStringLiteral("labelSummary"))->text(); }
    // The user picks an entry of a box as its popup delivers it.
    void choose(PCBMappingComboBox* box, int data)
    {
        // findData gives -1 for a value the box does not offer. The assertion then leaves this
        // helper only, and the calling test goes on.
        const int index = box->findData(data);
        ASSERT_GE(index, 0);
        // Setting the index from code works even on a disabled entry and does not emit activated,
        // which Qt keeps for user actions, hence the explicit emit. A refusal must therefore come
        // from the panel's own handling.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // A refill deletes the old cards once the loop is back.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    PCBLayerMappingPanel panel;
};

TEST_F(PcbMappingPanel, FormCarriesItsObjectNamesAndStartsEmpty)
{
    EXPECT_EQ(panel.objectName(), "PCBLayerMappingPanel");
    for (const char* name :
         {"labelTitle", "labelDescription", "labelSummary", "labelEmpty", "labelHint"})
        EXPECT_NE(panel.findChild<QLabel*>(name), nullptr) << name;
    auto* all = panel.findChild<QCheckBox*>("chkIsShowMappingAll");
    ASSERT_NE(all, nullptr);
    // With no files there is nothing to show or hide, so the box for all files is both disabled
    // and unchecked.
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(summary(), "0 files");
    EXPECT_TRUE(panel.findChild<QLabel*>("labelEmpty")->isVisible());
    EXPECT_FALSE(panel.findChild<QScrollArea*>("scrollArea")->isVisible());
}

// Which single rows need the user's attention.
TEST_F(PcbMappingPanel, FlagsFollowParseStatusSideAndType)
{
    struct Case
    {
        Side side;
        Type type;
        PCBParseStatus status;
        const char* state;
        bool flagged;
    };
    // The first three rows show the exemptions: an empty file or an ignored one is not flagged,
    // even with an unknown side or a state of NeedsReview or Conflict. The next row is the good
    // case, and each flagged row after it differs from that in one field. The last three show that
    // the shared side suits Drill and Outline but not Copper.
    const Case cases[] = {
        {Side::Unknown, Type::Unknown, PCBParseStatus::Empty, "Mapped", false},
        {Side::SharedMechanical, Type::Copper, PCBParseStatus::Empty, "NeedsReview", false},
        {Side::Unknown, Type::Ignore, PCBParseStatus::Error, "Conflict", false},
        {Side::Top, Type::Copper, PCBParseStatus::Ready, "Mapped", false},
        {Side::Top, Type::Copper, PCBParseStatus::Ready, "NeedsReview", true},
        {Side::Top, Type::Copper, PCBParseStatus::Unsupported, "Mapped", true},
        {Side::Top, Type::Unknown, PCBParseStatus::Ready, "Mapped", true},
        {Side::Unknown, Type::Copper, PCBParseStatus::Ready, "Mapped", true},
        {Side::SharedMechanical, Type::Copper, PCBParseStatus::Ready, "Mapped", true},
        {Side::SharedMechanical, Type::Drill, PCBParseStatus::Ready, "Mapped", false},
        {Side::SharedMechanical, Type::Outline, PCBParseStatus::Ready, "Mapped", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        panel.setSources({source("f", c.side, c.type, c.status, c.state)});
        // The id "f" is reused in each round, so without this the lookups below could find the
        // card of the round before.
        settle();
        EXPECT_EQ(review("f"), c.flagged) << "case " << i;
        EXPECT_EQ(card("f")->title(), c.flagged ? "Unmapped" : "") << "case " << i;
        // The unmapped part appears only when its count is above zero. The wording does not change
        // for a single file, so "1 files" is the expected text.
        EXPECT_EQ(summary(), c.flagged ? "1 files  \u00b7  1 unmapped" : "1 files") << i;
        ++i;
    }
}

TEST_F(PcbMappingPanel, AnEmptyOutlineIsFlaggedOnlyBesideASecondOutline)
{
    // An empty file is exempt on its own, so this row is clean while it is the only Outline. In
    // the second fill it still counts towards the single Outline rule, and both rows are flagged.
    panel.setSources({source("a", Side::SharedMechanical, Type::Outline, PCBParseStatus::Empty),
                      source("b", Side::Top, Type::Copper)});
    EXPECT_FALSE(review("a"));
    panel.setSources({source("a", Side::SharedMechanical, Type::Outline, PCBParseStatus::Empty),
                      source("b", Side::SharedMechanical, Type::Outline)});
    settle();
    EXPECT_TRUE(review("a"));
    EXPECT_TRUE(review("b"));
}

TEST_F(PcbMappingPanel, OneOutlineDisablesTheEntryElsewhereAndRefusesASecond)
{
    panel.setSources({source("edge", Side::SharedMechanical, Type::Outline),
                      source("top", Side::Top, Type::Copper)});
    // The spy is made after the fill, so it counts only what the picks below cause.
    QSignalSpy mapped(&panel, &PCBLayerMappingPanel::sigMappingChanged);
    const QString tip = "Outline is already assigned to: edge.gbr. Change that mapping or "
                        "remove the file first.";

    auto* own = qobject_cast<QStandardItemModel*>(typeBox("edge")->model());
    // The rule looks at the other rows: the card that holds the Outline keeps its own entry
    // enabled and has no tool tip about it.
    EXPECT_TRUE(own->item(typeBox("edge")->findData(int(Type::Outline)))->isEnabled());
    EXPECT_TRUE(typeBox("edge")->mappingToolTip().isEmpty());

    PCBMappingComboBox* other = typeBox("top");
    auto* model = qobject_cast<QStandardItemModel*>(other->model());
    QStandardItem* outline = model->item(other->findData(int(Type::Outline)));
    EXPECT_FALSE(outline->isEnabled());
    EXPECT_EQ(renderedText(outline->toolTip()), tip);
    EXPECT_EQ(renderedText(other->toolTip()), tip);

    // The helper moves the box to Outline despite the disabled entry, so refusing takes more than
    // staying silent: the box has to go back to Copper and the stored mapping must not move.
    choose(other, int(Type::Outline));
    EXPECT_EQ(mapped.count(), 0);
    EXPECT_EQ(other->currentData().toInt(), int(Type::Copper));
    EXPECT_EQ(panel.mappings()[1].layerType, int(Type::Copper));

    // Once the outline is mapped otherwise, the entry is free again.
    choose(typeBox("edge"), int(Type::Drill));
    // The one signal is for "edge"; the refused pick added none. The item and box pointers taken
    // earlier are read again here, so a mapping change has to update the existing cards and
    // models, not rebuild them.
    EXPECT_EQ(mapped.count(), 1);
    EXPECT_TRUE(outline->isEnabled());
    EXPECT_TRUE(other->toolTip().isEmpty());
}

TEST_F(PcbMappingPanel, TwoImportedOutlinesAreBothConflicts)
{
    panel.setSources({source("one", Side::SharedMechanical, Type::Outline),
                      source("two", Side::SharedMechanical, Type::Outline),
                      source("cu", Side::Top, Type::Copper)});
    // Picking cannot produce two Outlines, but an import can. Neither file wins: both are flagged,
    // and each card's tool tip names the other file, not its own.
    for (const QString id : {"one", "two"}) {
        EXPECT_EQ(card(id)->title(), "Outline conflict") << id.toStdString();
        EXPECT_TRUE(review(id));
    }
    EXPECT_EQ(renderedText(card("one")->toolTip()),
              "Only one Outline source is allowed. Also mapped as Outline: two.gbr");
    // Two of the three files count, since the copper row is in order. The second line names both
    // conflicting files in the order they were given.
    EXPECT_EQ(summary(), "3 files  \u00b7  2 unmapped\nOnly one file can be mapped as Outline. "
                         "Change the layer type or remove the extra files: one.gbr, two.gbr");
    EXPECT_TRUE(panel.findChild<QLabel*>("labelSummary")->property("hasUnmapped").toBool());
}

TEST_F(PcbMappingPanel, CardsRunFlaggedOutlineTopThenBottom)
{
    // This row has the same side, type, status and state as "tCu"; only the preserved import
    // position differs, and that alone puts it ahead of the Outline.
    auto flagged = source("late", Side::Top, Type::Copper);
    flagged.preserveImportMappingPosition = true;
    panel.setSources(
        {source("bDrill", Side::Bottom, Type::Drill), source("bCu", Side::Bottom, Type::Copper),
         source("tDrill", Side::Top, Type::Drill), source("tSilk", Side::Top, Type::Silkscreen),
         source("tCu", Side::Top, Type::Copper),
         source("edge", Side::SharedMechanical, Type::Outline), flagged,
         source("ignored", Side::Top, Type::Ignore)});
    // The input is far from this order, so the result cannot come from leaving the rows alone.
    // Copper precedes silkscreen on Top, and Bottom copper follows. The drills come after both
    // sides' layers, here in the order they were given, and the ignored file is last.
    EXPECT_EQ(cardOrder(),
              QStringList({"late", "edge", "tCu", "tSilk", "bCu", "bDrill", "tDrill", "ignored"}));
}

TEST_F(PcbMappingPanel, HidingTheSelectedFileOrAllFilesClearsTheSelection)
{
    panel.setSources({source("a", Side::Top, Type::Copper), source("b", Side::Top, Type::Drill)});
    QSignalSpy selected(&panel, &PCBLayerMappingPanel::sigSourceSelected);
    QSignalSpy visibility(&panel, &PCBLayerMappingPanel::sigSourceVisibilityChanged);

    QTest::mouseClick(in<QWidget>("a", "mappingFileName"), Qt::LeftButton);
    ASSERT_EQ(panel.selectedSource(), "a");
    EXPECT_TRUE(card("a")->property("selected").toBool());

    auto* rowBox = in<QCheckBox>("a", "chkIsShowMappingSource");
    EXPECT_EQ(rowBox->toolTip(), QStringLiteral("隐藏此文件"));
    QTest::mouseClick(rowBox, Qt::LeftButton);
    // A hidden file cannot stay selected. Listeners hear of it through the selection signal with
    // an empty id, so they must take that as "nothing selected".
    EXPECT_TRUE(panel.selectedSource().isEmpty());
    EXPECT_EQ(selected.last().at(0).toString(), "");
    EXPECT_FALSE(card("a")->property("selected").toBool());
    EXPECT_FALSE(rowBox->isChecked());
    EXPECT_EQ(rowBox->toolTip(), QStringLiteral("显示此文件"));
    EXPECT_EQ(panel.hiddenSources(), QSet<QString>({"a"}));
    EXPECT_EQ(visibility.count(), 1);

    auto* all = panel.findChild<QCheckBox*>("chkIsShowMappingAll");
    EXPECT_TRUE(all->isChecked()); // "b" is still shown
    QTest::mouseClick(in<QWidget>("b", "mappingFileName"), Qt::LeftButton);
    ASSERT_EQ(panel.selectedSource(), "b");
    // The box is checked while at least one file is shown, so this click hides the rest, "b"
    // included, even though "a" was hidden already.
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_TRUE(panel.selectedSource().isEmpty());
    EXPECT_EQ(panel.hiddenSources(), QSet<QString>({"a", "b"}));
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(all->toolTip(), QStringLiteral("显示全部文件"));
    EXPECT_FALSE(in<QCheckBox>("b", "chkIsShowMappingSource")->isChecked());

    // Showing all empties the whole hidden set, so "a", which was hidden by its own box, comes
    // back too.
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_TRUE(panel.hiddenSources().isEmpty());
    EXPECT_TRUE(in<QCheckBox>("a", "chkIsShowMappingSource")->isChecked());
    EXPECT_EQ(all->toolTip(), QStringLiteral("隐藏全部文件"));
}

TEST_F(PcbMappingPanel, OnlyTheCardsBodyAndBoxesSelect)
{
    panel.setSources({source("a", Side::Top, Type::Copper), source("b", Side::Top, Type::Drill)});
    QSignalSpy selected(&panel, &PCBLayerMappingPanel::sigSourceSelected);
    QSignalSpy deleted(&panel, &PCBLayerMappingPanel::sigDeleteSourceRequested);

    QTest::mouseClick(in<QCheckBox>("a", "chkIsShowMappingSource"), Qt::LeftButton);
    QTest::mouseClick(in<QToolButton>("b", "mappingDeleteButton"), Qt::LeftButton);
    // The check box and the delete button keep their clicks to themselves. Deleting is only a
    // request: card "b" is still there and is used below, as removing the row is left to whoever
    // handles the signal.
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(panel.selectedSource().isEmpty());
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted[0][0].toString(), "b");

    QTest::mouseClick(in<QWidget>("b", "mappingFileName"), Qt::RightButton);
    EXPECT_EQ(selected.count(), 0);

    PCBMappingComboBox* box = sideBox("b");
    QTest::mouseClick(box, Qt::LeftButton);
    // An open popup would take the mouse clicks that follow, so it is closed before the next one.
    box->hidePopup();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), "b");
    // The same card again is no change.
    QTest::mouseClick(card("b"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(PcbMappingPanel, TheSameMappingAgainClearsTheFlag)
{
    panel.setSources({source("a", Side::Top, Type::Copper, PCBParseStatus::Ready, "NeedsReview")});
    QSignalSpy mapped(&panel, &PCBLayerMappingPanel::sigMappingChanged);
    QSignalSpy changed(&panel, &PCBLayerMappingPanel::sigItemsChanged);
    ASSERT_TRUE(review("a"));

    // Picking the value the box already shows counts as the user confirming it. It is reported
    // like a change, with side and type as the second and third arguments, and the review flag
    // goes.
    choose(typeBox("a"), int(Type::Copper));
    ASSERT_EQ(mapped.count(), 1);
    EXPECT_EQ(mapped[0][1].toInt(), int(Side::Top));
    EXPECT_EQ(mapped[0][2].toInt(), int(Type::Copper));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(review("a"));
    EXPECT_FALSE(panel.mappings()[0].mappingFlagged);
    EXPECT_EQ(summary(), "1 files");

    // Now nothing is left to change.
    choose(typeBox("a"), int(Type::Copper));
    EXPECT_EQ(mapped.count(), 1);
}

TEST_F(PcbMappingPanel, UnassignedBoxesShowNoEntryAndAreMarked)
{
    // Neither Unknown nor Ignore is shown as an entry, so both boxes have index -1. Only the side
    // box is marked as unassigned, because Ignore is a choice and an unknown side is not.
    panel.setSources({source("a", Side::Unknown, Type::Ignore)});
    EXPECT_EQ(sideBox("a")->currentIndex(), -1);
    EXPECT_EQ(typeBox("a")->currentIndex(), -1);
    EXPECT_TRUE(sideBox("a")->property("unassigned").toBool());
    EXPECT_FALSE(typeBox("a")->property("unassigned").toBool());

    QSignalSpy mapped(&panel, &PCBLayerMappingPanel::sigMappingChanged);
    choose(typeBox("a"), int(Type::Silkscreen));
    ASSERT_EQ(mapped.count(), 1);
    // Choosing a type does not invent a side: the signal carries Unknown. The row was exempt as
    // ignored and is now flagged, since silkscreen needs a side.
    EXPECT_EQ(mapped[0][1].toInt(), int(Side::Unknown));
    EXPECT_TRUE(review("a"));
}

TEST_F(PcbMappingPanel, TheWheelOverAClosedBoxScrollsTheList)
{
    // Twenty cards are more than the 720 pixel panel can hold, which gives the scroll bar a range.
    // The assertion on its maximum guards this, as a list that fits could not scroll at all.
    QList<PCBSourceRecord> many;
    for (int i = 0; i < 20; ++i)
        many << source(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')), Side::Top,
                       Type::Copper);
    panel.setSources(many);
    QCoreApplication::processEvents(); // lays the list out
    auto* area = panel.findChild<QScrollArea*>("scrollArea");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);

    // Through the window system, as a real wheel arrives: the box passes
    // it on and the list under it scrolls.
    PCBMappingComboBox* box = typeBox("f00");
    // The box gets the focus so that the test also covers a focused box, which must still leave
    // the wheel alone.
    box->setFocus();
    const QPoint at = box->mapTo(&panel, box->rect().center());
    // The panel is the window, so the local position is the box centre in panel coordinates. An
    // angle of -120 is one notch of a common wheel, downwards, and moves the bar up from 0.
    QWindowSystemInterface::handleWheelEvent(panel.windowHandle(), QPointF(at),
                                             QPointF(panel.mapToGlobal(at)), QPoint(),
                                             QPoint(0, -120));
    // Delivers the event if it was queued, so the checks below see its effect.
    QWindowSystemInterface::flushWindowSystemEvents();
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(box->currentData().toInt(), int(Type::Copper));
}

TEST_F(PcbMappingPanel, NamesFallBackToDisplayNameThenId)
{
    PCBSourceRecord a = source("id-a", Side::Top, Type::Copper);
    // With the file name gone the display name is used, and "b", which has neither, falls back to
    // its id. Both rows still have a path, so the path is not a source for the shown name.
    a.originalFileName.clear();
    a.displayName = "Shown A";
    PCBSourceRecord b = source("id-b", Side::Top, Type::Drill);
    b.originalFileName.clear();
    panel.setSources({a, b});
    EXPECT_EQ(in<MiddleElideLabel>("id-a", "mappingFileName")->fullText(), "Shown A");
    EXPECT_EQ(in<MiddleElideLabel>("id-b", "mappingFileName")->fullText(), "id-b");
}

// File names come from outside: a name that looks like markup is shown as
// written, on the card and in every tool tip that carries it.
TEST_F(PcbMappingPanel, NamesAreShownAsPlainText)
{
    const QString crafted = "<b>x</b><img src=y>.gbr";
    PCBSourceRecord a = source("a", Side::SharedMechanical, Type::Outline);
    a.originalFileName = crafted;
    a.originalFilePath = "/boards/" + crafted;
    // Two Outlines bring the crafted name into the conflict tool tip and the summary; the later
    // fill with one Outline brings it into the tool tip of the blocked box.
    panel.setSources({a, source("b", Side::SharedMechanical, Type::Outline)});

    auto* name = in<MiddleElideLabel>("a", "mappingFileName");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(renderedText(name->toolTip()), "/boards/" + crafted);
    EXPECT_EQ(renderedText(card("b")->toolTip()),
              "Only one Outline source is allowed. Also mapped as Outline: " + crafted);
    // Tool tips need the name escaped, but a plain-text label must get it raw, or the user would
    // read the entities. The check on the summary's ending confirms the raw form.
    EXPECT_EQ(panel.findChild<QLabel*>("labelSummary")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(summary().endsWith(crafted + ", b.gbr"));

    panel.setSources({a, source("c", Side::Top, Type::Copper)});
    EXPECT_EQ(renderedText(typeBox("c")->toolTip()),
              "Outline is already assigned to: " + crafted +
                  ". Change that mapping or remove the file first.");
}

TEST(PcbMappingPanelPaths, ArchiveMembersReadAsLocalPaths)
{
    const QString archive = QUrl::fromLocalFile("/tmp/board 2.zip").toString(QUrl::FullyEncoded);
    EXPECT_EQ(displaySourcePath("zip:" + archive + "!/gerbers/top%20layer.gbr"),
              "/tmp/board 2.zip!/gerbers/top layer.gbr");
    // A plain path, an archive on a host, a text without "!/" and an empty one do not name a
    // member of a local archive, so they come back unchanged.
    for (const QString plain : {"/boards/a.gbr", "zip:http://host/x.zip!/a.gbr", "zip:nothing", ""})
        EXPECT_EQ(displaySourcePath(plain), plain) << plain.toStdString();
}

TEST_F(PcbMappingPanel, DeleteRefillsFromInsideTheClick)
{
    panel.setSources({source("a", Side::Top, Type::Copper), source("b", Side::Top, Type::Drill)});
    QTest::mouseClick(in<QWidget>("a", "mappingFileName"), Qt::LeftButton);
    // The slot runs directly inside the button's click handling, so setSources is called while the
    // button of card "b" is still in use. Deleting the cards at once there would destroy the
    // sender; deferring it is what settle() then completes.
    QObject::connect(&panel, &PCBLayerMappingPanel::sigDeleteSourceRequested, &panel,
                     [this](const QString& id) {
                         QList<PCBSourceRecord> rest;
                         for (const auto& row : panel.mappings())
                             if (row.sourceId != id)
                                 rest << source(row.sourceId, PCBSourceSide(row.sourceSide),
                                                PCBLayerType(row.layerType));
                         // The new list is complete before it is handed over, so the refill does
                         // not disturb the loop over the old rows.
                         panel.setSources(rest);
                     });
    QTest::mouseClick(in<QToolButton>("b", "mappingDeleteButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(cardOrder(), QStringList({"a"}));
    // The selection is kept by id across a refill as long as the file is still there, and the new
    // card is drawn as selected.
    EXPECT_EQ(panel.selectedSource(), "a");
    EXPECT_TRUE(card("a")->property("selected").toBool());

    QSignalSpy changed(&panel, &PCBLayerMappingPanel::sigItemsChanged);
    panel.clearMappings();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(panel.selectedSource().isEmpty());
    EXPECT_TRUE(panel.findChild<QLabel*>("labelEmpty")->isVisible());
}

// The wizard's controller knows the page by its class (its refill from
// the project is the wizard flow's).
TEST_F(PcbMappingPanel, TheWizardKnowsThePage)
{
    EXPECT_TRUE(pcbwizard::isMappingPage(&panel));
    EXPECT_FALSE(pcbwizard::isStrategyPage(&panel));
    // The page id is a fixed string that other code can match on, so renaming it takes a change
    // here as well.
    EXPECT_EQ(pcbwizard::ownPageId(&panel), "layer_mapping");
    panel.setSources({source("a", Side::Top, Type::Copper)});
    ASSERT_EQ(panel.mappings().size(), 1);
    EXPECT_EQ(panel.mappings()[0].sourceId, "a");
}

TEST_F(PcbMappingPanel, AppendedFilesWaitAtTheHeadUnmapped)
{
    QSignalSpy changed(&panel, &PCBLayerMappingPanel::sigItemsChanged);
    // The blank entry is dropped and the repeated path counts once, so three entries give one row
    // and a single signal for the whole call.
    panel.appendFiles({"  ", QDir::temp().filePath("one.gbr"), QDir::temp().filePath("one.gbr")});
    ASSERT_EQ(panel.mappings().size(), 1);
    const auto row = panel.mappings()[0];
    // The absolute path serves as the id, which is how the later append recognises the same file
    // and emits nothing.
    EXPECT_EQ(row.sourceId, QDir::temp().absoluteFilePath("one.gbr"));
    EXPECT_EQ(row.shownName, "one.gbr");
    EXPECT_TRUE(row.keepImportPosition);
    EXPECT_EQ(changed.count(), 1);
    panel.appendFiles({QDir::temp().filePath("one.gbr")});
    EXPECT_EQ(changed.count(), 1);
}

// The page's rules reach it through the program's sheet: the summary turns
// amber while files need review.
TEST_F(PcbMappingPanel, TheProgramsSheetDrawsThePage)
{
    // The label belongs to the form and not to a card, so the pointer stays good over both
    // refills.
    auto* label = panel.findChild<QLabel*>("labelSummary");
    panel.setSources({source("a", Side::Top, Type::Copper)});
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#3e454c"));
    panel.setSources({source("a", Side::Unknown, Type::Copper)});
    // Qt puts a sheet's text colour into the widget's palette, so this reads the rule in effect.
    // The colour has to follow the second fill, not just the first styling.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#efb100"));
    EXPECT_EQ(panel.findChild<QLabel*>("labelHint")->palette().color(QPalette::WindowText),
              QColor("#69717a"));
}

TEST_F(PcbMappingPanel, GrabShowsTheCards)
{
    auto flagged = source("F_Cu", Side::Top, Type::Copper, PCBParseStatus::Ready, "NeedsReview");
    panel.setSources({flagged, source("Edge_Cuts", Side::SharedMechanical, Type::Outline),
                      source("B_Cu", Side::Bottom, Type::Copper),
                      source("PTH", Side::SharedMechanical, Type::Drill),
                      source("F_Mask", Side::Unknown, Type::Soldermask)});
    QTest::mouseClick(in<QWidget>("B_Cu", "mappingFileName"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The picture is for looking at: a flagged card, an Outline, a selected card and an unknown
    // side in one view. The test itself only checks that it could be saved.
    const QString file =
        QString::fromStdString(brenwick::test::testOutputDir()) + "/mapping-panel.png";
    ASSERT_TRUE(panel.grab().save(file));
}

} // namespace

// Each box's drop-down arrow lies inside its own rounded border, and the
// box inside its card, at the narrow panel width the wizard gives it too.
TEST_F(PcbMappingPanel, BoxArrowsStayInsideTheirBorderAndCard)
{
    panel.setSources({source("edge", Side::SharedMechanical, Type::Outline),
                      source("top", Side::Top, Type::Soldermask)});
    settle();
    for (int width : {360, 300}) {
        panel.resize(width, 720);
        // Lays the cards out for the new width now; otherwise the rectangles below could still be
        // those of the previous width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QString& id : {QStringLiteral("edge"), QStringLiteral("top")}) {
            QGroupBox* c = card(id);
            for (PCBMappingComboBox* box : {sideBox(id), typeBox(id)}) {
                const QString what = id + "/" + box->objectName() + " at " + QString::number(width);
                QStyleOptionComboBox option;
                // The option is filled by hand because the box's own initStyleOption is protected.
                // Asking the box's style for the arrow makes the sheet's rules count in the
                // result.
                option.initFrom(box);
                option.editable = box->isEditable();
                option.currentText = box->currentText();
                option.subControls = QStyle::SC_All;
                const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxArrow, box);
                // One pixel of border all round stays free of the arrow.
                EXPECT_TRUE(box->rect().adjusted(1, 1, -1, -1).contains(arrow))
                    << what.toStdString() << " arrow " << arrow.x() << "," << arrow.y() << " "
                    << arrow.width() << "x" << arrow.height();
                // The box is moved into the card's coordinates first. A box 100 by 30 at (10, 40)
                // in the card gives that same rectangle, which must lie within the contents area
                // and not merely within the card's outer edge.
                const QRect inCard(box->mapTo(c, QPoint(0, 0)), box->size());
                EXPECT_TRUE(c->contentsRect().contains(inCard)) << what.toStdString();
            }
        }
    }
}
