/*
 * Takes a job file from the dialog or a caller into the preview, the text page, the thumbnail and
 * the stock record. A load passes the content test, waits for the preview's OpenGL context if
 * there is none yet, and is judged when the preview signals its end, which may happen inside the
 * load call or later. The awaited path and the stored verdict join those two moments. The
 * selection is held both in the state manager and in this object, and a load that fails to read or
 * parse empties both along with the view.
 */
#include "ui/device/PanelGCodeFile.h"

#include "base/AppSettings.h"
#include "library/MaterialDataCtrl.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/core/ImageBounds.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelJobProgress.h"
#include "ui/device/PanelPreviewPlayer.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/storage/ThumbnailBlockProcessor.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLContext>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

QString fileText(const char* source)
{
    return ControlWidgetDisplayPanel::tr(source);
}

// The context pointer may be null, so it is tested before isValid() is asked of it.
bool contextReady(GCodeGLWidget* preview)
{
    return preview->isGLInitialized() && preview->context() && preview->context()->isValid();
}

} // namespace

PanelGCodeFile::PanelGCodeFile(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                               const ControlPanelParts& parts)
    : QObject(panel), m_panel(panel), m_form(form), m_parts(parts)
{
    GCodeGLWidget* preview = form.preview;
    connect(preview, &GCodeGLWidget::sigLoadFinished, this,
            [this](const QString& path, bool) { onPreviewLoadFinished(path); });
    connect(preview, &GCodeGLWidget::glReady, this, [this, preview] {
        if (m_pendingPath.isEmpty())
            return;
        const QString path = m_pendingPath;
        // Emptied before the load is queued, so a further glReady does not load the same file
        // twice.
        m_pendingPath.clear();
        // The zero timer lets the glReady emission return before the load runs. The caller of
        // load() already got true, so a failure here shows through the message box and the cleared
        // selection.
        QTimer::singleShot(0, this, [this, preview, path] {
            if (contextReady(preview))
                loadOnGL(path);
        });
    });
}

bool PanelGCodeFile::hasFile() const
{
    // Either path is enough: openByDialog() empties the state manager's and sets the local one.
    return !CNCStateManager::getInstance().getStrSelectFilePath().empty() ||
           !m_selectedPath.isEmpty();
}

void PanelGCodeFile::setSelectedPath(const QString& path)
{
    // An empty path drops the selection but leaves the shown name and text as they are.
    m_selectedPath = path;
    if (!path.isEmpty()) {
        m_form.name->setText(QFileInfo(path).fileName());
        m_form.gcodeText->updateGCodeFilePath(path);
    }
    // Start follows whether a file is selected.
    m_panel->updateUiState();
}

bool PanelGCodeFile::acceptText(const QString& path)
{
    bool opened = false;
    if (isTextFileByContent(path, &opened))
        return true;
    MyMessageBox::warning(nullptr, fileText("Warning"),
                          opened ? fileText("Only text-based NC/G-code files are supported.")
                                 : fileText("Failed to open the file."),
                          QMessageBox::Ok);
    return false;
}

void PanelGCodeFile::openByDialog()
{
    auto settings = AppSettings::openIni(AppSettings::configFile());
    QString start = settings->value(QStringLiteral("Project/previousOpenNC")).toString();
    if (start.isEmpty())
        start = settings->value(QStringLiteral("Project/previousExport")).toString();
    if (start.isEmpty())
        start = AppSettings::appDataDir() + QStringLiteral("/GCodes");
    const QString path = ModalSeam::getOpenFileName(m_panel, fileText("Select File"), start,
                                                    fileText("All files (*.*)"));
    if (path.isEmpty())
        return;
    // Stored before the file is tested, so a refused file also sets the folder the next dialog
    // starts in.
    settings->setValue(QStringLiteral("Project/previousOpenNC"), QFileInfo(path).absolutePath());
    if (path.endsWith(QLatin1String(".bwk"))) {
        emit m_panel->sigOpenProject(path);
        return;
    }
    // The text test comes first: normalising the thumbnail block rewrites
    // the file, and a binary file must never be rewritten.
    if (!acceptText(path))
        return;
    // Runs before the load, so the preview and the text page read the file in its normalised form.
    if (!ThumbnailBlockProcessor::ProcessFile(path)) {
        MyMessageBox::warning(m_panel, fileText("Warning"),
                              fileText("Failed to process thumbnail block"), QMessageBox::Ok);
        return;
    }
    // True may also mean that the load is deferred or still awaited. If it fails later,
    // forgetFailedLoad() takes back the selection made here.
    if (load(path)) {
        // The local file is now the one a run uses.
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
        setSelectedPath(path);
    }
}

