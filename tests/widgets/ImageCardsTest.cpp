/*
 * These tests cover clickable picture cards, whose image height follows their width, and the grid
 * that arranges such widgets. The height rule is checked first as a plain function, then through a
 * card's labels, size hints and movie. The grid tests compare its list of widgets with the cells
 * of its layout, and follow who owns a widget when it is removed, cleared or deleted from outside.
 * Labels and layouts are found through the object tree, so the helpers depend on how the widgets
 * build their children. The GIF files are generated into a temporary folder.
 */
#include "tests/base/LogCollector.h"
#include "widgets/CustomClickedLabels.h"
#include "widgets/CustomGridWidget.h"
#include "widgets/ImageCardSizing.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small animated GIF: one solid frame of `side` × `side` pixels per
// colour (at most four), 100 ms each, looping. The picture data clears the
// code table every two pixels, so every code stays three bits wide.
QByteArray solidFramesGif(const QVector<QColor>& colours, int side)
{
    QByteArray gif("GIF89a");
    // GIF stores its 16-bit numbers low byte first: 300 goes out as 0x2c, 0x01.
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(side);
    word(side);
    // The top bit announces a global table, and the low three bits, here 1, give its size as 2^(1
    // + 1) = 4 colours.
    gif.append(char(0x91)); // a global table of four colours
    gif.append('\0');
    gif.append('\0');
    // The reader expects exactly four entries of three bytes. Missing colours are filled with
    // black, or the bytes that follow would be read as colours.
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < colours.size() ? colours[i] : QColor(Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    gif.append(QByteArray::fromHex("21ff0b"));
    gif.append("NETSCAPE2.0");
    gif.append(QByteArray::fromHex("0301000000")); // loop for ever
    for (int frame = 0; frame < colours.size(); ++frame) {
        // The bytes 0a 00 are the delay in hundredths of a second, low byte first: 10, so 100 ms.
        gif.append(QByteArray::fromHex("21f904000a000000"));
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(side);
        word(side);
        gif.append('\0');
        // With this size the codes 0 to 3 are colours, 4 clears the table and 5 ends the data. A
        // fifth frame would write its index 4 as a clear code, hence the limit of four colours.
        gif.append(char(2)); // minimum code size: four colours
        QVector<int> codes;
        for (int pixel = 0; pixel < side * side; ++pixel) {
            // After a clear the second pixel adds table entry 6. Without another clear the table
            // would soon reach 8, and the decoder would go on to read four-bit codes.
            if (pixel % 2 == 0)
                codes << 4; // clear
            codes << frame;
        }
        codes << 5; // end of information
        QByteArray data;
        int bits = 0, filled = 0;
        for (int code : codes) {
            // Codes are packed from the low bit up. The codes 4, 1, 1 give 4 + 8 + 64 = 76 in nine
            // bits: the byte 76 goes out and one bit waits for the next code.
            bits |= code << filled;
            filled += 3;
            while (filled >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                filled -= 8;
            }
        }
        // The last bits go out in a byte padded with zeros. A frame of 8 × 8 has 64 + 32 + 1 = 97
        // codes, or 291 bits, which makes 36 full bytes and this one.
        if (filled > 0)
            data.append(char(bits & 0xff));
        // Each block starts with its length in one byte, so it holds 255 bytes at most. The empty
        // block after the loop ends the frame's data.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append('\0');
    }
    gif.append(char(0x3b));
    return gif;
}

QString writeGif(const QTemporaryDir& dir, const char* name, const QVector<QColor>& colours)
{
    // Returns an empty string when any step fails, which the caller has to check. QSaveFile puts
    // the file in place only on commit(), so no half-written picture is left under that name.
    const QString path = dir.filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(solidFramesGif(colours, 8)) < 0 ||
        !file.commit())
        return QString();
    return path;
}

QLabel* imageOf(const CustomClickedLabels& card)
{
    // Relies on the card creating its image label before its caption. value() gives null instead
    // of failing when there is no such label.
    return card.findChildren<QLabel*>().value(0);
}

QLabel* captionOf(const CustomClickedLabels& card)
{
    return card.findChildren<QLabel*>().value(1);
}

