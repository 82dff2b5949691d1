/*
 * Keeps the official and the user's cutters in memory as static lists and answers look-ups from
 * them. The first call of instance() fills the lists through one pass per pair of group and cutter
 * tables, plus a query for the user's ungrouped cutters. A single look-up that misses the lists
 * falls back to the tables. The edit methods change the lists alone, so the matching rows have to
 * be written separately. Loads and edits raise `changes`, from which others can tell that a copy
 * they hold is out of date.
 */
#include "library/CutterLibraryStore.h"

#include "library/CutterLibraryDatabase.h"
#include "library/CutterRows.h"
#include "library/MaterialDataCtrl.h"
#include "model/CuttingDataForMaterial.h"
#include "model/StockMaterial.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <vector>

Tool_list CutterLibraryStore::tool_list;
Tool_list CutterLibraryStore::tool_list_customer;
// Kept apart from the groups because loadPass reaches cutters only through the rows of a group
// table.
QList<Tool> CutterLibraryStore::user_root_tools;

namespace {

// One of the two loading passes over a group table and its cutter table.
struct LoadPass
{
    const char* groupTable;
    const char* groupStatement;
    const char* listTable;
    const char* toolStatement;
    const char* toolFailure;
    // Picks the cutting-data statement that loadPass prepares for the pass.
    bool userData;
};

const LoadPass kOfficialPass{"t_TovrinCutterGroup",
                             "select * from t_TovrinCutterGroup ORDER BY rowid ASC;",
                             "t_TovrinCutterList",
                             "select * from t_TovrinCutterList where groupId=?;",
                             "Error: Fail to select table t_TovrinCutterList. ",
                             false};
const LoadPass kUserPass{"t_CustomerCutterGroup",
                         "select * from t_CustomerCutterGroup ORDER BY rowid ASC;",
                         "t_CustomCutterList",
                         "select * from t_CustomCutterList where groupId=?;",
                         "Error: Fail to select table tool_cutter. ",
                         true};

// Expects `data` to be prepared already with an :id placeholder. A failed query is logged and
// gives an empty list, so the cutter still loads, just without cutting data.
QList<ToolProperties> readCuttingData(QSqlQuery& data, const QString& toolId)
{
    QList<ToolProperties> entries;
    data.bindValue(QStringLiteral(":id"), toolId);
    if (!data.exec()) {
        qDebug().noquote() << "Error: Fail to select data. " << data.lastError().text();
        return entries;
    }
    while (data.next())
        entries.append(CutterRows::readCuttingDataRow(data));
    return entries;
}

// Reads the cutters of one group. A missing table or failed query is logged and gives an empty
// list, which the caller cannot tell from a group without cutters.
QList<Tool> readGroupTools(const LoadPass& pass, const QString& groupId, QSqlQuery& tools,
                           QSqlQuery& data)
{
    QList<Tool> list;
    if (!CutterLibraryDatabase::hasTable(QLatin1String(pass.listTable))) {
        qDebug().noquote() << "not contains tables tool.";
        return list;
    }
    tools.prepare(QLatin1String(pass.toolStatement));
    tools.addBindValue(groupId);
    if (!tools.exec()) {
        qDebug().noquote() << pass.toolFailure << tools.lastError().text();
        return list;
    }
    while (tools.next()) {
        Tool tool;
        CutterRows::readToolRow(tools, tool);
        // This runs while `tools` is still being stepped through, so the cutting data needs its
        // own query object; executing it on `tools` would discard the cutters still to come.
        tool.setToolProperties(readCuttingData(data, tool.getId()));
        list.append(tool);
    }
    return list;
}

// False when the pass keeps its list (no group table, or its query failed).
bool loadPass(const LoadPass& pass, QList<Tools>& groups)
{
    if (!CutterLibraryDatabase::hasTable(QLatin1String(pass.groupTable)))
        return false;
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    QSqlQuery groupRows(database);
    // Forward-only spares the driver from caching rows already passed, which is enough here
    // because each result is walked once from start to end.
    groupRows.setForwardOnly(true);
    if (!groupRows.exec(QLatin1String(pass.groupStatement))) {
        qDebug().noquote() << "Error: Fail to select  table. " << groupRows.lastError().text();
        return false;
    }
    QSqlQuery tools(database);
    tools.setForwardOnly(true);
    // One prepared cutting-data statement for the whole pass, bound anew
    // per cutter.
    QSqlQuery data(database);
    data.setForwardOnly(true);
    data.prepare(pass.userData ? CutterRows::cuttingDataWithAllMaterialsStatement(false)
                               : CutterRows::officialCuttingDataStatement());
    while (groupRows.next()) {
        Tools group;
        group.setId(groupRows.value(QStringLiteral("cutterGroupid")).toString());
        group.setName(groupRows.value(QStringLiteral("name")).toString());
        group.setParentId(groupRows.value(QStringLiteral("parentId")).toString());
        // A failure below this point does not fail the pass: the group is still listed, with no
        // cutters, and the list built here replaces the earlier one.
        group.setTools(readGroupTools(pass, group.getId(), tools, data));
        groups.append(group);
    }
    return true;
}

// Takes the first match in list order and writes `tool` only on a hit, so a caller can chain
// several searches on the same object.
bool findInGroups(const Tool_list& list, const QString& id, Tool& tool)
{
    const QList<Tools> groups = list.getTool_list();
    for (const Tools& group : groups) {
        const QList<Tool> tools = group.getTools();
        for (const Tool& candidate : tools) {
            if (candidate.getId() == id) {
                tool = candidate;
                return true;
            }
        }
    }
    return false;
}

// The row of `id` in one cutter table, read into `tool`; false on a miss
// (a failing statement counts as one).
bool findInTable(const char* statement, const QString& id, Tool& tool, bool userData)
{
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    QSqlQuery query(database);
    query.setForwardOnly(true);
    query.prepare(QLatin1String(statement));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return false;
    // The query now stands on the found row, as loadToolFromQuery requires. The database must stay
    // open until it returns, because it runs a second query for the cutting data.
    CutterLibraryStore::loadToolFromQuery(query, tool, database, userData);
    return true;
}

// The user's cutters outside any group (on the Custom Tools root); false
// when the table is missing or the query failed, the list then kept.
bool loadUserRoot(QList<Tool>& root)
{
    if (!CutterLibraryDatabase::hasTable(QLatin1String(kUserPass.listTable)))
        return false;
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    QSqlQuery tools(database);
    tools.setForwardOnly(true);
    if (!tools.exec(QStringLiteral(
            "select * from t_CustomCutterList where groupId IS NULL OR groupId = '';"))) {
        qDebug().noquote() << kUserPass.toolFailure << tools.lastError().text();
        return false;
    }
    QSqlQuery data(database);
    data.setForwardOnly(true);
    data.prepare(CutterRows::cuttingDataWithAllMaterialsStatement(false));
    QList<Tool> read;
    while (tools.next()) {
        Tool tool;
        CutterRows::readToolRow(tools, tool);
        tool.setToolProperties(readCuttingData(data, tool.getId()));
        read.append(tool);
    }
    // An empty result also replaces the list, so cutters that have since left the root disappear
    // from it on a reload.
    root = read;
    return true;
}

bool findInList(const QList<Tool>& tools, const QString& id, Tool& tool)
{
    for (const Tool& candidate : tools)
        if (candidate.getId() == id) {
            tool = candidate;
            return true;
        }
    return false;
}

// The groups and their cutters are worked on as copies. Changes reach the store only through
// setTools for each group and then setTool_list for the whole list; leaving out either one loses
// them.
void reassociateList(Tool_list& list, const QHash<QString, QString>& names)
{
    QList<Tools> groups = list.getTool_list();
    for (Tools& group : groups) {
        QList<Tool> tools = group.getTools();
        for (Tool& tool : tools)
            CutterLibraryStore::reassociateTool(tool, names);
        group.setTools(tools);
    }
    list.setTool_list(groups);
}

} // namespace

