// The file row delegate and the check-box header in a real table view,
// offscreen: what a cell paints, which mouse presses a row button takes and
// what its release emits, the rename editor's size and filling, and the
// header's box against its sorting clicks.
#include "ui/device/storage/CheckBoxHeaderView.h"
#include "ui/device/storage/FileSystemItemDelegate.h"
#include "ui/device/storage/FileSystemModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every item gets the same time and size text, so rows differ only in name, path and type; a
// folder's path ends in a slash. The numeric size keeps its default.
FileItem item(const QString& name, int type)
{
    FileItem i;
    i.name = name;
    i.path = "/sd/gcodes/" + name + (type == Directory ? "/" : "");
    i.type = type;
    i.sizeText = "1 B";
    i.modified = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    return i;
}

// A table as the browser sets it up: model, delegate, header, 50 px rows.
struct Table
{
    // Declared before the view, so the view is destroyed first, while its model still exists.
    FileSystemModel model;
    QTableView view;
    // Delegate and header are children of the view, which deletes them. Their initialisers take
    // the view's address, so they must stay below it.
    FileSystemItemDelegate* delegate = new FileSystemItemDelegate(&view);
    CheckBoxHeaderView* header = new CheckBoxHeaderView(Qt::Horizontal, &view);

    explicit Table(const QVector<FileItem>& items)
    {
        view.setHorizontalHeader(header);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Clicks cannot open an editor this way; a test opens one itself with edit(), which
        // ignores the triggers.
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.verticalHeader()->setDefaultSectionSize(50);
        view.verticalHeader()->hide();
        view.resize(1200, 400);
        model.setItems(items);
        // The header has no sections until the model is set, and a width given to a missing
        // section is dropped, so the widths come after setModel().
        view.setColumnWidth(0, 600);
        view.setColumnWidth(1, 300);
        view.show();
    }
    QRect cell(int row) const { return view.visualRect(model.index(row, 0)); }
    // Checks rows in the model as the browser's selection handlers do.
    void check(std::initializer_list<int> rows)
    {
        for (int r : rows)
            model.selectItem(r, true);
        // The count is the list's length, not what the model holds, so one call must name every
        // checked row once: check({0}) followed by check({1}) would leave two rows checked and a
        // count of 1. The view's own selection is not touched; tests set it separately.
        delegate->setSelectedCount(int(rows.size()));
    }
    QImage grab()
    {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.viewport()->render(&image);
        return image;
    }
    QPoint centre(const QRect& r) const { return r.center(); }
};

struct Spies
{
    QSignalSpy select, download, rename, remove, preview;
    explicit Spies(FileSystemItemDelegate* d)
        : select(d, &FileSystemItemDelegate::selectButtonClicked),
          download(d, &FileSystemItemDelegate::downloadButtonClicked),
          rename(d, &FileSystemItemDelegate::renameButtonClicked),
          remove(d, &FileSystemItemDelegate::deleteButtonClicked),
          preview(d, &FileSystemItemDelegate::previewButtonClicked)
    {
    }
    int total() const
    {
        return select.size() + download.size() + rename.size() + remove.size() + preview.size();
    }
};

} // namespace

TEST(FileRowDelegate, TheCheckBoxShowsOnSelectedAndHoveredRowsOnly)
{
    Table t({item("a.nc", GCode), item("b.nc", GCode)});
    // One pixel in from the box's left edge and ten down. The same spot is read in three states,
    // and each grab() draws anew, so no repaint has to be awaited.
    const QPoint outline = t.delegate->getCheckBoxRect(t.cell(0)).topLeft() + QPoint(1, 10);
    const QRgb idle = t.grab().pixel(outline);
    t.delegate->setHoveredRow(t.model.index(0, 0));
    const QRgb hovered = t.grab().pixel(outline);
    t.delegate->setHoveredCheckBox(t.model.index(0, 0));
    const QRgb overBox = t.grab().pixel(outline);
    EXPECT_EQ(t.delegate->hoveredRow(), 0);
    EXPECT_NE(idle, hovered) << "a hovered row shows the box";
    EXPECT_NE(hovered, overBox) << "the box under the mouse has its own image";
    t.delegate->setHoveredRow(QModelIndex());
    EXPECT_EQ(t.delegate->hoveredRow(), -1);

    // Rows are 50 px high whatever the font.
    QFont big = QApplication::font();
    // At 96 dots per inch 40 pt is about 53 px, so a height taken from the font would not be 50.
    big.setPointSize(40);
    QStyleOptionViewItem option;
    option.font = big;
    EXPECT_EQ(t.delegate->sizeHint(option, t.model.index(0, 0)).height(), 50);
}

