/*
 * These tests check how a list places its drop line, refuses drags from elsewhere, renders the
 * picture of a dragged row and lets presses through to its rows. The geometry helpers are called
 * directly with plain rectangles and sizes, so their numbers can be worked out by hand. The widget
 * tests send events by hand to the list's viewport or to a row, then read the result from the
 * list's state or from a grabbed picture. Each test builds its own widgets, so the tests can run
 * in any order.
 */
#include "tests/support/WaitForWindow.h"
#include "widgets/BaseDragDropListWidget.h"
#include "widgets/BaseDragItem.h"
#include "widgets/DragDropGeometry.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The y of the drop line, or -1 for none.
int lineY(const QRect& line)
{
    // A drop line has a width but no height, so isEmpty() would hold for a real line too. isNull()
    // needs both to be 0: QRect(0, 40, 200, 0) is empty but not null, and gives 40.
    return line.isNull() ? -1 : line.top();
}

} // namespace

TEST(DragDropList, DropLineLiesBetweenTheRowsTheCursorSplits)
{
    const QVector<QRect> adjacent = {QRect(0, 0, 200, 40), QRect(0, 40, 200, 40)};
    // QRect::bottom() is top + height - 1, so these rows cover 6..45 and 58..97, with a gap of 12
    // pixels between them.
    const QVector<QRect> spaced = {QRect(0, 6, 200, 40), QRect(0, 58, 200, 40)};
    struct Case
    {
        // The cases only point at the row vectors, which therefore have to outlive the table.
        const QVector<QRect>* rows;
        int spacing;
        int y;
        int line;
    };
    const QVector<QRect> none;
    const Case cases[] = {
        {&none, 0, 10, -1},      // an empty list never shows a line
        {&adjacent, 0, 5, 0},    // upper half of row 0: above it
        {&adjacent, 0, 19, 40},  // the centre (0 + 39) / 2 belongs to the lower half
        {&adjacent, 0, 39, 40},  // between rows 0..39 and 40..79
        {&adjacent, 0, 60, 80},  // lower half of the last row: below it
        {&adjacent, 0, 150, 80}, // past the last row
        {&spaced, 12, 8, 0},     // half the spacing above the first row
        {&spaced, 12, 50, 52},   // in the gap: (45 + 58 + 1) / 2
        {&spaced, 12, 120, 104}, // one pixel plus half the spacing below the last row
        {&spaced, -4, 120, 98},  // a negative spacing counts as 0
    };
    for (const Case& c : cases) {
        const QRect line = DragDropGeometry::dropLineRect(*c.rows, c.spacing, QPoint(10, c.y));
        EXPECT_EQ(lineY(line), c.line) << c.y << " spacing " << c.spacing;
        if (!line.isNull()) {
            // The line carries a position and the rows' width, never a thickness: left 0 and right
            // 199 span the 200 pixels of a row.
            EXPECT_EQ(line.height(), 0);
            EXPECT_EQ(line.left(), 0);
            EXPECT_EQ(line.right(), 199);
        }
    }
}

TEST(DragDropList, ForeignDragsAreRefusedAndShowNoLine)
{
    BaseDragDropListWidget list;
    list.resize(200, 300);
    for (int i = 0; i < 3; ++i) {
        auto* row = new QWidget;
        row->resize(180, 40);
        list.addCustomItem(row);
    }
    list.show();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->sizeHint(), QSize(180, 40));
    EXPECT_TRUE(list.item(0)->flags() & Qt::ItemIsDragEnabled);

    QMimeData data;
    data.setText("from elsewhere");
    // The point lies over the rows and a move is on offer, so neither the place nor the action
    // explains the refusal.
    QDragMoveEvent move(QPoint(20, 50), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_TRUE(list.dropLineRect().isNull());
    QDragLeaveEvent leave;
    QApplication::sendEvent(list.viewport(), &leave);
    EXPECT_TRUE(list.dropLineRect().isNull());
    list.addCustomItem(nullptr);
    EXPECT_EQ(list.count(), 3);
}

TEST(DragDropList, DragPixmapCoversTheRowAtTheScreensRatio)
{
    QWidget row;
    row.setAutoFillBackground(true);
    QPalette palette = row.palette();
    palette.setColor(QPalette::Window, Qt::green);
    row.setPalette(palette);
    // The row is smaller than the 120 × 40 picture asked for below, which leaves a strip at the
    // right and the bottom that it does not cover.
    row.resize(100, 30);
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap pixmap = DragDropGeometry::dragPixmap(&row, QSize(120, 40), ratio);
        EXPECT_EQ(pixmap.size(), QSize(int(120 * ratio), int(40 * ratio))) << ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage();
        // Both probes are in device pixels. At ratio 2 the row's centre (50, 15) is pixel (100,
        // 30), and (110, 35), outside the row in both directions, is pixel (220, 70).
        EXPECT_EQ(image.pixelColor(int(50 * ratio), int(15 * ratio)), QColor(Qt::green)) << ratio;
        EXPECT_EQ(image.pixelColor(int(110 * ratio), int(35 * ratio)).alpha(), 0) << ratio;
    }
}

TEST(DragDropList, TheHandleLightsWhenThePointerEntersOverIt)
{
    BaseDragItem row;
    row.resize(180, 60);
    const QImage plain = row.grab().toImage();
    const struct
    {
        QPoint at;
        bool lit;
    } cases[] = {{QPoint(30, 5), true}, {QPoint(30, 40), false}};
    for (const auto& c : cases) {
        QEnterEvent enter(c.at, c.at, row.mapToGlobal(c.at));
        QApplication::sendEvent(&row, &enter);
        EXPECT_EQ(row.grab().toImage() != plain, c.lit) << c.at.y();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&row, &leave);
        // Leaving has to restore the plain look, or the next case would start from a lit row.
        EXPECT_EQ(row.grab().toImage(), plain) << c.at.y();
    }
}

TEST(DragDropList, OnlyPressesOnTheHandleReachTheList)
{
    BaseDragDropListWidget list;
    list.resize(200, 300);
    QList<BaseDragItem*> rows;
    for (int i = 0; i < 2; ++i) {
        auto* row = new BaseDragItem;
        row->resize(180, 60);
        list.addCustomItem(row);
        // The item exists only once the row has been added, so this link comes second.
        row->setListWidgetItem(list.item(i));
        rows.append(row);
    }
    list.show();
    ASSERT_TRUE(testwait::windowExposed(&list));
    EXPECT_EQ(rows[1]->listWidget(), &list);
    EXPECT_EQ(rows[1]->defineDragArea(), QRect(0, 0, rows[1]->width(), 20));

    // The handle is the strip y = 0..19, so a press at y = 40 misses it and the list must not
    // select the row.
    QTest::mousePress(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseRelease(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    EXPECT_NE(list.currentRow(), 1);
    EXPECT_FALSE(list.item(1)->isSelected());

    rows[1]->setDraggable(false);
    QTest::mousePress(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    QTest::mouseRelease(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_NE(list.currentRow(), 1);
    EXPECT_FALSE(list.item(1)->isSelected());

    rows[1]->setDraggable(true);
    // The same point as in the refused press before, so only the draggable flag makes the
    // difference.
    QTest::mousePress(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    QTest::mouseRelease(rows[1], Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.item(1)->isSelected());
}
