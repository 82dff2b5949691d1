// The simulation preview on the Design page: the floating playback bar, the
// preview's entry and exit, and the two polls of the preview (its loading,
// then its progress while playing). The simulation runs on the preview's
// own thread; the page only polls it from the user-interface thread.
#include "CutterPathDesignArea.h"

#include "Camera.h"
#include "Chamfer3DPath.h"
#include "Contour3DPath.h"
#include "CutterPathDesignAreaForm.h"
#include "Graphics.h"
#include "Interaction.h"
#include "LanguageManager.h"
#include "MenuListWidget.h"
#include "Mesh.h"
#include "MyMessageBox.h"
#include "PcbPreviewMaterial.h"
#include "PreviewFacade.h"
#include "PreviewWidget.h"
#include "ProjectManager.h"
#include "Scene.h"
#include "WorkspaceServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPreviewPage = 4;
constexpr int kOperationListPage = 2;
constexpr int kSliderMaximum = 1000;
constexpr int kLoadPollMs = 50;
constexpr int kProgressPollMs = 100;
constexpr int kLoadStatePreparingTool = 3;
constexpr int kLoadStateReady = 4;
constexpr int kLoadStateFailed = 5;
constexpr int kTriDexelBackend = 1;
// Speed button ids 0 to 3 and the preview's levels (level 1 has no button).
constexpr int kSpeedLevels[] = {0, 2, 3, 4};

// Operation kinds whose toolpaths are cut from flat drawings.
bool isFlatKind(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::LaserImage:
    case PathType::LaserVector:
    case PathType::VCarve:
    case PathType::Thread2D:
    case PathType::Chamfer2D:
        return true;
    default:
        return false;
    }
}

bool meshOrAncestorIn(Mesh* mesh, const std::unordered_set<std::string>& ids)
{
    for (; mesh; mesh = mesh->parent)
        if (ids.count(mesh->uuid))
            return true;
    return false;
}

} // namespace

void CutterPathDesignArea::setPreviewPlayIcon(QPushButton* button, const QString& state)
{
    if (!button)
        return;
    button->setIcon(QIcon(state == QLatin1String("pause")
                              ? QStringLiteral(":/images/ControlImage/preview_pause.svg")
                              : QStringLiteral(":/images/ControlImage/preview_play.svg")));
    button->setIconSize(QSize(16, 16));
}

void CutterPathDesignArea::setPreviewFacadeSource(PreviewFacadeSource source)
{
    m_previewFacadeSource = std::move(source);
}

PreviewFacade* CutterPathDesignArea::__previewFacade()
{
    if (m_previewFacadeSource)
        return m_previewFacadeSource();
    cutsim::DexelVisualizer* visualizer = WorkspaceServices::get().preview();
    if (visualizer != m_pDexelForAdapter) {
        m_pDexelAdapter = makeDexelPreviewFacade(visualizer);
        m_pDexelForAdapter = visualizer;
    }
    return m_pDexelAdapter.get();
}

