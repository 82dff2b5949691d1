// The two file-machining windows in a test host: the file list (one row per
// file, removal, the list area's height, size texts, badges, the starting
// folder, OK once per showing) and the scheme chooser.

#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "ui/schemes/FileMachiningWidget.h"
#include "ui/schemes/FileSelectorItem.h"
#include "ui/schemes/FileSelectorWidget.h"
#include "widgets/CustomFileDragWidget.h"
#include "widgets/CustomGridWidget.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A fresh selector window with its own sandbox, temporary folder and record of message boxes for
// each test. Members are built in declaration order and destroyed in reverse, so sandbox, folder
// and script exist before the window and outlast it.
struct FileMachiningWindows : testing::Test
{
    // A file of `bytes` bytes in the test folder.
    QString file(const QString& name, qint64 bytes = 10)
    {
        const QString path = folder.filePath(name);
        // The local QFile closes when the function returns, which flushes the bytes, so the caller
        // gets the path of a finished file.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(static_cast<int>(bytes), 'x'));
        return path;
    }
    void drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        auto* area = selector.findChild<CustomFileDragWidget*>("customFileDragWgt");
        // The enter event has to come first: Qt hands a drop to the widget that accepted the enter
        // before it. Both events only point at the mime data, which is fine on the stack because
        // sendEvent returns after the handling is done.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &dropped);
    }
    // isVisibleTo asks whether a row would show if the window did, so the answer also holds while
    // the window itself is hidden. Rows that were hidden explicitly are left out even if they are
    // still children of the window.
    QList<FileSelectorItem*> rows() const
    {
        QList<FileSelectorItem*> shown;
        for (auto* row : selector.findChildren<FileSelectorItem*>())
            if (row->isVisibleTo(&selector))
                shown << row;
        return shown;
    }
    int listHeight() const { return selector.findChild<QScrollArea*>("scrollArea")->height(); }

    AppSandbox sandbox;
    QTemporaryDir folder;
    ModalScript script;
    FileSelectorWidget selector;
};