qint64 PanelGCodeFile::countLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream stream(&file);
    qint64 lines = 0;
    // A last line without a newline counts, and a closing newline adds none: "a\nb" and "a\nb\n"
    // both give 2.
    while (!stream.atEnd()) {
        stream.readLine();
        ++lines;
    }
    m_totalFileLines = lines;
    return lines;
}

bool PanelGCodeFile::isTextFileByContent(const QString& path, bool* opened)
{
    if (opened)
        *opened = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (opened)
        *opened = true;
    // Only these first bytes are judged; the rest of a longer file has no say.
    const QByteArray sample = file.read(4096);
    file.close();
    // An empty file passes as text; judgeLoaded() refuses it if the preview finds no lines.
    if (sample.isEmpty())
        return true;
    const auto* b = reinterpret_cast<const unsigned char*>(sample.constData());
    const int n = sample.size();
    // A byte order mark settles the matter without a look at the bytes after it: UTF-8 here, then
    // UTF-32 and UTF-16 in either byte order.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return true;
    if (n >= 4 && ((b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) ||
                   (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)))
        return true;
    if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE)))
        return true;
    // These serve UTF-16 without a mark, where plain ASCII text has its zero bytes all at even or
    // all at odd positions. "G1" in little endian is 47 00 31 00, which gives evenNuls 0 and
    // oddNuls 2.
    int evenNuls = 0;
    int oddNuls = 0;
    bool printable = false;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        if (c == 0) {
            (i % 2 == 0 ? evenNuls : oddNuls)++;
        } else if (c >= 0x20) {
            // Bytes from 0x80 up count as printable too, so comments in a national code page do
            // not make a file binary.
            printable = true;
        } else if ((c >= 0x07 && c <= 0x0D) || c == 0x1A || c == 0x1B) {
            // Bell to carriage return, Ctrl-Z and Escape are tolerated but do not make the text
            // printable.
            continue;
        } else {
            return false;
        }
    }
    const int nuls = evenNuls + oddNuls;
    // Without zero bytes one printable byte is needed, so a sample of line breaks alone is
    // refused.
    if (nuls == 0)
        return printable;
    // At least a quarter of the bytes must be zero, all on one side. The four bytes of "G1" pass
    // with 4 * 2 >= 4, while 10 zeros in 100 bytes fail with 40 < 100.
    return n % 2 == 0 && nuls >= 2 && 4 * nuls >= n && (evenNuls == 0 || oddNuls == 0) && printable;
}

bool PanelGCodeFile::load(const QString& path)
{
    GCodeGLWidget* preview = m_form.preview;
    if (!preview || !QFileInfo::exists(path))
        return false;
    if (!acceptText(path))
        return false;
    qDebug() << "loadGCode";
    // Also marks no run as started, which lets refreshMapping() show the new file's whole time as
    // remaining.
    m_parts.progress->forgetRun();
    if (contextReady(preview))
        return loadOnGL(path);
    // One path is held, so a second load before the context exists replaces the first.
    m_pendingPath = path;
    preview->show();
    preview->raise();
    preview->update();
    return true;
}

bool PanelGCodeFile::loadOnGL(const QString& path)
{
    try {
        m_form.preview->setDebugCacheCuttingTime(true);
        m_form.gcodeText->setGCodeTextFromFile(path);
        // Path and verdict are set before the preview is called, because its finished signal may
        // come within that call and is matched against them.
        m_awaitedLoad = path;
        m_verdict.reset();
        m_form.preview->loadGcodeFile(path);
    } catch (const std::exception& error) {
        qWarning() << "loadGCode failed:" << error.what();
        // A finished signal that still arrives for this path is then ignored.
        m_awaitedLoad.clear();
        forgetFailedLoad();
        MyMessageBox::warning(m_panel, fileText("Warning"), fileText("Failed to load G-code file."),
                              QMessageBox::Ok);
        return false;
    }
    // Set only if the load ended inside the call above; otherwise the result is still open.
    if (m_verdict)
        return *m_verdict;
    // The preview reads an earlier file first: this one is judged when its
    // own load ends. A later load asked for meanwhile replaces this one,
    // which is then no longer the caller's to keep.
    return m_awaitedLoad == path;
}

void PanelGCodeFile::onPreviewLoadFinished(const QString& path)
{
    // Only the load asked for last is judged; an earlier one it replaced
    // ends unseen.
    if (path != m_awaitedLoad)
        return;
    // Cleared before judging, since a message box there can let other events run: a repeated
    // signal is ignored, and a load begun meanwhile keeps its own awaited path.
    m_awaitedLoad.clear();
    m_verdict = judgeLoaded(path);
}

