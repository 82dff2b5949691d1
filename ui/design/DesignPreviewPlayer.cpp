/*
 * Runs the cutting simulation of the Design page and its control bar. start hides the project's
 * own meshes, exports the chosen paths to G-code and hands it to the renderer; a load timer then
 * waits until the stock shows and the tool is ready before the playback controls appear. Playing
 * starts a second timer that moves the slider. exit undoes what start changed. The active flag
 * ties this together: timers and panel switches do nothing without it. The renderer is fetched
 * anew through preview() at each use and may be null.
 */
#include "ui/design/DesignPreviewPlayer.h"

#include "machine/protocol/LanguageManager.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Camera.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/MenuListWidget.h"
#include "ui/design/PcbPreviewMaterial.h"
#include "ui/design/PreviewBarPlace.h"
#include "ui/design/PreviewFacade.h"
#include "ui/operations/PreviewWidget.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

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

#include <algorithm>

// The texts keep the page's translation context (CutterPathDesignArea::tr).

namespace {

// These two are positions in the form's page stack, so reordering its pages means changing them as
// well.
constexpr int kPreviewPanelPage = 4;
constexpr int kListPageAfterPreview = 2;
// The slider counts thousandths of the cut: progress 0.25 is shown as 250.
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
    // A flat kind missing from this list is treated as 3D, and the drawing layers of its
    // coordinate system are then left out of what the model switch shows.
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
    // Starts with the mesh itself. A null mesh gives false, so an id the scene no longer knows
    // needs no check by the caller.
    for (; mesh; mesh = mesh->parent)
        if (ids.count(mesh->uuid))
            return true;
    return false;
}

} // namespace

// The page data must be in place before buildBar, which reads the parent widget and connects to
// the form's preview panel. The form therefore has to be set by this point.
DesignPreviewPlayer::DesignPreviewPlayer(Page page) : m_page(std::move(page))
{
    buildBar();
}

DesignPreviewPlayer::~DesignPreviewPlayer() = default;

void DesignPreviewPlayer::setPlayIcon(QPushButton* button, const QString& state)
{
    if (!button)
        return;
    // The icon shows what a press would do, so it is "pause" while the cut runs. Any other state
    // text gives the play icon.
    button->setIcon(QIcon(state == QLatin1String("pause")
                              ? QStringLiteral(":/images/ControlImage/preview_pause.svg")
                              : QStringLiteral(":/images/ControlImage/preview_play.svg")));
    button->setIconSize(QSize(16, 16));
}

void DesignPreviewPlayer::setSource(Source source)
{
    m_source = std::move(source);
}

PreviewFacade* DesignPreviewPlayer::preview()
{
    // A source set from outside goes before the built-in renderer and bypasses the adapter cache
    // below.
    if (m_source)
        return m_source();
    Interaction* facade = m_page.interaction;
    cutsim::DexelVisualizer* visualizer = facade ? facade->view().preview() : nullptr;
    // The adapter is rebuilt when the visualizer behind it changes, so the pointer returned here
    // must not be kept: a later call may destroy the object it points to.
    if (visualizer != m_dexelForAdapter) {
        m_dexelAdapter = makeDexelPreviewFacade(visualizer);
        m_dexelForAdapter = visualizer;
    }
    return m_dexelAdapter.get();
}

