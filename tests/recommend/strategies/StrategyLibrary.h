/*
 * Builders and a scope guard put known cutters into the process-wide store, so that tests can
 * predict what a look-up returns. cuttingData() makes the feeds for one material, cutter() takes a
 * list of these, and group() stamps its id on copies of the cutters. ArrangedLibrary then installs
 * the groups and sets collets and stock material for as long as it lives. The lists are static, so
 * two guards must not overlap: the first to go empties them for both.
 */
#pragma once
// Cutter groups arranged in code in the process-wide cutter store, a stock
// material and collets for the open project; all undone on exit.

#include "library/CutterLibraryStore.h"
#include "model/StockMaterial.h"
#include "model/Tools.h"
#include "project/ProjectManager.h"

namespace strategytest {

inline ToolProperties cuttingData(const QString& id, const QString& material, int feed)
{
    ToolProperties e;
    e.propertiesId = id;
    e.materialId = material;
    e.materialSubcategoryName = material + QStringLiteral(" name");
    e.feedRate = feed;
    // Integer halving: a feed of 1000 gives 500, and 5 gives 2.
    e.plungeFeedRate = feed / 2;
    e.spindleSpeed = feed * 10;
    e.stepDown = 1.5;
    e.stepOverPercent = 40;
    e.stepOver = 2.4;
    e.coolant = 1;
    return e;
}

inline Tool cutter(const QString& id, int type, double diameter, double shank,
                   const QList<ToolProperties>& data = {}, double flute = 10)
{
    Tool t;
    t.setId(id);
    t.setToolName(QStringLiteral("name ") + id);
    t.setToolType(type);
    t.setDiameter(diameter);
    t.setHandleDiameter(shank);
    t.setFluteLength(flute);
    t.setToolProperties(data);
    return t;
}

inline Tools group(const QString& id, const QString& name, const QString& parent,
                   const QList<Tool>& tools)
{
    Tools g;
    g.setId(id);
    g.setName(name);
    g.setParentId(parent);
    QList<Tool> members;
    // Taken by value because the group id is written into it; the caller's list stays unchanged.
    for (Tool t : tools) {
        t.setGroupId(id);
        members << t;
    }
    g.setTools(members);
    return g;
}

class ArrangedLibrary
{
public:
    ArrangedLibrary()
    {
        // Both load or install their own state when first made, so they
        // come before what is arranged here.
        CutterLibraryStore::instance();
        ProjectManager::getInstance().getProjectInfo().lstClamDiameter = {3.175, 6.0};
        StockMaterial::setSource([] { return QStringLiteral("alu"); });
    }
    ~ArrangedLibrary()
    {
        CutterLibraryStore::tool_list.setTool_list({});
        CutterLibraryStore::tool_list_customer.setTool_list({});
        StockMaterial::setSource({});
        ProjectManager::getInstance().getProjectInfo().lstClamDiameter = {};
    }
    // A copy's destructor would empty the store while the original is still in use.
    ArrangedLibrary(const ArrangedLibrary&) = delete;
    ArrangedLibrary& operator=(const ArrangedLibrary&) = delete;

    void official(const QList<Tools>& groups)
    {
        // Written straight to the static list, so ToolFilter's cached results stay until they are
        // invalidated.
        CutterLibraryStore::tool_list.setTool_list(groups);
    }
    void user(const QList<Tools>& groups)
    {
        CutterLibraryStore::tool_list_customer.setTool_list(groups);
    }
};

} // namespace strategytest