CutterLibraryStore& CutterLibraryStore::instance()
{
    // Never destroyed: it holds nothing but plain lists, and pages may look
    // cutters up while the program winds down.
    static CutterLibraryStore* const store = [] {
        auto* made = new CutterLibraryStore;
        // Loading runs inside the initialiser of the static, so nothing it calls may call
        // instance() again: re-entering an initialisation in progress is undefined behaviour.
        // Later calls return the same object without reading the database.
        made->getAllToolListFromDatabase();
        return made;
    }();
    return *store;
}

void CutterLibraryStore::getAllToolListFromDatabase()
{
    // A failed open is logged; the passes then find no tables.
    CutterLibraryDatabase::open(true);
    // Each pass appends to a fresh list. Handing it the cached one would double the groups on a
    // reload, and a failed pass could no longer leave the old list in place.
    QList<Tools> official;
    if (loadPass(kOfficialPass, official))
        tool_list.setTool_list(official);
    QList<Tools> user;
    if (loadPass(kUserPass, user))
        tool_list_customer.setTool_list(user);
    loadUserRoot(user_root_tools);
    CutterLibraryDatabase::close();
    // Both counters rise even when the open or a pass failed, so a higher count does not prove
    // that the lists hold new data.
    ++loads;
    ++changes;
}

