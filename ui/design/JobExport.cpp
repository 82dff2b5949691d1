#include "ui/design/JobExport.h"

#include "base/AppSettings.h"
#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/JobFileName.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QDir>
#include <QFileInfo>

// The texts keep the page's translation context (CutterPathDesignArea::tr).

namespace {

const char* const kPreviousExportKey = "Project/previousExport";

} // namespace

QString JobExport::defaultName() const
{
    ProjectManager& manager = ProjectManager::getInstance();
    const Coordinates* system = manager.getCurCoordinates();
    const ProjectInfo& project = manager.getProjectInfo();
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    return JobFileName::defaultName(project.strProjectName, system ? system->getName() : QString(),
                                    project.b4DType, now);
}

void JobExport::exportPaths(const QList<Paths*>& paths)
{
    if (paths.isEmpty() || !ProjectManager::getInstance().getCurCoordinates())
        return;
    const QString folder =
        AppSettings::openConfig()->value(QString::fromLatin1(kPreviousExportKey)).toString();
    const QString path = ModalSeam::getSaveFileName(
        m_parent, CutterPathDesignArea::tr("save path File"), folder + defaultName(),
        CutterPathDesignArea::tr("gcode File(*.nc)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_facade || !m_facade->exportToolPaths(paths, path, false, &error)) {
        // The folder is remembered only for a job that was written.
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("Warning"), error);
        return;
    }
    AppSettings::openConfig()->setValue(QString::fromLatin1(kPreviousExportKey),
                                        QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

void JobExport::sendToMachine(const QList<Paths*>& paths)
{
    if (!ProjectManager::getInstance().getCurCoordinates())
        return;
    const QString folder = AppSettings::appDataDir() + QStringLiteral("/GCodes");
    if (!QDir().mkpath(folder)) {
        MyMessageBox::warning(
            m_parent, CutterPathDesignArea::tr("Warning"),
            CutterPathDesignArea::tr("Cannot create the folder \"%1\".").arg(folder));
        return;
    }
    const QString path = folder + QLatin1Char('/') + defaultName();
    QString error;
    if (!m_facade || !m_facade->exportToolPaths(paths, path, false, &error)) {
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("Warning"), error);
        return;
    }
    m_sent(path);
}
