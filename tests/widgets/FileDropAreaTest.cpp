/*
 * These tests check which files a drop area takes for each kind of project, the filter texts it
 * offers, and what happens to the files it accepts. Dropped files and files picked in the dialog
 * pass the same extension check. The accepted ones are then sent in one signal, and the last of
 * them is stored in the settings as the path where the next dialog starts. The tests that drop or
 * pick files set up a sandbox before the area, and a script that records message boxes and answers
 * file dialogs.
 */
#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "widgets/CustomFileDragWidget.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString storedModelPath()
{
    // Opens the settings anew on each call, so a test sees what is stored at that moment.
    return AppSettings::openConfig()->value("Project/previousOpenModel").toString();
}

void dropUrls(CustomFileDragWidget& area, const QList<QUrl>& urls)
{
    // Both events only point at this data, so it has to live until they are delivered. sendEvent()
    // returns after delivery, which makes a local object enough.
    QMimeData data;
    data.setUrls(urls);
    // As a real drag does: enter (accepted for any URL list), then drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &drop);
}

QList<QUrl> localUrls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    return urls;
}

} // namespace

TEST(FileDropArea, KindsAcceptTheirExtensionsWhateverTheCase)
{
    struct Case
    {
        // A plain int, so that the table can also hold 5, a number outside the known kinds.
        int kind;
        const char* path;
        bool allowed;
    };
    // Only the last suffix counts, so "part.step.bak" is refused, and so is a name without a
    // suffix. AllFiles is not the union of the kinds: it refuses the zip that Pcb takes. The paths
    // need not exist, as only the name is looked at.
    const Case cases[] = {
        {Cad, "/w/part.STL", true},
        {Cad, "/w/part.step", true},
        {Cad, "/w/part.step.bak", false},
        {Cad, "/w/part", false},
        {AllFiles, "/w/photo.jpeg", true},
        {AllFiles, "/w/photo.jpg", true},
        {AllFiles, "/w/board.zip", false},
        {Pcb, "/w/board.zip", true},
        {Pcb, "/w/board.gml", false},
        {AllFiles, "/w/noext", false},
        {Step, "/w/a.STP", true},
        {Step, "/w/a.stl", false},
        {ImageVector, "/w/a.svg", true},
        {5, "/w/a.dxf", false},
        {5, "/w/a.stl", false},
    };
    CustomFileDragWidget area;
    for (const Case& c : cases) {
        area.setFilter(DragFileType(c.kind));
        EXPECT_EQ(area.isFileAllowed(c.path), c.allowed) << c.kind << " " << c.path;
    }
    // The bare number catches an extension that is added or lost without a case in the table.
    EXPECT_EQ(CustomFileDragWidget::getSupportedExtensions(AllFiles).size(), 42);
    EXPECT_TRUE(CustomFileDragWidget::getSupportedExtensions(DragFileType(5)).isEmpty());
}

TEST(FileDropArea, FilterTextsOfTheKinds)
{
    CustomFileDragWidget area;
    const QStringList pcb = CustomFileDragWidget::getSupportedExtensions(Pcb);
    // Stops the test on a wrong size, since first() and last() need a list that is not empty.
    ASSERT_EQ(pcb.size(), 34);
    EXPECT_EQ(pcb.first(), "gbr");
    EXPECT_EQ(pcb.last(), "zip");
    const QString pcbFilter = area.getFilterString(Pcb);
    EXPECT_TRUE(pcbFilter.startsWith("PCB / Gerber / Drill / ZIP (*.gbr *.gdl *.gtl "));
    EXPECT_TRUE(pcbFilter.endsWith(" *.gd1 *.gg1 *.gdd *.zip)"));
    EXPECT_EQ(pcbFilter.count("*."), 34);
    EXPECT_EQ(area.getFilterString(ImageVector),
              QString::fromUtf8("Image\u3001Vector(*.jpg *.jpeg *.bmp *.png *.dxf *.svg)"));
    EXPECT_EQ(area.getFilterString(Step), "STEP(*.step *.stp)");
    // An unknown kind gets the "All files" entry alone, although it accepts no file. AllFiles
    // begins with the same entry and appends the others after ";;", which separates the filters of
    // a file dialog.
    const QString outside = area.getFilterString(DragFileType(5));
    EXPECT_TRUE(outside.startsWith("All files(*.dxf "));
    EXPECT_FALSE(outside.contains(";;"));
    EXPECT_TRUE(area.getFilterString(AllFiles).startsWith(outside + ";;Image("));
}

