// The toolpath kind chooser: its grouped cards, what a card click sends
// (the selection, or none for the 3D kinds that choose faces later), that
// every card closes it, and the one information icon that follows the
// pointer, on a fake clock and pointer.

#include "tests/support/FakeUiClock.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "widgets/CustomGridWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Clicks the cards of an AddKnifeTypeDlg and checks the kind and ids each one sends, then follows
// the information icons as the pointer moves. A card is found by its pathType property, and its
// icon through another property of the card, so the tests need no pointers to the dialog's
// internals. Signals gather in a list that tests clear before the clicks they count. The dialog
// runs on a fake clock that also holds the pointer position, so a timed hide happens only when a
// test advances that clock.
struct AddToolpathDialog : testing::Test
{
    AddToolpathDialog()
    {
        dialog.setClock(clock);
        QObject::connect(&dialog, &AddKnifeTypeDlg::sigAddCutterPath,
                         [this](PathType type, std::vector<std::string> ids) {
                             sent.emplace_back(type, std::move(ids));
                         });
    }
    // Members are destroyed in reverse order, so the list goes before the dialog whose signal
    // writes to it; hiding here happens while both still exist.
    ~AddToolpathDialog() override { dialog.hide(); }

    // All cards share one object name, so the pathType property has to tell them apart. A kind
    // without a card gives null, which the first test uses to show that 5, 15 and 17 are not
    // offered.
    QPushButton* card(int type) const
    {
        for (auto* button : dialog.findChildren<QPushButton*>(QStringLiteral("pushButton")))
            if (button->property("pathType").toInt() == type)
                return button;
        return nullptr;
    }
    // The type must have a card, because the result of card() is used unchecked. The cast gives
    // null if the property holds something other than a label.
    QLabel* icon(int type) const
    {
        return qobject_cast<QLabel*>(card(type)->property("infoButton").value<QObject*>());
    }
    // The kinds of a group's grid, in card order, with their titles.
    QList<QPair<int, QString>> group(const char* gridName) const
    {
        QList<QPair<int, QString>> kinds;
        auto* grid = dialog.findChild<CustomGridWidget*>(QLatin1String(gridName));
        // Keeps the order of the grid's own widget list, so comparing the result checks the
        // position of a card along with its kind and title.
        for (QWidget* item : grid->widgets())
            kinds << qMakePair(item->findChild<QPushButton*>()->property("pathType").toInt(),
                               item->findChild<QLabel*>(QStringLiteral("WizardLabel"))->text());
        return kinds;
    }

    // Declared before the dialog, so it is also destroyed after it.
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    AddKnifeTypeDlg dialog;
    std::vector<std::pair<PathType, std::vector<std::string>>> sent;
};