void CutterPathDesignArea::__initPreviewControl()
{
    m_pPreviewCtrlWgt = new QWidget(this);
    m_pPreviewCtrlWgt->setObjectName(QStringLiteral("previewCtrlPlayWgt"));
    m_pPreviewCtrlWgt->setAttribute(Qt::WA_StyledBackground, true);
    m_pPreviewCtrlWgt->setFixedHeight(48);
    auto* bar = new QHBoxLayout(m_pPreviewCtrlWgt);
    bar->setSpacing(12);
    bar->setContentsMargins(10, 10, 10, 10);
    bar->setAlignment(Qt::AlignVCenter);

    m_pPreviewPlaybackWgt = new QWidget(m_pPreviewCtrlWgt);
    m_pPreviewPlaybackWgt->setObjectName(QStringLiteral("previewPlaybackWgt"));
    auto* playback = new QHBoxLayout(m_pPreviewPlaybackWgt);
    playback->setSpacing(12);
    playback->setContentsMargins(0, 0, 0, 0);
    playback->setAlignment(Qt::AlignVCenter);
    bar->addWidget(m_pPreviewPlaybackWgt, 1);

    m_pPreviewPlayButton = new QPushButton(m_pPreviewPlaybackWgt);
    m_pPreviewPlayButton->setObjectName(QStringLiteral("btnPreviewPlayOrStop"));
    m_pPreviewPlayButton->setFixedSize(28, 28);
    m_pPreviewPlayButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pPreviewPlayButton->setFlat(true);
    setPreviewPlayIcon(m_pPreviewPlayButton, QStringLiteral("play"));
    playback->addWidget(m_pPreviewPlayButton, 0, Qt::AlignVCenter);

    m_pPreviewSlider = new QSlider(Qt::Horizontal, m_pPreviewPlaybackWgt);
    m_pPreviewSlider->setObjectName(QStringLiteral("sliderPreview"));
    m_pPreviewSlider->setRange(0, kSliderMaximum);
    m_pPreviewSlider->setValue(0);
    m_pPreviewSlider->setFixedHeight(16);
    playback->addWidget(m_pPreviewSlider, 1, Qt::AlignVCenter);

    auto* speeds = new QWidget(m_pPreviewPlaybackWgt);
    speeds->setObjectName(QStringLiteral("previewSpeedBtnGroup"));
    speeds->setAttribute(Qt::WA_StyledBackground, true);
    speeds->setFixedSize(134, 28);
    auto* speedLayout = new QHBoxLayout(speeds);
    speedLayout->setSpacing(3);
    speedLayout->setContentsMargins(3, 3, 3, 3);
    speedLayout->setAlignment(Qt::AlignCenter);
    m_pPreviewSpeedGroup = new QButtonGroup(speeds);
    m_pPreviewSpeedGroup->setExclusive(true);
    const char* const texts[] = {"1x", "5x", "10x", "20x"};
    for (int id = 0; id < 4; ++id) {
        auto* button = new QPushButton(QString::fromLatin1(texts[id]), speeds);
        button->setObjectName(QString::fromLatin1(texts[id]));
        button->setCheckable(true);
        button->setFlat(true);
        button->setProperty("previewSpeedBtn", true);
        button->setFixedHeight(22);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setChecked(id == 0);
        m_pPreviewSpeedGroup->addButton(button, id);
        speedLayout->addWidget(button);
    }
    playback->addWidget(speeds, 0, Qt::AlignVCenter);

    m_pPreviewLoadingWgt = new QWidget(m_pPreviewCtrlWgt);
    m_pPreviewLoadingWgt->setObjectName(QStringLiteral("previewLoadingWgt"));
    auto* loading = new QHBoxLayout(m_pPreviewLoadingWgt);
    loading->setSpacing(12);
    loading->setContentsMargins(0, 0, 0, 0);
    m_pPreviewLoadingLabel = new QLabel(tr("Preparing simulation..."), m_pPreviewLoadingWgt);
    m_pPreviewLoadingLabel->setObjectName(QStringLiteral("labelPreviewLoading"));
    auto* busy = new QProgressBar(m_pPreviewLoadingWgt);
    busy->setObjectName(QStringLiteral("progressPreviewLoading"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(160, 8);
    loading->addStretch();
    loading->addWidget(m_pPreviewLoadingLabel);
    loading->addWidget(busy);
    loading->addStretch();
    bar->addWidget(m_pPreviewLoadingWgt, 1);

    m_pPreviewPlaybackWgt->hide();
    m_pPreviewLoadingWgt->hide();
    m_pPreviewCtrlWgt->raise();
    m_pPreviewCtrlWgt->setEnabled(true);
    m_pPreviewCtrlWgt->hide();
    __updatePreviewCtrlPosition();

    m_pPreviewPrepareTimer->setInterval(kLoadPollMs);
    connect(m_pPreviewPrepareTimer, &QTimer::timeout, this,
            &CutterPathDesignArea::__onPreviewLoadPoll);
    connect(m_pPreviewPlayButton, &QPushButton::clicked, this,
            &CutterPathDesignArea::__onPreviewPlayToggle);
    connect(m_pPreviewPlayTimer, &QTimer::timeout, this,
            &CutterPathDesignArea::__onPreviewProgressTick);
    connect(m_pPreviewSlider, &QSlider::sliderMoved, this, &CutterPathDesignArea::__onPreviewSeek);
    connect(m_pPreviewSpeedGroup, &QButtonGroup::idClicked, this,
            &CutterPathDesignArea::__onPreviewSpeedSelected);

    PreviewWidget* panel = ui->widgetPreview;
    connect(panel, &PreviewWidget::showToolPathChanged, this,
            &CutterPathDesignArea::sltShowToolPathChanged);
    connect(panel, &PreviewWidget::showMaterialChanged, this,
            &CutterPathDesignArea::sltShowMaterialChanged);
    connect(panel, &PreviewWidget::showToolChanged, this,
            &CutterPathDesignArea::sltShowToolChanged);
    connect(panel, &PreviewWidget::showTextureChanged, this,
            &CutterPathDesignArea::sltShowTextureChanged);
    connect(panel, &PreviewWidget::showSpeedChanged, this,
            &CutterPathDesignArea::sltShowSpeedChanged);
    connect(panel, &PreviewWidget::onDisplayModelStateChanged, this,
            &CutterPathDesignArea::sltShowModelChanged);
}

void CutterPathDesignArea::__updatePreviewCtrlPosition()
{
    if (!m_pPreviewCtrlWgt || !ui)
        return;
    QWidget* view = ui->widgetOpenGL;
    const int width = view->width() < 287 ? 246 : std::min(view->width(), 740) - 40;
    const QPoint topLeft = view->mapTo(this, QPoint(0, 0));
    const QPoint bottomLeft = view->mapTo(this, QPoint(0, view->height()));
    m_pPreviewCtrlWgt->setFixedWidth(width);
    m_pPreviewCtrlWgt->move(topLeft.x() + (view->width() - width) / 2,
                            bottomLeft.y() - 100 - m_pPreviewCtrlWgt->height());
}

void CutterPathDesignArea::__syncPreviewSpeedButtonSelection(int level)
{
    if (!m_pPreviewSpeedGroup)
        return;
    for (int id = 0; id < 4; ++id) {
        if (kSpeedLevels[id] != level)
            continue;
        QAbstractButton* button = m_pPreviewSpeedGroup->button(id);
        if (!button || button->isChecked())
            return;
        const QSignalBlocker blocker(m_pPreviewSpeedGroup);
        button->setChecked(true);
        return;
    }
}

void CutterPathDesignArea::__closePreviewProgress()
{
    if (!m_pProgressDialog)
        return;
    m_pProgressDialog->close();
    m_pProgressDialog->setModal(true);
}

void CutterPathDesignArea::__hidePreviewBar()
{
    if (!m_pPreviewCtrlWgt)
        return;
    m_pPreviewCtrlWgt->hide();
    m_pPreviewLoadingWgt->hide();
    m_pPreviewPlaybackWgt->hide();
}

void CutterPathDesignArea::__collectPreviewModelMeshIds(const QList<Paths*>& paths)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    std::unordered_set<const Paths*> listed;
    for (const Paths* path : paths)
        if (path)
            listed.insert(path);

    for (const Graphics* model : project.lst3DModels) {
        if (!model)
            continue;
        const std::vector<std::string> meshIds = model->getMeshesUuidList();
        const std::unordered_set<std::string> layerIds(meshIds.begin(), meshIds.end());
        bool used = false;
        for (const Paths* path : listed) {
            for (const std::string& id : path->getSelectedMeshesUuid()) {
                used = layerIds.count(id) ||
                       (scene && meshOrAncestorIn(scene->getMeshById(id), layerIds));
                if (used)
                    break;
            }
            if (used)
                break;
        }
        if (used)
            m_setPreviewModelMeshIds.insert(meshIds.begin(), meshIds.end());
    }

    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        bool flat = false;
        for (const Paths* path : system->getPath())
            flat = flat || (listed.count(path) && isFlatKind(path->getType()));
        if (!flat)
            continue;
        for (const Graphics* layer : system->getGraphics()) {
            if (!layer || static_cast<int>(layer->getType()) > 2)
                continue;
            const std::vector<std::string> ids = layer->getMeshesUuidList();
            m_setPreviewModelMeshIds.insert(ids.begin(), ids.end());
        }
    }
}

