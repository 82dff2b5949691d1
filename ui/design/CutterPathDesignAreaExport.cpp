// Export and send: the page names the job file, has the facade write it and
// hands a sent job to the Device page. A failed write is shown and never
// announced, so the Device page never uploads a missing or stale file.
#include "CutterPathDesignArea.h"

#include "AppSettings.h"
#include "Coordinates.h"
#include "Interaction.h"
#include "JobFileName.h"
#include "ModalSeam.h"
#include "MyMessageBox.h"
#include "ProjectManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kPreviousExportKey = "Project/previousExport";

} // namespace

void CutterPathDesignArea::setJobClock(JobClock clock)
{
    m_jobClock = std::move(clock);
}

QString CutterPathDesignArea::__defaultJobFileName() const
{
    ProjectManager& manager = ProjectManager::getInstance();
    const Coordinates* system = manager.getCurCoordinates();
    const ProjectInfo& project = manager.getProjectInfo();
    const QTime now = m_jobClock ? m_jobClock() : QTime::currentTime();
    return JobFileName::defaultName(project.strProjectName, system ? system->getName() : QString(),
                                    project.b4DType, now);
}

void CutterPathDesignArea::sltExportToolPaths(QList<Paths*> lstPathInfo)
{
    if (lstPathInfo.isEmpty() || !ProjectManager::getInstance().getCurCoordinates())
        return;
    const QString folder =
        AppSettings::openConfig()->value(QString::fromLatin1(kPreviousExportKey)).toString();
    const QString path = ModalSeam::getSaveFileName(
        this, tr("save path File"), folder + __defaultJobFileName(), tr("gcode File(*.nc)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_pInteraction || !m_pInteraction->exportToolPaths(lstPathInfo, path, false, &error)) {
        // The folder is remembered only for a job that was written.
        MyMessageBox::warning(this, tr("Warning"), error);
        return;
    }
    AppSettings::openConfig()->setValue(QString::fromLatin1(kPreviousExportKey),
                                        QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

void CutterPathDesignArea::sltSendToMachine(QList<Paths*> lstPathInfo)
{
    if (!ProjectManager::getInstance().getCurCoordinates())
        return;
    const QString folder = AppSettings::appDataDir() + QStringLiteral("/GCodes");
    if (!QDir().mkpath(folder)) {
        MyMessageBox::warning(this, tr("Warning"),
                              tr("Cannot create the folder \"%1\".").arg(folder));
        return;
    }
    const QString path = folder + QLatin1Char('/') + __defaultJobFileName();
    QString error;
    if (!m_pInteraction || !m_pInteraction->exportToolPaths(lstPathInfo, path, false, &error)) {
        MyMessageBox::warning(this, tr("Warning"), error);
        return;
    }
    emit sigSendToMachine(path);
}
