// The path bar: one button per level below "/sd", the elided form when the
// levels do not fit, its navigation and its rebuild after a resize.
#include "tests/ui/device/storage/StorageBrowserFixture.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Measured in the font of the bar's own widget, because the tests below depend on single pixels.
int textWidth(const Browser& b, const QString& text)
{
    return QFontMetrics(b.find("widget_DirPath")->font()).horizontalAdvance(text);
}

// Must add up exactly as the page does, or the "one pixel less" tests miss the switch. With names
// 30 and 20 wide and a "/" of 5, it is 42 + 32 + 9 = 83.
int fullWidth(const Browser& b, const QStringList& segments)
{
    int needed = 0;
    for (const QString& s : segments)
        needed += textWidth(b, s) + 12;
    return needed + (segments.size() - 1) * (textWidth(b, "/") + 4);
}

// The floor of 100 means that showWith cannot reach an `available` below 100; its wait would not
// succeed.
int availableWidth(const Browser& b)
{
    return qMax(100, b.find("widget_2")->width() - b.find("widget_3")->width());
}

// Resizes the page until the bar has exactly `available` pixels, then
// rebuilds the bar for `path` (relative to "/sd", with a leading "/").
bool showWith(Browser& b, const QString& path, int available)
{
    const int extra = available - availableWidth(b);
    b.page.resize(b.page.width() + extra, b.page.height());
    if (!testwait::pumpUntil("the toolbar row at its new width",
                             [&] { return availableWidth(b) == available; }))
        return false;
    // Navigates only once the width has settled, since the form of the bar depends on the room
    // found when it is built.
    b.page.sltNavigateToPath(path);
    return true;
}

} // namespace

TEST(StoragePathBar, TheRootHasNoButtonsAndOneLevelOneButton)
{
    Browser b;
    EXPECT_EQ(b.pathBar(), (QStringList{"gcodes>/gcodes"}));
    QLayout* layout = b.find("widget_DirPath")->layout();
    EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr) << "a trailing stretch";

    b.list(line("a.nc"));
    b.clickRow(0);
    b.page.sltNavigateToPath(QString());
    EXPECT_TRUE(b.pathBar().isEmpty());
    EXPECT_EQ(layout->count(), 0) << "no stretch either";
    EXPECT_EQ(b.page.selectedItems().size(), 1) << "the selection is not touched";

    // Empty parts between slashes make no level, so the doubled and the trailing slash leave just
    // two buttons.
    b.page.sltNavigateToPath("/gcodes//a/");
    EXPECT_EQ(b.pathBar(), (QStringList{"gcodes>/gcodes", "/", "a>/gcodes/a"}));
    // pathButton counts buttons alone, while pathBar lists the separators too.
    QTest::mouseClick(b.pathButton(0), Qt::LeftButton);
    EXPECT_EQ(b.lastLs(), QByteArray("/sd/gcodes"));
    EXPECT_EQ(b.page.currentSDPath(), QStringLiteral("/sd/gcodes/"));
}

TEST(StoragePathBar, ExactlyEnoughRoomIsTheFullFormAndOnePixelLessTheElided)
{
    Browser b;
    const QStringList segments{"gcodes", "projects2024", "customer", "housing"};
    const int needed = fullWidth(b, segments);
    ASSERT_TRUE(showWith(b, "/gcodes/projects2024/customer/housing", needed));
    EXPECT_EQ(b.pathBar().size(), 7);
    ASSERT_TRUE(showWith(b, "/gcodes/projects2024/customer/housing", needed - 1));
    const QStringList elided = b.pathBar();
    // Stops the test before the fixed indexes below could run past a shorter list.
    ASSERT_GE(elided.size(), 5);
    EXPECT_EQ(elided[0], QStringLiteral("gcodes>/gcodes"));
    EXPECT_EQ(elided[2], QStringLiteral("...>"));
    EXPECT_EQ(elided.last(), QStringLiteral("housing>/gcodes/projects2024/customer/housing"));
    EXPECT_FALSE(b.pathButton(1)->isEnabled()) << "the placeholder never navigates";
    // Four buttons and three separators, as in the full form: "..." replaces "projects2024". The
    // count therefore cannot tell the two forms apart; the placeholder at index 2 does.
    EXPECT_EQ(elided.size(), 7) << "the next-to-last level fits";
    EXPECT_EQ(elided[4], QStringLiteral("customer>/gcodes/projects2024/customer"));
}

TEST(StoragePathBar, TwoLevelsElidedStillReadFirstDotsLast)
{
    Browser b;
    // Sixty wide letters make the last level too long for the bar, so it is cut to three letters
    // and dots, with the whole name in the tooltip. The placeholder appears although no level lies
    // between the two.
    const QString longName(60, QLatin1Char('w'));
    const int needed = fullWidth(b, {"gcodes", longName});
    ASSERT_TRUE(showWith(b, "/gcodes/" + longName, needed - 1));
    EXPECT_EQ(b.pathBar(),
              (QStringList{"gcodes>/gcodes", "/", "...>", "/", "www...>/gcodes/" + longName}));
    EXPECT_EQ(b.pathButton(2)->toolTip(), longName);
}

TEST(StoragePathBar, ASingleWideLevelIsShownTwiceAndShortNamesAreNeverCut)
{
    Browser b;
    const QString wide(120, QLatin1Char('m'));
    const int needed = fullWidth(b, {wide});
    // The only level is both first and last, so it fills both ends around the placeholder: whole
    // in front, cut at the back. That gives three buttons and two separators.
    ASSERT_TRUE(showWith(b, "/" + wide, needed - 1));
    const QStringList bar = b.pathBar();
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(bar[0], wide + ">/" + wide);
    EXPECT_EQ(bar[4], "mmm...>/" + wide);

    // Six characters stay whole however little room is left.
    const QString six = QStringLiteral("abcdef");
    const QString path = "/" + wide + "/" + six;
    ASSERT_TRUE(showWith(b, path, fullWidth(b, {wide, six}) - 1));
    EXPECT_EQ(b.pathBar().last(), six + ">" + path);
}

TEST(StoragePathBar, AResizeClearsTheSelectionOnceTheBarIsRebuilt)
{
    Browser b;
    b.list(line("a.nc"));
    b.clickRow(0);
    // Without a selection to begin with, the wait below would succeed at once and prove nothing.
    ASSERT_EQ(b.page.selectedItems().size(), 1);
    b.page.resize(b.page.width() + 40, b.page.height());
    EXPECT_TRUE(testwait::pumpUntil("the rebuild after the resize",
                                    [&] { return b.page.selectedItems().isEmpty(); }));
}
