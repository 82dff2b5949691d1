#pragma once
// The cutter library in memory: the official and the user's tool groups,
// each group with its cutters and each cutter with its per-material cutting
// data, read from the library database once per process on first use. The
// program looks cutters up here by id (memory first, then the database)
// and by shank diameter and material; the cutter library window shows and
// edits the same lists. Needs no widget, so the recommendation and the
// generators' services read cutters without building the window.
//
// Every change of the lists bumps `revision()`, which caches built on them
// compare. A cutter handed out gets the current cutting data of the open
// project's stock material (StockMaterial).
//
// User-interface thread only: the lists and the database handle are shared
// without locking.

#include "model/Tool_list.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QSqlDatabase;
class QSqlQuery;
struct MaterialObj;

class CutterLibraryStore
{
public:
    // The one store; the first call loads the library.
    static CutterLibraryStore& instance();

    // The official and the user's groups, class-wide.
    static Tool_list tool_list;
    static Tool_list tool_list_customer;
    // The user's cutters on the Custom Tools root itself, in no group.
    static QList<Tool> user_root_tools;

    // Reads both lists from the database again (after a sync changed it);
    // a pass whose group table is missing or whose group query fails keeps
    // its list.
    void getAllToolListFromDatabase();
    // How often the lists were read from the database.
    int loadCount() const { return loads; }
    std::uint64_t revision() const { return changes; }

    // Copies of the groups.
    QList<Tools> getToolGroupList() const;
    QList<Tools> getToolGroupCustomerList() const;
    QList<Tool> getUserRootCutters() const { return user_root_tools; }
    // Every group a cutter is picked from: the official groups, the user's,
    // then the user's root cutters as one more group of empty id (when
    // there are any). A cutter the user made is a cutter like the others.
    QList<Tools> getAllCutterGroups() const;
    // The lowest tool number (from 1) no cutter of the library carries: the
    // number a new cutter starts with, so that it is not taken for another.
    int nextFreeToolNumber() const;

    // The cutter of exactly that id (case and blanks count): the official
    // lists, the user lists, then t_CustomCutterList and t_TovrinCutterList.
    // A hit fills `tool` with the stock material's cutting data applied;
    // a miss returns false and leaves `tool` as it was.
    bool getCutterFromSql(const QString& id, Tool& tool) const;
    // The row fields of the query's current row and the cutter's cutting
    // data read through `database` (user tables when `userData`). Entries
    // of the stock material set the current cutting data, the last one
    // winning. Always true.
    static bool loadToolFromQuery(QSqlQuery& query, Tool& tool, QSqlDatabase& database,
                                  bool userData);
    // Cutters in memory, official first, whose shank diameter equals one of
    // the diameters exactly and that have an entry for the material; each
    // once, with the stock material's cutting data applied.
    QList<Tool> getToolsByHandleDiametersAndMaterial(const QList<double>& diameters,
                                                     const QString& materialId) const;
    // The display name of a tool type given as decimal text ("none" unless
    // exactly "0" to "7"), translated in the context "CutterLibWgt".
    static QString toolTypeId(const QString& type);

    // Brings every cutter in memory in line with the material cache: drops
    // disabled entries and entries of unknown materials, renames the rest.
    void refreshMaterialAssociations();
    // Material id to name over the list, a later duplicate winning.
    static QHash<QString, QString> materialNames(const QList<MaterialObj>& materials);
    // The re-association of one cutter; its current material is cleared
    // when its current entry is gone.
    static void reassociateTool(Tool& tool, const QHash<QString, QString>& names);

    // Edits of the user's groups by the window's commands.
    void renameUserGroup(const QString& groupId, const QString& name);
    void setUserGroups(const QList<Tools>& groups);
    // Stored copies or imports join the user's groups, their cutters with
    // the stock material's cutting data applied.
    void addUserGroups(const QList<Tools>& groups);
    // A cutter joins or leaves the cached user group of that id, or the
    // user's root for an empty id; nothing changes for an unknown id.
    void appendUserCutter(const QString& groupId, const Tool& tool);
    void removeUserCutter(const QString& groupId, const QString& cutterId);
    // The cached user cutter of the tool's id in that group becomes the tool.
    void replaceUserCutter(const QString& groupId, const Tool& tool);
    // Deleted groups leave the user's groups (each id given).
    void removeUserGroups(const QStringList& groupIds);

private:
    CutterLibraryStore() = default;

    int loads = 0;
    std::uint64_t changes = 0;
};
