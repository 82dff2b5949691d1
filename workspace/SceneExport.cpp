// The job text is assembled by the G-code library from the scene's toolpath
// meshes; the thumbnail is asked of the view only once the job text stands,
// and the file is written through a temporary file.
#include "workspace/SceneExport.h"

#include "geometry/Aabb.h"
#include "import/image/ImageProgress.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/OffscreenFraming.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/gcode/JobAssembly.h"
#include "toolpath/gcode/JobHeader.h"
#include "toolpath/gcode/ProgramBurns.h"
#include "toolpath/gcode/ProgramTime.h"
#include "workspace/BoardCopperCheck.h"
#include "workspace/PartCollisionCheck.h"
#include "workspace/SceneStockFit.h"

#include <QEventLoop>
#include <QSaveFile>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

SceneExport::WarningReporter& warningReporter()
{
    static SceneExport::WarningReporter reporter;
    return reporter;
}

int& thumbnailWaitLimit()
{
    static int milliseconds = 5000;
    return milliseconds;
}

void reportWarning(const QString& title, const QString& text)
{
    if (warningReporter())
        warningReporter()(title, text);
    else
        qWarning().noquote() << title << ":" << text;
}

JobHeaderProject currentHeaderProject()
{
    ProjectManager& manager = ProjectManager::getInstance();
    const ProjectInfo& info = manager.getProjectInfo();
    const StockInfo& stock = info.stStockInfo;
    JobHeaderProject project;
    project.machineId = info.machine.g_ID;
    project.machineModel = info.machine.model;
    project.maxFeedRate = info.machine.maxFeedRate;
    project.materialSpecId = stock.materialspec.gId;
    project.materialSpecName = stock.materialspec.materialName;
    project.materialSpecShape = stock.materialspec.materialShape;
    project.materialSpecLength = stock.materialspec.length;
    project.materialSpecWidth = stock.materialspec.width;
    project.materialSpecHeight = stock.materialspec.height;
    project.materialSpecDiameter = stock.materialspec.diameter;
    project.materialName = stock.material.name;
    project.materialCategory = stock.materialobj.materialSubcategoryName;
    project.materialId = stock.material.id;
    project.stockShape = stock.StockShape;
    project.length = stock.length;
    project.width = stock.width;
    project.height = stock.height;
    project.diameter = stock.diameter;
    const Coordinates* current = manager.getCurCoordinates();
    project.originCode = current ? current->getOriginPoint() : info.emOriginPoint;
    project.version = jobHeaderProgramVersion();
    return project;
}

// What the job export reads outside the operations: the scene's meshes, the
// pictures of image meshes and the workspace's content box.
JobExport::Sources jobSources(const SceneExport::View& view, Scene* scene)
{
    JobExport::Sources sources;
    if (scene)
        sources.findMesh = [scene](const std::string& id) { return scene->getMeshById(id); };
    sources.imageOf = &ImageProgress::getImage;
    if (view.contentBox)
        if (const std::optional<glm::AABB> box = view.contentBox())
            sources.contentBox = *box;
    return sources;
}

// The meshes the picture shows: the operations' own meshes, or, when they
// name none, their toolpath meshes; with all meshes of their STEP models.
std::vector<std::string> thumbnailMeshes(const QList<Paths*>& paths, Scene* scene)
{
    std::vector<std::string> ids;
    for (const Paths* path : paths)
        if (path)
            for (const std::string& id : path->getSelectedMeshesUuid())
                if (!id.empty())
                    ids.push_back(id);
    if (ids.empty())
        for (const Paths* path : paths)
            if (path)
                for (const auto& entry : path->getMapGcodeMeshesUuid())
                    for (const std::string& id : entry.second)
                        if (!id.empty())
                            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return scene ? scene->getRelatedStepMeshesUuid(ids) : ids;
}

// The picture of the job, asked of the view and waited for in a local event
// loop, at most the wait limit. The answer may come after the wait ended (or
// never): it then lands in the shared record and is dropped with it. None
// when no view takes the request.
std::optional<QImage> waitForThumbnail(const SceneExport::View& view,
                                       const std::vector<std::string>& ids)
{
    struct Pending
    {
        bool answered = false;
        QImage image;
        QEventLoop* loop = nullptr;
    };
    auto pending = std::make_shared<Pending>();
    auto answer = [pending](const QImage& image) {
        if (pending->answered)
            return;
        pending->answered = true;
        pending->image = image;
        if (pending->loop)
            pending->loop->quit();
    };
    const bool asked =
        view.thumbnail && view.thumbnail(ids, 800, 600, OffscreenOctantView, std::move(answer));
    if (!asked)
        return std::nullopt;
    if (!pending->answered) {
        QEventLoop loop;
        pending->loop = &loop;
        QTimer::singleShot(std::max(0, thumbnailWaitLimit()), &loop, &QEventLoop::quit);
        loop.exec();
        pending->loop = nullptr;
    }
    return pending->answered ? pending->image : QImage();
}

} // namespace

void SceneExport::setWarningReporter(WarningReporter reporter)
{
    warningReporter() = std::move(reporter);
}

void SceneExport::setThumbnailWaitLimit(int milliseconds)
{
    thumbnailWaitLimit() = milliseconds;
}

bool SceneExport::projectArcFitting()
{
    return ProjectManager::getInstance().getProjectInfo().bEnableArcFit;
}

std::string SceneExport::jobHeader(const QList<Paths*>& paths) const
{
    return buildJobHeader(currentHeaderProject(), paths);
}