QList<Tools> CutterLibraryStore::getToolGroupList() const
{
    return tool_list.getTool_list();
}

QList<Tools> CutterLibraryStore::getToolGroupCustomerList() const
{
    return tool_list_customer.getTool_list();
}

// Joins official groups, user groups and, when there are any, the ungrouped user cutters wrapped
// as one last group. That extra group exists only in the returned list and has no row in the group
// table.
QList<Tools> CutterLibraryStore::getAllCutterGroups() const
{
    QList<Tools> groups = tool_list.getTool_list() + tool_list_customer.getTool_list();
    if (!user_root_tools.isEmpty()) {
        Tools root;
        root.setId(QStringLiteral(""));
        root.setTools(user_root_tools);
        groups << root;
    }
    return groups;
}

// Finds the lowest number from 1 upwards that no cutter carries, official cutters included. The
// number is not reserved: until a cutter with it enters the lists, a second call returns the same
// one.
int CutterLibraryStore::nextFreeToolNumber() const
{
    std::vector<int> taken;
    for (const Tools& group : getAllCutterGroups())
        for (const Tool& cutter : group.getTools())
            taken.push_back(cutter.getToolNumber());
    std::sort(taken.begin(), taken.end());
    // The numbers must be sorted for this single walk. With 0, 1, 1, 2, 4 the 0 is passed over,
    // the first 1 moves `free` to 2, the second 1 is below it and skipped, 2 moves it to 3, and 4
    // lies above, so the result is 3. With no cutters the result is 1.
    int free = 1;
    for (int number : taken)
        if (number == free)
            ++free;
        else if (number > free)
            break;
    return free;
}

