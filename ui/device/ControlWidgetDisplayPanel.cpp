#include "ui/device/ControlWidgetDisplayPanel.h"

#include "base/AppSettings.h"
#include "library/MaterialDataCtrl.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/core/ImageBounds.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/connection/WirelessPairingDialog.h"
#include "ui/device/storage/ThumbnailBlockProcessor.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QOpenGLContext>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

ControlWidgetDisplayPanel::ControlWidgetDisplayPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wgtControlPanel"));
    registerOperationRunConfig();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Left the preview with its filter buttons and slider, below it the
    // job's file and progress; right the text pages and console.
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    m_toolButton = new QPushButton(tr("Tools"), this);
    m_toolButton->setObjectName(QStringLiteral("pushButton_KnifeWorkSetting"));
    m_toolPathButton = new QPushButton(tr("Toolpaths"), this);
    m_toolPathButton->setObjectName(QStringLiteral("pushButton_ToolPathSetting"));
    m_toolButton->setEnabled(false);
    m_toolPathButton->setEnabled(false);
    top->addStretch();
    top->addWidget(m_statusReadOuts.buildStorageText(this));
    top->addWidget(m_statusReadOuts.buildStorageGauge(this));
    auto* camera = new QCheckBox(tr("Camera"), this);
    camera->setObjectName(QStringLiteral("radioButton_OpenCamera"));
    top->addWidget(camera);
    buildRecordingSwitch(top);
    top->addWidget(m_toolButton);
    top->addWidget(m_toolPathButton);
    left->addLayout(top);
    auto* viewArea = new QWidget(this);
    viewArea->setObjectName(QStringLiteral("widget_6"));
    viewArea->setMinimumSize(200, 200);
    m_glWidget = new GCodeGLWidget(viewArea);
    m_glWidget->setObjectName(QStringLiteral("gcodeGLWidget"));
    left->addWidget(viewArea, 1);
    initVideoSystem(viewArea, camera);
    buildProgressArea(left);
    buildRunArea(left);
    layout->addWidget(buildMainPages(left), 3);

    // Right the jog area over the text pages and console.
    auto* right = new QVBoxLayout;
    right->addWidget(m_statusReadOuts.buildTiles(this, this));
    right->addWidget(buildNavigationArea());
    right->addWidget(buildControlPages(), 1);
    layout->addLayout(right, 2);
    __setupValuePopups();
    __setupOperationDetailsDialogs();

    QMetaObject::connectSlotsByName(this);
    wireJobEnd();
    // The storage gauge follows every record, whoever else reads it.
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            [this](const CNCStatus& status) {
                m_statusReadOuts.showStorage(status);
                updateSwitchStatus(status.vacuum.autoVacuum, status.spindleFlag7,
                                   status.spindleFlag8, status.autoExtOut, status.spindleFlag10,
                                   status.statusE2 != 0);
            });
    connect(m_glWidget, &GCodeGLWidget::sigPreviewProgressChanged, this,
            &ControlWidgetDisplayPanel::updateProgressUI);
    connect(m_glWidget, &GCodeGLWidget::sigLoadFinished, this,
            [this](const QString& path, bool) { onPreviewLoadFinished(path); });
    connect(m_glWidget, &GCodeGLWidget::glReady, this, [this] {
        if (m_pendingGCodePath.isEmpty())
            return;
        const QString path = m_pendingGCodePath;
        m_pendingGCodePath.clear();
        QTimer::singleShot(0, this, [this, path] {
            if (m_glWidget->isGLInitialized() && m_glWidget->context() &&
                m_glWidget->context()->isValid())
                doLoadGCodeOnGL(path);
        });
    });
    updateUiState();
}

ControlWidgetDisplayPanel::~ControlWidgetDisplayPanel() = default;

void ControlWidgetDisplayPanel::initVideoSystem(QWidget* viewArea, QCheckBox* cameraToggle)
{
    m_video = new ControlPanelVideo(viewArea, m_glWidget, cameraToggle, this);
}

void ControlWidgetDisplayPanel::updateWindowLayout()
{
    m_video->updateWindowLayout();
}

void ControlWidgetDisplayPanel::closeVideo()
{
    m_video->closeVideo();
    // The link is gone and the next machine may be another: offsets typed
    // for this one's toolpath and a session held for its probing go too.
    if (m_taskManager) {
        m_taskManager->clearPathOriginProbeOffsetRecord();
        m_taskManager->clearSuspendedSession();
    }
    if (m_inMachiningTaskFlow)
        __exitMachiningTaskFlow();
    showMonitorAndConsole();
}