// A widget with fixed hints: by default it asks for 100 × 50 and will not
// go below 80 × 40.
class HintedBox : public QWidget
{
public:
    explicit HintedBox(QSize hint = {100, 50}, QSize minimum = {80, 40})
        : hint(hint), minimum(minimum)
    {
    }
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return minimum; }

private:
    QSize hint;
    QSize minimum;
};

QGridLayout* gridOf(const CustomGridWidget& grid)
{
    // Only direct children count, so a layout inside one of the placed widgets is not taken for
    // the grid's own.
    return grid.findChild<QGridLayout*>(QString(), Qt::FindDirectChildrenOnly);
}

// Row and column of `widget` in the grid's layout; (-1, -1) when absent.
QPoint cellOf(const CustomGridWidget& grid, QWidget* widget)
{
    QGridLayout* layout = gridOf(grid);
    const int index = layout->indexOf(widget);
    if (index < 0)
        return {-1, -1};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The column is x and the row is y, so QPoint(1, 0) means the second column of the first row.
    return {column, row};
}

} // namespace

TEST(ImageCards, ImageHeightKeepsTheAspectWithinCapAndFloor)
{
    struct Case
    {
        int width;
        QSize nominal;
        int cap;
        int height;
    };
    // The height is width × nominal height / nominal width: 356 × 100 / 178 = 200. A cap of 0 or
    // less is no cap, and the floor of 40 beats a cap of 20. A width of 0 or less gives the
    // nominal height, and an unusable nominal size is replaced by 178 × 100. Halves round up: 81 /
    // 2 gives 41 and 83 / 2 gives 42. In the last case the product exceeds 32 bits, and the result
    // stops at the largest widget size.
    const Case cases[] = {
        {356, {178, 100}, 0, 200},
        {356, {178, 100}, 150, 150},
        {356, {178, 100}, -5, 200},
        {50, {178, 100}, 0, 40},
        {50, {178, 100}, 20, 40},
        {0, {178, 100}, 0, 100},
        {-3, {118, 118}, 0, 118},
        {0, {0, 0}, 0, 100},
        {356, {0, 50}, 0, 200},
        {3, {2, 1}, 0, 40},
        {81, {2, 1}, 0, 41},
        {83, {2, 1}, 0, 42},
        {1000000000, {1, 100}, 0, QWIDGETSIZE_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageCardSizing::imageHeightForWidth(c.width, c.nominal, c.cap), c.height)
            << c.width << " " << c.nominal.width() << "x" << c.nominal.height() << " cap " << c.cap;
}

TEST(ImageCards, CardImageFollowsItsWidth)
{
    CustomClickedLabels card;
    card.show();
    // No layout manages this card, so the test itself gives it the height that belongs to the
    // width.
    card.resize(356, card.heightForWidth(356));
    EXPECT_EQ(imageOf(card)->height(), 200);
    card.setMaxImageHeight(150);
    // The cap works at once, without a resize, and setting it to 0 lifts it again.
    EXPECT_EQ(imageOf(card)->height(), 150);
    card.setMaxImageHeight(0);
    EXPECT_EQ(imageOf(card)->height(), 200);
    card.resize(50, card.heightForWidth(50));
    EXPECT_EQ(imageOf(card)->height(), 40);
    EXPECT_EQ(imageOf(card)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(imageOf(card)->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // A new nominal size applies at once, at the card's own width when
    // that is the larger.
    card.resize(236, card.heightForWidth(236));
    card.setImageLabelSize(118, 118);
    // At width 236 the old nominal size gave 133. The square one gives 236, from the card's width
    // and not from the nominal 118.
    EXPECT_EQ(imageOf(card)->height(), 236);
}

TEST(ImageCards, SizeHintsAddCaptionAndSpacing)
{
    CustomClickedLabels card;
    EXPECT_EQ(card.sizeHint(), QSize(178, 6 + 20 + 100));
    // The smallest card is 40 wide and has the image at its floor: 40 + 20 + 6 = 66.
    EXPECT_EQ(card.minimumSizeHint(), QSize(40, 66));
    EXPECT_TRUE(card.hasHeightForWidth());
    EXPECT_TRUE(card.sizePolicy().hasHeightForWidth());

    card.setImageLabelSize(118, 118);
    EXPECT_EQ(card.heightForWidth(118), 144);
    EXPECT_EQ(card.sizeHint(), QSize(118, 144));
    card.setImageLabelSize(0, 50); // not a size: the nominal one stays
    EXPECT_EQ(card.heightForWidth(118), 144);

    card.setDescriptionSize(118, 32);
    EXPECT_EQ(captionOf(card)->minimumHeight(), 32);
    EXPECT_EQ(card.heightForWidth(118), 6 + 32 + 118);
    // The taller caption counts in the minimum as well: 40 + 32 + 6 = 78.
    EXPECT_EQ(card.minimumSizeHint(), QSize(40, 78));
    card.setDescriptionSize(118, 0);
    // A height of 0 brings back the default of 20, fixed from both sides.
    EXPECT_EQ(captionOf(card)->maximumHeight(), 20);
    EXPECT_EQ(captionOf(card)->minimumHeight(), 20);
    EXPECT_EQ(card.heightForWidth(118), 144);
}

TEST(ImageCards, ClickAnywhereReportsTheIdUntilClicksAreOff)
{
    CustomClickedLabels card;
    card.setDatas(7, "Flat", "imgFlat", "txtFlat");
    card.resize(200, card.heightForWidth(200));
    card.show();
    QSignalSpy clicked(&card, &CustomClickedLabels::sigClicked);
    LogCollector log;

    QTest::mouseClick(&card, Qt::LeftButton);
    QTest::mouseClick(imageOf(card), Qt::RightButton);
    QTest::mouseClick(captionOf(card), Qt::LeftButton);
    // The card, its image and its caption all report, with either mouse button, so the labels do
    // not swallow a click.
    ASSERT_EQ(clicked.size(), 3);
    for (const QList<QVariant>& arguments : clicked)
        EXPECT_EQ(arguments.at(0).toInt(), 7);
    EXPECT_EQ(log.count("# m_id = "), 3);
    EXPECT_TRUE(log.contains("7"));

    // Turning clicks on twice still reports each click once.
    card.setEnableClicked(true);
    card.setEnableClicked(true);
    QTest::mouseClick(&card, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 4);

    card.setEnableClicked(false);
    QTest::mouseClick(&card, Qt::LeftButton);
    QTest::mouseClick(imageOf(card), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 4);
}

TEST(ImageCards, NamesTakeTheirStyleRulesAndDimmingIsAnOpacity)
{
    CustomClickedLabels card;
    card.setStyleSheet("QLabel#txtPocket { color: #ff0000; }");
    card.show();
    QLabel* caption = captionOf(card);
    // The style rule names an object that does not exist yet, so the caption must not be red at
    // this point.
    EXPECT_NE(caption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    card.setDatas(3, "Pocket", "imgPocket", "txtPocket");
    EXPECT_EQ(caption->text(), "Pocket");
    EXPECT_EQ(caption->objectName(), "txtPocket");
    EXPECT_EQ(imageOf(card)->objectName(), "imgPocket");
    // Changing the object name of a widget that is already styled does not apply the rules again
    // by itself. The red text shows that the card renews the style.
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The argument works the other way round from the name: false puts the opacity of 0.45 on the
    // image, and true takes it off.
    card.setImageDimmed(false);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(imageOf(card)->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.45);
    QPointer<QGraphicsEffect> first = effect;
    card.setImageDimmed(true);
    EXPECT_EQ(imageOf(card)->graphicsEffect(), nullptr);
    // The widget owns its effect and deletes it on removal, so the raw pointer above must not be
    // used any more.
    EXPECT_TRUE(first.isNull());
}

TEST(ImageCards, GifRestartsOnlyWhenStoppedOrChanged)
{
    QTemporaryDir dir;
    // The two files differ in their number of frames, so frameCount() tells which one is loaded.
    const QString first = writeGif(dir, "first.gif", {Qt::red, Qt::green, Qt::blue});
    const QString second = writeGif(dir, "second.gif", {Qt::yellow, Qt::cyan});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    CustomClickedLabels card;
    card.show();
    card.resize(356, card.heightForWidth(356));
    card.setGif(first, 178, 100);
    QMovie* movie = imageOf(card)->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid());
    EXPECT_EQ(movie->frameCount(), 3);
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->currentFrameNumber(), 0);
    // The movie is scaled to the image as shown, not to the nominal 178 × 100 passed with the
    // file.
    EXPECT_EQ(movie->scaledSize(), QSize(356, 200));

    // The same file while it plays: left where it is. (A GIF is read in
    // order, so the test steps through its frames.)
    ASSERT_TRUE(movie->jumpToNextFrame() && movie->jumpToNextFrame());
    card.setGif(first, 178, 100);
    EXPECT_EQ(imageOf(card)->movie(), movie);
    EXPECT_EQ(movie->state(), QMovie::Running);
    // A restart would show frame 0. The test runs no event loop, so the frame timer cannot have
    // moved it either.
    EXPECT_EQ(movie->currentFrameNumber(), 2);

    // The same file stopped: started again.
    movie->stop();
    card.setGif(first, 178, 100);
    EXPECT_EQ(movie->state(), QMovie::Running);

    // Another file: from its first frame, scaled to the image.
    ASSERT_TRUE(movie->jumpToNextFrame());
    // The step before this leaves the first frame, so the frame number 0 checked below comes from
    // the change of file.
    card.setGif(second, 118, 118);
    EXPECT_EQ(imageOf(card)->movie(), movie);
    EXPECT_EQ(movie->fileName(), second);
    EXPECT_EQ(movie->frameCount(), 2);
    EXPECT_EQ(movie->currentFrameNumber(), 0);
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(imageOf(card)->height(), 356);
    EXPECT_EQ(movie->scaledSize(), QSize(356, 356));

    // A resize rescales the movie with the image.
    card.resize(200, card.heightForWidth(200));
    EXPECT_EQ(movie->scaledSize(), QSize(200, 200));

    // A file that is no GIF leaves the movie stopped.
    card.setGif(dir.filePath("missing.gif"), 0, 0);
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    EXPECT_FALSE(movie->isValid());
    // The card keeps one movie object for all the files it is given, so pointers to it stay valid
    // and none pile up.
    EXPECT_EQ(card.findChildren<QMovie*>().size(), 1);
}

TEST(ImageCards, GridPlacesWidgetsRowByRow)
{
    CustomGridWidget grid(nullptr, 4);
    QList<QWidget*> widgets;
    for (int i = 0; i < 6; ++i) {
        widgets << new QWidget;
        grid.appendWidget(widgets.back());
    }
    for (int i = 0; i < 6; ++i) {
        // Widget i goes to column i % 4 and row i / 4, so widget 5 is at column 1, row 1.
        EXPECT_EQ(cellOf(grid, widgets[i]), QPoint(i % 4, i / 4)) << i;
        EXPECT_EQ(widgets[i]->parentWidget(), &grid) << i;
    }
    EXPECT_EQ(gridOf(grid)->rowCount(), 2);
    EXPECT_EQ(gridOf(grid)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(gridOf(grid)->spacing(), 0);
    EXPECT_EQ(gridOf(grid)->contentsMargins(), QMargins());

    // Setting a column count below 1 is ignored and the old count stays, whereas the constructor
    // turns 0 into 1.
    grid.setColumnCount(0);
    grid.setColumnCount(-2);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(cellOf(grid, widgets[5]), QPoint(1, 1));
    grid.setColumnCount(3);
    EXPECT_EQ(cellOf(grid, widgets[3]), QPoint(0, 1));
    EXPECT_EQ(cellOf(grid, widgets[5]), QPoint(2, 1));

    // The list's order is what the grid shows, whichever way widgets come in.
    auto* front = new QWidget;
    auto* minusOne = new QWidget;
    auto* far = new QWidget;
    auto* second = new QWidget;
    grid.prependWidget(front);
    // Both -1 and an index past the end append, so these two end up last in the order they came.
    // The insertion at 1 then lands between the front widget and the first of the six.
    grid.insertWidget(-1, minusOne);
    grid.insertWidget(99, far);
    grid.insertWidget(1, second);
    const QList<QWidget*> expected =
        QList<QWidget*>{front, second} + widgets + QList<QWidget*>{minusOne, far};
    ASSERT_EQ(grid.widgets(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cellOf(grid, expected[i]), QPoint(i % 3, i / 3)) << i;
}

TEST(ImageCards, GridRemovesHandsBackAndClearDeletes)
{
    CustomGridWidget grid(nullptr, 2);
    QPointer<QWidget> a = new QWidget, b = new QWidget, c = new QWidget;
    for (QWidget* w : {a.data(), b.data(), c.data()})
        grid.appendWidget(w);

    grid.removeWidget(b);
    // A removed widget has no parent any more, so it belongs to the caller, who deletes it at the
    // end.
    EXPECT_EQ(b->parentWidget(), nullptr);
    EXPECT_EQ(grid.widgets(), (QList<QWidget*>{a, c}));
    // The gap closes: c moves from the second row into the cell that b had.
    EXPECT_EQ(cellOf(grid, c), QPoint(1, 0));
    EXPECT_EQ(cellOf(grid, b), QPoint(-1, -1));

    // A stranger parented to the grid is set free all the same.
    QPointer<QWidget> stranger = new QWidget(&grid);
    grid.removeWidget(stranger);
    EXPECT_EQ(stranger->parentWidget(), nullptr);
    EXPECT_EQ(grid.widgets().size(), 2);

    grid.clear();
    // clear() deletes at once, not later, as no event loop runs here. The two widgets handed back
    // before are untouched.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(grid.widgets().isEmpty());
    EXPECT_EQ(gridOf(grid)->count(), 0);
    delete b;
    delete stranger;

    // A widget deleted by someone else leaves the grid, which lays out on.
    auto* kept = new QWidget;
    auto* doomed = new QWidget;
    grid.appendWidget(doomed);
    grid.appendWidget(kept);
    delete doomed;
    EXPECT_EQ(grid.widgets(), QList<QWidget*>{kept});
    // Forces a new layout, which would touch the deleted widget if the grid still kept its
    // pointer.
    grid.setColumnCount(1);
    EXPECT_EQ(cellOf(grid, kept), QPoint(0, 0));
}

TEST(ImageCards, GridOfNoColumnsLaysOutOne)
{
    CustomGridWidget grid(nullptr, 0);
    // Cells are found by dividing by the column count, so it must never be 0.
    EXPECT_EQ(grid.columnCount(), 1);
    auto* top = new HintedBox;
    auto* bottom = new HintedBox;
    grid.appendWidget(top);
    grid.appendWidget(bottom);
    EXPECT_EQ(cellOf(grid, bottom), QPoint(0, 1));
    EXPECT_EQ(grid.sizeHint(), QSize(100, 100));
}

TEST(ImageCards, GridSizeHintFitsItsRows)
{
    CustomGridWidget grid(nullptr, 2);
    grid.setLayoutContentsMargins(1, 2, 3, 4);
    // An empty grid asks for its margins alone: 1 + 3 wide and 2 + 4 high.
    EXPECT_EQ(grid.sizeHint(), QSize(4, 6));

    grid.setLayoutContentsMargins(0, 0, 0, 0);
    grid.setLayoutHorizontalSpacing(10);
    grid.setLayoutVerticalSpacing(10);
    for (int i = 0; i < 5; ++i)
        grid.appendWidget(new HintedBox);
    LogCollector log;
    // Five boxes in two columns make three rows: 100 + 10 + 100 = 210 wide and 3 × 50 + 2 × 10 =
    // 170 high.
    EXPECT_EQ(grid.sizeHint(), QSize(210, 170));
    EXPECT_TRUE(log.contains("sizeHint"));

    // Each widget counts with the larger of its two hints in each
    // direction, and the margins go round the widest row.
    grid.insertWidget(0, new HintedBox({120, 30}, {300, 70}));
    grid.setLayoutContentsMargins(5, 6, 7, 8);
    EXPECT_EQ(grid.sizeHint(), QSize(5 + 300 + 10 + 100 + 7, 6 + 70 + 2 * (10 + 50) + 8));
}
