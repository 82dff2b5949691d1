/*
 * Finds where a library cutter is in use and carries its deletion or renaming into the open
 * project. Both changes walk the operations through forEachOperation and compare cutters by id; a
 * deletion then also asks the registered holders to let go. The project is marked as changed only
 * when something was altered, and the signal comes last, so listeners find the finished state.
 */
#include "library/ui/CutterInUse.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"

#include <algorithm>
#include <functional>

namespace {

// Each operation of the open project, in the project's order.
void forEachOperation(const std::function<void(Paths&)>& visit)
{
    // Without an open project nothing is visited, and null entries are skipped, so the visitor can
    // rely on a real operation.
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

// A name without its "[T...]" prefix of project numbers: a card of a guided
// page shows the operation it made under that bare name.
QString bareName(const QString& name)
{
    if (!name.startsWith(QLatin1String("[T")))
        return name;
    // For "[T1,2]Pocket" the bracket is found at 5 and the text from 6 on is "Pocket". Without a
    // closing bracket the name stays whole.
    const int close = name.indexOf(QLatin1Char(']'));
    return close < 0 ? name : name.mid(close + 1);
}

bool named(const QStringList& names, const QString& name)
{
    for (const QString& known : names)
        if (bareName(known) == bareName(name))
            return true;
    return false;
}

} // namespace

CutterInUse& CutterInUse::instance()
{
    static CutterInUse notifier;
    return notifier;
}

void CutterInUse::addHolder(QObject* owner, Holder holder)
{
    if (owner)
        holders.emplace_back(owner, std::move(holder));
}

std::vector<std::pair<QPointer<QObject>, CutterInUse::Holder>> CutterInUse::liveHolders()
{
    holders.erase(std::remove_if(holders.begin(), holders.end(),
                                 [](const auto& entry) { return entry.first.isNull(); }),
                  holders.end());
    // Returned as a copy, so a callback may register another holder without upsetting the caller's
    // loop. The callers still test each owner, because a callback can destroy the owner of a later
    // entry.
    return holders;
}

QStringList CutterInUse::operationsUsing(const QString& cutterId)
{
    QStringList names;
    forEachOperation([&](Paths& path) {
        if (lists(path, cutterId) && !named(names, path.getPathName()))
            names << path.getPathName();
    });
    for (const auto& [owner, holder] : instance().liveHolders())
        if (owner && !cutterId.isEmpty() && holder.holds(cutterId) && !named(names, holder.name()))
            names << holder.name();
    return names;
}

void CutterInUse::forget(const Tool& cutter)
{
    bool changed = false;
    forEachOperation([&](Paths& path) {
        if (!lists(path, cutter.getId()))
            return;
        // The slots are changed in this list and handed back through setTools. The cutter passed
        // in must not be one of these tools, since they are deleted while it is still being read.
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
        // One name is kept per operation, so a second loss replaces the first.
        missing.insert(path.getId(), cutter.getToolName());
        changed = true;
    });
    // A card keeps only copies of what it holds: each lets it go itself.
    for (const auto& [owner, holder] : liveHolders())
        if (owner && !cutter.getId().isEmpty() && holder.holds(cutter.getId())) {
            holder.lose(cutter);
            changed = true;
        }
    if (changed)
        ProjectManager::getInstance().setIsProjectChanged(true);
    // Sent even if nothing used the cutter, unlike cutterRenamed.
    emit cutterForgotten(cutter.getId());
}

void CutterInUse::rename(const Tool& cutter)
{
    bool changed = false;
    forEachOperation([&](Paths& path) {
        for (Tool* tool : path.getTools())
            if (tool && tool->getId() == cutter.getId() &&
                tool->getToolName() != cutter.getToolName()) {
                tool->setToolName(cutter.getToolName());
                changed = true;
            }
    });
    if (!changed)
        return;
    ProjectManager::getInstance().setIsProjectChanged(true);
    emit cutterRenamed(cutter.getId());
}
