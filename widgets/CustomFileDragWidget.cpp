/*
 * Every route, a click or a drop, ends in processFiles, which splits the paths by suffix, reports
 * the refused ones and publishes the rest. The stored setting links one round to the next:
 * processFiles writes it and selectFiles derives the dialog's starting path from it.
 */
#include "widgets/CustomFileDragWidget.h"
#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "widgets/ModalSeam.h"
#include "widgets/RefusedFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {
const char* const previousOpenModelKey = "Project/previousOpenModel";
} // namespace

CustomFileDragWidget::CustomFileDragWidget(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(tr("Select File"));
    setAcceptDrops(true);
    setContentsMargins(0, 0, 0, 0);
}

void CustomFileDragWidget::setFilter(DragFileType kind)
{
    m_filter = kind;
}

void CustomFileDragWidget::setCurrentPath(QString path)
{
    m_currentPath = path;
}

QString CustomFileDragWidget::getFilterString(DragFileType kind)
{
    if (kind == Pcb) {
        // Built from the same list isFileAllowed checks, so the dialog offers what the check
        // accepts: "gbr" becomes "*.gbr".
        QStringList patterns;
        for (const QString& ext : DragFileTypes::supportedExtensions(Pcb))
            patterns << "*." + ext;
        return tr("PCB / Gerber / Drill / ZIP (%1)").arg(patterns.join(' '));
    }
    // The text is looked up at run time as a UTF-8 key; the temporary byte array lives until tr
    // returns.
    return tr(DragFileTypes::filterText(kind).toUtf8().constData());
}

QStringList CustomFileDragWidget::getSupportedExtensions(DragFileType kind)
{
    return DragFileTypes::supportedExtensions(kind);
}

bool CustomFileDragWidget::isFileAllowed(const QString& path)
{
    // Only the part after the last dot counts, in lower case: "top.v2.GBR" is tested as "gbr". The
    // file's content is not read.
    return DragFileTypes::supportedExtensions(m_filter).contains(
        QFileInfo(path).suffix().toLower());
}

void CustomFileDragWidget::processFiles(const QStringList& paths)
{
    // Each call replaces the previous result, so an empty list also empties acceptedFiles().
    m_files.clear();
    QStringList refused;
    for (const QString& path : paths)
        (isFileAllowed(path) ? m_files : refused).append(path);
    // Comes before the early return so that refusals are reported even when no file was accepted.
    RefusedFiles::tell(this, refused, getFilterString(m_filter));
    if (m_files.isEmpty())
        return;
    AppSettings::openConfig()->setValue(previousOpenModelKey,
                                        QFileInfo(m_files.last()).absoluteFilePath());
    emit sigFilterStrings(m_files);
}

void CustomFileDragWidget::selectFiles()
{
    m_currentPath = filedialogstart::startPath(
        AppSettings::openConfig()->value(previousOpenModelKey).toString());
    const QStringList chosen = ModalSeam::getOpenFileNames(this, tr("Select File"), m_currentPath,
                                                           getFilterString(m_filter));
    processFiles(chosen);
}

void CustomFileDragWidget::mousePressEvent(QMouseEvent*)
{
    selectFiles();
}

void CustomFileDragWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL lets the drag in; file kinds are checked only after the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CustomFileDragWidget::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Other URLs are skipped here and so never count as refused files.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    processFiles(paths);
}