// Searches the lists first and opens the database only on a miss. Either way the cutter comes back
// with the cutting data for the current stock material applied. A cutter found in the tables is
// not added to the lists, so the next look-up queries again.
bool CutterLibraryStore::getCutterFromSql(const QString& id, Tool& tool) const
{
    if (findInGroups(tool_list, id, tool) || findInGroups(tool_list_customer, id, tool) ||
        findInList(user_root_tools, id, tool)) {
        applyCuttingDataForMaterial(tool, StockMaterial::materialId());
        return true;
    }
    if (!CutterLibraryDatabase::open())
        return false;
    // Read into a copy, so a miss leaves the caller's cutter untouched.
    Tool found = tool;
    // The user's table is asked before the official one, so with the same id in both the user's
    // row wins here, whereas the search in memory starts with the official groups.
    bool hit = false;
    if (CutterLibraryDatabase::hasTable(QStringLiteral("t_CustomCutterList")))
        hit = findInTable("select * from t_CustomCutterList where cutterId=?;", id, found, true);
    if (!hit && CutterLibraryDatabase::hasTable(QStringLiteral("t_TovrinCutterList")))
        hit = findInTable("select * from t_TovrinCutterList where cutterId=?;", id, found, false);
    // Closed before the result is examined, so that a miss does not leave the connection open.
    CutterLibraryDatabase::close();
    if (!hit)
        return false;
    applyCuttingDataForMaterial(found, StockMaterial::materialId());
    tool = found;
    return true;
}

// Fills `tool` from the row `query` stands on, so the caller must have stepped to it already. The
// result is true even when the cutting-data query fails; the cutter then has no entries.
bool CutterLibraryStore::loadToolFromQuery(QSqlQuery& query, Tool& tool, QSqlDatabase& database,
                                           bool userData)
{
    CutterRows::readToolRow(query, tool);
    QList<ToolProperties> entries;
    QSqlQuery data(database);
    data.setForwardOnly(true);
    data.prepare(CutterRows::cuttingDataWithAllMaterialsStatement(!userData));
    data.bindValue(QStringLiteral(":id"), tool.getId());
    if (data.exec()) {
        const QString stock = StockMaterial::materialId();
        while (data.next()) {
            const ToolProperties entry = CutterRows::readCuttingDataRow(data);
            // Without the check for an empty stock id, an entry lacking a material id would count
            // as a match when no stock is chosen. If several entries match, the last one read sets
            // the values.
            if (!stock.isEmpty() && entry.materialId == stock) {
                // The step-over in millimetres is left as it was here.
                tool.setFeedrate(entry.feedRate);
                tool.setPlungeFeedrate(entry.plungeFeedRate);
                tool.setSpindleSpeed(entry.spindleSpeed);
                tool.setStepDown(entry.stepDown);
                tool.setStepOver(entry.stepOverPercent);
                tool.setCoolant(entry.coolant);
                tool.setMaterial(entry.materialSubcategoryName);
                // Records which entry the cutter's current values came from; reassociateTool later
                // compares this id with the entries to decide whether the link still holds.
                tool.setMaterialPropertyId(entry.propertiesId);
            }
            entries.append(entry);
        }
    }
    tool.setToolProperties(entries);
    return true;
}

QList<Tool>
CutterLibraryStore::getToolsByHandleDiametersAndMaterial(const QList<double>& diameters,
                                                         const QString& materialId) const
{
    QList<Tool> found;
    if (diameters.isEmpty() || materialId.isEmpty())
        return found;
    const QString stock = StockMaterial::materialId();
    for (const Tools& group : getAllCutterGroups()) {
        const QList<Tool> tools = group.getTools();
        for (const Tool& tool : tools) {
            // The diameters are compared exactly, without a tolerance: 6.0 matches 6.0 but not
            // 6.0001. Callers should pass values taken from the cutters themselves rather than
            // computed ones.
            if (!diameters.contains(tool.getHandleDiameter()))
                continue;
            const QList<ToolProperties> entries = tool.getToolProperties();
            // `materialId` only decides which cutters qualify. The values applied below are those
            // for the current stock, which may be another material.
            const bool hasMaterial =
                std::any_of(entries.begin(), entries.end(),
                            [&](const ToolProperties& e) { return e.materialId == materialId; });
            if (!hasMaterial)
                continue;
            // Applied to a copy, so the search does not alter the cutters held in the lists.
            Tool copy = tool;
            applyCuttingDataForMaterial(copy, stock);
            found.append(copy);
        }
    }
    return found;
}