bool PanelGCodeFile::judgeLoaded(const QString& path)
{
    GCodeGLWidget* preview = m_form.preview;
    // This runs from a signal handler, and an exception must not escape into Qt's signal delivery.
    try {
        m_parts.progress->showIdle();
        qDebug() << "m_glWidget" << preview << " count " << preview->getTotalLines();
        if (preview->getTotalLines() <= 0) {
            // A program the reader refused says where and why: a program
            // from another post may use a word the preview cannot follow.
            const QString reason = preview->lastLoadError();
            // The reason is copied first because this clears the preview it came from.
            forgetFailedLoad();
            MyMessageBox::warning(m_panel, fileText("Warning"),
                                  fileText("Failed to parse G-code file.") +
                                      (reason.isEmpty() ? QString() : "\n" + reason),
                                  QMessageBox::Ok);
            return false;
        }
        m_parts.progress->refreshMapping();
        qDebug() << "__doLoadGCodeOnGL"
                 << "load finished: " << path;
        showThumbnail(preview->getThumbnailBase64());
        preview->showAllPaths();
        m_form.name->setText(QFileInfo(path).fileName());
        m_form.playSlider->setValue(0);
        // Starts afresh, so a value this header lacks is not inherited from the previous file.
        m_stock = StockMaterialInfo();
        // The marking test below checks for an empty map first, because all_of is true for an
        // empty range.
        QMap<std::int32_t, ToolPathInfo> headerToolPaths;
        m_form.gcodeText->parseFirst100Lines(m_toolNames, headerToolPaths, m_stock);
        // A job of laser toolpaths alone (no cutter: tool 0) burns where
        // its moves go, so its area past the stock is marked.
        m_form.machineDiagram->setPastStockMarked(
            !headerToolPaths.isEmpty() &&
            std::all_of(headerToolPaths.cbegin(), headerToolPaths.cend(),
                        [](const ToolPathInfo& path) { return path.toolNumber == 0; }));
        // Needs the material id that the header parse has just filled in.
        lookUpMaterial();
        m_parts.player->fillFilters(m_toolNames, headerToolPaths);
        // Comes last, when the tools, stock and filters are already this file's.
        m_parts.taskFlow->afterJobLoaded();
        return true;
    } catch (const std::exception& error) {
        qWarning() << "loadGCode failed:" << error.what();
        forgetFailedLoad();
        MyMessageBox::warning(m_panel, fileText("Warning"), fileText("Failed to load G-code file."),
                              QMessageBox::Ok);
        return false;
    }
}

QImage PanelGCodeFile::thumbnailImage(const QByteArray& base64)
{
    if (base64.isEmpty())
        return QImage();
    // The block comes from the file: an oversized one is not even decoded
    // from Base64, and the picture's declared size is checked before its
    // pixels are.
    if (base64.size() > kMaxThumbnailBase64Bytes) {
        qWarning() << "Thumbnail ignored: its Base64 block holds" << base64.size() << "bytes";
        return QImage();
    }
    QImage image;
    QString error;
    // A block at the size limit of 8388608 characters decodes to at most 6291456 bytes.
    // fromBase64() skips characters outside its alphabet, so damaged text is left for the picture
    // decoder to refuse.
    if (!ImageBounds::decode(QByteArray::fromBase64(base64), image, error)) {
        qWarning() << "Thumbnail ignored:" << error;
        return QImage();
    }
    return image;
}

void PanelGCodeFile::showThumbnail(const QByteArray& base64)
{
    QLabel* label = m_form.thumbnail;
    // Cleared first, so a file without a usable picture does not keep the previous one's.
    label->clear();
    const QImage image = thumbnailImage(base64);
    if (image.isNull())
        return;
    label->setPixmap(QPixmap::fromImage(
        image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PanelGCodeFile::forgetFailedLoad()
{
    // Start must never run a file other than the one shown: the broken
    // file leaves the view and no file stays selected.
    m_form.preview->clear();
    m_form.gcodeText->clearText();
    m_form.thumbnail->clear();
    m_form.name->setText(fileText("N/A"));
    m_selectedPath.clear();
    // Otherwise a later glReady would still load the path that was waiting.
    m_pendingPath.clear();
    CNCStateManager::getInstance().setStrSelectFilePath(std::string());
    // Follows the clearing of both paths, so hasFile() is already false when the controls are
    // refreshed.
    m_panel->updateUiState();
}

void PanelGCodeFile::lookUpMaterial()
{
    if (m_stock.materialUuid.isEmpty())
        return;
    for (const MaterialInfo& material : MaterialDataCtrl::getInstance()->getLstMaterial()) {
        if (material.id != m_stock.materialUuid)
            continue;
        m_stock.materialPic = material.picture;
        // Only ever raises the flag: a duty of 0 leaves what the header parse set.
        if (material.metalDuty != 0)
            m_stock.isMetal = true;
        return;
    }
}