TEST_F(FileMachiningWindows, EachFileIsOneRowAndRemovedRowsLeaveTheList)
{
    // The spy is attached once and never reset, so its count covers all the showings in this test.
    QSignalSpy handed(&selector, &FileSelectorWidget::sigFileSelectorWidgetStringList);
    selector.setModeSelectorType(ModeSelectorType::ModeCustom3Axis);
    selector.customShow();
    const QString a = file("a.dxf"), b = file("b.stl"), c = file("c.svg");
    drop({a});
    drop({a});
    EXPECT_EQ(rows().size(), 1);
    // a is already listed and is skipped, while b from the same drop is still added.
    drop({a, b});
    EXPECT_EQ(selector.getFileLists(), (QStringList{a, b}));
    ASSERT_EQ(rows().size(), 2);
    drop({c});

    // Row 1 is b, so a and c remain in their old order.
    QTest::mouseClick(rows()[1]->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(selector.getFileLists(), (QStringList{a, c}));
    // The check goes by the suffix in either case: X.OBJ is only a name here, no such file is
    // created.
    EXPECT_TRUE(FileSelectorWidget::hasStlObjFiles({a, "X.OBJ"}));
    EXPECT_FALSE(FileSelectorWidget::hasStlObjFiles({a, c}));

    QTest::mouseClick(selector.findChild<QPushButton*>("btnMainOK"), Qt::LeftButton);
    // Fatal on failure, because the next line indexes the first emission.
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed[0][0].toStringList(), (QStringList{a, c}));
    EXPECT_FALSE(selector.isVisible());
    EXPECT_TRUE(rows().isEmpty());
    // Once per showing.
    selector.show();
    QTest::mouseClick(selector.findChild<QPushButton*>("btnMainOK"), Qt::LeftButton);
    EXPECT_EQ(handed.count(), 1);
    // The list is empty by now, yet this second OK did not even bring up the tip: a plain show()
    // does not open a new round, only customShow() does.
    EXPECT_TRUE(script.boxes.empty());

    // OK with nothing chosen: the tip, and the window stays.
    selector.customShow();
    QTest::mouseClick(selector.findChild<QPushButton*>("btnMainOK"), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_EQ(script.boxes[0].text, "Has no Select Files!");
    EXPECT_TRUE(selector.isVisible());
    EXPECT_EQ(handed.count(), 1);
    selector.hide();
}

TEST_F(FileMachiningWindows, TheListAreaGrowsBySeventyUpToTwoHundredEighty)
{
    selector.setModeSelectorType(ModeSelectorType::ModeCustom4Axis);
    selector.customShow();
    EXPECT_TRUE(selector.findChild<QScrollArea*>("scrollArea")->isHidden());
    // Each row adds 70 up to four rows: 4 x 70 = 280, and the fifth would make 350 but stays at
    // 280, leaving the rest to scrolling.
    const int expected[] = {70, 140, 210, 280, 280};
    for (int i = 0; i < 5; ++i) {
        drop({file(QStringLiteral("part%1.stl").arg(i))});
        // Layout changes arrive as posted events, so they have to be processed before the height
        // is read.
        QApplication::processEvents();
        EXPECT_EQ(listHeight(), expected[i]) << i + 1 << " rows";
    }
    selector.hide();
}

TEST_F(FileMachiningWindows, SizesReadInBinaryUnitsWithTwoDecimals)
{
    // Each unit is 1024 of the one before: 1572864 / 1048576 = 1.50 M. Below 1024 the unit is
    // blank but the space before it stays. P is the last unit, so 2^60 bytes read as 1024.00 P
    // instead of moving on. Zero and negative sizes share one text without decimals.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},
        {-5, "0 B"},
        {500, "500.00 "},
        {1023, "1023.00 "},
        {1024, "1.00 K"},
        {2048, "2.00 K"},
        {1048576, "1.00 M"},
        {1572864, "1.50 M"},
        {1LL << 60, "1024.00 P"},
        {(1LL << 50) * 3, "3.00 P"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FileSelectorWidget::__formatFileSize(bytes), text) << bytes;

    // A listed file that is gone reads as empty.
    FileSelectorItem row;
    row.setContents(folder.filePath("gone.stl"), FileSelectorWidget::__formatFileSize(0));
    EXPECT_EQ(row.findChild<QLabel*>("label_fileSize")->text(), "0 B");
    EXPECT_EQ(row.findChild<QLabel*>("label_fileName")->text(), "gone.stl");
}

TEST_F(FileMachiningWindows, OnlyKnownSuffixesGetABadgeAndNoNameReachesTheStyle)
{
    // The last two names carry style-sheet syntax after their last dot, so their suffix is a text
    // such as "png);background:red". It matches no known suffix, and nothing of it may end up in
    // the label's style.
    const struct
    {
        const char* name;
        const char* style;
    } cases[] = {
        {"/d/part.STL", "image: url(:/images/Suffix/suffix_stl.svg);"},
        {"/d/board.gbr", "image: url(:/images/Suffix/suffix_gbr.svg);"},
        {"/d/README", ""},
        {"/d/archive.zip", ""},
        {"/d/x.png);background:red", ""},
        {"/d/y.png;}QLabel{background:red", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSelectorItem row;
        // Read before setContents, because an unknown suffix is expected to leave the label's
        // style as it was, whatever that is.
        const QString before = row.findChild<QLabel*>("label_icon")->styleSheet();
        row.setContents(QLatin1String(c.name), QStringLiteral("1.00 K"));
        const QString style = row.findChild<QLabel*>("label_icon")->styleSheet();
        // The dereference looks at the first character of the expected style, so a row without one
        // compares with the earlier style.
        EXPECT_EQ(style, *c.style ? QLatin1String(c.style) : before);
        EXPECT_EQ(row.getFilePath(), c.name);
        if (*c.style) {
            // A style sheet that names a missing picture still compares equal as text, so the
            // resource itself is looked up. The suffix goes in as written, "STL" included, so the
            // lookup has to cope with capitals.
            EXPECT_TRUE(QFile::exists(FileSelectorItem::suffixPicture(QFileInfo(c.name).suffix())));
        }
    }
}

TEST_F(FileMachiningWindows, ModesAcceptTheirKindsFromTheLastFilesFolder)
{
    const QString last = QStringLiteral("/data/part.stl/models/part.stl");
    // part.stl is both a folder and the file name here. Cutting the name out wherever it occurs
    // would also damage the folder part of the path.
    AppSettings::openConfig()->setValue("Project/previousOpenModel", last);
    const struct
    {
        ModeSelectorType mode;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {ModeSelectorType::Mode2DVector, "v.dxf", "m.stl"},
        {ModeSelectorType::Mode3DModel, "m.step", "m.stl"},
        {ModeSelectorType::Mode3AxisRelief, "m.obj", "v.dxf"},
        {ModeSelectorType::ModeCustom3Axis, "m.stl", "notes.doc"},
        {ModeSelectorType::ModeCustom4Axis, "v.svg", "notes.doc"},
    };
    auto* area = selector.findChild<CustomFileDragWidget*>("customFileDragWgt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accepted);
        // The same area is used for all rows, so a mode has to replace the accepted kinds and not
        // add to them: v.dxf passes in the first row and is refused in the third.
        selector.setModeSelectorType(c.mode);
        EXPECT_TRUE(area->isFileAllowed(QLatin1String(c.accepted)));
        EXPECT_FALSE(area->isFileAllowed(QLatin1String(c.refused)));
    }
    // The folder with its "/", the file name recurring in the path kept.
    selector.setModeSelectorType(ModeSelectorType::ModeCustom3Axis);
    EXPECT_EQ(area->currentPath(), "/data/part.stl/models/");
    AppSettings::openConfig()->setValue("Project/previousOpenModel", QString());
    // Setting the same mode again has to read the setting afresh; the folder found earlier must
    // not linger.
    selector.setModeSelectorType(ModeSelectorType::ModeCustom3Axis);
    EXPECT_EQ(area->currentPath(), "");
}

TEST_F(FileMachiningWindows, TheSchemeChooserReportsTheFirstChoiceOnly)
{
    FileMachiningWidget chooser;
    // Collects the choices over the whole test, so a click that should be ignored would show up as
    // an extra entry.
    QList<SchemeType> chosen;
    QObject::connect(&chooser, &FileMachiningWidget::sigMachiningModel,
                     [&](SchemeType scheme) { chosen << scheme; });
    const struct
    {
        ModeSelectorType mode;
        const char* title;
        QList<int> schemes;
    } cases[] = {
        {ModeSelectorType::Mode2DVector, "2D Model Machining Method", {0, 1}},
        {ModeSelectorType::Mode3DModel, "3D STL Model Machining Method", {2, 3}},
        {ModeSelectorType::ModePCB, "PCB Model Machining Method", {}},
    };
    auto* grid = chooser.findChild<CustomGridWidget*>("customGridWgt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The chooser is reused from row to row, so cards left over from the previous mode would
        // appear as extra numbers in the comparison below.
        chooser.setWhichSelector(c.mode);
        EXPECT_EQ(chooser.windowTitle(), c.title);
        QList<int> schemes;
        for (QWidget* item : grid->widgets())
            schemes << item->findChild<QToolButton*>()->property("customData").toInt();
        EXPECT_EQ(schemes, c.schemes);
    }
    // Another mode keeps the title and offers nothing.
    chooser.setWhichSelector(ModeSelectorType::ModeCustom3Axis);
    EXPECT_EQ(chooser.windowTitle(), "PCB Model Machining Method");
    EXPECT_TRUE(grid->widgets().isEmpty());

    chooser.setWhichSelector(ModeSelectorType::Mode2DVector);
    chooser.customShow();
    // These pointers are fetched after the mode is set, since that refills the grid, and are then
    // clicked across three showings. Showing the window must therefore keep the cards it has.
    const QList<QWidget*> items = grid->widgets();
    ASSERT_EQ(items.size(), 2);
    QTest::mouseClick(items[1]->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    // A plain show() does not allow another choice, so the click on the first card is dropped.
    // customShow() further down does, and the same card then reports CNC2D.
    chooser.show();
    QTest::mouseClick(items[0]->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<SchemeType>{SchemeType::Laser});
    chooser.customShow();
    QTest::mouseClick(items[0]->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(chosen, (QList<SchemeType>{SchemeType::Laser, SchemeType::CNC2D}));
}

} // namespace