// The bar has two halves in one layout, playback and loading, of which onLoadPoll shows one at a
// time. Both are hidden here, as is the bar, until a simulation has something to show.
void DesignPreviewPlayer::buildBar()
{
    m_bar = new QWidget(m_page.widget);
    m_bar->setObjectName(QStringLiteral("previewCtrlPlayWgt"));
    m_bar->setAttribute(Qt::WA_StyledBackground, true);
    m_bar->setFixedHeight(48);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setSpacing(12);
    bar->setContentsMargins(10, 10, 10, 10);
    bar->setAlignment(Qt::AlignVCenter);

    m_playback = new QWidget(m_bar);
    m_playback->setObjectName(QStringLiteral("previewPlaybackWgt"));
    auto* playback = new QHBoxLayout(m_playback);
    playback->setSpacing(12);
    playback->setContentsMargins(0, 0, 0, 0);
    playback->setAlignment(Qt::AlignVCenter);
    bar->addWidget(m_playback, 1);

    m_playButton = new QPushButton(m_playback);
    m_playButton->setObjectName(QStringLiteral("btnPreviewPlayOrStop"));
    m_playButton->setFixedSize(28, 28);
    m_playButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_playButton->setFlat(true);
    setPlayIcon(m_playButton, QStringLiteral("play"));
    playback->addWidget(m_playButton, 0, Qt::AlignVCenter);

    m_slider = new QSlider(Qt::Horizontal, m_playback);
    m_slider->setObjectName(QStringLiteral("sliderPreview"));
    m_slider->setRange(0, kSliderMaximum);
    m_slider->setValue(0);
    m_slider->setFixedHeight(16);
    playback->addWidget(m_slider, 1, Qt::AlignVCenter);

    auto* speeds = new QWidget(m_playback);
    speeds->setObjectName(QStringLiteral("previewSpeedBtnGroup"));
    speeds->setAttribute(Qt::WA_StyledBackground, true);
    speeds->setFixedSize(134, 28);
    auto* speedLayout = new QHBoxLayout(speeds);
    speedLayout->setSpacing(3);
    speedLayout->setContentsMargins(3, 3, 3, 3);
    speedLayout->setAlignment(Qt::AlignCenter);
    m_speedGroup = new QButtonGroup(speeds);
    m_speedGroup->setExclusive(true);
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
        // The id is the index into kSpeedLevels: "1x" is id 0 and level 0, "20x" is id 3 and level
        // 4. The texts, the ids and that table must stay in step.
        m_speedGroup->addButton(button, id);
        speedLayout->addWidget(button);
    }
    playback->addWidget(speeds, 0, Qt::AlignVCenter);

    m_loading = new QWidget(m_bar);
    m_loading->setObjectName(QStringLiteral("previewLoadingWgt"));
    auto* loading = new QHBoxLayout(m_loading);
    loading->setSpacing(12);
    loading->setContentsMargins(0, 0, 0, 0);
    m_loadingLabel = new QLabel(CutterPathDesignArea::tr("Preparing simulation..."), m_loading);
    m_loadingLabel->setObjectName(QStringLiteral("labelPreviewLoading"));
    auto* busy = new QProgressBar(m_loading);
    busy->setObjectName(QStringLiteral("progressPreviewLoading"));
    // An empty range turns the progress bar into a busy indicator, as the loading gives no
    // percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(160, 8);
    loading->addStretch();
    loading->addWidget(m_loadingLabel);
    loading->addWidget(busy);
    loading->addStretch();
    bar->addWidget(m_loading, 1);

    m_playback->hide();
    m_loading->hide();
    m_bar->raise();
    m_bar->setEnabled(true);
    m_bar->hide();
    placeBar();

    m_loadTimer.setInterval(kLoadPollMs);
    connect(&m_loadTimer, &QTimer::timeout, this, &DesignPreviewPlayer::onLoadPoll);
    connect(m_playButton, &QPushButton::clicked, this, &DesignPreviewPlayer::onPlayToggle);
    connect(&m_progressTimer, &QTimer::timeout, this, &DesignPreviewPlayer::onProgressTick);
    // sliderMoved fires when the user drags and not on setValue. With valueChanged, each progress
    // tick would seek the simulation it has just read.
    connect(m_slider, &QSlider::sliderMoved, this, &DesignPreviewPlayer::onSeek);
    // idClicked likewise reports user clicks alone, so syncSpeedButtons can check a button without
    // sending the level back to the renderer.
    connect(m_speedGroup, &QButtonGroup::idClicked, this, &DesignPreviewPlayer::onSpeedSelected);

    PreviewWidget* panel = m_page.form->widgetPreview;
    connect(panel, &PreviewWidget::showToolPathChanged, this, &DesignPreviewPlayer::showToolPath);
    connect(panel, &PreviewWidget::showMaterialChanged, this, &DesignPreviewPlayer::showMaterial);
    connect(panel, &PreviewWidget::showToolChanged, this, &DesignPreviewPlayer::showTool);
    connect(panel, &PreviewWidget::showTextureChanged, this, &DesignPreviewPlayer::showTexture);
    connect(panel, &PreviewWidget::showSpeedChanged, this, &DesignPreviewPlayer::showFastSpeed);
    connect(panel, &PreviewWidget::onDisplayModelStateChanged, this,
            &DesignPreviewPlayer::showModels);
}