void CutterPathDesignArea::sltPreviewPath(QList<Paths*> lstPathInfo)
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    if (project.b4DType) {
        m_emSavedMachiningAngle = MachiningAngle(project.emCurMachiningAngle);
        project.emCurMachiningAngle = 0;
        sltChangeCoordinate(MachiningAngle(0));
    }

    m_bPreviewActive = true;
    m_bPreviewPlaying = false;
    ui->stackedWidget->setCurrentIndex(kPreviewPage);
    if (m_pMenuListWidget)
        m_pMenuListWidget->hide();
    __hidePreviewBar();
    m_setPreviewModelMeshIds.clear();

    ui->widgetPreview->setWindows(PreviewParm{false, true, true, false, true, false});

    if (m_pPreviewPlayTimer->isActive())
        m_pPreviewPlayTimer->stop();
    m_nPreviewSpeedLevel = 4;
    if (PreviewFacade* preview = __previewFacade()) {
        preview->Stop();
        preview->SetSimulationSpeedLevel(4);
    }
    __syncPreviewSpeedButtonSelection(4);
    setPreviewPlayIcon(m_pPreviewPlayButton, QStringLiteral("play"));

    m_pProgressDialog->setLabelText(tr("Preview Processing..."));
    m_pProgressDialog->setRange(0, 0);
    m_pProgressDialog->setModal(false);
    m_pProgressDialog->show();
    QApplication::processEvents();

    if (!lstPathInfo.isEmpty())
        __collectPreviewModelMeshIds(lstPathInfo);

    m_pInteraction->unSelectedMeshes();
    for (const Graphics* model : project.lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                m_pInteraction->showOrhideToolPath(id, false, 1);
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (const Paths* path : system->getPath()) {
            if (!path)
                continue;
            const Paths::GcodeMeshesUuidMap meshes = path->getMapGcodeMeshesUuid();
            for (int tool = 0; tool < path->getTools().size(); ++tool) {
                const auto found = meshes.find(tool);
                if (found != meshes.end())
                    for (const std::string& id : found->second)
                        m_pInteraction->showOrhideToolPath(id, false, 1);
            }
        }
    }
    QApplication::processEvents();

    if (lstPathInfo.isEmpty()) {
        __closePreviewProgress();
        __updatePreviewCtrlPosition();
        __hidePreviewBar();
        return;
    }

    const std::string gcode = m_pInteraction->exportPathsToGcodeForPreview(lstPathInfo);
    PreviewFacade* preview = __previewFacade();
    if (!preview) {
        __closePreviewProgress();
        __hidePreviewBar();
        MyMessageBox::warning(this, tr("Warning"), tr("Preview renderer is unavailable."),
                              QMessageBox::Ok);
    } else {
        const bool pcb = isPcbMillingPreview(project, lstPathInfo, m_pInteraction->getScene());
        qDebug() << "PCB preview material:" << (pcb ? "PCB" : "standard");
        preview->SetGCode(gcode, 0, pcb ? 1 : 0);
        preview->SetVisible(true);
        preview->SetPathLineVisible(false);
        preview->SetTextureVisible(true);
        m_pPreviewPrepareTimer->start(kLoadPollMs);
    }
    m_pPreviewSlider->setValue(0);
    __updatePreviewCtrlPosition();
}

