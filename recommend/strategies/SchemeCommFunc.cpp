/*
 * Answers cutter questions by walking the groups of the process-wide cutter library and copying
 * out the cutters that match. The look-ups by id first fetch the cutter itself, then search for
 * the group that really contains it. The filtered look-ups share one test of collet and stock
 * material, read from the open project at each call. Several look-ups report through a list and an
 * index given by the caller and return whether that index is 0 or more, so the caller must set it
 * to a negative value beforehand.
 */
#include "recommend/strategies/SchemeCommFunc.h"

#include "library/CutterLibraryStore.h"
#include "model/CuttingDataForMaterial.h"
#include "model/StockMaterial.h"
#include "model/Tools.h"
#include "project/ProjectManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Official groups, then the user's and the user's root cutters, each in
// library order.
QList<Tools> allGroups()
{
    return CutterLibraryStore::instance().getAllCutterGroups();
}

// The group is the cutter's: an official group id can equal a user one's
// only by accident, so the cutter itself must be among its members.
bool holdsCutter(const Tools& group, const Tool& cutter)
{
    if (group.getId() != cutter.getGroupId())
        return false;
    const QList<Tool> members = group.getTools();
    return std::any_of(members.begin(), members.end(),
                       [&](const Tool& member) { return member.getId() == cutter.getId(); });
}

// A null diameter turns the size test off, and the tolerance is then unused. A cutter listed in
// two groups would be found twice, as nothing here removes duplicates.
QList<Tool> toolsMatching(int type, const double* diameter, double tolerance)
{
    QList<Tool> found;
    for (const Tools& group : allGroups())
        for (const Tool& tool : group.getTools()) {
            if (tool.getToolType() != type)
                continue;
            // The tolerance is inclusive, and the negated form also drops a cutter whose diameter
            // is NaN.
            if (diameter && !(std::fabs(tool.getDiameter() - *diameter) <= tolerance))
                continue;
            found.append(tool);
        }
    return found;
}

// The cutter fits one of the project's collets and has cutting data for
// its stock material.
bool fitsProject(const Tool& tool)
{
    // Only the explicit clamp list is read here, so with an empty list no cutter fits. The project
    // is read again for each cutter tested.
    const QList<double> collets = ProjectManager::getInstance().getProjectInfo().lstClamDiameter;
    const QString material = StockMaterial::materialId();
    const bool fits = std::any_of(collets.begin(), collets.end(), [&](double collet) {
        return std::fabs(tool.getHandleDiameter() - collet) < 0.000001;
    });
    const QList<ToolProperties> rows = tool.getToolProperties();
    return fits && std::any_of(rows.begin(), rows.end(), [&](const ToolProperties& entry) {
               return entry.materialId == material;
           });
}

} // namespace

bool SchemeCommFunc::findCutterGroupFromSql(const QString& cutterName, const QString& groupName,
                                            const QString& parentName, QList<Tool>& tools,
                                            int& index)
{
    const QList<Tools> groups = CutterLibraryStore::instance().getToolGroupList();
    for (const Tools& group : groups) {
        if (group.getName() != groupName)
            continue;
        // Group names can repeat under different parents, so a name match alone is not enough; the
        // parent is looked up by id in the same list and its name compared.
        bool parentMatch = false;
        for (const Tools& parent : groups)
            if (parent.getId() == group.getParentId() && parent.getName() == parentName) {
                parentMatch = true;
                break;
            }
        if (parentMatch) {
            // The list is replaced as soon as group and parent match, before the cutter is found.
            // On a false result it can therefore hold the members of a group that lacks the
            // cutter.
            tools = group.getTools();
            for (int i = 0; i < tools.size(); ++i)
                if (tools[i].getToolName() == cutterName) {
                    index = i;
                    break;
                }
        }
        // Without a hit the search goes on to later groups of the same name and parent. An index
        // already at 0 or more on entry would end it after the first group with that name.
        if (index >= 0)
            break;
    }
    return index >= 0;
}