void DesignPreviewPlayer::placeBar()
{
    if (!m_bar || !m_page.form)
        return;
    QWidget* view = m_page.form->widgetOpenGL;
    // No narrower than its buttons, slider and margins need.
    const QRect place = previewbar::rect(view->size(), m_bar->height(),
                                         std::max(246, m_bar->minimumSizeHint().width()));
    // The width is set before the move, but the position was worked out together with it from the
    // view's size. The bar is a child of the page widget and not of the view, hence the mapping.
    // It must be placed again whenever the view changes size.
    m_bar->setFixedWidth(place.width());
    m_bar->move(view->mapTo(m_page.widget, place.topLeft()));
}

// A level without a button, such as 1, leaves the buttons as they are. Level 4 checks id 3, "20x".
void DesignPreviewPlayer::syncSpeedButtons(int level)
{
    for (int id = 0; id < 4; ++id) {
        if (kSpeedLevels[id] != level)
            continue;
        QAbstractButton* button = m_speedGroup->button(id);
        if (!button || button->isChecked())
            return;
        const QSignalBlocker blocker(m_speedGroup);
        button->setChecked(true);
        return;
    }
}

void DesignPreviewPlayer::closeProgress()
{
    if (!m_page.progress)
        return;
    m_page.progress->close();
    // start makes the shared progress dialog non-modal for the preview; this puts it back for its
    // other users.
    m_page.progress->setModal(true);
}

void DesignPreviewPlayer::hideBar()
{
    m_bar->hide();
    m_loading->hide();
    m_playback->hide();
}

// Finds what the model switch may show, in two passes: 3D models the paths were made on, then
// drawing layers used by flat operations. It adds to the set without clearing it, which start does
// beforehand. An empty result makes showModels fall back to the whole project.
void DesignPreviewPlayer::collectModelMeshIds(const QList<Paths*>& paths)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Scene* scene = m_page.interaction ? m_page.interaction->getScene() : nullptr;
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
                // A path may refer to a mesh lying below one the model lists, so parents are tried
                // too. One hit is enough, and the model is then taken with its whole list.
                used = layerIds.count(id) ||
                       (scene && meshOrAncestorIn(scene->getMeshById(id), layerIds));
                if (used)
                    break;
            }
            if (used)
                break;
        }
        if (used)
            m_modelMeshIds.insert(meshIds.begin(), meshIds.end());
    }

    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        // One listed flat path brings in the layers of its whole coordinate system, not just those
        // it was made from, apart from the layer types above 2.
        bool flat = false;
        for (const Paths* path : system->getPath())
            flat = flat || (listed.count(path) && isFlatKind(path->getType()));
        if (!flat)
            continue;
        for (const Graphics* layer : system->getGraphics()) {
            if (!layer || static_cast<int>(layer->getType()) > 2)
                continue;
            const std::vector<std::string> ids = layer->getMeshesUuidList();
            m_modelMeshIds.insert(ids.begin(), ids.end());
        }
    }
}