TEST(FileRowDelegate, WithTwoRowsSelectedAButtonPressIsConsumedAndItsReleaseSilent)
{
    Table t({item("a.nc", GCode), item("b.nc", GCode)});
    t.view.selectRow(0);
    // A second selectRow() would replace row 0 under extended selection, so row 1 is added through
    // the selection model.
    t.view.selectionModel()->select(t.model.index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    t.check({0, 1});
    EXPECT_EQ(t.delegate->getNameRect(t.cell(0), false).right(), t.cell(0).right() - 8);
    Spies spies(t.delegate);
    const QPoint download = t.delegate->getDownloadButtonRect(t.cell(0)).center();
    QTest::mousePress(t.view.viewport(), Qt::LeftButton, {}, download);
    // Had the press reached the view, extended selection would have kept just the pressed row and
    // the size would be 1. It is read before the release, which could change it too.
    EXPECT_EQ(t.view.selectionModel()->selectedRows().size(), 2) << "the press was consumed";
    QTest::mouseRelease(t.view.viewport(), Qt::LeftButton, {}, download);
    EXPECT_EQ(spies.total(), 0);
}

TEST(FileRowDelegate, TheFirstSlotPreviewsPicturesAndVideosAndSelectsJobs)
{
    const struct
    {
        int type;
        bool preview;
    } cases[] = {{Video, true}, {Image, true}, {GCode, false}, {Other, false}};
    for (const auto& c : cases) {
        Table t({item("f", c.type)});
        t.view.selectRow(0);
        t.check({0});
        Spies spies(t.delegate);
        // One slot serves both purposes: for Video the click raises preview and leaves select at
        // 0, for GCode the reverse.
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                          t.delegate->getSelectButtonRect(t.cell(0)).center());
        EXPECT_EQ(spies.preview.size(), c.preview ? 1 : 0) << c.type;
        EXPECT_EQ(spies.select.size(), c.preview ? 0 : 1) << c.type;
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                          t.delegate->getDeleteButtonRect(t.cell(0)).center());
        EXPECT_EQ(spies.remove.size(), 1);
        EXPECT_EQ(spies.total(), 2);
    }
}

TEST(FileRowDelegate, AFolderOffersOnlyRenameAndDelete)
{
    // Folders are listed first, so the folder is row 0 although b.nc comes before sub by name.
    Table t({item("sub", Directory), item("b.nc", GCode)});
    t.view.selectRow(0);
    t.check({0});
    Spies spies(t.delegate);
    for (const QRect& r :
         {t.delegate->getSelectButtonRect(t.cell(0)), t.delegate->getDownloadButtonRect(t.cell(0))})
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(spies.total(), 0);
    // The same table and selection do answer here, so the silence above is about the folder's two
    // slots and not about clicks that never arrived.
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                      t.delegate->getRenameButtonRect(t.cell(0)).center());
    EXPECT_EQ(spies.rename.size(), 1);
}

TEST(FileRowDelegate, OnlyPressAndReleaseOnTheSameButtonOfARowSelectedBeforeAct)
{
    Table t({item("a.nc", GCode), item("b.nc", GCode)});
    t.view.selectRow(0);
    t.check({0});
    Spies spies(t.delegate);
    // Press on download, move off, release elsewhere.
    QTest::mousePress(t.view.viewport(), Qt::LeftButton, {},
                      t.delegate->getDownloadButtonRect(t.cell(0)).center());
    // A delegate that looked only at the release would emit a rename here.
    QTest::mouseRelease(t.view.viewport(), Qt::LeftButton, {},
                        t.delegate->getRenameButtonRect(t.cell(0)).center());
    EXPECT_EQ(spies.total(), 0);

    // A press on a button of an unselected row selects it, and its release
    // says nothing, although it is then the only selected row.
    QObject::connect(t.view.selectionModel(), &QItemSelectionModel::selectionChanged, [&] {
        // The handler copies the view's selection into the model as a whole: the flags are cleared
        // first, so a row that has just lost its selection does not stay checked.
        t.model.deselectAll();
        for (const QModelIndex& i : t.view.selectionModel()->selectedRows())
            t.model.selectItem(i.row(), true);
        // This runs inside the press, so by the release the row is selected and the count is 1.
        // The delegate has to remember how things stood at the press.
        t.delegate->setSelectedCount(t.view.selectionModel()->selectedRows().size());
    });
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                      t.delegate->getDownloadButtonRect(t.cell(1)).center());
    EXPECT_EQ(t.view.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(t.model.getItem(t.model.index(1, 0)).selected);
    EXPECT_EQ(spies.total(), 0);
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {},
                      t.delegate->getDownloadButtonRect(t.cell(1)).center());
    EXPECT_EQ(spies.download.size(), 1) << "once it was selected before the press";
}

