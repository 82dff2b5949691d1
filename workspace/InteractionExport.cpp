// The G-code job export and the operation programs: the facade's members
// hand their work to its SceneExport.
#include "workspace/Interaction.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"

#include "workspace/SceneExport.h"

#include <utility>

// Hands the export of operations to the facade's SceneExport, which writes the job text, judges a
// job and keeps each operation's own program. The warning reporter, the thumbnail wait limit and
// the arc fitting choice belong to the SceneExport class rather than to one exporter, so setting
// them through this facade affects the whole process. The one member with logic of its own is
// judgeJobOf, which first works out the job an operation belongs to and then takes the same
// judgeJob call as a list given by the caller.
void Interaction::setWarningReporter(WarningReporter reporter)
{
    SceneExport::setWarningReporter(std::move(reporter));
}

void Interaction::setThumbnailWaitLimit(int milliseconds)
{
    SceneExport::setThumbnailWaitLimit(milliseconds);
}

std::string Interaction::getMetadataHeader(QList<Paths*> paths, bool /*flag*/)
{
    return exporter->jobHeader(paths);
}

void Interaction::SetGcodeStringToPath(Paths* path)
{
    exporter->storeOperationProgram(path);
}

QString Interaction::operationProgramError(Paths* path)
{
    return exporter->operationProgramError(path);
}

QString Interaction::keepOperationProgram(Paths* path)
{
    return exporter->keepOperationProgram(path);
}

QString Interaction::operationPartCollision(Paths* path)
{
    return exporter->operationPartCollision(path);
}

void Interaction::judgeJob(const QList<Paths*>& paths)
{
    exporter->judgeJob(paths);
}

// Judges an operation together with its neighbours in the same coordinate system. The job holds
// the successfully generated operations in the system's own order, plus the given one whatever its
// state. With A successful, B not and C asked for, the job is A, C.
void Interaction::judgeJobOf(Paths* path)
{
    if (!path)
        return;
    ProjectManager& projects = ProjectManager::getInstance();
    const Coordinates* system = nullptr;
    // The loop does not stop at a match, so the last system that lists the operation wins.
    for (const Coordinates* each : projects.getProjectInfo().lstCoordinate)
        if (each && each->getPath().contains(path))
            system = each;
    if (!system)
        system = projects.getCurCoordinates();
    QList<Paths*> job;
    // Stays false when there is no system or when the current one, taken as a fallback, does not
    // list the operation. It is then appended at the end, so the judged job is never without it.
    bool placed = false;
    if (system)
        for (Paths* each : system->getPath()) {
            placed = placed || each == path;
            if (each == path || (each && each->getPathState() == PathState::Success))
                job << each;
        }
    if (!placed)
        job << path;
    exporter->judgeJob(job);
}

double Interaction::operationBurnBeyondStock(Paths* path)
{
    return exporter->operationBurnBeyondStock(path);
}

double Interaction::operationCutBeyondStock(Paths* path)
{
    return exporter->operationCutBeyondStock(path);
}

void Interaction::storeProgramTime(Paths* path)
{
    exporter->storeProgramTime(path);
}

std::string Interaction::exportPathsToGcode(QList<Paths*> paths, bool preview, bool arcFitting)
{
    return exporter->jobText(paths, preview, arcFitting);
}

// The preview flag is fixed to true here and the arc fitting comes from SceneExport rather than
// from the caller.
std::string Interaction::exportPathsToGcodeForPreview(QList<Paths*> paths)
{
    return exporter->jobText(paths, true, SceneExport::projectArcFitting());
}

std::string Interaction::exportPathsToGcode_imGUI(QList<Paths*> paths, bool preview)
{
    return getInstance()->exporter->jobText(paths, preview, SceneExport::projectArcFitting());
}

bool Interaction::exportToolPaths(QList<Paths*> paths, QString fileName, bool /*flag*/,
                                  QString* error)
{
    return exporter->writeJob(paths, fileName, error);
}
