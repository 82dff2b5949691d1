#include "library/ui/CutterInUse.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"

#include <functional>

namespace {

// Each operation of the open project, in the project's order.
void forEachOperation(const std::function<void(Paths&)>& visit)
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (!manager.IsHaveProject())
        return;
    for (const Coordinates* system : manager.getProjectInfo().lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath())
            if (path)
                visit(*path);
    }
}

bool lists(const Paths& path, const QString& cutterId)
{
    for (const Tool* tool : path.getTools())
        if (tool && tool->getId() == cutterId)
            return true;
    return false;
}

} // namespace

CutterInUse& CutterInUse::instance()
{
    static CutterInUse notifier;
    return notifier;
}

QStringList CutterInUse::operationsUsing(const QString& cutterId)
{
    QStringList names;
    forEachOperation([&](Paths& path) {
        if (lists(path, cutterId) && !names.contains(path.getPathName()))
            names << path.getPathName();
    });
    return names;
}

void CutterInUse::forget(const Tool& cutter)
{
    bool changed = false;
    forEachOperation([&](Paths& path) {
        if (!lists(path, cutter.getId()))
            return;
        QList<Tool*> tools = path.getTools();
        for (Tool*& tool : tools) {
            if (!tool || tool->getId() != cutter.getId())
                continue;
            // What a card's "None" leaves, in the lost cutter's group.
            auto* none = new Tool;
            none->setToolName(QString());
            none->setGroupId(cutter.getGroupId());
            delete tool;
            tool = none;
        }
        path.setTools(tools);
        // The name's prefix no longer lists the lost cutter's number.
        ToolNumberService::refreshPathNamePrefix(&path);
        path.setPathState(PathState::None);
        missing.insert(path.getId(), cutter.getToolName());
        changed = true;
    });
    if (changed)
        ProjectManager::getInstance().setIsProjectChanged(true);
    emit cutterForgotten(cutter.getId());
}