TEST(FileDropArea, DropsAreFilteredRememberedAndSentOnce)
{
    AppSandbox sandbox;
    // Has to stand before the first drop, because refusing a file opens a modal box that would
    // otherwise wait for a user.
    ModalScript script;
    const QString dir = sandbox.home();
    CustomFileDragWidget area;
    area.setFilter(Cad);
    area.show();
    QSignalSpy sent(&area, &CustomFileDragWidget::sigFilterStrings);

    // The file the area does not take is named, with what it takes.
    dropUrls(area,
             localUrls({dir + "/a.stl", dir + "/notes.txt", dir + "/b.STEP", dir + "/c.obj"}) +
                 QList<QUrl>{QUrl("https://example.com/d.stl")});
    // Five URLs go in and three paths come out, in one signal. The text file is refused with a
    // message, and the web link is passed over although it ends in ".stl".
    ASSERT_EQ(sent.count(), 1);
    const QStringList three = {dir + "/a.stl", dir + "/b.STEP", dir + "/c.obj"};
    // Taking the entry out empties the spy, so a later isEmpty() means that no further signal
    // came.
    EXPECT_EQ(sent.takeFirst().at(0).toStringList(), three);
    // The last accepted file is stored, not the first.
    EXPECT_EQ(storedModelPath(), QDir(dir).absoluteFilePath("c.obj"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "\"notes.txt\" cannot be opened here.\n"
                                    "This project takes: CAD(*.stl *.step *.stp *.obj)");

    // Unsuitable files and web links only: the list empties, nothing else.
    dropUrls(area, localUrls({dir + "/x.png"}) + QList<QUrl>{QUrl("https://example.com/y.stl")});
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_TRUE(script.boxes[1].text.startsWith("\"x.png\" cannot"));
    // A drop with nothing suitable clears the previous files but sends no signal and keeps the
    // stored path.
    EXPECT_TRUE(area.acceptedFiles().isEmpty());
    EXPECT_EQ(storedModelPath(), QDir(dir).absoluteFilePath("c.obj"));

    // A drag without URLs is refused at the door.
    QMimeData text;
    // The text looks like a path to an accepted file, yet only a URL list counts.
    text.setText("/w/a.stl");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &enter);
    EXPECT_FALSE(enter.isAccepted());

    // A relative path is stored in its absolute form.
    area.processFiles({"relative/part.stp"});
    // Relative paths are resolved against the current directory, and the file does not have to
    // exist.
    EXPECT_EQ(storedModelPath(), QDir::current().absoluteFilePath("relative/part.stp"));
}

TEST(FileDropArea, DialogStartsAtTheStoredFileAndCancelSendsNothing)
{
    AppSandbox sandbox;
    // The stored file's folder still stands; the file itself may be gone.
    const QString last = sandbox.home() + "/models/last.stl";
    ASSERT_TRUE(QDir().mkpath(sandbox.home() + "/models"));
    AppSettings::openConfig()->setValue("Project/previousOpenModel", last);
    CustomFileDragWidget area;
    area.setFilter(Pcb);
    // The stored path wins over this one: the dialog below opens at the stored file.
    area.setCurrentPath("/elsewhere");
    QSignalSpy sent(&area, &CustomFileDragWidget::sigFilterStrings);
    ModalScript script;
    // One answer for one dialog. It includes a file that Pcb does not take, as a picked file can
    // lie outside the dialog's filter.
    script.answerFile({"/boards/top.GTL", "/boards/readme.md", "/boards/all.zip"});

    QTest::mouseClick(&area, Qt::RightButton);
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files[0].directory, last);
    EXPECT_EQ(script.files[0].caption, "Select File");
    EXPECT_EQ(script.files[0].filter, area.getFilterString(Pcb));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.takeFirst().at(0).toStringList(),
              (QStringList{"/boards/top.GTL", "/boards/all.zip"}));

    area.selectFiles(); // no answer left: cancelled
    EXPECT_TRUE(sent.isEmpty());
    // Cancelling clears the accepted files, while the stored path stays at the last file of the
    // first dialog.
    EXPECT_TRUE(area.acceptedFiles().isEmpty());
    EXPECT_EQ(storedModelPath(), "/boards/all.zip");
}