// Opens the preview and begins loading. Each start needs its exit before the next one: a second
// start on a four-axis project would save 0 as the angle to go back to.
void DesignPreviewPlayer::start(const QList<Paths*>& paths)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // The angle is saved before it is zeroed, and the project is updated before changeCoordinate,
    // so the callback and the export below see angle 0.
    if (project.b4DType) {
        m_savedAngle = MachiningAngle(project.emCurMachiningAngle);
        project.emCurMachiningAngle = 0;
        m_page.changeCoordinate(MachiningAngle(0));
    }

    m_active = true;
    m_playing = false;
    m_page.form->stackedWidget->setCurrentIndex(kPreviewPanelPage);
    if (m_page.menu)
        m_page.menu->hide();
    hideBar();
    m_modelMeshIds.clear();

    m_page.form->widgetPreview->setWindows(PreviewParm{false, true, true, false, true, false});

    if (m_progressTimer.isActive())
        m_progressTimer.stop();
    m_speedLevel = 4;
    // A renderer still busy with an earlier run is stopped before it gets a new speed. The stored
    // level, the renderer and the buttons are set to 4 together, because onSpeedSelected ignores a
    // level equal to the stored one.
    if (PreviewFacade* facade = preview()) {
        facade->Stop();
        facade->SetSimulationSpeedLevel(4);
    }
    syncSpeedButtons(4);
    setPlayIcon(m_playButton, QStringLiteral("play"));

    m_page.progress->setLabelText(CutterPathDesignArea::tr("Preview Processing..."));
    m_page.progress->setRange(0, 0);
    m_page.progress->setModal(false);
    m_page.progress->show();
    // Lets the progress dialog appear before the work below blocks the event loop. Other pending
    // events run here too, so the state set above must already be complete.
    QApplication::processEvents();

    if (!paths.isEmpty())
        collectModelMeshIds(paths);

    Interaction* interaction = m_page.interaction;
    // Models and toolpaths are hidden so they do not cover the simulation. exit brings the models
    // back from their own show states.
    interaction->unSelectedMeshes();
    for (const Graphics* model : project.lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                interaction->showOrhideToolPath(id, false, 1);
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (const Paths* path : system->getPath()) {
            if (!path)
                continue;
            const Paths::GcodeMeshesUuidMap meshes = path->getMapGcodeMeshesUuid();
            for (int tool = 0; tool < path->getTools().size(); ++tool) {
                // A tool without generated meshes has no entry in the map and is skipped.
                const auto found = meshes.find(tool);
                if (found != meshes.end())
                    for (const std::string& id : found->second)
                        interaction->showOrhideToolPath(id, false, 1);
            }
        }
    }
    QApplication::processEvents();

    // Without paths the preview page stays open and active but nothing is loaded: the load timer
    // never starts and the bar remains hidden until exit.
    if (paths.isEmpty()) {
        closeProgress();
        placeBar();
        hideBar();
        return;
    }

    const std::string gcode = interaction->exportPathsToGcodeForPreview(paths);
    PreviewFacade* facade = preview();
    // Without a renderer the user is told and the timer is not started. The preview page stays
    // open, so exit is still needed to bring the project view back.
    if (!facade) {
        closeProgress();
        hideBar();
        MyMessageBox::warning(m_page.widget, CutterPathDesignArea::tr("Warning"),
                              CutterPathDesignArea::tr("Preview renderer is unavailable."),
                              QMessageBox::Ok);
    } else {
        const bool pcb = isPcbMillingPreview(project, paths, interaction->getScene());
        qDebug() << "PCB preview material:" << (pcb ? "PCB" : "standard");
        facade->SetGCode(gcode, 0, pcb ? 1 : 0);
        facade->SetVisible(true);
        facade->SetPathLineVisible(false);
        facade->SetTextureVisible(true);
        // From here the load is followed by polling. The bar is not shown yet: onLoadPoll does
        // that once the stock is visible.
        m_loadTimer.start(kLoadPollMs);
    }
    m_slider->setValue(0);
    placeBar();
}

// Ends its own timer in four cases: preview inactive, renderer gone, ready or failed. Ready counts
// only once the stock is visible; until then the polling goes on and the progress dialog stays up.
void DesignPreviewPlayer::onLoadPoll()
{
    if (!m_active) {
        m_loadTimer.stop();
        return;
    }
    PreviewFacade* facade = preview();
    if (!facade) {
        m_loadTimer.stop();
        closeProgress();
        hideBar();
        return;
    }
    const int state = facade->GetPreviewLoadState();
    // The stock can be visible before the tool is ready. The progress dialog then gives way to the
    // bar, with its loading half in place of the playback controls.
    if (facade->IsStockVisible()) {
        closeProgress();
        placeBar();
        m_bar->show();
        m_loadingLabel->setText(
            state == kLoadStatePreparingTool
                ? CutterPathDesignArea::tr("Preparing tool and collision data...")
                : CutterPathDesignArea::tr("Preparing simulation..."));
        if (state == kLoadStateReady) {
            m_loading->hide();
            m_playback->show();
            m_loadTimer.stop();
            return;
        }
        m_playback->hide();
        m_loading->show();
    }
    // Checked outside the block above, because loading can fail before the stock shows as well as
    // after. The timer is stopped before the message box: a box running its own event loop would
    // let it fire again and open another.
    if (state == kLoadStateFailed) {
        m_loadTimer.stop();
        closeProgress();
        hideBar();
        const QString error = QString::fromStdString(facade->GetPreviewLoadError());
        MyMessageBox::warning(m_page.widget, CutterPathDesignArea::tr("Warning"),
                              error.isEmpty()
                                  ? CutterPathDesignArea::tr("Preview initialization failed.")
                                  : LanguageManager::instance().translate(error),
                              QMessageBox::Ok);
    }
}

