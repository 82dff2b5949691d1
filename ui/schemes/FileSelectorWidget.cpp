/*
 * Gathers file paths from the drop area into one list without duplicates and mirrors them as rows
 * in a scroll area. Paths arrive in sltFileLists, which updates m_files, creates rows for the new
 * ones and resizes the area; a row's remove signal undoes this for one file. OK emits m_files and
 * closes. Closing discards the rows but keeps m_files, so getFileLists still answers afterwards;
 * customShow is what empties the list, and a reopened window should go through it to keep rows and
 * list in step.
 */
#include "ui/schemes/FileSelectorWidget.h"

#include "base/AppSettings.h"
#include "ui/schemes/FileSelectorItem.h"
#include "widgets/CustomFileDragWidget.h"
#include "widgets/MyMessageBox.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Settings key of the last file taken in: __updatePath writes it and setModeSelectorType reads it.
const char* const kLastModelKey = "Project/previousOpenModel";
// Height granted per row: a row of 50 and its spacing of 15 need 65.
constexpr int kRowAreaStep = 70;
constexpr int kRowAreaMost = 280;

QLabel* dropLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

FileSelectorWidget::FileSelectorWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileSelectorWidget"));
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("Add Files"));
    setFixedSize(874, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 14);
    layout->setSpacing(15);

    m_drop = new CustomFileDragWidget(this);
    m_drop->setObjectName(QStringLiteral("customFileDragWgt"));
    auto* dropLayout = new QVBoxLayout(m_drop);
    auto* label0 = dropLabel(QString(), "label_0", m_drop);
    label0->setFixedHeight(80);
    dropLayout->addWidget(label0);
    dropLayout->addWidget(
        dropLabel(tr("Click to load or drag and drop the model file"), "label_1", m_drop));
    m_label2 = dropLabel(tr("Select one or more files"), "label_2", m_drop);
    dropLayout->addWidget(m_label2);
    layout->addWidget(m_drop, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(m_scroll);
    rows->setObjectName(QStringLiteral("scrollAreaWidget"));
    m_rowLayout = new QVBoxLayout(rows);
    m_rowLayout->setSpacing(15);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setAlignment(Qt::AlignTop);
    // The layout is already on the container here, as QScrollArea needs it to be before setWidget
    // for the content to show.
    m_scroll->setWidget(rows);
    // Stays hidden until __updateBottomHeight finds at least one row.
    m_scroll->hide();
    layout->addWidget(m_scroll);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnMainOK"));
    ok->setFixedSize(97, 32);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    m_files.clear();
    connect(m_drop, &CustomFileDragWidget::sigFilterStrings, this,
            &FileSelectorWidget::sltFileLists);
    // Connects btnMainOK to on_btnMainOK_clicked through its object name, so it has to follow the
    // creation of the button.
    QMetaObject::connectSlotsByName(this);
}

FileSelectorWidget::~FileSelectorWidget() = default;

void FileSelectorWidget::setModeSelectorType(const ModeSelectorType& type)
{
    DragFileType kind = AllFiles;
    switch (type) {
    case ModeSelectorType::Mode2DVector:
    case ModeSelectorType::ModeLaser:
        kind = ImageVector;
        break;
    case ModeSelectorType::Mode3DModel:
        kind = Step;
        break;
    case ModeSelectorType::ModePCB:
        kind = Pcb;
        break;
    case ModeSelectorType::Mode3AxisRelief:
    case ModeSelectorType::Mode4AxisRotary:
        kind = Cad;
        break;
    default:
        // Reached by the two custom modes, which accept files of every kind.
        kind = AllFiles;
        break;
    }
    setFilter(kind);
    // The folder of the last file: all up to and with the last "/", so a
    // file name that recurs in its own path leaves the path whole.
    const QString last = AppSettings::openConfig()->value(QLatin1String(kLastModelKey)).toString();
    // "C:/jobs/part.stl" has its last slash at index 7, so the first 8 characters, "C:/jobs/", are
    // kept. Without a slash the index is -1 and the path is empty. Looking for "/" works on
    // Windows too, because __updatePath stores a QFileInfo path, which uses that separator.
    const int slash = last.lastIndexOf(QLatin1Char('/'));
    setCurrentPath(slash < 0 ? QString() : last.left(slash + 1));
}

void FileSelectorWidget::setFilter(DragFileType filter)
{
    m_drop->setFilter(filter);
}

void FileSelectorWidget::setCurrentPath(QString path)
{
    m_drop->setCurrentPath(path);
}

bool FileSelectorWidget::hasStlObjFiles(const QStringList& files)
{
    // Judges by name alone and stops at the first match; an empty list gives false.
    for (const QString& file : files)
        if (file.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive) ||
            file.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive))
            return true;
    return false;
}

