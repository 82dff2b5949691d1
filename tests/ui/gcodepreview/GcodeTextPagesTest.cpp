// The job's text pages and the machine console, offscreen: counting and
// paging, the highlighted line, the console's buffer, colours and command
// field, and where text handed over as a string is written.
#include "machine/control/MachineController.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GcodeLineIndex.h"

#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// "G1 X<n>" lines, with `at` lines in their places (1-based).
QString writeJob(const QTemporaryDir& dir, const QString& name, int lines,
                 const QMap<int, QString>& at = {})
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text;
    // Every line gets a newline, the last one too, so a job of n lines holds n newlines. Zero
    // lines give an empty file, which the paging test expects to count as no lines and no pages.
    for (int k = 1; k <= lines; ++k)
        text += at.value(k, QStringLiteral("G1 X%1").arg(k)).toUtf8() + '\n';
    file.write(text);
    // The file is closed when it goes out of scope here, so its buffered text is on disk before a
    // caller hands the path to a widget.
    return path;
}

// Holds a fresh widget for one test and works it from outside, as a user would. The parts are
// looked up by object name, so renaming one of them in the widget must be followed here.
struct Panel
{
    DisplayGCodeMDIWdg widget;

    template <class T> T* child(const char* name)
    {
        auto* found = widget.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString label() { return child<QLabel>("label_NumberPage")->text(); }
    QString text() { return child<QPlainTextEdit>("plainTextEdit_GCode")->toPlainText(); }
    QString console() { return child<QPlainTextEdit>("plainTextEdit_MDI")->toPlainText(); }
    // Home, Previous, Next, End.
    QVector<bool> buttons()
    {
        return {child<QPushButton>("pushButton_HomePage")->isEnabled(),
                child<QPushButton>("pushButton_PrePage")->isEnabled(),
                child<QPushButton>("pushButton_NextPage")->isEnabled(),
                child<QPushButton>("pushButton_EndPage")->isEnabled()};
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void type(const QString& command)
    {
        auto* field = child<QLineEdit>("lineEdit_MDI_EnterCmd");
        // Simulated keys are added to what the field already holds, so the old text has to go
        // first.
        field->clear();
        QTest::keyClicks(field, command);
    }
};

} // namespace

TEST(GcodeTextPages, PagesOfAThousandLinesWithTheirButtons)
{
    QTemporaryDir dir;
    struct Case
    {
        int lines;
        int pages;
        const char* label;
        QVector<bool> buttons;
    };
    // A page holds 1000 lines, so 2500 lines take three pages, the last one partly filled. Exactly
    // 1000 lines make one page with no empty second one, and an empty job shows "0/0" and not
    // "1/1". With one page or none there is nowhere to go, so all four buttons are off.
    const Case cases[] = {
        {2500, 3, "1/3", {false, false, true, true}},
        {1000, 1, "1/1", {false, false, false, false}},
        {0, 0, "0/0", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Panel panel;
        // Brings the text page into view in place of the console. The tests that look at the
        // page's text or its highlight do this before loading.
        panel.click("pushButton_GCode");
        ASSERT_TRUE(panel.widget.setGCodeTextFromFile(
            writeJob(dir, QStringLiteral("job%1.nc").arg(c.lines), c.lines)));
        EXPECT_EQ(panel.widget.getTotalLines(), c.lines);
        EXPECT_EQ(panel.widget.getPageCount(), c.pages);
        EXPECT_EQ(panel.label(), QString::fromLatin1(c.label));
        EXPECT_EQ(panel.buttons(), c.buttons);
    }

    Panel panel;
    panel.click("pushButton_GCode");
    panel.widget.setGCodeTextFromFile(writeJob(dir, QStringLiteral("long.nc"), 2500));
    EXPECT_TRUE(panel.text().startsWith(QStringLiteral("1: G1 X1\n")));
    panel.click("pushButton_EndPage");
    EXPECT_EQ(panel.label(), QStringLiteral("3/3"));
    EXPECT_EQ(panel.buttons(), (QVector<bool>{true, true, false, false}));
    const QStringList shown = panel.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 500);
    EXPECT_EQ(shown.front(), QStringLiteral("2001: G1 X2001"));
    EXPECT_EQ(shown.back(), QStringLiteral("2500: G1 X2500"));
    panel.click("pushButton_PrePage");
    EXPECT_EQ(panel.label(), QStringLiteral("2/3"));
    EXPECT_EQ(panel.buttons(), (QVector<bool>{true, true, true, true}));
    panel.click("pushButton_HomePage");
    EXPECT_EQ(panel.label(), QStringLiteral("1/3"));

    // A missing file changes nothing.
    EXPECT_FALSE(panel.widget.setGCodeTextFromFile(dir.filePath(QStringLiteral("none.nc"))));
    EXPECT_EQ(panel.widget.getTotalLines(), 2500);
}

TEST(GcodeTextPages, CountStopsAtTheThumbnailAndFindsTheFirstMotionLine)
{
    QTemporaryDir dir;
    QMap<int, QString> at{{4001, QStringLiteral(";(thumbnail_image_begin)")},
                          {4002, QStringLiteral(";iVBORw0KGgo")},
                          {4003, QStringLiteral(";(thumbnail_image_end)")}};
    for (int k = 1; k <= 6; ++k)
        at.insert(k, QStringLiteral("(comment %1)").arg(k));
    at.insert(3, QStringLiteral(" G0 X0"));
    at.insert(5, QStringLiteral("g1 X0"));
    at.insert(7, QStringLiteral("G21"));
    at.insert(9, QStringLiteral("G0 X0 Y0"));
    Panel panel;
    panel.click("pushButton_GCode");
    ASSERT_TRUE(panel.widget.setGCodeTextFromFile(writeJob(dir, QStringLiteral("t.nc"), 4003, at)));
    EXPECT_EQ(panel.widget.getTotalLines(), 4000);
    EXPECT_EQ(panel.widget.getStartLineNo(), 7);
    EXPECT_EQ(panel.widget.getFirstLines().size(), 100);
    EXPECT_EQ(panel.widget.getFirstLines().at(2), QStringLiteral(" G0 X0")) << "kept untrimmed";
    panel.click("pushButton_EndPage");
    EXPECT_EQ(panel.label(), QStringLiteral("4/4"));
    EXPECT_FALSE(panel.text().contains(QStringLiteral("thumbnail")));
    EXPECT_TRUE(panel.text().endsWith(QStringLiteral("4000: G1 X4000\n")));

    // A tool change past the first hundred lines is not found.
    Panel late;
    late.widget.setGCodeTextFromFile(
        writeJob(dir, QStringLiteral("late.nc"), 200, {{101, QStringLiteral("T1 M6")}}));
    // Entry 0 is the tool change. Its line is 101, one past the last line that is kept for the
    // search, so the not-found value 9999 comes back.
    EXPECT_EQ(late.widget.parseFirst100LinesCommands().at(0).lineNo, 9999);
}

TEST(GcodeTextPages, CurrentLineSwitchesPageAndHighlights)
{
    QTemporaryDir dir;
    Panel panel;
    panel.click("pushButton_GCode");
    panel.widget.setGCodeTextFromFile(writeJob(dir, QStringLiteral("j.nc"), 2500));
    panel.widget.setCurrentGCodeLine(1500);
    EXPECT_EQ(panel.widget.getCurrentPage(), 1);
    EXPECT_EQ(panel.label(), QStringLiteral("2/3"));
    auto* edit = panel.child<QPlainTextEdit>("plainTextEdit_GCode");
    ASSERT_EQ(edit->extraSelections().size(), 1);
    EXPECT_EQ(edit->extraSelections().front().cursor.selectedText(),
              QStringLiteral("1500: G1 X1500"));
    EXPECT_EQ(edit->textCursor().block().text(), QStringLiteral("1500: G1 X1500"));
    // Valid lines are 1 to 2500. Values on either side of that range are ignored and not clamped,
    // so the earlier line and page stay as they were.
    for (const int ignored : {0, 2501, -4}) {
        SCOPED_TRACE(ignored);
        panel.widget.setCurrentGCodeLine(ignored);
        EXPECT_EQ(panel.widget.getCurrentLine(), 1499);
        EXPECT_EQ(panel.widget.getCurrentPage(), 1);
    }
    // Paging away drops the highlight from view; a new load clears it.
    panel.click("pushButton_NextPage");
    EXPECT_TRUE(
        edit->extraSelections().isEmpty() ||
        !edit->extraSelections().front().cursor.selectedText().startsWith(QStringLiteral("2001")));
    panel.widget.setGCodeTextFromFile(writeJob(dir, QStringLiteral("k.nc"), 10));
    // The value -1 means no current line. Without this reset, the stored 1499 would point past the
    // end of the new ten-line job.
    EXPECT_EQ(panel.widget.getCurrentLine(), -1);
    EXPECT_TRUE(edit->extraSelections().isEmpty());
}

TEST(GcodeTextPages, ConsoleKeepsAThousandStampedColouredEntries)
{
    Panel panel;
    for (int i = 1; i <= 1001; ++i)
        panel.widget.appendMdiLog(QStringLiteral("line %1").arg(i), MdiInfo);
    ASSERT_EQ(panel.widget.logEntries().size(), 1000);
    EXPECT_TRUE(panel.widget.logEntries().front().text.endsWith(QStringLiteral("] line 2\n")));
    // The shown document is held to the same limit as the buffer, so the two do not drift apart in
    // a long session.
    EXPECT_EQ(panel.child<QPlainTextEdit>("plainTextEdit_MDI")->document()->blockCount(), 1000);

    // The time is passed in, which makes the stamp predictable. Hours, minutes and seconds are
    // padded to two digits, and the result ends in exactly one newline whether or not the text
    // brought its own.
    EXPECT_EQ(mdilog::stampedLine(QStringLiteral("ok\n"), QTime(12, 0, 0)),
              QStringLiteral("[12:00:00] ok\n"));
    EXPECT_EQ(mdilog::stampedLine(QStringLiteral("ok"), QTime(9, 5, 7)),
              QStringLiteral("[09:05:07] ok\n"));

    // Entries that arrive while the text page is in view appear, in their
    // colours, when the console is shown again.
    Panel later;
    later.click("pushButton_GCode");
    later.widget.appendMdiLog(QStringLiteral("G0 X10"), MdiPlain);
    later.widget.appendMdiLog(QStringLiteral("error: 9"), MdiError);
    EXPECT_TRUE(later.console().isEmpty());
    later.widget.resize(400, 400);
    later.widget.show();
    later.click("pushButton_MDI");
    // The rebuild does not happen inside the click, so the event loop has to run until the text
    // appears. Reading the console straight away could still find it empty.
    ASSERT_TRUE(testwait::pumpUntil("the console rebuilt", [&] {
        return later.console().contains(QStringLiteral("error: 9"));
    }));
    const QTextDocument* doc = later.child<QPlainTextEdit>("plainTextEdit_MDI")->document();
    // Each entry ends its own line, so the first entry is block 0 and the second is block 1.
    const QTextBlock sent = doc->findBlockByNumber(0);
    const QTextBlock error = doc->findBlockByNumber(1);
    ASSERT_TRUE(sent.text().endsWith(QStringLiteral("G0 X10")));
    // The first fragment of a block begins with the time stamp, so this checks that the entry's
    // colour covers the stamp as well as the command.
    EXPECT_EQ(sent.begin().fragment().charFormat().foreground().color(), QColor(80, 80, 80));
    EXPECT_EQ(error.begin().fragment().charFormat().foreground().color(), QColor(250, 105, 102));
    EXPECT_EQ(error.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(GcodeTextPages, SendClearsRefusesWhenNotConnectedAndNeedsAController)
{
    QTemporaryDir home;
    // Test mode applies to the whole process and points QStandardPaths at separate test locations.
    // It is turned on before the controller is built and off again on the last line, so that later
    // tests see the normal paths.
    QStandardPaths::setTestModeEnabled(true);
    Panel panel;
    panel.type(QStringLiteral("$H"));
    panel.click("btnTxtMain_MDI_Send");
    EXPECT_EQ(panel.child<QLineEdit>("lineEdit_MDI_EnterCmd")->text(), QStringLiteral("$H"))
        << "without a controller Send does nothing";
    EXPECT_TRUE(panel.widget.logEntries().isEmpty());

    MachineController controller;
    panel.widget.setMachineController(&controller);
    // The "$H" typed earlier is still in the field, because Send left it alone while there was no
    // controller. The same text is now sent without typing it again.
    panel.click("btnTxtMain_MDI_Send");
    EXPECT_TRUE(panel.child<QLineEdit>("lineEdit_MDI_EnterCmd")->text().isEmpty());
    // The field is emptied although the command was refused. The one entry is the refusal itself,
    // so the command is not logged as if it had gone out.
    ASSERT_EQ(panel.widget.logEntries().size(), 1);
    EXPECT_TRUE(panel.widget.logEntries().front().text.endsWith(
        QStringLiteral("] Not connected to machine!\n")));
    EXPECT_EQ(panel.widget.logEntries().front().type, MdiError);

    // Return sends too; " Clear " empties the console and sends nothing.
    panel.type(QStringLiteral(" Clear "));
    QTest::keyClick(panel.child<QLineEdit>("lineEdit_MDI_EnterCmd"), Qt::Key_Return);
    // The word is recognised despite its capital and the blanks around it. Had it been sent, the
    // controller, still not connected, would have added another refusal, so an empty buffer shows
    // that the console dealt with it alone.
    EXPECT_TRUE(panel.widget.logEntries().isEmpty());
    EXPECT_TRUE(panel.console().isEmpty());
    // Blank input is not sent.
    panel.type(QStringLiteral("   "));
    panel.click("btnTxtMain_MDI_Send");
    // The buffer was already empty after the clear, so a single refusal would be enough to show
    // that the blanks had been sent.
    EXPECT_TRUE(panel.widget.logEntries().isEmpty());
    QStandardPaths::setTestModeEnabled(false);
}

TEST(GcodeTextPages, DoubleClickPicksTheLoggedCommand)
{
    Panel panel;
    // The double click needs real text positions, so the panel gets a size and is shown before the
    // cursor rectangle is asked for.
    panel.widget.resize(400, 400);
    panel.widget.show();
    // The console rebuild the construction scheduled runs first.
    QCoreApplication::processEvents();
    auto* console = panel.child<QPlainTextEdit>("plainTextEdit_MDI");
    auto* field = panel.child<QLineEdit>("lineEdit_MDI_EnterCmd");
    struct Case
    {
        const char* shown;
        const char* picked;
    };
    // A leading stamp is cut off and the rest is trimmed. If nothing follows the stamp, the stamp
    // itself is picked. An empty line picks nothing, so the field keeps what it had.
    const Case cases[] = {
        {"[10:15:02] G0 X10", "G0 X10"},
        {"  M5  ", "M5"},
        {"[10:15:02]    ", "[10:15:02]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        panel.widget.setMDIText(QString::fromUtf8(c.shown));
        field->setText(QStringLiteral("before"));
        // The click is aimed at the start of the first line and moved 4 px to the right, so that
        // it falls on the text and not on its left edge.
        const QRect first = console->cursorRect(QTextCursor(console->document()->firstBlock()));
        QTest::mouseDClick(console->viewport(), Qt::LeftButton, Qt::NoModifier,
                           first.center() + QPoint(4, 0));
        // An empty expected text means that the field must still hold "before", which was put
        // there to tell an untouched field from one that was cleared.
        EXPECT_EQ(field->text(),
                  *c.picked ? QString::fromUtf8(c.picked) : QStringLiteral("before"));
    }
}

TEST(GcodeTextPages, StringTextGoesIntoAPrivateFolder)
{
    // The shared path is only observed. Its existence and time are noted beforehand and compared
    // afterwards, so the test holds whether or not such a file was already there.
    const QString shared = QDir::temp().filePath(QStringLiteral("temp_gcode.gcode"));
    const bool sharedBefore = QFileInfo::exists(shared);
    const QDateTime sharedTime = QFileInfo(shared).lastModified();
    Panel panel;
    panel.click("pushButton_GCode");
    panel.widget.setGCodeText(QStringLiteral("G21\nG0 X1\nG1 X2\n"));
    EXPECT_EQ(panel.widget.getTotalLines(), 3);
    EXPECT_EQ(panel.widget.getStartLineNo(), 1);
    const QString folder = panel.widget.privateTextFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(panel.widget.getGCodeFilePath().startsWith(folder));
    // Masks out the read and write bits of the group and of others and expects none of them to be
    // set. The owner's bits are not looked at.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                 QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo::exists(shared), sharedBefore);
    EXPECT_EQ(QFileInfo(shared).lastModified(), sharedTime);

    // Appending counts again; the page and its place stay.
    panel.widget.appendGCodeText(QStringLiteral("G1 X3\n"));
    EXPECT_EQ(panel.widget.getTotalLines(), 4);
    EXPECT_TRUE(panel.text().endsWith(QStringLiteral("4: G1 X3\n")));
    panel.widget.clearText();
    // Clearing leaves the same label as loading an empty job.
    EXPECT_EQ(panel.label(), QStringLiteral("0/0"));
}

TEST(GcodeTextPages, DeepPageOfATenMillionLineJobReadsOnlyItsLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.nc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A block is 100,000 lines of three bytes. Written 100 times, it gives ten million lines
        // in about 30 MB with few write calls.
        const QByteArray block = QByteArray("G1\n").repeated(100000);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(file.write(block), block.size());
    }
    GcodeLineIndex index(1000);
    ASSERT_TRUE(index.build(path));
    ASSERT_EQ(index.totalLines(), 10000000);
    // Lines count from 0 and both ends are included, so 8,999,000 to 8,999,999 is 1000 lines. The
    // range starts on a multiple of the 1000 given to the constructor, which lets the index begin
    // reading right there.
    const QStringList page = index.readLines(8999 * 1000, 8999 * 1000 + 999);
    EXPECT_EQ(page.size(), 1000);
    EXPECT_EQ(index.linesRead(), 1000) << "the lines before the page were not read";
    // A changed file is counted again before it is read.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("G0 X1\nG0 X2\nG0 X3\n");
    }
    const QStringList changed = index.readLines(1, 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front(), QStringLiteral("G0 X2"));
    EXPECT_EQ(index.totalLines(), 3);
}