// Goes by what the renderer is doing and not by m_playing, so a press after the cut has ended
// starts it again instead of pausing.
void DesignPreviewPlayer::onPlayToggle()
{
    PreviewFacade* facade = preview();
    if (!facade || !facade->IsPreviewReady())
        return;
    if (facade->IsCutting()) {
        m_playing = false;
        setPlayIcon(m_playButton, QStringLiteral("play"));
        if (m_progressTimer.isActive())
            m_progressTimer.stop();
        facade->PauseCut();
        // With the timer stopped no further tick comes, so the slider is put at the pause position
        // here: progress 0.4 gives 400.
        m_slider->setValue(static_cast<int>(m_slider->maximum() * facade->GetCurrentProgress()));
        return;
    }
    m_playing = true;
    setPlayIcon(m_playButton, QStringLiteral("pause"));
    facade->StartCut();
    // Other backends are also told to run to the end, 1.0 being the whole cut.
    if (facade->GetBackend() != kTriDexelBackend)
        facade->FastMoveToPercent(1.0f);
    if (!m_progressTimer.isActive())
        m_progressTimer.start(kProgressPollMs);
}

void DesignPreviewPlayer::onProgressTick()
{
    PreviewFacade* facade = m_active ? preview() : nullptr;
    if (!facade) {
        m_progressTimer.stop();
        return;
    }
    const bool cutting = facade->IsCutting();
    const float progress = facade->GetCurrentProgress();
    const int value = static_cast<int>(m_slider->maximum() * progress);
    m_slider->setValue(value);
    qDebug() << "preview progress" << progress << m_slider->maximum() << value;
    if (cutting)
        return;
    // Not cutting does not yet mean finished. At progress 0.4 with m_playing set, the timer keeps
    // running and the icon stays on pause; at 1.0 playback is over and both are reset. After a
    // pause m_playing is already false, so a late tick stops the timer at once.
    if (m_playing) {
        if (progress < 1.0f)
            return;
        m_playing = false;
    }
    m_progressTimer.stop();
    setPlayIcon(m_playButton, QStringLiteral("play"));
}

void DesignPreviewPlayer::onSeek(int value)
{
    PreviewFacade* facade = preview();
    if (!facade || !facade->IsPreviewReady())
        return;
    // The division is done in double, since whole numbers would turn 250 / 1000 into 0 instead of
    // 0.25.
    const float fraction = static_cast<float>(static_cast<double>(value) / m_slider->maximum());
    // During a cut the renderer is sent on towards the new place; when paused or finished it is
    // set there directly.
    if (facade->IsCutting())
        facade->FastMoveToPercent(fraction);
    else
        facade->SeekToPercent(fraction);
}

void DesignPreviewPlayer::onSpeedSelected(int id)
{
    if (id < 0 || id > 3 || !m_active)
        return;
    PreviewFacade* facade = preview();
    // Choosing the level already in use sends nothing. Otherwise id 1, for example, stores and
    // sends level 2.
    if (!facade || !facade->IsPreviewReady() || kSpeedLevels[id] == m_speedLevel)
        return;
    m_speedLevel = kSpeedLevels[id];
    facade->SetSimulationSpeedLevel(m_speedLevel);
}

// Halts timers and renderer but leaves the flags, the icon and the page as they are, for the
// caller to settle. The renderer is reached only while active, so callers must clear m_active
// after this and not before.
void DesignPreviewPlayer::stop()
{
    if (m_loadTimer.isActive())
        m_loadTimer.stop();
    if (m_progressTimer.isActive())
        m_progressTimer.stop();
    if (m_active)
        if (PreviewFacade* facade = preview())
            facade->Stop();
}

// The short way out: it touches neither form, menu nor project, unlike exit, so nothing on the
// page is restored.
void DesignPreviewPlayer::shutDown()
{
    stop();
    m_active = false;
}