void ControlWidgetDisplayPanel::onShowVideo(bool showVideo)
{
    m_video->onShowVideo(showVideo);
}

void ControlWidgetDisplayPanel::setConnectAddress(std::string address)
{
    m_video->setConnectAddress(QString::fromStdString(address));
}

void ControlWidgetDisplayPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_video->updateWindowLayout();
}

void ControlWidgetDisplayPanel::setMachineController(MachineController* controller)
{
    m_machineController = controller;
    m_gcodeMdi->setMachineController(controller);
    m_video->setMachineController(controller);
    if (controller && !m_pairingDialog)
        m_pairingDialog = new WirelessPairingDialog(controller, this);
    if (controller) {
        connect(controller, &MachineController::connected, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        connect(controller, &MachineController::disconnected, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        // The start-up and the transfers hold the link while no status
        // record comes: their steps refresh the controls themselves.
        connect(controller, &MachineController::initSequenceProgress, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        connect(controller, &MachineController::initSequenceFinished, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        connect(controller, &MachineController::sigUploadChecksumStarting, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        connect(controller, &MachineController::sigTransferProgress, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
        connect(controller, &MachineController::sigTransferFinished, this,
                &ControlWidgetDisplayPanel::updateUiState, Qt::UniqueConnection);
    }
    updateUiState();
}

void ControlWidgetDisplayPanel::on_btnTxt_WpPairing_clicked()
{
    if (m_pairingDialog)
        ModalSeam::execDialog(*m_pairingDialog);
}

bool ControlWidgetDisplayPanel::isConnected() const
{
    return m_machineController && m_machineController->isConnected();
}

bool ControlWidgetDisplayPanel::hasFile() const
{
    return !CNCStateManager::getInstance().getStrSelectFilePath().empty() ||
           !m_selectLocalFilePath.isEmpty();
}

bool ControlWidgetDisplayPanel::processThumbnailBlock(const QString& path)
{
    return ThumbnailBlockProcessor::ProcessFile(path);
}

void ControlWidgetDisplayPanel::setOpenGLRenderingPaused(bool paused)
{
    m_glWidget->setOpenGLRenderingPaused(paused);
}

void ControlWidgetDisplayPanel::setSelectLocalFilePath(const QString& path)
{
    m_selectLocalFilePath = path;
    if (!path.isEmpty()) {
        m_nameLabel->setText(QFileInfo(path).fileName());
        m_gcodeMdi->updateGCodeFilePath(path);
    }
    // Start follows whether a file is selected.
    updateUiState();
}

void ControlWidgetDisplayPanel::on_btnOpenGCode_clicked()
{
    auto settings = AppSettings::openIni(AppSettings::configFile());
    QString start = settings->value(QStringLiteral("Project/previousOpenNC")).toString();
    if (start.isEmpty())
        start = settings->value(QStringLiteral("Project/previousExport")).toString();
    if (start.isEmpty())
        start = AppSettings::appDataDir() + QStringLiteral("/GCodes");
    const QString path =
        ModalSeam::getOpenFileName(this, tr("Select File"), start, tr("All files (*.*)"));
    if (path.isEmpty())
        return;
    settings->setValue(QStringLiteral("Project/previousOpenNC"), QFileInfo(path).absolutePath());
    if (path.endsWith(QLatin1String(".bwk"))) {
        emit sigOpenProject(path);
        return;
    }
    // The text test comes first: normalising the thumbnail block rewrites
    // the file, and a binary file must never be rewritten.
    bool opened = false;
    if (!isTextFileByContent(path, &opened)) {
        MyMessageBox::warning(nullptr, tr("Warning"),
                              opened ? tr("Only text-based NC/G-code files are supported.")
                                     : tr("Failed to open the file."),
                              QMessageBox::Ok);
        return;
    }
    if (!ThumbnailBlockProcessor::ProcessFile(path)) {
        MyMessageBox::warning(this, tr("Warning"), tr("Failed to process thumbnail block"),
                              QMessageBox::Ok);
        return;
    }
    if (loadGCode(path)) {
        // The local file is now the one a run uses.
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
        setSelectLocalFilePath(path);
    }
}

bool ControlWidgetDisplayPanel::isTextFileByContent(const QString& path, bool* opened)
{
    if (opened)
        *opened = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (opened)
        *opened = true;
    const QByteArray sample = file.read(4096);
    file.close();
    if (sample.isEmpty())
        return true;
    const auto* b = reinterpret_cast<const unsigned char*>(sample.constData());
    const int n = sample.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return true;
    if (n >= 4 && ((b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) ||
                   (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)))
        return true;
    if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE)))
        return true;
    int evenNuls = 0;
    int oddNuls = 0;
    bool printable = false;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        if (c == 0) {
            (i % 2 == 0 ? evenNuls : oddNuls)++;
        } else if (c >= 0x20) {
            printable = true;
        } else if ((c >= 0x07 && c <= 0x0D) || c == 0x1A || c == 0x1B) {
            continue;
        } else {
            return false;
        }
    }
    const int nuls = evenNuls + oddNuls;
    if (nuls == 0)
        return printable;
    return n % 2 == 0 && nuls >= 2 && 4 * nuls >= n && (evenNuls == 0 || oddNuls == 0) && printable;
}

bool ControlWidgetDisplayPanel::loadGCode(const QString& path)
{
    if (!m_glWidget || !QFileInfo::exists(path))
        return false;
    bool opened = false;
    if (!isTextFileByContent(path, &opened)) {
        MyMessageBox::warning(nullptr, tr("Warning"),
                              opened ? tr("Only text-based NC/G-code files are supported.")
                                     : tr("Failed to open the file."),
                              QMessageBox::Ok);
        return false;
    }
    qDebug() << "loadGCode";
    m_progressTracker.resetFromMapping({});
    m_elapsed.reset();
    m_progressRunStarted = false;
    if (m_glWidget->isGLInitialized() && m_glWidget->context() && m_glWidget->context()->isValid())
        return doLoadGCodeOnGL(path);
    m_pendingGCodePath = path;
    m_glWidget->show();
    m_glWidget->raise();
    m_glWidget->update();
    return true;
}

bool ControlWidgetDisplayPanel::doLoadGCodeOnGL(const QString& path)
{
    try {
        m_glWidget->setDebugCacheCuttingTime(true);
        m_gcodeMdi->setGCodeTextFromFile(path);
        m_awaitedLoad = path;
        m_loadVerdict.reset();
        m_glWidget->loadGcodeFile(path);
    } catch (const std::exception& error) {
        qWarning() << "loadGCode failed:" << error.what();
        m_awaitedLoad.clear();
        forgetFailedLoad();
        MyMessageBox::warning(this, tr("Warning"), tr("Failed to load G-code file."),
                              QMessageBox::Ok);
        return false;
    }
    if (m_loadVerdict)
        return *m_loadVerdict;
    // The preview reads an earlier file first: this one is judged when its
    // own load ends. A later load asked for meanwhile replaces this one,
    // which is then no longer the caller's to keep.
    return m_awaitedLoad == path;
}

void ControlWidgetDisplayPanel::onPreviewLoadFinished(const QString& path)
{
    // Only the load asked for last is judged; an earlier one it replaced
    // ends unseen.
    if (path != m_awaitedLoad)
        return;
    m_awaitedLoad.clear();
    m_loadVerdict = judgeLoadedGCode(path);
}

bool ControlWidgetDisplayPanel::judgeLoadedGCode(const QString& path)
{
    try {
        m_progressBar->setValue(0);
        m_progressValue->setText(QStringLiteral("0%"));
        m_elapsedTime->setText(QStringLiteral("0s"));
        m_remainingTime->setText(QStringLiteral("0m"));
        qDebug() << "m_glWidget" << m_glWidget << " count " << m_glWidget->getTotalLines();
        if (m_glWidget->getTotalLines() <= 0) {
            forgetFailedLoad();
            MyMessageBox::warning(this, tr("Warning"), tr("Failed to parse G-code file."),
                                  QMessageBox::Ok);
            return false;
        }
        refreshProgressMapping();
        qDebug() << "__doLoadGCodeOnGL"
                 << "load finished: " << path;
        showThumbnail(m_glWidget->getThumbnailBase64());
        m_glWidget->showAllPaths();
        m_nameLabel->setText(QFileInfo(path).fileName());
        m_playSlider->setValue(0);
        if (!m_knifeWorkSettingDlg) {
            m_knifeWorkSettingDlg = std::make_unique<KnifeWorkSettingDlg>(nullptr);
            m_toolPathSettingDlg = std::make_unique<KnifeWorkSettingDlg>(nullptr);
            for (KnifeWorkSettingDlg* dialog :
                 {m_knifeWorkSettingDlg.get(), m_toolPathSettingDlg.get()})
                connect(dialog, &KnifeWorkSettingDlg::sigSelectionChanged, this,
                        &ControlWidgetDisplayPanel::sltSelectionChanged);
        }
        const std::vector<std::int32_t> tools = m_glWidget->getDefinedTools();
        const std::vector<ToolPathInfo> toolPaths = m_glWidget->getDefinedToolPaths();
        m_toolButton->setEnabled(!tools.empty());
        m_toolPathButton->setEnabled(!toolPaths.empty());
        m_stockMaterialInfo = StockMaterialInfo();
        QMap<std::int32_t, ToolPathInfo> headerToolPaths;
        m_gcodeMdi->parseFirst100Lines(m_toolNames, headerToolPaths, m_stockMaterialInfo);
        lookUpMaterial();
        m_knifeWorkSettingDlg->setToolList(std::vector<int>(tools.begin(), tools.end()),
                                           m_toolNames);
        m_toolPathSettingDlg->setToolPathList(toolPaths, headerToolPaths);
        afterJobLoaded();
        return true;
    } catch (const std::exception& error) {
        qWarning() << "loadGCode failed:" << error.what();
        forgetFailedLoad();
        MyMessageBox::warning(this, tr("Warning"), tr("Failed to load G-code file."),
                              QMessageBox::Ok);
        return false;
    }
}

QImage ControlWidgetDisplayPanel::thumbnailImage(const QByteArray& base64)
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
    if (!ImageBounds::decode(QByteArray::fromBase64(base64), image, error)) {
        qWarning() << "Thumbnail ignored:" << error;
        return QImage();
    }
    return image;
}

void ControlWidgetDisplayPanel::showThumbnail(const QByteArray& base64)
{
    m_thumbnailLabel->clear();
    const QImage image = thumbnailImage(base64);
    if (image.isNull())
        return;
    m_thumbnailLabel->setPixmap(QPixmap::fromImage(
        image.scaled(m_thumbnailLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ControlWidgetDisplayPanel::forgetFailedLoad()
{
    // Start must never run a file other than the one shown: the broken
    // file leaves the view and no file stays selected.
    m_glWidget->clear();
    m_gcodeMdi->clearText();
    m_thumbnailLabel->clear();
    m_nameLabel->setText(tr("N/A"));
    m_selectLocalFilePath.clear();
    m_pendingGCodePath.clear();
    CNCStateManager::getInstance().setStrSelectFilePath(std::string());
    updateUiState();
}

void ControlWidgetDisplayPanel::lookUpMaterial()
{
    if (m_stockMaterialInfo.materialUuid.isEmpty())
        return;
    for (const MaterialInfo& material : MaterialDataCtrl::getInstance()->getLstMaterial()) {
        if (material.id != m_stockMaterialInfo.materialUuid)
            continue;
        m_stockMaterialInfo.materialPic = material.picture;
        if (material.metalDuty != 0)
            m_stockMaterialInfo.isMetal = true;
        return;
    }
}

void ControlWidgetDisplayPanel::sltSelectionChanged(QVector<int> ids,
                                                    KnifeWorkSettingDlg::DisplayMode mode)
{
    const std::vector<std::int32_t> chosen(ids.begin(), ids.end());
    if (mode == KnifeWorkSettingDlg::ToolPaths)
        m_glWidget->setDisplayToolPaths(chosen);
    else
        m_glWidget->setDisplayTool(chosen);
    m_glWidget->update();
}

void ControlWidgetDisplayPanel::showChoice(KnifeWorkSettingDlg* dialog, KnifeWorkSettingDlg* other,
                                           QPushButton* under)
{
    if (!dialog)
        return;
    // One kind of filter at a time: opening the other list shows all again.
    if (m_lastOpenedChoice == other && other)
        other->resetToAll();
    m_lastOpenedChoice = dialog;
    dialog->move(under->mapToGlobal(QPoint(0, under->height())));
    dialog->show();
    dialog->raise();
}

void ControlWidgetDisplayPanel::on_pushButton_KnifeWorkSetting_clicked()
{
    showChoice(m_knifeWorkSettingDlg.get(), m_toolPathSettingDlg.get(), m_toolButton);
}

void ControlWidgetDisplayPanel::on_pushButton_ToolPathSetting_clicked()
{
    showChoice(m_toolPathSettingDlg.get(), m_knifeWorkSettingDlg.get(), m_toolPathButton);
}