bool SchemeCommFunc::findCutterGroupFromSql(const QString& id, QList<Tool>& tools, int& index)
{
    Tool cutter;
    // The group id is cleared before the store fills the cutter, so the group comparison doesn't
    // start from a default value.
    cutter.setGroupId(QString());
    if (!CutterLibraryStore::instance().getCutterFromSql(id, cutter))
        return index >= 0;
    for (const Tools& group : allGroups()) {
        if (!holdsCutter(group, cutter))
            continue;
        tools = group.getTools();
        for (int i = 0; i < tools.size(); ++i)
            if (tools[i].getId() == cutter.getId()) {
                index = i;
                break;
            }
        break;
    }
    return index >= 0;
}

bool SchemeCommFunc::findToolsFromSqlAndFilter(const QString& id, QList<Tool>& tools, int& index)
{
    Tool cutter;
    cutter.setGroupId(QString());
    if (!CutterLibraryStore::instance().getCutterFromSql(id, cutter))
        return index >= 0;
    // This walk does not stop at the first group that holds the cutter; a further one would append
    // its fitting members too and overwrite the index.
    for (const Tools& group : allGroups()) {
        if (!holdsCutter(group, cutter))
            continue;
        const QList<Tool> members = group.getTools();
        for (int i = 0; i < members.size(); ++i) {
            if (fitsProject(members[i]))
                tools.append(members[i]);
            // The position counts all members, so it must not be used on the filtered list. With
            // members A (not fitting) and B (fitting) and B asked for, the list receives only B
            // while the index is 1.
            if (members[i].getId() == id)
                index = i;
        }
    }
    return index >= 0;
}

QList<Tool> SchemeCommFunc::findGroupToolsAndFilter(const QString& groupId)
{
    QList<Tool> tools;
    // Without this return, an empty id would match any group whose own id is empty.
    if (groupId.isEmpty())
        return tools;
    for (const Tools& group : allGroups()) {
        if (group.getId() != groupId)
            continue;
        for (const Tool& tool : group.getTools())
            if (fitsProject(tool))
                tools.append(tool);
    }
    return tools;
}

QList<Tool> SchemeCommFunc::findToolsByTypeFromCutterLib(int type)
{
    return toolsMatching(type, nullptr, 0.0);
}

QList<Tool> SchemeCommFunc::findToolsByTypeAndDiameterFromCutterLib(int type, double diameter,
                                                                    double tolerance)
{
    return toolsMatching(type, &diameter, tolerance);
}

QList<Tool> SchemeCommFunc::findDrillToolsByDiameterFromCutterLib(double diameter, double tolerance)
{
    return findToolsByTypeAndDiameterFromCutterLib(5, diameter, tolerance);
}

void SchemeCommFunc::setToolPropFromMaterial(Tool& tool)
{
    applyCuttingDataForMaterial(tool, StockMaterial::materialId());
}

bool SchemeCommFunc::sameToolParam(double a, double b, double tolerance)
{
    // NaN makes the comparison false on its own.
    return std::fabs(a - b) <= tolerance;
}

double SchemeCommFunc::roundToolParamToTenth(double x)
{
    // The negated test sends NaN, negatives and tiny values to 0. Values above it can still round
    // to 0: 0.04 gives 0.0, while 2.36 gives 2.4.
    if (!(x > 0.0001))
        return 0.0;
    return std::round(x * 10.0) / 10.0;
}

double SchemeCommFunc::ceilToolParamToTenth(double x)
{
    if (!(x > 0.0001))
        return 0.0;
    // Taking off 0.0001 first keeps a value that lies a hair above a tenth from jumping to the
    // next one: 2.00005 stays 2.0, while 2.01 becomes 2.1.
    return std::ceil((x - 0.0001) * 10.0) / 10.0;
}
