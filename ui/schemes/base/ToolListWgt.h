#pragma once
// The "Tool" block of a scheme item card: a titled list of tool slots,
// each slot a cutter selector. Cards fill it from recommendations, from
// stored cutter ids (each slot listing its cutter's library group) or with
// empty slots; the user changes a slot's cutter in its selector and, where
// the card allows it, adds slots with "+" and deletes them. The list keeps
// the tool of each slot in row order and the recommendations it was filled
// from, and tells the card when the tools or its own height change.
//
// The list widget owns the slot selectors. Main thread only.

#include "model/Tool.h"
#include "recommend/RecommendedToolResult.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class CutterCmbWgt;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class ToolListWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ToolListWgt(QWidget* parent = nullptr);
    ~ToolListWgt() override;

    void setCutterList(const QList<QString>& cutterIds);
    void setToolList(const QList<RecommendedToolResult>& results);
    // Shows tools[i] in slot i; slots beyond the given tools keep theirs.
    // The kept lists do not change.
    void ChangeCurToolList(const QList<Tool>& tools);
    void ensureFixedSlots(int count);
    void resetFixedSlots(int count);

    QList<Tool> getCurToolList() const { return curTools; }
    QList<RecommendedToolResult> getRecommendedToolList() const { return recommendations; }
    int getCutterCount() const;
    CutterCmbWgt* getIndexCutter(int index);

    void setVisibleCutterDelButton(bool show);
    void setVisibleNewCutterDelButton(bool show) { newSlotDelButton = show; }
    void setVisibleBtnAddKnifeTool(bool show);

signals:
    void sigHeightChanged(int newHeight);
    void sigToolsChanged(QList<Tool> lstTools);
    // Declared for owners to forward; the list itself never emits it.
    void sigIsShowCutterPath(std::string pathID, std::vector<int> vecCutterIndex, bool bShow);

private slots:
    void on_btnAddKnifeTool_clicked();
    void sltCurCutterChanged(Tool cutterInfo);
    void sltDeleteCutter();
    void sltIsShowCutterPath(const bool& show);

private:
    CutterCmbWgt* addSlot();
    void removeRow(int row);
    void removeAllRows();
    int rowOf(QObject* selector) const;
    void updateHeight();

    QVBoxLayout* layout = nullptr;
    QWidget* wgtCutterListTitle = nullptr;
    QLabel* label = nullptr;
    QPushButton* btnAddKnifeTool = nullptr;
    QListWidget* lwCutterList = nullptr;
    QList<Tool> curTools;
    QList<RecommendedToolResult> recommendations;
    bool newSlotDelButton = false;
};
