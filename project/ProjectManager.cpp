#include "ProjectManager.h"

#include "Coordinates.h"
#include "CurrentProject.h"
#include "Paths.h"

ProjectManager& ProjectManager::getInstance()
{
    static ProjectManager instance;
    return instance;
}

ProjectManager::ProjectManager()
{
    CurrentProject::setSource([this]() -> ProjectInfo& { return projectInfo; });
}

ProjectManager::~ProjectManager()
{
    CurrentProject::setSource({});
}

bool ProjectManager::resetProjectInfo()
{
    curPath = nullptr;
    projectInfo = ProjectInfo();
    return true;
}

void ProjectManager::setProjectInfo(const ProjectInfo& info)
{
    if (&info == &projectInfo)
        return;
    curPath = nullptr;
    projectInfo = info;
}

Coordinates* ProjectManager::getCurCoordinates()
{
    return projectInfo.lstCoordinate.value(projectInfo.emCurMachiningAngle, nullptr);
}

Paths* ProjectManager::getPathFromID(const std::string& id)
{
    // Walk from the highest key down: the first match is the one wanted.
    const QMap<int, Coordinates*>& systems = projectInfo.lstCoordinate;
    for (auto it = systems.cend(); it != systems.cbegin();) {
        --it;
        if (!it.value())
            continue;
        for (Paths* path : it.value()->getPath())
            if (path && path->getId() == id)
                return path;
    }
    return nullptr;
}
