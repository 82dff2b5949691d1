// The browser's selection: the table's rows, the items' check flags and the
// selected list kept in step; the toolbar that follows them; the context
// menu in both selection modes.
#include "tests/support/MenuScript.h"
#include "tests/ui/device/storage/StorageBrowserFixture.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

QByteArray mixedFolder()
{
    return line("dir/", 0) + line("a.nc") + line("clip.avi") + line("shot.jpg") + line("z.txt");
}

} // namespace

TEST(StorageToolbarMenu, ThreeSelectedRowsListInTableOrderAndOfferOnlyDelete)
{
    Browser b;
    b.list(mixedFolder());
    b.clickRow(3);
    b.clickRow(1, Qt::ControlModifier);
    b.clickRow(2, Qt::ControlModifier);
    QStringList names;
    for (const FileItem& item : b.page.selectedItems())
        names << item.name;
    QStringList tableOrder;
    for (const QModelIndex& i : b.table()->selectionModel()->selectedRows())
        tableOrder << b.rowName(i.row());
    EXPECT_EQ(names, tableOrder);
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(b.toolbar(), (QStringList{"Delete"}));
    EXPECT_EQ(b.page.itemDelegate()->selectedCount(), 3) << "no row buttons";
}

TEST(StorageToolbarMenu, OneSelectedItemShowsTheButtonsOfItsKind)
{
    const struct
    {
        int row; // in folder-first name order: dir, a.nc, clip.avi, shot.jpg, z.txt
        QStringList buttons;
    } cases[] = {
        {0, {"Rename", "Delete"}},
        {1, {"Selected", "Download", "Rename", "Delete"}},
        {2, {"Preview", "Download", "Rename", "Delete"}},
        {3, {"Preview", "Download", "Rename", "Delete"}},
        {4, {"Selected", "Download", "Rename", "Delete"}},
    };
    Browser b;
    b.list(mixedFolder());
    for (const auto& c : cases) {
        b.clickRow(c.row);
        EXPECT_EQ(b.toolbar(), c.buttons) << c.row;
    }
}

TEST(StorageToolbarMenu, EveryWayOfEmptyingTheSelectionClearsListIndexAndToolbar)
{
    Browser b;
    b.list(mixedFolder());
    QSignalSpy hasItems(&b.page, &ControlFileStorage::selectionHasItems);

    // The header's box: all, then none.
    QTest::mouseClick(b.page.headerView()->viewport(), Qt::LeftButton, {},
                      b.page.headerView()->sectionCheckBoxRect().center());
    EXPECT_EQ(b.page.selectedItems().size(), 5);
    QTest::mouseClick(b.page.headerView()->viewport(), Qt::LeftButton, {},
                      b.page.headerView()->sectionCheckBoxRect().center());
    EXPECT_TRUE(b.page.selectedItems().isEmpty());
    ASSERT_FALSE(hasItems.isEmpty());
    EXPECT_TRUE(hasItems.last()[0].value<QVector<FileItem>>().isEmpty());
    EXPECT_TRUE(b.toolbar().isEmpty());

    // Ctrl-click on the last selected row.
    b.clickRow(1);
    b.clickRow(1, Qt::ControlModifier);
    EXPECT_TRUE(b.table()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(b.page.selectedItems().isEmpty());
    EXPECT_FALSE(b.page.lastSelectedIndex().isValid());
    EXPECT_TRUE(b.toolbar().isEmpty());
}

TEST(StorageToolbarMenu, AReSortKeepsTheSelectedItemsAndANewListingClearsThem)
{
    Browser b;
    b.list(line("a.nc") + line("b.nc") + line("c.nc"));
    b.clickRow(0);
    // Name descending: a.nc moves to the last row and stays selected.
    QTest::mouseClick(b.page.headerView()->viewport(), Qt::LeftButton, {},
                      b.page.headerView()->sectionCheckBoxRect().center() + QPoint(60, 0));
    ASSERT_EQ(b.rowName(2), QStringLiteral("a.nc"));
    const QModelIndexList rows = b.table()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 2);
    b.list(line("a.nc") + line("b.nc"));
    EXPECT_TRUE(b.table()->selectionModel()->selectedRows().isEmpty());
}

TEST(StorageToolbarMenu, TheContextMenuFollowsTheSelectionMode)
{
    Browser b;
    b.list(line("A.NC") + line("b.nc") + line("sub/", 0));
    MenuScript menus;
    // Multi-selection mode: only Delete.
    b.clickRow(1);
    b.rightClick(b.cell(1, 1).center());
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.menus[0].entries, (QStringList{"Delete"}));

    // Single-selection mode: A.NC is a job by type but not by its
    // lower-case suffix, so it has no Select.
    b.page.onSelectionModeChanged(true);
    EXPECT_TRUE(b.page.headerView()->isCheckBoxDisabled());
    b.rightClick(b.cell(1, 1).center()); // rows: sub, A.NC, b.nc
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(menus.menus[1].entries, (QStringList{"Download", "Rename", "Delete"}));
    b.rightClick(b.cell(2, 1).center());
    EXPECT_EQ(menus.menus[2].entries, (QStringList{"Select", "Download", "Rename", "Delete"}));
    b.rightClick(b.cell(0, 1).center());
    EXPECT_EQ(menus.menus[3].entries, (QStringList{"Rename", "Delete"}));
    b.clickRow(1);
    b.clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(b.table()->selectionModel()->selectedRows().size(), 1) << "at most one row";

    // Below the rows no menu opens.
    b.rightClick(QPoint(50, 400));
    EXPECT_EQ(menus.menus.size(), 4u);
    EXPECT_FALSE(b.page.contextIndex().isValid());
}
