#pragma once
// The cutter library window: the tool groups as a tree (the official
// groups under one root, the user's under a second), the cutters of the
// current group, the current cutter's cutting data per material and its
// picture and dimensions. Pages run it modally as a chooser (Select hands
// back the cutter with the chosen material's cutting data); the main window
// runs it as the library manager.
//
// The library itself lives in CutterLibraryStore; this window's list,
// look-up and statement members of the same names forward to it, so
// callers that only read cutters never need the window.
//
// Lifetime: one window per run, made on first use with no parent and
// deleted when the application is about to quit (a widget must not outlive
// the application object). Between runs it keeps its tree, its tables, the
// copied cutter and the last selection. User-interface thread only.

#include "library/CutterGroupWrites.h"
#include "model/Tool_list.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QSqlDatabase;
class QSqlQuery;
class QPushButton;
class QTableWidget;
class QTreeWidgetItem;

// The item and everything below it, parents before children, as groups
// (id column 1, name column 0) and as the items themselves.
void collectSubtreeItems(QTreeWidgetItem* item, int parent,
                         QList<CutterGroupWrites::SubtreeGroup>& groups,
                         QList<QTreeWidgetItem*>& items);

namespace Ui {
class CutterLibWgt;
}

class CutterLibWgt : public QDialog
{
    Q_OBJECT

public:
    static CutterLibWgt* getInstance();

    explicit CutterLibWgt(QWidget* parent = nullptr);
    ~CutterLibWgt() override;

    // The store's class-wide group lists.
    static Tool_list& tool_list;
    static Tool_list& tool_list_customer;

    // --- The library (forwarded to CutterLibraryStore)
    void getAllToolListFromDatabase();
    QList<Tools> getToolGroupList() const;
    QList<Tools> getToolGroupCustomerList() const;
    bool getCutterFromSql(const QString& id, Tool& tool);
    bool loadToolFromQuery(QSqlQuery& query, Tool& tool, QSqlDatabase& database, bool userData);
    QList<Tool> getToolsByHandleDiametersAndMaterial(const QList<double>& diameters,
                                                     const QString& materialId);
    QString toolTypeId(QString type);
    static QString coolantDisplayText(int coolant);
    // The store's lists and this window's cutters follow the material
    // cache; the current cutter is shown again.
    void refreshMaterialAssociations();

    // --- The tree and the tables
    // Rebuilds the tree from the lists: two roots, every group under its
    // parent, all expanded, the official root current.
    void updateNew();
    // The five cells of `row` for the cutter; nothing for a null cutter.
    void AddItemSQL(Tool* tool, int row, QTableWidget* table, QTreeWidgetItem* groupItem);
    // The item at or below `item` whose column 1 is the group id, or null.
    QTreeWidgetItem* findItem(QTreeWidgetItem* item, const QString& groupId);
    // A new item for the group under every child of `item` (at any depth)
    // that holds its parent's id.
    void searchAndInsertItem(QTreeWidgetItem* item, Tools group);
    // Stores a copy of the source group with its sub-groups, cutters and
    // cutting data under fresh ids below the target parent (none: a new
    // top-level item), then shows it there and adds it to the store. A
    // failed write warns and changes nothing.
    void copyTreeWidgetItem(QTreeWidgetItem* source, QTreeWidgetItem* targetParent);
    // Stores the source item's tree of groups below the target under fresh
    // ids, each with the cutters and cutting data of the first group of the
    // list with its id, then shows it there and adds it to the store.
    void UpdateTreeWidgetItem(QTreeWidgetItem* source, QTreeWidgetItem* target,
                              QList<Tools> groups);
    void show_info(Tool tool);
    void updateToolButtonStates();
    // Disables Add, Edit, Delete, Duplicate and Copy Tool; Paste follows the
    // copied cutter.
    void setButtonEnabled();

