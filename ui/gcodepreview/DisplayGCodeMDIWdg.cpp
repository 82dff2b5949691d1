/*
 * Shows a G-code file page by page and a command console on two stacked pages that share one tab
 * bar. For a file, the path is counted into pageIndex, the counts give pageCount, and
 * __updateGCodePageDisplay() reads and draws the current page from them; paging and line tracking
 * only change currentPage or currentLine and then call it. For the console, mdiLogBuffer is the
 * lasting record and the text edit just a view: it receives new entries while its page is shown,
 * is emptied on leaving and is rebuilt from the buffer on return. All of this runs on the widget's
 * own thread.
 */
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"

#include "machine/control/MotionController.h"

#include "machine/control/MachineController.h"
#include "ui/gcodepreview/GcodeHeaderRead.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton* pageButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(24);
    button->setMinimumHeight(24);
    return button;
}

} // namespace

DisplayGCodeMDIWdg::DisplayGCodeMDIWdg(QWidget* parent) : QWidget(parent)
{
    // Registered by name so that a log signal carrying this type can also be delivered through a
    // queued connection.
    qRegisterMetaType<MdiLogType>("MdiLogType");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DisplayGCodeMDIWdg"));
    resize(398, 382);
    setMinimumSize(100, 100);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setWindowTitle(QStringLiteral("Dialog"));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(2, 0, 2, 0);
    auto* wgtTabBar = new QWidget(this);
    wgtTabBar->setObjectName(QStringLiteral("wgtTabBar"));
    auto* tabs = new QHBoxLayout(wgtTabBar);
    tabs->setSpacing(0);
    tabs->setContentsMargins(10, 0, 2, 0);
    pushButton_GCode = new QPushButton(tr("G-Code"), wgtTabBar);
    pushButton_GCode->setObjectName(QStringLiteral("pushButton_GCode"));
    pushButton_MDI = new QPushButton(tr("MDI"), wgtTabBar);
    pushButton_MDI->setObjectName(QStringLiteral("pushButton_MDI"));
    // A button group is exclusive by default, so checking one tab unchecks the other without
    // further code.
    auto* group = new QButtonGroup(this);
    for (QPushButton* tab : {pushButton_GCode, pushButton_MDI}) {
        tab->setCheckable(true);
        tab->setMinimumHeight(32);
        group->addButton(tab);
        tabs->addWidget(tab);
    }
    tabs->addStretch();
    verticalLayout->addWidget(wgtTabBar);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    verticalLayout->addWidget(stackedWidget, 1);

    auto* page = new QWidget(stackedWidget);
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    plainTextEdit_GCode = new QPlainTextEdit(page);
    plainTextEdit_GCode->setObjectName(QStringLiteral("plainTextEdit_GCode"));
    plainTextEdit_GCode->setReadOnly(true);
    plainTextEdit_GCode->setMinimumHeight(100);
    plainTextEdit_GCode->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pageLayout->addWidget(plainTextEdit_GCode, 1);
    auto* rule = new QLabel(page);
    rule->setObjectName(QStringLiteral("label_line"));
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background-color: rgb(229, 231, 233);"));
    pageLayout->addWidget(rule);
    auto* pager = new QWidget(page);
    pager->setObjectName(QStringLiteral("widget_2"));
    auto* pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setSpacing(34);
    pushButton_HomePage = pageButton(pager, "pushButton_HomePage");
    pushButton_PrePage = pageButton(pager, "pushButton_PrePage");
    pushButton_PrePage->setFixedSize(24, 24);
    label_NumberPage = new QLabel(QStringLiteral("0/0"), pager);
    label_NumberPage->setObjectName(QStringLiteral("label_NumberPage"));
    pushButton_NextPage = pageButton(pager, "pushButton_NextPage");
    pushButton_EndPage = pageButton(pager, "pushButton_EndPage");
    pagerLayout->addStretch();
    pagerLayout->addWidget(pushButton_HomePage);
    pagerLayout->addWidget(pushButton_PrePage);
    pagerLayout->addWidget(label_NumberPage);
    pagerLayout->addWidget(pushButton_NextPage);
    pagerLayout->addWidget(pushButton_EndPage);
    pagerLayout->addStretch();
    pageLayout->addWidget(pager);
    stackedWidget->addWidget(page);

    auto* page2 = new QWidget(stackedWidget);
    page2->setObjectName(QStringLiteral("page_2"));
    auto* consoleLayout = new QVBoxLayout(page2);
    consoleLayout->setSpacing(0);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    plainTextEdit_MDI = new QPlainTextEdit(page2);
    plainTextEdit_MDI->setObjectName(QStringLiteral("plainTextEdit_MDI"));
    plainTextEdit_MDI->setReadOnly(true);
    plainTextEdit_MDI->setMinimumHeight(100);
    plainTextEdit_MDI->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);
    plainTextEdit_MDI->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    plainTextEdit_MDI->setWordWrapMode(QTextOption::WrapAnywhere);
    plainTextEdit_MDI->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The edit drops its oldest blocks at the same figure at which appendMdiLog() trims the
    // buffer, so a long session cannot grow either of them without bound.
    plainTextEdit_MDI->setMaximumBlockCount(kMaxLogEntries);
    consoleLayout->addWidget(plainTextEdit_MDI, 1);
    auto* rule2 = new QLabel(page2);
    rule2->setObjectName(QStringLiteral("label_line_2"));
    rule2->setFixedHeight(1);
    consoleLayout->addWidget(rule2);
    auto* commandRow = new QWidget(page2);
    commandRow->setObjectName(QStringLiteral("widget_5"));
    auto* commandLayout = new QHBoxLayout(commandRow);
    commandLayout->setSpacing(8);
    commandLayout->setContentsMargins(12, commandLayout->contentsMargins().top(),
                                      commandLayout->contentsMargins().right(),
                                      commandLayout->contentsMargins().bottom());
    lineEdit_MDI_EnterCmd = new QLineEdit(commandRow);
    lineEdit_MDI_EnterCmd->setObjectName(QStringLiteral("lineEdit_MDI_EnterCmd"));
    lineEdit_MDI_EnterCmd->setMinimumHeight(32);
    lineEdit_MDI_EnterCmd->setPlaceholderText(tr("  Enter Command..."));
    btnTxtMain_MDI_Send = new QPushButton(tr("Send"), commandRow);
    btnTxtMain_MDI_Send->setObjectName(QStringLiteral("btnTxtMain_MDI_Send"));
    btnTxtMain_MDI_Send->setFixedSize(72, 32);
    commandLayout->addWidget(lineEdit_MDI_EnterCmd, 1);
    commandLayout->addWidget(btnTxtMain_MDI_Send);
    consoleLayout->addWidget(commandRow);
    stackedWidget->addWidget(page2);

    // Binds the on_<object name>_<signal> slots to the children by their object names, so it must
    // come after all of them are built and named. Renaming a button's object or its slot alone
    // breaks the link with no compile error.
    QMetaObject::connectSlotsByName(this);
    __InitUi();
}

