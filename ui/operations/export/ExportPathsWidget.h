#pragma once
// The modal dialog between the operation list and the machine: the
// project's toolpaths grouped by machined face in a check tree, the tools
// of the checked ones with their numbers (single, automatic and batch
// numbering, a conflict check), arc fitting, and Export (or Preview), Send
// to Machine and Cancel. Export and Preview accept; Send and Cancel reject,
// Send emitting the checked toolpaths.
//
// The dialog owns no operation: its lists point into the project and are
// refilled by the owner at every opening. What outlives a run is kept as
// operation ids and resolved through the project when read, so a toolpath
// deleted later is never handed out.
//
// Before the machine: Export, Preview and Send check the checked toolpaths
// against the machine's limits afresh. Send refuses on a finding; Export and
// Preview ask, since a file may be meant for another machine.

#include "ui/operations/export/ToolNumberRows.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class BorderDelegate;
class Paths;
class QMenu;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class ToolNumberEditWidget;
struct ExportPathsForm;

class ExportPathsWidget : public QDialog
{
    Q_OBJECT
public:
    explicit ExportPathsWidget(QWidget* parent = nullptr);
    ~ExportPathsWidget() override;

    void setMapPathsList(const QMap<int, QList<Paths*>>& groups) { surfaceGroups = groups; }
    QMap<int, QList<Paths*>> getMapPathsList() const { return surfaceGroups; }
    void setPathsList(const QList<Paths*>& paths) { flatList = paths; }
    QList<Paths*> getPathsList() const { return flatList; }
    void setPathsListSelected(const QList<Paths*>& paths);
    QList<Paths*> getPathsListSelected() const { return checkedList; }

    // The checked toolpaths of the most recent dialog, looked up in the open
    // project at every call: empty while no dialog exists, and never an
    // operation that has been deleted since.
    static QList<Paths*> getPathsListSelected_copy();

    void setToolPathsString(const QString& title, const QString& buttonText);
    void setPreviewToolPath(bool preview) { previewMode = preview; }
    bool isPreviewToolPath() const { return previewMode; }

    void UpdateTreeWidgetNew(bool preselect);
    void UpdateTreeWidget();
    void ensureTreeExpandedAndTableSynced();
    void collectSelectedPathsFromTree();
    void refreshTableFromTreeChecks() { UpdateTableWidgetNew(); }
    void syncParentCheckState(QTreeWidgetItem* group);
    void setChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    void toggleTreeItemCheckState(QTreeWidgetItem* item);

    // --- The tool-number table
    void UpdateTableWidgetNew();
    void UpdateTableWidget();
    void clearTableData();
    void fixToolNumberCellWidgets();
    void updateCellWidgetBg(int row);
    void updateHoverHighlight(int row);
    bool hasDuplicateToolNumber() const { return hasConflictingNumbers(rows); }
    bool applyTableToolNumberChange(int row, int number);
    void resizeTableColumn(int logicalIndex, int oldSize, int newSize);
    const ToolNumberRows& tableRows() const { return rows; }
    int hoverRow() const { return hoveredRow; }
    // The row's number cell, made now if it was not yet in view.
    ToolNumberEditWidget* numberWidget(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onEditWidgetMouseEntered(int row) { updateHoverHighlight(row); }
    void onEditWidgetMouseLeft(int row);
    void updateHeaderWidth();
    void onShowToolNumMenu();
    void on_actionAutoAssign_triggered();
    void on_actionBatchAssign_triggered();
    void updateToolNumbers();

    void on_btnTxtExport_clicked();
    void on_btnMainSendToMachine_clicked();
    void on_pushButton_cancel_clicked();
    void on_chkSwitchArcFitting_stateChanged(int state);
    void on_treeWidget_Paths_itemChanged(QTreeWidgetItem* item, int column);
    void on_treeWidget_Paths_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Paths_itemClicked(QTreeWidgetItem*, int) {}
    void on_treeWidget_Paths_currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*) {}
    void on_tableWidget_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                           int previousColumn);
    void on_tableWidget_cellChanged(int, int) {}
    void on_tableWidget_cellEntered(int, int) {}
    void on_tableWidget_cellDoubleClicked(int, int) {}
    void on_tableWidget_cellPressed(int, int) {}

signals:
    void sigUpdatePathListInfo();
    void sigSendToMachine(QList<Paths*> paths);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Says under the tree which toolpaths are left out as stale, and why.
    void showLeftOut();
    void setupToolTable();
    ToolNumberEditWidget* makeNumberCell(int row);
    void makeNumberCellsInView();
    void connectForm();
    void applyModeTexts();
    // After numbers changed from the dialog: the project is changed, the
    // rows and the tree are rebuilt (keeping the checks) and the list told.
    void afterNumbersChanged();
    void applyNumbers(const QMap<QString, int>& numbers);
    // The conflict box; false when the user cancels (or closes it).
    bool passesConflictCheck();
    // The machine's limits over the checked toolpaths; false when the run
    // stops here.
    bool passesLimitsForExport();
    bool passesLimitsForSend();
    void rememberChecked();

    std::unique_ptr<ExportPathsForm> form;
    bool previewMode = false;
    QString titleText;
    QString buttonText;
    bool columnAdjustGuard = false;
    bool checkSyncGuard = false;
    QTreeWidgetItem* lastChangedItem = nullptr;
    QElapsedTimer changeTimer;
    QList<Paths*> flatList;
    QMap<int, QList<Paths*>> surfaceGroups;
    QList<Paths*> checkedList;
    std::vector<std::string> checkedIds;
    ToolNumberRows rows;
    int hoveredRow = -1;
    QMenu* toolNumberMenu = nullptr;
    BorderDelegate* delegate = nullptr;

    static ExportPathsWidget* m_curWidget;
    static std::vector<std::string> pathsListSelected_copy;
};
