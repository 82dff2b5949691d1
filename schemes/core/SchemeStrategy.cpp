#include "schemes/core/SchemeStrategy.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "schemes/core/ISchemeContext.h"

#include <QHash>

namespace {

// Where the strategies put the work origin: the left-front corner of the
// stock's top for three-axis work, the centre of the bar's left end for
// rotary work.
constexpr int kThreeAxisOrigin = 0;
constexpr int kRotaryOrigin = 11;

// A cutter's identity across operations: its library id, or its name and
// type code when it has none.
QString toolKey(const Tool& tool)
{
    const QString id = tool.getId();
    if (!id.isEmpty())
        return id;
    return tool.getToolName() + QLatin1Char('|') + QString::number(tool.getToolType());
}

} // namespace

bool SchemeStrategy::startThreeAxisScheme(ISchemeContext* context, const QList<QString>& files)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.b4DType = false;
    project.bCurSchemeWidget = true;
    if (!context)
        return false;
    context->editCoordinate(true, false, OriginPoint(kThreeAxisOrigin));
    context->importModelFiles(files);
    return true;
}

void SchemeStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!context)
        return;
    const bool fourAxis = isFourAxisScheme(type);
    if (type == SchemeType::Custom3D || type == SchemeType::Custom4D) {
        context->initCustomMode(fourAxis);
    } else {
        context->editCoordinate(true, fourAxis,
                                OriginPoint(fourAxis ? kRotaryOrigin : kThreeAxisOrigin));
    }
    context->importModelFiles(files);
    initSchemeUI(context);
}

void SchemeStrategy::initSchemeUI(ISchemeContext*)
{
}

QList<Paths*> SchemeStrategy::convertSchemeToPaths(ISchemeContext*)
{
    return {};
}

bool SchemeStrategy::prepareToolpathGeneration(ISchemeContext*, SchemeScenePort*)
{
    return true;
}

bool SchemeStrategy::activateToolpathGenerationContext(Paths*, SchemeScenePort*)
{
    return true;
}

bool SchemeStrategy::commitToolpathGeneration(QList<Paths*>&, SchemeScenePort*)
{
    // Only a strategy that stores the operations itself is asked; one that
    // does not cannot have stored them.
    return false;
}

void SchemeStrategy::restoreToolpathGenerationContext(ISchemeContext*, SchemeScenePort*)
{
}

bool SchemeStrategy::findSchemePathOrigin(const Paths* path, SchemePathOrigin& origin) const
{
    const auto found = origins.find(path);
    if (found == origins.end())
        return false;
    origin = found->second;
    return origin.itemIndex >= 0;
}

void SchemeStrategy::recordSchemePathOrigin(const Paths* path, const SchemePathOrigin& origin)
{
    origins[path] = origin;
}

void SchemeStrategy::appendSchemePath(QList<Paths*>& list, Paths* path, PathType pathType,
                                      bool finishing, int itemIndex)
{
    if (!path)
        return;
    list.append(path);
    recordSchemePathOrigin(path, SchemePathOrigin{pathType, finishing, itemIndex});
}

void SchemeStrategy::appendSchemePath(OwnedPaths& list, std::unique_ptr<Paths> path,
                                      PathType pathType, bool finishing, int itemIndex)
{
    if (!path)
        return;
    recordSchemePathOrigin(path.get(), SchemePathOrigin{pathType, finishing, itemIndex});
    list.push_back(std::move(path));
}

QList<Paths*> SchemeStrategy::releaseSchemePaths(OwnedPaths& list)
{
    QList<Paths*> paths;
    paths.reserve(static_cast<int>(list.size()));
    for (std::unique_ptr<Paths>& path : list)
        paths.append(path.release());
    list.clear();
    return paths;
}

QList<Paths*> SchemeStrategy::releaseNumberedSchemePaths(OwnedPaths& list)
{
    QList<Paths*> view;
    view.reserve(static_cast<int>(list.size()));
    for (const std::unique_ptr<Paths>& path : list)
        view.append(path.get());
    renumberPathToolsGlobally(view);
    return releaseSchemePaths(list);
}

void SchemeStrategy::renumberPathToolsGlobally(QList<Paths*>& paths)
{
    QHash<QString, int32_t> numbers;
    int32_t next = 1;
    for (Paths* path : paths) {
        if (!path)
            continue;
        for (Tool* tool : path->getTools()) {
            // A row left at "None" takes no number: it would push the
            // first real cutter to T2.
            if (!tool || tool->getToolName().isEmpty())
                continue;
            const QString key = toolKey(*tool);
            auto found = numbers.find(key);
            if (found == numbers.end())
                found = numbers.insert(key, next++);
            tool->setToolNumber(*found);
        }
        // The name's prefix lists the old numbers; a name without one is
        // the user's and stays.
        const QString name = path->getPathName();
        const int close = name.indexOf(QLatin1Char(']'));
        if (close >= 0)
            path->setPathName(path->getToolNumberStr() + name.mid(close + 1));
    }
}

Tab SchemeStrategy::calculateSupportTab(bool enable)
{
    Tab tab;
    if (!enable) {
        tab.setSupportTabs(SupportTabs(0));
        return tab;
    }
    tab.setSupportTabs(SupportTabs(1));
    tab.setTabsShape(TabsShape(0));
    tab.setTabelsLayout(TabLayout(1));
    const bool metal =
        ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty == 1;
    tab.setTabsHeight(metal ? 0.8 : 1.5);
    tab.setTabsWidth(metal ? 5.0 : 8.0);
    tab.tabsAutoNums = 4;
    return tab;
}