// Defined here because the header only forward-declares QTemporaryDir, and unique_ptr needs the
// full type to delete it. Destroying that object also removes the folder and the text file in it.
DisplayGCodeMDIWdg::~DisplayGCodeMDIWdg() = default;

// Brings both pages to their starting state and ends on the console. The G-code page is made
// current first because the page label and buttons are only updated while it is shown. The closing
// click() runs the MDI tab's slot, which works only because connectSlotsByName() has already run.
void DisplayGCodeMDIWdg::__InitUi()
{
    connect(lineEdit_MDI_EnterCmd, &QLineEdit::returnPressed, this,
            &DisplayGCodeMDIWdg::on_btnTxtMain_MDI_Send_clicked);
    // Mouse events of a scroll area go to its viewport, so a filter on the edit itself would not
    // see the double clicks.
    plainTextEdit_MDI->viewport()->installEventFilter(this);
    pushButton_GCode->setChecked(true);
    stackedWidget->setCurrentIndex(0);
    __updateGCodePageDisplay();
    pushButton_MDI->click();
}

// Moves the log connection from the old controller to the new one. Dropping the old connection
// first means that passing the same controller twice still logs each message once; null just
// detaches. The pointer is a QPointer, so it turns null by itself if the controller is destroyed
// first.
void DisplayGCodeMDIWdg::setMachineController(MachineController* controller)
{
    if (machineController)
        disconnect(machineController, nullptr, this, nullptr);
    machineController = controller;
    if (controller)
        connect(controller, &MachineController::sigAppendMdiLog, this,
                &DisplayGCodeMDIWdg::appendMdiLog);
}