TEST(FileRowDelegate, TheRenameEditorHidesTheNameGrowsWithItsTextAndIsFilledOnce)
{
    Table t({item(QString(200, QLatin1Char('n')) + ".nc", GCode)});
    const QRect name = t.delegate->getNameRect(t.cell(0), false);
    const QImage before = t.grab();
    // An elided name still paints up to its area's end.
    bool inkNearEnd = false;
    for (int x = name.right() - 40; x < name.right() - 7; ++x)
        for (int y = name.top(); y <= name.bottom(); ++y)
            inkNearEnd = inkNearEnd || qGray(before.pixel(x, y)) < 128;
    EXPECT_TRUE(inkNearEnd);

    t.view.edit(t.model.index(0, 0));
    auto* editor = t.view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), t.model.getItem(t.model.index(0, 0)).name.left(48));
    editor->setText(QStringLiteral("typed"));
    // For a single changed cell with an open editor the view calls the delegate's setEditorData()
    // again; filling the editor a second time would wipe out the typing.
    emit t.model.dataChanged(t.model.index(0, 0), t.model.index(0, 0));
    t.view.update(t.model.index(0, 0));
    EXPECT_EQ(editor->text(), QStringLiteral("typed")) << "a model update keeps what is typed";
    // Rendering the viewport draws its visible children too. With the editor hidden, the picture
    // shows what the delegate painted beneath it.
    editor->hide();
    bool inkLeft = false;
    const QImage during = t.grab();
    for (int x = name.right() - 40; x < name.right() - 7; ++x)
        for (int y = name.top(); y <= name.bottom(); ++y)
            inkLeft = inkLeft || qGray(during.pixel(x, y)) < 128;
    EXPECT_FALSE(inkLeft) << "no name under the editor";

    // With no text the editor is 50 px wide at 334 and still 50 at 400, so spare room does not
    // stretch it. At 284 and 200 there is no room left and the width is 0, not negative.
    const struct
    {
        int width;
        int expected;
    } widths[] = {{334, 50}, {400, 50}, {284, 0}, {200, 0}};
    for (const auto& w : widths)
        EXPECT_EQ(t.delegate->getEditorRect(QRect(0, 0, w.width, 50), QString(), nullptr).width(),
                  w.expected)
            << w.width;
    EXPECT_EQ(t.delegate->getEditorRect(QRect(0, 0, 334, 50), QString(), nullptr).top(), 10);
}

TEST(FileRowDelegate, TheHeaderBoxTogglesWithoutSortingAndADisabledBoxIsTheSection)
{
    Table t({item("a.nc", GCode)});
    QSignalSpy box(t.header, &CheckBoxHeaderView::checkBoxClicked);
    QSignalSpy section(t.header, &QHeaderView::sectionClicked);
    QTest::mouseClick(t.header->viewport(), Qt::LeftButton, {},
                      t.header->sectionCheckBoxRect().center());
    ASSERT_EQ(box.size(), 1);
    EXPECT_TRUE(box[0][0].toBool());
    EXPECT_TRUE(t.header->isChecked());
    EXPECT_TRUE(section.isEmpty()) << "no sort";
    // Beside the box, the Name title is an ordinary section click.
    QTest::mouseClick(t.header->viewport(), Qt::LeftButton, {},
                      t.header->sectionCheckBoxRect().center() + QPoint(60, 0));
    EXPECT_EQ(section.size(), 1);

    t.header->setCheckBoxDisabled(true);
    QTest::mouseClick(t.header->viewport(), Qt::LeftButton, {},
                      t.header->sectionCheckBoxRect().center());
    EXPECT_EQ(box.size(), 1);
    // The click went to the section: its count rises from 1 to 2 while the box's stays at 1.
    EXPECT_EQ(section.size(), 2);
}

TEST(FileRowDelegate, UnsortedSectionsShowTheIndicatorTwoPixelsAfterTheTitle)
{
    Table t({});
    EXPECT_EQ(t.header->sortColumn(), -1);
    QImage image(t.header->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    t.header->viewport()->render(&image);
    const int x1 = t.header->sectionViewportPosition(1) + 8;
    const int title =
        QFontMetrics(t.header->font()).horizontalAdvance(QStringLiteral("DateModified"));
    // The indicator starts after two empty columns, x1 + title and x1 + title + 1; left - 1,
    // sampled below, is the second of them.
    const int left = x1 + title + 2;
    bool inkInIndicator = false, inkInGap = false;
    // Each line is scanned, so the indicator's vertical position does not matter. The limit of 230
    // is close to white, so pale ink counts as well.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < left + 16; ++x)
            inkInIndicator = inkInIndicator || qGray(image.pixel(x, y)) < 230;
        inkInGap = inkInGap || qGray(image.pixel(left - 1, y)) < 230;
    }
    EXPECT_TRUE(inkInIndicator);
    EXPECT_FALSE(inkInGap);
}