void SceneExport::storeOperationProgram(Paths* path)
{
    if (!path)
        return;
    const JobExport::Job job =
        JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()));
    lastError = job.error;
    if (!job.error.isEmpty())
        qWarning().noquote() << "G-code of operation:" << job.error;
    path->setGcodeString(job.text);
}

QString SceneExport::operationProgramError(Paths* path) const
{
    if (!path)
        return QString();
    return JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()))
        .error;
}

QString SceneExport::keepOperationProgram(Paths* path)
{
    if (!path)
        return QString();
    JobExport::Job job =
        JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()));
    if (!job.error.isEmpty())
        return job.error;
    lastError.clear();
    path->setGcodeString(std::move(job.text));
    return QString();
}

QString SceneExport::operationPartCollision(Paths* path) const
{
    // A board's copper pocket is made to isolate its copper: what its cut
    // leaves joined is its failure.
    const QString board =
        path ? boardcopper::finding(mainScene(), *path, [this, path] { return operationJob(path); })
             : QString();
    if (!board.isEmpty())
        return board;
    Scene* scene = mainScene();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
    if (!path || !scene || !current || !partcheck::machinesPart(*path))
        return QString();
    // The models are taken in the current system's frame, the frame of the
    // toolpaths made in it (a guided run's are listed only once all stand):
    // another system's toolpath is not checked against them.
    for (const Coordinates* system : project.lstCoordinate)
        if (system && system != current && system->getPath().contains(path))
            return QString();
    // On a block, what the model holds above the stock's top is air: a
    // rapid at the clearance that passes through it cuts nothing.
    const bool bar = project.b4DType || project.stStockInfo.StockShape == RoundBar;
    const tridexel::PartSolid part(
        partcheck::machinedPart(*scene, project.lst3DModels, bar ? glm::AABB() : stock.stockBox()));
    if (part.empty())
        return QString();
    tridexel::LoadOptions options;
    options.fourAxis = project.b4DType;
    options.cylinderStock = project.stStockInfo.StockShape == RoundBar;
    return partcheck::finding(operationJob(path), options, part, partcheck::tolerance(*path));
}

std::string SceneExport::operationJob(Paths* path) const
{
    if (!path)
        return std::string();
    try {
        return JobExport::assemble({path}, jobHeader({path}), false, projectArcFitting(),
                                   jobSources(view, mainScene()))
            .text;
    } catch (const std::invalid_argument&) {
        return std::string();
    }
}

double SceneExport::operationBurnBeyondStock(Paths* path) const
{
    if (!path)
        return 0.0;
    // The programs are written in the current system's frame, the frame
    // the stock box is taken in.
    const JobExport::Job job =
        JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()));
    if (!job.error.isEmpty() || job.text.empty())
        return 0.0;
    return gcode::burnBeyondSides(job.text, stock.stockBox());
}

double SceneExport::operationCutBeyondStock(Paths* path) const
{
    if (!path || path->getType() == PathType::LaserImage ||
        path->getType() == PathType::LaserVector)
        return 0.0;
    // On the rotary axis the bar turns under the tool: its sides are no
    // box in the program's X and Y.
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.b4DType || project.stStockInfo.StockShape == RoundBar)
        return 0.0;
    const JobExport::Job job =
        JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()));
    if (!job.error.isEmpty() || job.text.empty())
        return 0.0;
    double radius = 0.0;
    for (const Tool* tool : path->getTools())
        if (tool)
            radius = std::max(radius, tool->getDiameter() / 2.0);
    // A cutter whose centre stands off the side by its radius still grazes
    // the stock: a profile round the stock's own edge cuts nothing off it.
    return std::max(0.0, gcode::cutBeyondSides(job.text, stock.stockBox()) - radius);
}

void SceneExport::storeProgramTime(Paths* path) const
{
    if (!path)
        return;
    const JobExport::Job job =
        JobExport::operationProgram(*path, projectArcFitting(), jobSources(view, mainScene()));
    if (!job.error.isEmpty() || job.text.empty())
        return;
    double rapid = ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate;
    // A machine record without its ceiling: the engines' own default.
    if (!(rapid > 0.0))
        rapid = ContourParam().maxFeedRate;
    path->setEstimatedProcessingTime(gcode::programSeconds(job.text, rapid));
}

std::string SceneExport::jobText(const QList<Paths*>& paths, bool preview, bool arcFitting)
{
    Scene* scene = mainScene();
    const JobExport::Sources sources = jobSources(view, scene);

    JobExport::Job job;
    try {
        job = JobExport::assemble(paths, jobHeader(paths), preview, arcFitting, sources);
    } catch (const std::invalid_argument& error) {
        job.error = QString::fromUtf8(error.what());
    }
    if (job.text.empty()) {
        if (job.refusedFourAxis)
            reportWarning(JobExport::fourAxisTitle(), job.error);
        else
            qWarning().noquote() << "G-code export:" << job.error;
        lastError = job.error;
        return std::string();
    }
    lastError.clear();
    // Asked for last: the event loop of the wait may change the operations,
    // and nothing of them is read after it.
    const std::vector<std::string> ids = thumbnailMeshes(paths, scene);
    if (const std::optional<QImage> thumbnail = waitForThumbnail(view, ids))
        job.text += JobExport::thumbnailBlock(*thumbnail);
    return job.text;
}

bool SceneExport::writeJob(const QList<Paths*>& paths, const QString& fileName, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (fileName.isEmpty())
        return fail(QStringLiteral("No file name was given for the G-code job."));
    const std::string text = jobText(paths, false, projectArcFitting());
    if (text.empty())
        return fail(lastError.isEmpty() ? QStringLiteral("The G-code job is empty.") : lastError);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    const qint64 size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size || !file.commit())
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    if (error)
        error->clear();
    return true;
}