void DisplayGCodeMDIWdg::setSendCmdEnabled(bool enabled)
{
    btnTxtMain_MDI_Send->setEnabled(enabled);
}

// Makes the path the current job and shows its first page with no line highlighted. A missing file
// returns false and leaves the former job in place. A file that exists but yields no lines still
// returns true and shows an empty page with 0/0.
bool DisplayGCodeMDIWdg::setGCodeTextFromFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        qDebug() << "文件不存在:" << path;
        return false;
    }
    gcodeFilePath = path;
    totalLines = countFileLines(path);
    // A count of 0 with another path in the index means that the index still describes a different
    // file, so it is emptied.
    if (totalLines == 0 && pageIndex.path() != path)
        pageIndex.clear();
    // Rounds up so that a part-filled last page counts: 2500 lines give (2500 + 999) / 1000 = 3
    // pages, 1000 lines give 1 and 0 lines give 0.
    pageCount = (totalLines + linesPerPage - 1) / linesPerPage;
    currentPage = 0;
    currentLine = -1;
    __updateGCodePageDisplay();
    return true;
}

// Uses the name only; the file object's open state and read position do not matter and are not
// changed.
bool DisplayGCodeMDIWdg::setGCodeTextFromFile(QFile& file)
{
    return setGCodeTextFromFile(file.fileName());
}

QString DisplayGCodeMDIWdg::privateTextFolder() const
{
    return textFolder ? textFolder->path() : QString();
}