QString CutterLibraryStore::toolTypeId(const QString& type)
{
    // The position in this array is the type number: "3" gives Engraving, while "8" or "03"
    // matches no index and gives none. New names belong at the end, since inserting one earlier
    // would shift the meaning of stored numbers. The macro only marks the texts for translation.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("CutterLibWgt", "Ball Nose"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Flat End"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "V-Bit"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Engraving"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Bull Nose"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Drill"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Thread"),
        QT_TRANSLATE_NOOP("CutterLibWgt", "Tapered Ball Nose"),
    };
    const char* name = QT_TRANSLATE_NOOP("CutterLibWgt", "none");
    for (int i = 0; i < int(std::size(names)); ++i) {
        if (type == QString::number(i)) {
            name = names[i];
            break;
        }
    }
    // Translated on each call rather than once in the static array, so the name follows the
    // language installed at that moment.
    return QCoreApplication::translate("CutterLibWgt", name);
}

// Brings the cached cutters into line with the current material list, to be called after materials
// were renamed or removed. Entries dropped here vanish from memory only; their rows stay in the
// tables.
void CutterLibraryStore::refreshMaterialAssociations()
{
    const QHash<QString, QString> names =
        materialNames(MaterialDataCtrl::getInstance()->getLstMaterialObj());
    reassociateList(tool_list, names);
    reassociateList(tool_list_customer, names);
    for (Tool& tool : user_root_tools)
        reassociateTool(tool, names);
    ++changes;
}

QHash<QString, QString> CutterLibraryStore::materialNames(const QList<MaterialObj>& materials)
{
    QHash<QString, QString> names;
    // When an id occurs twice, the later material's name replaces the earlier one.
    for (const MaterialObj& material : materials)
        names.insert(material.materialId, material.materialSubcategoryName);
    return names;
}

// Keeps the entries whose material is still known and gives them its present name. For example,
// with entries for materials A and B and only A in `names`, the entry for A stays and the one for
// B goes; if the cutter's current values came from B, its link is cleared as well.
void CutterLibraryStore::reassociateTool(Tool& tool, const QHash<QString, QString>& names)
{
    QList<ToolProperties> kept;
    bool currentFound = false;
    const QList<ToolProperties> entries = tool.getToolProperties();
    // Each entry is a copy, so the new name survives only through `kept`.
    for (ToolProperties entry : entries) {
        if (entry.deleted)
            continue;
        const auto name = names.constFind(entry.materialId);
        if (name == names.constEnd())
            continue;
        entry.materialSubcategoryName = name.value();
        if (entry.propertiesId == tool.getMaterialPropertyId()) {
            currentFound = true;
            tool.setMaterial(name.value());
        }
        kept.append(entry);
    }
    tool.setToolProperties(kept);
    // Only the link and the material name are cleared. Feed rates, spindle speed and the other
    // values set on the cutter stay as they were.
    if (!currentFound) {
        tool.setMaterialPropertyId(QString());
        tool.setMaterial(QString());
    }
}

// The count of changes rises even when no group has the id.
void CutterLibraryStore::renameUserGroup(const QString& groupId, const QString& name)
{
    QList<Tools> groups = tool_list_customer.getTool_list();
    for (Tools& group : groups) {
        if (group.getId() == groupId)
            group.setName(name);
    }
    tool_list_customer.setTool_list(groups);
    ++changes;
}

// Replaces the whole list and takes the cutters as given; unlike addUserGroups it does not apply
// the cutting data for the stock material.
void CutterLibraryStore::setUserGroups(const QList<Tools>& groups)
{
    tool_list_customer.setTool_list(groups);
    ++changes;
}