void CutterPathDesignArea::__onPreviewLoadPoll()
{
    if (!m_bPreviewActive) {
        m_pPreviewPrepareTimer->stop();
        return;
    }
    PreviewFacade* preview = __previewFacade();
    if (!preview) {
        m_pPreviewPrepareTimer->stop();
        __closePreviewProgress();
        __hidePreviewBar();
        return;
    }
    const int state = preview->GetPreviewLoadState();
    if (preview->IsStockVisible()) {
        __closePreviewProgress();
        __updatePreviewCtrlPosition();
        m_pPreviewCtrlWgt->show();
        m_pPreviewLoadingLabel->setText(state == kLoadStatePreparingTool
                                            ? tr("Preparing tool and collision data...")
                                            : tr("Preparing simulation..."));
        if (state == kLoadStateReady) {
            m_pPreviewLoadingWgt->hide();
            m_pPreviewPlaybackWgt->show();
            m_pPreviewPrepareTimer->stop();
            return;
        }
        m_pPreviewPlaybackWgt->hide();
        m_pPreviewLoadingWgt->show();
    }
    if (state == kLoadStateFailed) {
        m_pPreviewPrepareTimer->stop();
        __closePreviewProgress();
        __hidePreviewBar();
        const QString error = QString::fromStdString(preview->GetPreviewLoadError());
        MyMessageBox::warning(this, tr("Warning"),
                              error.isEmpty() ? tr("Preview initialization failed.")
                                              : LanguageManager::instance().translate(error),
                              QMessageBox::Ok);
    }
}

void CutterPathDesignArea::__onPreviewPlayToggle()
{
    PreviewFacade* preview = __previewFacade();
    if (!preview || !preview->IsPreviewReady())
        return;
    if (preview->IsCutting()) {
        m_bPreviewPlaying = false;
        setPreviewPlayIcon(m_pPreviewPlayButton, QStringLiteral("play"));
        if (m_pPreviewPlayTimer->isActive())
            m_pPreviewPlayTimer->stop();
        preview->PauseCut();
        m_pPreviewSlider->setValue(
            static_cast<int>(m_pPreviewSlider->maximum() * preview->GetCurrentProgress()));
        return;
    }
    m_bPreviewPlaying = true;
    setPreviewPlayIcon(m_pPreviewPlayButton, QStringLiteral("pause"));
    preview->StartCut();
    if (preview->GetBackend() != kTriDexelBackend)
        preview->FastMoveToPercent(1.0f);
    if (!m_pPreviewPlayTimer->isActive())
        m_pPreviewPlayTimer->start(kProgressPollMs);
}

