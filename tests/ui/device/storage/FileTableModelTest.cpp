// The file table model: filtering, folders-first sorting, renames and checks
// through setData, selection over the two lists, removal, and lookups.
#include "ui/device/storage/FileSystemModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// All items share one time stamp, so a sort by time ties, and a second item() with the same name
// has the same path and stands for the same file in lookups.
FileItem item(const QString& name, int type = GCode, qint64 size = 0,
              const QString& folder = QStringLiteral("/sd/gcodes/"))
{
    FileItem i;
    i.name = name;
    i.path = folder + name + (type == Directory ? QStringLiteral("/") : QString());
    i.size = size;
    i.type = type;
    i.modified = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    return i;
}

QStringList shownNames(const FileSystemModel& model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.getItem(model.index(r, 0)).name;
    return names;
}

QStringList shownPaths(const FileSystemModel& model)
{
    QStringList paths;
    for (int r = 0; r < model.rowCount(); ++r)
        paths << model.getItem(model.index(r, 0)).path;
    return paths;
}

} // namespace

TEST(FileTableModel, TheFilterIsATrimmedCaseInsensitiveSubstringOfTheName)
{
    FileSystemModel model;
    model.setFilter(QStringLiteral(" ab "));
    EXPECT_EQ(model.filter(), QStringLiteral("ab"));
    model.setItems({item("xABy"), item("Abc"), item("b")});
    EXPECT_EQ(shownNames(model), (QStringList{"Abc", "xABy"}));
    // clearItems() empties only the shown list: clearing the filter brings back all three, b among
    // them.
    model.clearItems();
    EXPECT_EQ(model.rowCount(), 0);
    model.clearFilter();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(FileTableModel, FoldersComeFirstAndEqualKeysFallBackToThePath)
{
    FileSystemModel model;
    // The names are equal but for case, so the path decides: a/Apple comes before b/apple although
    // it was added later.
    FileItem lower = item("apple"), upper = item("Apple");
    lower.path = "/sd/gcodes/b/apple";
    upper.path = "/sd/gcodes/a/Apple";
    model.setItems({item("zeta"), lower, item("dir", Directory), upper, item("Beta", Directory)});
    EXPECT_EQ(shownNames(model), (QStringList{"Beta", "dir", "Apple", "apple", "zeta"}));

    model.setItems({item("small", GCode, 5), item("d1", Directory, 0), item("big", GCode, 50),
                    item("d2", Directory, 9), item("d3", Directory, 9)});
    // Size is compared as a number; these items have no size text. Descending also reverses the
    // tie: d3 and d2 both have 9, and d3 has the greater path. Folders stay ahead of files, even
    // d1 with 0 ahead of big with 50.
    model.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(shownNames(model), (QStringList{"d3", "d2", "d1", "big", "small"}));

    FileItem a = item("a"), b = item("b");
    b.modified = a.modified;
    model.setItems({b, a});
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(shownNames(model), (QStringList{"a", "b"}));
    // Equal in both directions: neither comes first.
    EXPECT_FALSE(FileSystemModel::compareItems(a, a, 0, Qt::AscendingOrder));
    // Descending cannot be the negation of ascending: an item would then come before itself, which
    // breaks the strict ordering that sorting needs.
    EXPECT_FALSE(FileSystemModel::compareItems(a, a, 0, Qt::DescendingOrder));
}

TEST(FileTableModel, RenamesAreTrimmedAndReportedOrRefused)
{
    FileSystemModel model;
    model.setItems({item("old.nc"), item("other.nc")});
    // The index stays usable after the rename, since new.nc also sorts before other.nc and remains
    // row 0.
    const QModelIndex first = model.indexForRow(0);
    QSignalSpy failed(&model, &FileSystemModel::renameFailed);
    QSignalSpy success(&model, &FileSystemModel::renameSuccess);
    QSignalSpy changed(&model, &FileSystemModel::dataChanged);

    EXPECT_FALSE(model.setData(first, QStringLiteral("   "), Qt::EditRole));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), QString());
    EXPECT_EQ(failed[0][1].toString(), QStringLiteral("Name cannot be empty."));
    EXPECT_EQ(model.getItem(first).name, QStringLiteral("old.nc"));

    EXPECT_TRUE(model.setData(first, QStringLiteral("old.nc"), Qt::EditRole));
    EXPECT_TRUE(success.isEmpty());
    EXPECT_TRUE(changed.isEmpty());

    // Record the order of the two signals.
    QStringList order;
    QObject::connect(&model, &FileSystemModel::dataChanged, [&] { order << "dataChanged"; });
    QObject::connect(&model, &FileSystemModel::renameSuccess, [&] { order << "renameSuccess"; });
    EXPECT_TRUE(model.setData(first, QStringLiteral(" new.nc "), Qt::EditRole));
    // The views learn of the new name first, so a listener to renameSuccess already finds it in
    // the model.
    EXPECT_EQ(order, (QStringList{"dataChanged", "renameSuccess"}));
    ASSERT_EQ(success.size(), 1);
    EXPECT_EQ(success[0][0].toInt(), 0);
    EXPECT_EQ(success[0][1].toString(), QStringLiteral("new.nc"));
    const FileItem renamed = model.getItem(first);
    EXPECT_EQ(renamed.name, QStringLiteral("new.nc"));
    // The model changes the name alone. The path keeps its old value, and findRowInOriginal()
    // still finds the entry in the full list, where the name has changed too.
    EXPECT_EQ(renamed.path, QStringLiteral("/sd/gcodes/old.nc"));
    EXPECT_EQ(model.allItems()[model.findRowInOriginal(renamed)].name, QStringLiteral("new.nc"));
}