void FileSelectorWidget::customShow()
{
    m_files.clear();
    m_okDone = false;
    // Undoes the disabling done by OK, which would otherwise leave the drop area dead in the next
    // showing.
    m_drop->setEnabled(true);
    show();
}

QString FileSelectorWidget::__formatFileSize(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 B");
    static const char* const units[] = {"", "K", "M", "G", "T", "P"};
    double value = static_cast<double>(bytes);
    int step = 0;
    // 1572864 bytes are divided twice, to 1536 and then 1.5, giving "1.50 M". The bound of 5 keeps
    // the index inside the table, so the largest qint64 comes out as "8192.00 P".
    while (value >= 1024.0 && step < 5) {
        value /= 1024.0;
        ++step;
    }
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[step]);
}

void FileSelectorWidget::__visbleLabel2()
{
    QString text;
    for (const QString& file : m_files)
        text += QLatin1Char('\n') + file;
    m_label2->setText(text);
}

void FileSelectorWidget::__updatePath(const QStringList& files)
{
    // An empty batch leaves the stored path alone, and last() must not be called on an empty list.
    if (files.isEmpty())
        return;
    const QString last = QFileInfo(files.last()).absoluteFilePath();
    AppSettings::openConfig()->setValue(QLatin1String(kLastModelKey), last);
    m_drop->setCurrentPath(last);
}

void FileSelectorWidget::sltFileLists(const QStringList& files)
{
    __updatePath(files);
    if (m_files.isEmpty()) {
        m_files = files;
        m_files.removeDuplicates();
        m_added = m_files;
    } else {
        // With a and b listed, a batch of b and c makes a, b, b, c, then a, b, c; only c was not
        // there before, so only c gets a row. Paths are compared as plain strings, so two
        // spellings of one file count as two.
        m_before = m_files;
        m_files.append(files);
        m_files.removeDuplicates();
        m_added.clear();
        for (const QString& file : m_files)
            if (!m_before.contains(file))
                m_added << file;
    }
    __createSelectorItems(m_added);
    __updateBottomHeight();
    m_added.clear();
}

void FileSelectorWidget::__createSelectorItems(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // A file that does not exist still gets a row, with the size "0 B".
        const QString size = __formatFileSize(file.exists() ? file.size() : 0);
        auto* row = new FileSelectorItem(m_scroll->widget());
        connect(row, &FileSelectorItem::sigRemoveClicked, this, &FileSelectorWidget::sltRemoveItem);
        row->setContents(path, size);
        m_rows.append(row);
        m_rowLayout->addWidget(row);
        row->show();
    }
}

void FileSelectorWidget::__updateBottomHeight()
{
    if (m_rows.isEmpty()) {
        m_scroll->hide();
        return;
    }
    m_scroll->show();
    // Half of the fixed 680 is 340, so the cap of 280 decides: one row gives 70, three give 210,
    // four or more give 280. Four rows need 4 * 50 + 3 * 15 = 245 and fit; a fifth makes the area
    // scroll.
    const int wanted = qMin(qMin(height() / 2, kRowAreaStep * m_rows.size()), kRowAreaMost);
    m_scroll->setMinimumHeight(wanted);
    m_scroll->setMaximumHeight(wanted);
    m_scroll->widget()->updateGeometry();
    m_scroll->updateGeometry();
}

void FileSelectorWidget::sltRemoveItem(FileSelectorItem* item)
{
    // A row no longer in m_rows is ignored, so a repeated signal cannot remove a path twice.
    if (m_rows.removeOne(item)) {
        m_rowLayout->removeWidget(item);
        item->hide();
        // Deferred, because this slot runs inside the click of the row's own button, and deleting
        // the row at once would destroy the sender in mid-signal.
        item->deleteLater();
        m_files.removeOne(item->getFilePath());
    }
    __updateBottomHeight();
}

void FileSelectorWidget::on_btnMainOK_clicked()
{
    if (m_files.isEmpty()) {
        MyMessageBox::information(this, tr("Tips"), tr("Has no Select Files!"), QMessageBox::Ok,
                                  QMessageBox::Ok);
        return;
    }
    if (m_okDone) {
        qDebug() << "# on_btnOK_clicked isClicked : "
                 << "true";
        return;
    }
    // Set before the emit, so a second click during a receiver's nested event loop is stopped
    // above. The list goes out before close, whose handler removes the rows.
    m_okDone = true;
    m_drop->setEnabled(false);
    emit sigFileSelectorWidgetStringList(m_files);
    close();
}

void FileSelectorWidget::removeAllRows()
{
    for (FileSelectorItem* row : m_rows) {
        m_rowLayout->removeWidget(row);
        // Hidden now because deleteLater frees the row only once control is back in the event
        // loop.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
}

void FileSelectorWidget::closeEvent(QCloseEvent* event)
{
    // Runs for the title-bar close as well as for OK. The rows go first, so the height update sees
    // an empty list and hides the area.
    removeAllRows();
    __updateBottomHeight();
    event->accept();
}