    // --- Choosing
    void set_butten_enabled(const bool& enabled);
    // Shows that cutter (and, when given, that cutting-data row); an empty
    // or unknown id shows the official root.
    void setPreSelectedTool(QString toolId, QString propertyId);
    bool isToolSelected() const { return tool_selected; }
    Tool getSelectedTool() const { return selected_tool; }
    QList<Tool> getSelectedToolList() const { return selected_tool_list; }

    // The last tree the window built; kept by the loading and the edits.
    void update();
    void openEditor(QTreeWidgetItem* item, int column);
    void closeEditor();
    void hide_Item(QTreeWidgetItem* item);

signals:
    void sigDataBaseChanged();

public slots:
    void changeEvent(QEvent* event) override;
    void receiveData(QString data);
    // After a sync changed the library file: the store reloads and the tree
    // is rebuilt with the current group kept where it still exists.
    void onLibraryChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_treeWidget_itemSelectionChanged();
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_itemChanged(QTreeWidgetItem* item, int column);
    void on_tableWidget_tool_itemSelectionChanged();
    void on_btnTxtMainChoose_clicked();
    void on_pushButton_cancel_clicked();
    void on_btnBrdrAddTool_clicked();
    void on_btnBrdrEditTool_clicked();
    void on_btnBrdrCopyTool_clicked();
    void on_btnBrdrDuplicateTool_clicked();
    void on_btnBrdrPasteTool_clicked();
    void on_btnBrdrDeleteTool_clicked();
    void on_treeWidget_customContextMenuRequested(const QPoint& pos);
    void on_action_new_tools_triggered();
    void on_action_rename_tools_triggered();
    void on_action_copy_tools_triggered();
    void on_action_delete_tools_triggered();
    void on_action_export_tools_triggered();
    void on_action_import_tools_triggered();
    void on_action_new_tools_top_triggered();
    void on_action_import_tools_top_triggered();
    void on_action_delete_all_tools_triggered();
    void on_action_export_all_tools_triggered();

private:
    QString chooseRefusalText() const;
    // The user group's shown name into the store and the library file.
    void storeGroupName(QTreeWidgetItem* group);
    // The cutters of the item's group and of every group below it, scope 0
    // official and 1 user, appended to the tool table and `group_tools`.
    void loadGroupTools(QTreeWidgetItem* item, int scope);
    // The group and tool buttons for the current item's scope.
    void setScopeButtons(QTreeWidgetItem* current, int scope);
    // The index of the item's top-level ancestor, or -1 for null.
    int rootIndexOf(QTreeWidgetItem* item) const;
    // The change stamp after a write that changed rows: sets
    // `database_changed` when it is stored.
    void recordChange(QSqlDatabase& database);
    // One warning for a command whose write was rolled back; the reason
    // goes to the log.
    void warnNotSaved(const QString& reason);
    // New items under the target for groups just stored (`placed` gives
    // their shape, parents first), and the groups into the store.
    void showStoredGroups(const QList<CutterGroupWrites::SubtreeGroup>& placed,
                          const QList<Tools>& stored, QTreeWidgetItem* target);
    // Stores a file's groups and missing materials below the target.
    // The cutter's cutting data in the material table, one row per entry
    // not marked deleted.
    void fillMaterialTable(const Tool& tool);
    // Selects the cutting-data rows of the open project's stock material
    // (the last match stays), else the first row.
    void selectProjectMaterialRow();
    // Stores a copy of the cutter (fresh ids) in the item's group and lists
    // it; false (warned) when the write failed.
    bool storeCutterCopy(const Tool& source, QTreeWidgetItem* groupItem);
    void importContent(const QList<Tools>& groups, const QMap<QString, MaterialObj>& materials,
                       QTreeWidgetItem* target);

    std::unique_ptr<Ui::CutterLibWgt> ui;
    Tool copied_tool;
    bool has_copied_tool = false;
    int current_root = 0;
    // The group being renamed in place and its name before.
    QTreeWidgetItem* renamingGroup = nullptr;
    QString renamingFrom;
    bool database_changed = false;
    QList<Tool> group_tools;
    bool tool_selected = false;
    Tool selected_tool;
    QList<Tool> selected_tool_list;
};