// Writes the text to a file and loads that, so strings and files share one paging path. Each call
// overwrites the same file in the same folder, and loading it returns to the first page.
void DisplayGCodeMDIWdg::setGCodeText(const QString& text)
{
    // A fixed name in the shared temporary folder could be planted by
    // another user as a link to any file; a folder of this run is not.
    if (!textFolder) {
        textFolder = std::make_unique<QTemporaryDir>();
        if (!textFolder->isValid()) {
            qWarning() << "Cannot create a folder for G-code text:" << textFolder->errorString();
            // Dropping the failed folder lets the next call try again, since the test above only
            // looks for a null pointer.
            textFolder.reset();
            return;
        }
        QFile::setPermissions(textFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    }
    QFile file(textFolder->filePath(QStringLiteral("temp_gcode.gcode")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    // The text has to reach the file before it is counted, because the index reads the file from
    // disk and not this stream.
    out.flush();
    file.close();
    setGCodeTextFromFile(file.fileName());
}

// Adds to the file on show, which after setGCodeTextFromFile() is the loaded file itself and not a
// copy. The whole file is then counted again, while the current page and highlighted line stay, so
// a reader is not thrown back to page one.
void DisplayGCodeMDIWdg::appendGCodeText(const QString& text)
{
    if (gcodeFilePath.isEmpty() || !QFileInfo::exists(gcodeFilePath))
        return;
    QFile file(gcodeFilePath);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    file.close();
    totalLines = countFileLines(gcodeFilePath);
    pageCount = (totalLines + linesPerPage - 1) / linesPerPage;
    __updateGCodePageDisplay();
}

// Does more than count: it rebuilds pageIndex for this path and refreshes the opening lines and
// start line taken from it. Calling it for some other file therefore moves the index away from the
// job on show, whose pages are then read through one-off indexes.
int DisplayGCodeMDIWdg::countFileLines(const QString& path)
{
    if (!pageIndex.build(path))
        return 0;
    firstLines = pageIndex.firstLines();
    startLineNo = pageIndex.startLineNo();
    return pageIndex.totalLines();
}

// Both bounds count from 0 and the last line is included, as the page display passes them: the
// second page of a long job is 1000 to 1999. A path other than the indexed one costs a full index
// build on each call.
QStringList DisplayGCodeMDIWdg::readFileLines(const QString& path, int first, int last)
{
    if (pageIndex.path() != path) {
        // A file the panel has not counted: a one-off index over it.
        GcodeLineIndex once(linesPerPage);
        if (!once.build(path))
            return {};
        return once.readLines(first, last);
    }
    return pageIndex.readLines(first, last);
}

// Changes the path alone; the counts, the index and the shown text stay as they were until a load
// or a count follows.
void DisplayGCodeMDIWdg::updateGCodeFilePath(const QString& path)
{
    gcodeFilePath = path;
}

void DisplayGCodeMDIWdg::setCurrentGCodeLine(int line)
{
    if (line < 1 || line > totalLines)
        return;
    currentLine = line - 1;
    currentPage = (line - 1) / linesPerPage;
    __updateGCodePageDisplay();
}

void DisplayGCodeMDIWdg::clearText()
{
    gcodeFilePath.clear();
    currentPage = pageCount = totalLines = 0;
    currentLine = -1;
    plainTextEdit_GCode->clear();
    label_NumberPage->setText(QStringLiteral("0/0"));
}

// Works on the opening lines kept by the last successful count, so the file is not read again
// here.
void DisplayGCodeMDIWdg::parseFirst100Lines(QMap<std::int32_t, QString>& toolNames,
                                            QMap<std::int32_t, ToolPathInfo>& toolPaths,
                                            StockMaterialInfo& stock) const
{
    gcodeheader::readHeader(firstLines, toolNames, toolPaths, stock);
}

QVector<GCodeCommandInfo> DisplayGCodeMDIWdg::parseFirst100LinesCommands() const
{
    return gcodeheader::findOpeningCommands(firstLines);
}

void DisplayGCodeMDIWdg::__updatePageBtnDisplay()
{
    // With no pages this compares 0 with -1 and gives false, so all four buttons end up disabled.
    const bool notLast = currentPage < pageCount - 1;
    const bool notFirst = currentPage > 0;
    pushButton_NextPage->setEnabled(notLast);
    pushButton_EndPage->setEnabled(notLast);
    pushButton_HomePage->setEnabled(notFirst);
    pushButton_PrePage->setEnabled(notFirst);
}

// Redraws the G-code page from the path, counts, currentPage and currentLine. The text is
// refreshed even while the console is in front, but the page label is not; switching back to the
// G-code tab calls this again, which brings the label up to date.
void DisplayGCodeMDIWdg::__updateGCodePageDisplay()
{
    const bool pageShown = stackedWidget->currentIndex() == 0;
    if (gcodeFilePath.isEmpty() || pageCount == 0) {
        plainTextEdit_GCode->clear();
        if (pageShown) {
            label_NumberPage->setText(QStringLiteral("0/0"));
            for (QPushButton* b :
                 {pushButton_HomePage, pushButton_PrePage, pushButton_NextPage, pushButton_EndPage})
                b->setEnabled(false);
        }
        return;
    }
    // The count may have shrunk since the page was chosen, so the page is pulled back into range
    // before any line number is worked out from it.
    currentPage = std::max(0, std::min(currentPage, pageCount - 1));
    __updatePageBtnDisplay();
    const int first = currentPage * linesPerPage;
    const int last = std::min(first + linesPerPage - 1, totalLines - 1);
    const QStringList lines = readFileLines(gcodeFilePath, first, last);
    QString text;
    // The line number is filled in first and the file's text last, so a %1 or %2 inside the G-code
    // is not taken for a placeholder. Numbers run through the whole file: the third page starts at
    // 2001.
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("%1: %2\n").arg(first + i + 1).arg(lines.at(i));
    plainTextEdit_GCode->setPlainText(text);

    // Each line makes one text block, so the row within the page is also the block number. A
    // tracked line on another page gives an offset outside the list and is not marked here.
    const int offset = currentLine - first;
    if (currentLine == -1) {
        plainTextEdit_GCode->setExtraSelections({});
    } else if (offset >= 0 && offset < lines.size()) {
        const QTextBlock block = plainTextEdit_GCode->document()->findBlockByNumber(offset);
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.cursor.setPosition(block.position());
        // A block's length includes its separator; taking 1 off ends the highlight at the line's
        // own text instead of running into the next line.
        selection.cursor.setPosition(block.position() + block.length() - 1,
                                     QTextCursor::KeepAnchor);
        selection.format.setBackground(Qt::yellow);
        selection.format.setForeground(Qt::black);
        plainTextEdit_GCode->setExtraSelections({selection});
        // A cursor without a selection scrolls the line into view and does not lay the selection
        // colour over the yellow.
        QTextCursor cursor(block);
        plainTextEdit_GCode->setTextCursor(cursor);
    }
    if (pageShown)
        label_NumberPage->setText(QStringLiteral("%1/%2").arg(currentPage + 1).arg(pageCount));
}

void DisplayGCodeMDIWdg::on_pushButton_HomePage_clicked()
{
    if (stackedWidget->currentIndex() != 0)
        return;
    currentPage = 0;
    __updateGCodePageDisplay();
}

void DisplayGCodeMDIWdg::on_pushButton_PrePage_clicked()
{
    if (stackedWidget->currentIndex() != 0 || currentPage <= 0)
        return;
    --currentPage;
    __updateGCodePageDisplay();
}

void DisplayGCodeMDIWdg::on_pushButton_NextPage_clicked()
{
    if (stackedWidget->currentIndex() != 0 || currentPage >= pageCount - 1)
        return;
    ++currentPage;
    __updateGCodePageDisplay();
}

void DisplayGCodeMDIWdg::on_pushButton_EndPage_clicked()
{
    if (stackedWidget->currentIndex() != 0)
        return;
    // With no pages the index stays at 0 rather than becoming -1.
    if (pageCount > 0)
        currentPage = pageCount - 1;
    __updateGCodePageDisplay();
}

// Records the entry first and draws it only if the console is in front; otherwise the next rebuild
// picks it up from the buffer. Once the buffer is full, each new entry pushes out the oldest.
void DisplayGCodeMDIWdg::appendMdiLog(const QString& msg, MdiLogType type)
{
    const MdiLogEntry entry{mdilog::stampedLine(msg, QTime::currentTime()), type};
    mdiLogBuffer.append(entry);
    while (mdiLogBuffer.size() > kMaxLogEntries)
        mdiLogBuffer.removeFirst();
    if (__isMdiPageActive()) {
        __appendMdiLogToEdit(entry);
        __scrollMdiToBottom();
    }
}

// Inserts through a cursor of its own on the document, which works although the edit is read-only
// for the user. No line break is added here, so any break has to be part of the entry's text.
void DisplayGCodeMDIWdg::__appendMdiLogToEdit(const MdiLogEntry& entry)
{
    QTextCharFormat format;
    const QColor colour = mdilog::colourOf(entry.type);
    if (colour.isValid())
        format.setForeground(colour);
    if (entry.type == MdiError)
        format.setFontWeight(QFont::Bold);
    QTextCursor cursor(plainTextEdit_MDI->document());
    cursor.movePosition(QTextCursor::End);
    // The fresh format replaces the one at the end of the document, so a bold error does not carry
    // over into the next entry; an invalid colour leaves the default text colour.
    cursor.setCharFormat(format);
    cursor.insertText(entry.text);
}

void DisplayGCodeMDIWdg::__scrollMdiToBottom()
{
    QTextCursor cursor = plainTextEdit_MDI->textCursor();
    cursor.movePosition(QTextCursor::End);
    plainTextEdit_MDI->setTextCursor(cursor);
    plainTextEdit_MDI->ensureCursorVisible();
    plainTextEdit_MDI->verticalScrollBar()->setValue(
        plainTextEdit_MDI->verticalScrollBar()->maximum());
}

// Empties the edit and writes the whole buffer again, so calling it twice does no harm and
// duplicates nothing.
void DisplayGCodeMDIWdg::__rebuildMdiEditFromBuffer()
{
    // The console wraps at the widget's width, so without a width the rebuild is put off and
    // retried every 50 ms while the page stays in front. If the page is left, the retries end and
    // the next switch starts afresh.
    if (plainTextEdit_MDI->viewport()->width() < 1) {
        if (__isMdiPageActive())
            scheduleRebuild(50);
        return;
    }
    const QVector<MdiLogEntry> entries = mdiLogBuffer;
    // Painting is held back so that up to 1000 insertions cause one repaint instead of one each.
    plainTextEdit_MDI->setUpdatesEnabled(false);
    plainTextEdit_MDI->clear();
    for (const MdiLogEntry& entry : entries)
        __appendMdiLogToEdit(entry);
    plainTextEdit_MDI->setUpdatesEnabled(true);
    __scrollMdiToBottom();
}

// A delay of 0 runs the rebuild once control is back in the event loop. The page is checked again
// when the timer fires, because the user may have changed tabs meanwhile and the hidden edit is
// meant to stay empty.
void DisplayGCodeMDIWdg::scheduleRebuild(int milliseconds)
{
    QPointer<DisplayGCodeMDIWdg> self(this);
    QTimer::singleShot(milliseconds, this, [self] {
        if (self && self->__isMdiPageActive())
            self->__rebuildMdiEditFromBuffer();
    });
}

bool DisplayGCodeMDIWdg::__isMdiPageActive() const
{
    return stackedWidget->currentIndex() == 1;
}

void DisplayGCodeMDIWdg::__clearMdiEditOnly()
{
    plainTextEdit_MDI->clear();
}

// Serves both the button and the Return key. The checks run in order: without a controller or with
// a blank line nothing happens, then the field is emptied, and only a line that passes the
// remaining checks is sent.
void DisplayGCodeMDIWdg::on_btnTxtMain_MDI_Send_clicked()
{
    if (!machineController)
        return;
    const QString text = lineEdit_MDI_EnterCmd->text().trimmed();
    if (text.isEmpty())
        return;
    lineEdit_MDI_EnterCmd->clear();
    // Handled here and never sent to the machine, so it works without a connection too. Case and
    // outer spaces do not matter: " Clear " counts as well. The buffer is emptied along with the
    // edit, or the next rebuild would bring the log back.
    if (text.toLower() == QLatin1String("clear")) {
        mdiLogBuffer.clear();
        __clearMdiEditOnly();
        return;
    }
    if (!machineController->isConnected()) {
        appendMdiLog(tr("Not connected to machine!"), MdiError);
        return;
    }
    const std::string line = text.toUtf8().toStdString();
    if (MotionController* motion = machineController->motionController()) {
        // An empty answer means that the move is allowed; anything else is the reason, which goes
        // to the log as an error.
        const std::string refusal = mdiTravel.refusal(line, *motion);
        if (!refusal.empty()) {
            // The line stays for the user to mend.
            lineEdit_MDI_EnterCmd->setText(text);
            appendMdiLog(QString::fromStdString(refusal), MdiError);
            return;
        }
    }
    machineController->executeCommand(line, false);
}

// Shows plain text in the console's edit without entering it in mdiLogBuffer, so the next rebuild
// from the buffer replaces it.
void DisplayGCodeMDIWdg::setMDIText(const QString& text)
{
    mdiLines = text.split(QLatin1Char('\n'));
    __updateMDIPageDisplay();
}

void DisplayGCodeMDIWdg::appendMDIText(const QString& text)
{
    // Added text starts on a line of its own: "G0" followed by "X1" gives two lines, not "G0X1".
    mdiLines += text.split(QLatin1Char('\n'));
    __updateMDIPageDisplay();
}

// Accepts a file that is closed or already open; an open one is rewound, so the text is read from
// its start wherever the caller had stopped. A failure returns false before the shown text is
// touched.
bool DisplayGCodeMDIWdg::setMDITextFromFile(QFile& file)
{
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "无法打开文件:" << file.fileName() << "错误:" << file.errorString();
        return false;
    }
    if (!file.isReadable()) {
        qDebug() << "文件不可读:" << file.fileName();
        return false;
    }
    if (!file.seek(0)) {
        qDebug() << "无法重置文件指针:" << file.fileName();
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    if (file.openMode() == QIODevice::ReadOnly)
        file.close();
    setMDIText(text);
    return true;
}

void DisplayGCodeMDIWdg::__updateMDIPageDisplay()
{
    if (mdiLines.isEmpty()) {
        plainTextEdit_MDI->clear();
        return;
    }
    QString text;
    for (const QString& line : mdiLines)
        text += line + QLatin1Char('\n');
    plainTextEdit_MDI->setPlainText(text);
}

// Does the switching itself because setChecked() does not emit clicked, so the tab slots do not
// run. If the wanted page is already in front, the G-code branch does nothing and the console
// branch only schedules a rebuild.
void DisplayGCodeMDIWdg::setDisplayMode(int mode)
{
    if (mode == 1) {
        pushButton_MDI->setChecked(true);
        if (!__isMdiPageActive()) {
            stackedWidget->setCurrentIndex(1);
            __rebuildMdiEditFromBuffer();
        }
        scheduleRebuild(0);
        return;
    }
    pushButton_GCode->setChecked(true);
    if (stackedWidget->currentIndex() != 0) {
        stackedWidget->setCurrentIndex(0);
        __clearMdiEditOnly();
        __updateGCodePageDisplay();
    }
}

void DisplayGCodeMDIWdg::on_pushButton_GCode_clicked()
{
    stackedWidget->setCurrentIndex(0);
    // Only the view is emptied; the log stays in mdiLogBuffer for the next visit to the console.
    __clearMdiEditOnly();
    __updateGCodePageDisplay();
}

void DisplayGCodeMDIWdg::on_pushButton_MDI_clicked()
{
    stackedWidget->setCurrentIndex(1);
    __rebuildMdiEditFromBuffer();
    // The first rebuild may run before the newly shown page has its final size; this second one
    // follows when the event loop is reached again.
    scheduleRebuild(0);
}

// A double click on a console line selects the line and copies its command into the field for
// editing; nothing is sent until the user does so. A line without a command leaves the field as it
// was.
bool DisplayGCodeMDIWdg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == plainTextEdit_MDI->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTextCursor cursor = plainTextEdit_MDI->cursorForPosition(mouse->pos());
        cursor.select(QTextCursor::BlockUnderCursor);
        const QTextBlock block = cursor.block();
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        plainTextEdit_MDI->setTextCursor(whole);
        const QString command = mdilog::commandOfLine(block.text());
        if (!command.isEmpty()) {
            lineEdit_MDI_EnterCmd->setText(command);
            lineEdit_MDI_EnterCmd->setFocus();
        }
        // Consuming the event keeps the edit's own double click handling from replacing the line
        // selection with a single word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