void CutterLibraryStore::addUserGroups(const QList<Tools>& groups)
{
    // Nothing to add leaves `changes` alone, so holders of a copy are not made to refresh.
    if (groups.isEmpty())
        return;
    const QString stock = StockMaterial::materialId();
    QList<Tools> list = tool_list_customer.getTool_list();
    // Taken by value, because the stock values are applied to the cutters before they are stored
    // and the caller's groups must not change. Ids are not compared with those already listed, so
    // adding a group twice lists it twice.
    for (Tools group : groups) {
        QList<Tool> tools = group.getTools();
        for (Tool& tool : tools)
            applyCuttingDataForMaterial(tool, stock);
        group.setTools(tools);
        list << group;
    }
    tool_list_customer.setTool_list(list);
    ++changes;
}

// The groups form a flat list linked by parent ids, and only those named are removed. The caller
// has to name the sub-groups too, or they stay behind with a parent that no longer exists.
void CutterLibraryStore::removeUserGroups(const QStringList& groupIds)
{
    QList<Tools> list = tool_list_customer.getTool_list();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Tools& group) { return groupIds.contains(group.getId()); }),
               list.end());
    tool_list_customer.setTool_list(list);
    ++changes;
}

// An empty group id means the root list. Otherwise the cutter goes to the end of the first group
// with that id; when there is none, it is not added, though `changes` still rises.
void CutterLibraryStore::appendUserCutter(const QString& groupId, const Tool& tool)
{
    if (groupId.isEmpty()) {
        Tool shown = tool;
        applyCuttingDataForMaterial(shown, StockMaterial::materialId());
        user_root_tools << shown;
        ++changes;
        return;
    }
    QList<Tools> list = tool_list_customer.getTool_list();
    for (Tools& group : list) {
        if (!groupId.isEmpty() && group.getId() == groupId) {
            Tool shown = tool;
            applyCuttingDataForMaterial(shown, StockMaterial::materialId());
            QList<Tool> tools = group.getTools();
            tools << shown;
            group.setTools(tools);
            // `list` is a copy, so the new cutter becomes visible only with this call.
            tool_list_customer.setTool_list(list);
            break;
        }
    }
    ++changes;
}

// Replaces the cutter in place, keeping its position. It neither adds a missing cutter nor moves
// one between groups: the cutter must already be in the group named by `groupId`.
void CutterLibraryStore::replaceUserCutter(const QString& groupId, const Tool& tool)
{
    if (groupId.isEmpty()) {
        Tool shown = tool;
        applyCuttingDataForMaterial(shown, StockMaterial::materialId());
        for (Tool& cached : user_root_tools)
            if (cached.getId() == tool.getId())
                cached = shown;
        ++changes;
        return;
    }
    QList<Tools> list = tool_list_customer.getTool_list();
    for (Tools& group : list) {
        if (!groupId.isEmpty() && group.getId() == groupId) {
            Tool shown = tool;
            applyCuttingDataForMaterial(shown, StockMaterial::materialId());
            QList<Tool> tools = group.getTools();
            for (Tool& cached : tools)
                if (cached.getId() == tool.getId())
                    cached = shown;
            group.setTools(tools);
            tool_list_customer.setTool_list(list);
            break;
        }
    }
    ++changes;
}

// Looks only in the named group, or in the root list for an empty id; a cutter held elsewhere
// stays. Every cutter with the id is removed there, and a miss changes nothing but the count.
void CutterLibraryStore::removeUserCutter(const QString& groupId, const QString& cutterId)
{
    const auto isCutter = [&](const Tool& tool) { return tool.getId() == cutterId; };
    if (groupId.isEmpty()) {
        user_root_tools.erase(
            std::remove_if(user_root_tools.begin(), user_root_tools.end(), isCutter),
            user_root_tools.end());
        ++changes;
        return;
    }
    QList<Tools> list = tool_list_customer.getTool_list();
    for (Tools& group : list) {
        if (!groupId.isEmpty() && group.getId() == groupId) {
            QList<Tool> tools = group.getTools();
            tools.erase(std::remove_if(tools.begin(), tools.end(), isCutter), tools.end());
            group.setTools(tools);
            tool_list_customer.setTool_list(list);
            break;
        }
    }
    ++changes;
}
