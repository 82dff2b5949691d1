/*
 * Ties a record to the manager's own project, so the manager must outlive it.
 */
#include "project/ProjectRecord.h"

#include "project/ProjectManager.h"

ProjectRecord openProjectRecord(ProjectManager& projects)
{
    return ProjectRecord(projects.getProjectInfo(),
                         [&projects] { projects.setIsProjectChanged(true); });
}