TEST(FileTableModel, ChecksThroughSetDataCountOnlyFullyCheckedAndOtherEditsAreRefused)
{
    FileSystemModel model;
    model.setItems({item("a.nc")});
    const QModelIndex row = model.indexForRow(0);
    QSignalSpy toggled(&model, &FileSystemModel::checkBoxToggled);
    EXPECT_TRUE(model.setData(row, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.allItems()[0].selected);
    // Qt::PartiallyChecked is 1, so a plain conversion to bool would make it true; the row must
    // end up unchecked.
    EXPECT_TRUE(model.setData(row, Qt::PartiallyChecked, Qt::CheckStateRole));
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled[1][0].toInt(), 0);
    EXPECT_FALSE(toggled[1][1].toBool());
    EXPECT_FALSE(model.getItem(row).selected);

    // Only a name in column 0 can be edited: time, size, the display role and an invalid index all
    // return false.
    const struct
    {
        int column;
        int role;
    } refused[] = {{1, Qt::EditRole}, {2, Qt::EditRole}, {0, Qt::DisplayRole}};
    for (const auto& c : refused)
        EXPECT_FALSE(model.setData(model.index(0, c.column), QStringLiteral("x"), c.role))
            << c.column << " " << c.role;
    EXPECT_FALSE(model.setData(QModelIndex(), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST(FileTableModel, AllSelectedLooksOnlyAtTheShownItems)
{
    FileSystemModel model;
    // An empty model answers false, although no item in it is unselected.
    EXPECT_FALSE(model.isAllSelected());
    model.setItems({item("keep.nc"), item("hidden.nc")});
    model.setFilter(QStringLiteral("keep"));
    model.selectItem(0, true);
    EXPECT_FALSE(model.allItems()[1].selected);
    EXPECT_TRUE(model.isAllSelected());
}

TEST(FileTableModel, RemovingSelectedRowsGoesFromTheLastRowUp)
{
    FileSystemModel model;
    model.setItems({item("a"), item("b"), item("c"), item("d"), item("e")});
    QSignalSpy selection(&model, &FileSystemModel::selectionChanged);
    model.removeSelectedItems();
    EXPECT_TRUE(selection.isEmpty());

    model.selectItem(1, true);
    model.selectItem(3, true);
    selection.clear();
    QVector<int> removed;
    QObject::connect(&model, &FileSystemModel::rowsAboutToBeRemoved,
                     [&](const QModelIndex&, int first, int) { removed << first; });
    model.removeSelectedItems();
    // Rows 1 and 3 hold b and d. Taking b out first would move d to row 2 and leave e in row 3, so
    // the higher row goes first.
    EXPECT_EQ(removed, (QVector<int>{3, 1}));
    EXPECT_EQ(selection.size(), 1);
    EXPECT_EQ(shownNames(model), (QStringList{"a", "c", "e"}));
    EXPECT_EQ(model.allItems().size(), 3);
}

TEST(FileTableModel, ASortCarriesTheShownSelectionToTheFullList)
{
    // With a shown item selected, a hidden selected item loses its flag.
    FileSystemModel model;
    model.setItems({item("shown.nc"), item("hidden.nc"), item("other.nc")});
    model.selectItem(0, true); // hidden.nc sorts first
    ASSERT_EQ(model.getItem(model.indexForRow(0)).name, QStringLiteral("hidden.nc"));
    // Only shown.nc and other.nc contain an o, so hidden.nc drops out and row 0 is now other.nc.
    model.setFilter(QStringLiteral("o"));
    model.selectItem(0, true);
    // The sort writes the shown flags back to the full list, and hidden.nc, absent from the shown
    // rows, ends up unselected. allItems() keeps the order of setItems(), so it is entry 1.
    model.sort(0, Qt::AscendingOrder);
    EXPECT_FALSE(model.allItems()[1].selected);

    // With nothing shown selected, the hidden flag stays.
    FileSystemModel idle;
    idle.setItems({item("shown.nc"), item("hidden.nc")});
    idle.selectItem(0, true);
    // The selected hidden.nc leaves the shown rows, so there is no shown selection to carry over.
    idle.setFilter(QStringLiteral("shown"));
    idle.sort(0, Qt::DescendingOrder);
    EXPECT_TRUE(idle.allItems()[1].selected);
    EXPECT_EQ(shownPaths(idle), (QStringList{"/sd/gcodes/shown.nc"}));
}

TEST(FileTableModel, LookupsAndKinds)
{
    FileSystemModel model;
    model.setItems({item("a.nc"), item("b.nc")});
    model.setFilter(QStringLiteral("a"));
    const FileItem hidden = item("b.nc");
    // indexForItem() searches the shown rows, findRowInOriginal() the full list, so the filtered
    // b.nc has a place only in the latter.
    EXPECT_FALSE(model.indexForItem(hidden).isValid());
    EXPECT_EQ(model.findRowInOriginal(hidden), 1);
    EXPECT_EQ(model.indexForItem(item("a.nc")), model.index(0, 0));
    EXPECT_FALSE(model.indexForRow(1).isValid());
    EXPECT_EQ(model.getItem(model.index(5, 0)).path, QString());
    EXPECT_TRUE(model.isNameDuplicate(QStringLiteral("a.nc"), -1));
    // The second argument is a row to leave out, so a file does not clash with its own name; -1
    // leaves out none. The check covers shown rows, so the filtered b.nc is no duplicate.
    EXPECT_FALSE(model.isNameDuplicate(QStringLiteral("a.nc"), 0));
    EXPECT_FALSE(model.isNameDuplicate(QStringLiteral("b.nc"), -1));

    // The trailing slash marks a folder, and the extension is matched whatever its case. An .avi
    // is Other, even in a videos folder.
    EXPECT_EQ(FileSystemModel::determineFileType("/sd/gcodes/sub/"), int(Directory));
    EXPECT_EQ(FileSystemModel::determineFileType("/sd/gcodes/part.NC"), int(GCode));
    EXPECT_EQ(FileSystemModel::determineFileType("/sd/videos/clip.avi"), int(Other));
}

TEST(FileTableModel, TheTableShowsNameTimeAndSizeText)
{
    FileSystemModel model;
    FileItem i = item("a.nc", GCode, 10);
    i.sizeText = "10 B";
    model.setItems({i});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("a.nc"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("2024-01-01 12:00:00"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("10 B"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    // The whole item travels in the variant, so a caller can get at fields that have no column.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::UserRole).value<FileItem>().path, i.path);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date Modified"));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
}
