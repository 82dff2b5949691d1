// The tool and toolpath filter pop-up, clicked offscreen: which ids each
// change emits, the "All" toggle, row texts and resets.
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The pop-up filled with tools, with a spy on its selection signal. `spy` is built from `dialog`,
// so it has to stay declared after it; it listens before the constructor fills the rows, so a
// signal sent by the filling would be counted.
struct Dialog
{
    KnifeWorkSettingDlg dialog;
    QSignalSpy spy{&dialog, &KnifeWorkSettingDlg::sigSelectionChanged};

    explicit Dialog(const std::vector<int>& tools, QMap<int, QString> names = {})
    {
        dialog.setToolList(tools, std::move(names));
        dialog.show();
    }
    QCheckBox* all()
    {
        return dialog.findChild<QWidget*>(QStringLiteral("widget"))->findChild<QCheckBox*>();
    }
    void clickRow(int row) { QTest::mouseClick(dialog.rowToggles().at(row), Qt::LeftButton); }
    void clickAll() { QTest::mouseClick(all(), Qt::LeftButton); }
    // Takes the newest signal out of the spy, so a count of 0 after it shows that a click sent
    // just one. With no signal it fails the check and returns -99, an id no test uses, instead of
    // reading an empty list.
    QVector<int> last()
    {
        EXPECT_FALSE(spy.isEmpty());
        return spy.isEmpty() ? QVector<int>{-99} : spy.takeLast().at(0).value<QVector<int>>();
    }
};

} // namespace

TEST(ToolpathChoice, OneHiddenRowAtATime)
{
    Dialog d({1, 2, 3});
    EXPECT_EQ(d.spy.count(), 0) << "filling emits nothing";
    d.clickRow(1);
    EXPECT_EQ(d.last(), (QVector<int>{1, 3}));
    // A checked toggle means a hidden row. Hiding row 2 brings row 1 back, so the ids go from 1, 3
    // to 1, 2.
    d.clickRow(2);
    EXPECT_FALSE(d.dialog.rowToggles().at(1)->isChecked());
    EXPECT_EQ(d.last(), (QVector<int>{1, 2}));
    d.clickRow(2);
    EXPECT_EQ(d.last(), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(d.spy.count(), 0) << "one signal a click";
}

TEST(ToolpathChoice, AllHidesAndShowsEveryRow)
{
    Dialog d({1, 2, 3});
    d.clickAll();
    EXPECT_EQ(d.last(), QVector<int>{});
    for (QCheckBox* toggle : d.dialog.rowToggles())
        EXPECT_TRUE(toggle->isChecked());
    d.clickAll();
    EXPECT_EQ(d.last(), (QVector<int>{1, 2, 3}));
    // Showing one row again after "All" shows that one alone.
    d.clickAll();
    d.spy.clear();
    // The rule of one hidden row applies when a row is hidden, not when one is shown: rows 1 and 2
    // stay hidden here.
    d.clickRow(0);
    EXPECT_EQ(d.last(), (QVector<int>{1}));
}

TEST(ToolpathChoice, ASingleRowMovesAllWithIt)
{
    Dialog d({4});
    // Hiding the only row hides everything, so "All" has to follow it both ways.
    d.clickRow(0);
    EXPECT_TRUE(d.all()->isChecked());
    EXPECT_EQ(d.last(), QVector<int>{});
    d.clickRow(0);
    EXPECT_FALSE(d.all()->isChecked());
    EXPECT_EQ(d.last(), QVector<int>{4});
}

TEST(ToolpathChoice, AClickOnTheRowTextTogglesTheRow)
{
    Dialog d({1, 2, 3});
    auto* list = d.dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    const QRect row = list->visualItemRect(list->item(2));
    // Item rectangles are in the viewport's coordinates and the viewport receives the clicks, so
    // the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      row.topLeft() + QPoint(14, row.height() / 2));
    EXPECT_TRUE(d.dialog.rowToggles().at(2)->isChecked());
    EXPECT_EQ(d.last(), (QVector<int>{1, 2}));
}

TEST(ToolpathChoice, ResetShowsEveryRowAndNeedsRows)
{
    KnifeWorkSettingDlg empty;
    QSignalSpy emptySpy(&empty, &KnifeWorkSettingDlg::sigSelectionChanged);
    // With no rows there is no selection to report, so the reset stays silent rather than emitting
    // an empty list, which would mean that all is hidden.
    empty.resetToAll();
    EXPECT_EQ(emptySpy.count(), 0);

    Dialog d({1, 2, 3});
    d.clickRow(1);
    // Drops the click's own signal, so that last() below can only find the one sent by the reset.
    d.spy.clear();
    d.dialog.resetToAll();
    EXPECT_EQ(d.last(), (QVector<int>{1, 2, 3}));
    for (QCheckBox* toggle : d.dialog.rowToggles())
        EXPECT_FALSE(toggle->isChecked());
}

TEST(ToolpathChoice, RowTextsFromTheHeaderNames)
{
    Dialog named({5, 7}, {{7, QStringLiteral("Ball 3mm")}});
    EXPECT_EQ(named.dialog.rowTexts(),
              (QStringList{QStringLiteral("T5"), QStringLiteral("T7(Ball 3mm)")}));
    EXPECT_EQ(named.dialog.width(), 300);
    EXPECT_EQ(named.dialog.mode(), KnifeWorkSettingDlg::Tools);
    Dialog bare({5, 7});
    EXPECT_EQ(bare.dialog.rowTexts(), (QStringList{QStringLiteral("T5"), QStringLiteral("T7")}));

    KnifeWorkSettingDlg paths;
    QSignalSpy spy(&paths, &KnifeWorkSettingDlg::sigSelectionChanged);
    const std::vector<ToolPathInfo> found{
        {1, 3, "toolpath1"}, {2, 3, "toolpath2"}, {3, 5, "toolpath3"}};
    // The three rows cover each case of a header name: toolpath 1 has no entry, 2 has a name that
    // is added after the found one, and 3 has an empty name, which adds no " : ".
    QMap<int, ToolPathInfo> header;
    header.insert(2, ToolPathInfo{2, 3, "Pocket"});
    header.insert(3, ToolPathInfo{3, 5, ""});
    paths.setToolPathList(found, header);
    EXPECT_EQ(paths.rowTexts(),
              (QStringList{QStringLiteral("toolpath1"), QStringLiteral("toolpath2 : Pocket"),
                           QStringLiteral("toolpath3")}));
    EXPECT_EQ(paths.mode(), KnifeWorkSettingDlg::ToolPaths);
    EXPECT_EQ(paths.width(), 400);
    paths.setToolPathList(found, {});
    EXPECT_EQ(paths.rowTexts().at(1), QStringLiteral("toolpath2"));
    EXPECT_EQ(spy.count(), 0) << "filling emits nothing";
    // The toggle carries the toolpath's id, 3, not its row, 2, or its tool, 5.
    EXPECT_EQ(paths.rowToggles().at(2)->property("id").toInt(), 3);
}
