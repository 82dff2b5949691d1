/*
 * Checks how GridLayoutManager spreads fixed-width cards over a QGridLayout: how many columns fit
 * a width, and which cell each card lands in. CardPage builds container, grid and manager, and the
 * tests add cards, give a width and call updateLayout before reading the arrangement back. In the
 * last test the width comes from a surrounding scroll area instead. Removed cards are deleted
 * through posted events, so the tests watch them with QPointer and flush those events first.
 */
#include "widgets/GridLayoutManager.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The home page's arrangement: a container with margins of 16 on both sides
// holding the grid; cards 310 wide with a spacing of 16.
struct CardPage
{
    CardPage()
    {
        auto* outer = new QVBoxLayout(&container);
        outer->setContentsMargins(16, 0, 16, 0);
        grid = new QGridLayout;
        outer->addLayout(grid);
        manager = std::make_unique<GridLayoutManager>(grid);
        manager->setContainerWidget(&container);
    }
    void addCards(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* card = new QWidget(&container);
            cards.append(card);
            manager->addWidget(card);
        }
    }
    // Column of each card as the grid holds it, -1 when not in the grid.
    QList<QPoint> cells() const
    {
        QList<QPoint> result;
        for (QWidget* c : cards) {
            int index = grid->indexOf(c);
            // A card missing from the grid keeps these values and is reported as (-1, -1). In the
            // result x is the column and y the row.
            int row = -1, col = -1, rs = 0, cs = 0;
            if (index >= 0)
                grid->getItemPosition(index, &row, &col, &rs, &cs);
            result.append(QPoint(col, row));
        }
        return result;
    }

    // Members are destroyed in reverse order, so the manager goes before the container, which owns
    // the grid and the cards as their parent.
    QWidget container;
    QGridLayout* grid = nullptr;
    std::unique_ptr<GridLayoutManager> manager;
    QList<QWidget*> cards;
};

} // namespace

TEST(CardGrid, ColumnsFollowTheViewportWidth)
{
    struct Case
    {
        int viewport;
        int columns;
    };
    // n columns need 310n + 16(n - 1) + 32 pixels, the last term being the outer margins. That
    // makes 668 for two, 994 for three and 1320 for four, and one pixel less drops a column. Below
    // 668 a single column remains, even at 400.
    const Case cases[] = {{667, 1}, {668, 2}, {993, 2}, {994, 3}, {1320, 4}, {400, 1}};
    for (const Case& c : cases) {
        CardPage page;
        page.addCards(5);
        page.manager->setAvailableWidth(c.viewport);
        page.manager->updateLayout();
        EXPECT_EQ(page.manager->columnCount(), c.columns) << "viewport " << c.viewport;
        const QList<QPoint> cells = page.cells();
        for (int i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], QPoint(i % c.columns, i / c.columns))
                << c.viewport << " card " << i;
        EXPECT_EQ(page.grid->columnMinimumWidth(0), 310);
    }
}

TEST(CardGrid, NarrowViewportKeepsThePreviousArrangement)
{
    CardPage page;
    page.addCards(4);
    page.manager->setAvailableWidth(994);
    page.manager->updateLayout();
    // A width of 32 is used up by the margins, leaving nothing for cards, just like zero or a
    // negative width. The three columns from 994 stay, with the fourth card starting the second
    // row.
    for (int v : {32, 0, -5}) {
        page.manager->setAvailableWidth(v);
        page.manager->updateLayout();
        EXPECT_EQ(page.manager->columnCount(), 3) << v;
        EXPECT_EQ(page.cells()[3], QPoint(0, 1)) << v;
    }
}

TEST(CardGrid, RemovedCardRePlacesTheRestAndShrinkingFreesColumns)
{
    CardPage page;
    page.addCards(5);
    page.manager->setAvailableWidth(994);
    page.manager->updateLayout();
    ASSERT_EQ(page.manager->columnCount(), 3);

    // The card also leaves the page's own list, so that cells() reports just the four that remain.
    QPointer<QWidget> removed = page.cards.takeAt(1);
    page.manager->removeWidget(removed);
    EXPECT_EQ(page.manager->widgetCount(), 4);
    EXPECT_EQ(page.grid->count(), 4);
    EXPECT_EQ(page.cells(), (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(removed.isNull());

    page.manager->setAvailableWidth(668);
    page.manager->updateLayout();
    EXPECT_EQ(page.grid->columnMinimumWidth(1), 310);
    // QGridLayout keeps a column's minimum width even when the column is empty, so the third
    // column must be set back to 0 or it would go on taking up 310 pixels.
    EXPECT_EQ(page.grid->columnMinimumWidth(2), 0);
}

TEST(CardGrid, ClearedGridLaysOutNewCardsAtTheSameWidth)
{
    CardPage page;
    page.addCards(3);
    page.manager->setAvailableWidth(994);
    page.manager->updateLayout();
    QList<QPointer<QWidget>> old;
    for (QWidget* c : page.cards)
        old.append(c);

    page.manager->clearLayout();
    page.cards.clear();
    EXPECT_EQ(page.manager->columnCount(), 0);
    EXPECT_EQ(page.grid->count(), 0);
    page.addCards(3);
    // No width is set again: the 994 given before the clearing must still be in force to yield
    // three columns.
    page.manager->updateLayout();
    EXPECT_EQ(page.manager->columnCount(), 3);
    EXPECT_EQ(page.grid->count(), 3);
    EXPECT_EQ(page.cells(), (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& c : old)
        EXPECT_TRUE(c.isNull());
}

TEST(CardGrid, HiddenScrollBarNarrowsTheViewport)
{
    for (bool barShown : {false, true}) {
        QScrollArea area;
        area.setVerticalScrollBarPolicy(barShown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The scroll area takes ownership of the container, which is a member of CardPage. It must
        // be taken back before the page is deleted, or it would be destroyed twice.
        auto* page = new CardPage;
        auto* container = &page->container;
        area.setWidget(container);
        area.setWidgetResizable(true);
        page->addCards(2);
        area.show();
        // Make the viewport exactly 668 wide: two columns unless narrowed.
        area.resize(area.width() + 668 - area.viewport()->width(), 400);
        ASSERT_EQ(area.viewport()->width(), 668);
        ASSERT_EQ(area.verticalScrollBar()->isVisible(), barShown);
        page->manager->updateLayout();
        // A hidden bar's width is still subtracted, so 668 falls short of two columns. A visible
        // bar has already narrowed the viewport, and nothing more is taken off.
        EXPECT_EQ(page->manager->columnCount(), barShown ? 2 : 1) << barShown;
        const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
        EXPECT_EQ(page->manager->preferredMinHostWidth(),
                  310 + 32 + 2 * area.frameWidth() + extent);
        page->manager.reset();
        area.takeWidget();
        delete page;
    }
}