TEST_F(AddToolpathDialog, CardsStandInTheirGroupsWithTheKindNames)
{
    using Row = QPair<int, QString>;
    EXPECT_EQ(group("widget_2"), (QList<Row>{{0, "2D Pocket"},
                                             {1, "2D Contour"},
                                             {2, "2D Drilling"},
                                             {9, "2D Thread"},
                                             {13, "2D Chamfer"},
                                             {4, "Laser Vector"},
                                             {3, "Laser Image"},
                                             {16, "VToolPath"}}));
    EXPECT_EQ(group("widget_3"), (QList<Row>{{6, "3D Relief"},
                                             {7, "3D Pocket"},
                                             {8, "3D Contour"},
                                             {10, "3D Drilling"},
                                             {14, "3D Chamfer"},
                                             {12, "3D Thread"}}));
    EXPECT_EQ(group("widget_4"), (QList<Row>{{11, "Rotary Carving"}}));
    for (int none : {5, 15, 17})
        EXPECT_EQ(card(none), nullptr) << none;
    EXPECT_EQ(dialog.findChild<CustomGridWidget*>(QStringLiteral("widget_3"))->columnCount(), 3);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(icon(14)->toolTip(), "<div style='width: 260px;'>Creates chamfering toolpaths "
                                   "along the edges of the selected 3D models.</div>");
    EXPECT_TRUE(
        card(1)->styleSheet().contains("border-image: url(:/images/PathImage/2D_Contour.png)"));

    // A name does not imply a card: 15 and 17 have names but no card. The values 5, 18 and -1 all
    // come back as the general "Toolpath".
    const std::pair<int, const char*> names[] = {
        {5, "Toolpath"}, {15, "4Axis"}, {17, "Tangential Cut"}, {18, "Toolpath"}, {-1, "Toolpath"}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(AddKnifeTypeDlg::__getPathTypeName(PathType(type)), name) << type;
}

TEST_F(AddToolpathDialog, EveryCardSendsItsKindAndClosesTheDialog)
{
    // For these kinds the signal carries an empty list even when meshes are selected: with "a" and
    // "b" selected, kind 0 sends both ids and kind 7 sends none.
    const std::set<int> facesLater = {7, 8, 10, 12, 14};
    for (const bool withSelection : {true, false}) {
        for (auto* button : dialog.findChildren<QPushButton*>(QStringLiteral("pushButton"))) {
            const int type = button->property("pathType").toInt();
            SCOPED_TRACE(type);
            dialog.setCurSelectMeshes(withSelection ? std::vector<std::string>{"a", "b"}
                                                    : std::vector<std::string>());
            // Each card click closes the dialog, so it is shown again before the next one.
            dialog.show();
            // Cleared for each card, so a size of one proves that this click sent exactly one
            // signal.
            sent.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].first, PathType(type));
            const bool passesIds = withSelection && !facesLater.count(type);
            const std::vector<std::string> expected =
                passesIds ? std::vector<std::string>{"a", "b"} : std::vector<std::string>();
            EXPECT_EQ(sent[0].second, expected);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
    // Cancel and the close button leave without a kind.
    sent.clear();
    for (const char* name : {"btnMainCancel", "btnImgCloseWindow"}) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << name;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(AddToolpathDialog, OneInfoIconAtATimeHiddenEightyMillisecondsAfterLeaving)
{
    dialog.show();
    QPushButton* pocket = card(0);
    QPushButton* contour = card(1);
    fakepointer::moveOver(*clock, pocket);
    ASSERT_TRUE(icon(0)->isVisible());
    // The icon starts at x = 280 - 31 = 249 and is 20 wide, so it ends at 269, which leaves 11
    // pixels up to 280, the same distance as above it.
    EXPECT_EQ(icon(0)->geometry(), QRect(280 - 31, 11, 20, 20));

    fakepointer::leave(*clock, pocket, QPoint(-5000, -5000));
    fakepointer::moveOver(*clock, contour);
    // The clock has not advanced since the pointer left the first card, so its icon gives way at
    // once to the new one instead of waiting for the delayed hide.
    EXPECT_FALSE(icon(0)->isVisible());
    EXPECT_TRUE(icon(1)->isVisible());
    EXPECT_EQ(dialog.infoIcons().shownIcon(), icon(1));

    // Card into its icon: kept, also after the card's leave.
    fakepointer::enter(*clock, icon(1));
    fakepointer::leave(*clock, contour, clock->cursor);
    // 300 ms is well past the 80 ms delay, so a hide still pending from the card's leave would
    // have shown by now.
    clock->advance(300);
    EXPECT_TRUE(icon(1)->isVisible());

    // Out of the icon and the card: the hide waits for 80 ms.
    fakepointer::leave(*clock, contour, QPoint(-5000, -5000));
    clock->advance(40);
    // The second leave starts the wait anew. After 40 + 79 = 119 ms from the first leave the icon
    // is still there; one more millisecond makes 80 from the second leave, and it goes.
    fakepointer::leave(*clock, icon(1), QPoint(-5000, -5000));
    clock->advance(79);
    EXPECT_TRUE(icon(1)->isVisible());
    clock->advance(1);
    EXPECT_FALSE(icon(1)->isVisible());
    EXPECT_EQ(dialog.infoIcons().shownIcon(), nullptr);
    // No timer may be left running once the icon is hidden.
    EXPECT_EQ(clock->running(), 0);

    // A disabled card shows nothing.
    card(2)->setEnabled(false);
    fakepointer::moveOver(*clock, card(2));
    EXPECT_FALSE(icon(2)->isVisible());
}

} // namespace