void CutterPathDesignArea::__onPreviewProgressTick()
{
    PreviewFacade* preview = m_bPreviewActive ? __previewFacade() : nullptr;
    if (!preview) {
        m_pPreviewPlayTimer->stop();
        return;
    }
    const bool cutting = preview->IsCutting();
    const float progress = preview->GetCurrentProgress();
    const int value = static_cast<int>(m_pPreviewSlider->maximum() * progress);
    m_pPreviewSlider->setValue(value);
    qDebug() << "preview progress" << progress << m_pPreviewSlider->maximum() << value;
    if (cutting)
        return;
    if (m_bPreviewPlaying) {
        if (progress < 1.0f)
            return;
        m_bPreviewPlaying = false;
    }
    m_pPreviewPlayTimer->stop();
    setPreviewPlayIcon(m_pPreviewPlayButton, QStringLiteral("play"));
}

void CutterPathDesignArea::__onPreviewSeek(int value)
{
    PreviewFacade* preview = __previewFacade();
    if (!preview || !preview->IsPreviewReady())
        return;
    const float fraction =
        static_cast<float>(static_cast<double>(value) / m_pPreviewSlider->maximum());
    if (preview->IsCutting())
        preview->FastMoveToPercent(fraction);
    else
        preview->SeekToPercent(fraction);
}

void CutterPathDesignArea::__onPreviewSpeedSelected(int id)
{
    if (id < 0 || id > 3 || !m_bPreviewActive)
        return;
    PreviewFacade* preview = __previewFacade();
    if (!preview || !preview->IsPreviewReady() || kSpeedLevels[id] == m_nPreviewSpeedLevel)
        return;
    m_nPreviewSpeedLevel = kSpeedLevels[id];
    preview->SetSimulationSpeedLevel(m_nPreviewSpeedLevel);
}

void CutterPathDesignArea::__stopPreviewSimulation()
{
    if (m_pPreviewPrepareTimer && m_pPreviewPrepareTimer->isActive())
        m_pPreviewPrepareTimer->stop();
    if (m_pPreviewPlayTimer && m_pPreviewPlayTimer->isActive())
        m_pPreviewPlayTimer->stop();
    if (m_bPreviewActive)
        if (PreviewFacade* preview = __previewFacade())
            preview->Stop();
}

void CutterPathDesignArea::sltExitPreview()
{
    __stopPreviewSimulation();
    __closePreviewProgress();
    m_bPreviewPlaying = false;
    m_bPreviewActive = false;
    m_setPreviewModelMeshIds.clear();

    ui->stackedWidget->setCurrentIndex(kOperationListPage);
    if (m_pMenuListWidget)
        m_pMenuListWidget->show();
    __hidePreviewBar();

    if (Camera* camera = WorkspaceServices::get().camera())
        camera->rotationCenter = glm::vec3(0.0f);

    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.b4DType) {
        project.emCurMachiningAngle = static_cast<int32_t>(m_emSavedMachiningAngle);
        sltChangeCoordinate(m_emSavedMachiningAngle);
    }
    if (m_pInteraction) {
        for (const Graphics* model : project.lst3DModels) {
            if (!model)
                continue;
            for (const std::string& id : model->getMeshesUuidList()) {
                m_pInteraction->setStepShow(id, true);
                m_pInteraction->showOrhideToolPath(id, model->getShowState(), 2);
            }
        }
    }
    __applyAll2DGraphicsShowState();
    __applyAllToolPathShowState();
    if (m_pInteraction) {
        for (const Coordinates* system : project.lstCoordinate) {
            if (!system)
                continue;
            for (Paths* path : system->getPath()) {
                std::vector<std::string> contours;
                if (auto* contour = dynamic_cast<Contour3DPath*>(path))
                    contours = contour->getContourMeshList();
                else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
                    contours = chamfer->getContourMeshList();
                for (const std::string& id : contours)
                    m_pInteraction->showOrhideToolPath(id, false, 0);
            }
        }
    }
    if (PreviewFacade* preview = __previewFacade()) {
        preview->SetVisible(false);
        preview->SetPathLineVisible(false);
        preview->SetTextureVisible(false);
    }
}