// Undoes start in a fixed order: the simulation first, then the page and menu, the angle, and last
// the visibility of the meshes. stop comes before m_active is cleared, otherwise the renderer
// would run on.
void DesignPreviewPlayer::exit()
{
    stop();
    closeProgress();
    m_playing = false;
    m_active = false;
    m_modelMeshIds.clear();

    m_page.form->stackedWidget->setCurrentIndex(kListPageAfterPreview);
    if (m_page.menu)
        m_page.menu->show();
    hideBar();

    // Puts the centre of rotation back at the origin, so the normal view does not keep turning
    // about another point.
    if (Camera* camera =
            m_page.interaction ? m_page.interaction->view().services().camera() : nullptr)
        camera->rotationCenter = glm::vec3(0.0f);

    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.b4DType) {
        // Both the project's angle and the coordinate view have to go back, as start changed both.
        project.emCurMachiningAngle = static_cast<int32_t>(m_savedAngle);
        m_page.changeCoordinate(m_savedAngle);
    }
    Interaction* interaction = m_page.interaction;
    if (interaction) {
        for (const Graphics* model : project.lst3DModels) {
            if (!model)
                continue;
            for (const std::string& id : model->getMeshesUuidList()) {
                interaction->setStepShow(id, true);
                // The model's own show state is used, so a model the user had hidden before the
                // preview stays hidden after it.
                interaction->showOrhideToolPath(id, model->getShowState(), 2);
            }
        }
    }
    // Runs after the models are back and before the contour meshes are hidden below, so those end
    // up hidden whatever this restores.
    m_page.restoreShowStates();
    if (interaction) {
        for (const Coordinates* system : project.lstCoordinate) {
            if (!system)
                continue;
            for (Paths* path : system->getPath()) {
                std::vector<std::string> contours;
                // A null path fails both casts and yields no contours, so it needs no check of its
                // own.
                if (auto* contour = dynamic_cast<Contour3DPath*>(path))
                    contours = contour->getContourMeshList();
                else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
                    contours = chamfer->getContourMeshList();
                for (const std::string& id : contours)
                    interaction->showOrhideToolPath(id, false, 0);
            }
        }
    }
    // The renderer is kept for the next preview and merely made invisible.
    if (PreviewFacade* facade = preview()) {
        facade->SetVisible(false);
        facade->SetPathLineVisible(false);
        facade->SetTextureVisible(false);
    }
}

// Like the switches that follow, it is ignored outside a preview, so a signal from the panel
// cannot bring back something exit has hidden.
void DesignPreviewPlayer::showToolPath(bool visible)
{
    if (!m_active)
        return;
    if (PreviewFacade* facade = preview())
        facade->SetPathLineVisible(visible);
}

void DesignPreviewPlayer::showMaterial(bool visible)
{
    if (!m_active)
        return;
    if (PreviewFacade* facade = preview())
        facade->SetVisible(visible);
}

void DesignPreviewPlayer::showTool(bool visible)
{
    if (!m_active)
        return;
    if (PreviewFacade* facade = preview())
        facade->SetToolVisible(visible);
}

void DesignPreviewPlayer::showTexture(bool visible)
{
    if (!m_active)
        return;
    if (PreviewFacade* facade = preview())
        facade->SetTextureVisible(visible);
}

void DesignPreviewPlayer::showFastSpeed(bool fast)
{
    if (!m_active)
        return;
    // Fast is level 4, the "20x" button, and not fast is level 0, "1x". The level is stored even
    // without a renderer, which keeps it in line with the button checked below.
    m_speedLevel = fast ? 4 : 0;
    if (PreviewFacade* facade = preview())
        facade->SetSimulationSpeedLevel(m_speedLevel);
    syncSpeedButtons(m_speedLevel);
}

void DesignPreviewPlayer::showModels(int checkState)
{
    Interaction* interaction = m_page.interaction;
    if (!m_active || !interaction)
        return;
    // A partly checked box counts as off.
    const bool show = checkState == Qt::Checked;
    // Unpickable either way: nothing is picked while the preview is open.
    if (!m_modelMeshIds.empty()) {
        for (const std::string& id : m_modelMeshIds)
            interaction->showOrhideToolPath(id, show, 1);
        return;
    }
    // Nothing was collected, for instance because the preview was opened without paths. The switch
    // then covers the 3D models of the project and the layers of the current coordinate system,
    // not those of other systems.
    ProjectManager& projects = ProjectManager::getInstance();
    for (const Graphics* model : projects.getProjectInfo().lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                interaction->showOrhideToolPath(id, show, 1);
    if (const Coordinates* system = projects.getCurCoordinates())
        for (const Graphics* layer : system->getGraphics())
            if (layer)
                for (const std::string& id : layer->getMeshesUuidList())
                    interaction->showOrhideToolPath(id, show, 1);
}
