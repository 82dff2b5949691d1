#pragma once
// The cutter selector of an operation card, a tool slot or a strategy page:
// a combo box of candidate cutters (names shown, ids as item data), with a
// path check box at its left and the library edit and delete buttons at its
// right. Candidates are either a recommendation (the recommended cutter and
// its alternatives) or one library group. A current cutter that no entry
// lists is shown as a read-only custom entry. It keeps its current cutter
// as a full copy, cutting data included.
//
// Only the user's choices (a pick in the list, a cutter chosen in the
// library) emit sigCutterChanged; the setters are silent, so an owner can
// fill the selector without running its own change handlers. The operation
// is not owned and may be null. Main thread only.

#include "model/Tool.h"
#include "recommend/RecommendedToolResult.h"
#include "widgets/CusComboBox.h"

#include <QList>

class Paths;
class QCheckBox;
class QPushButton;

class CutterCmbWgt : public CusComboBox
{
    Q_OBJECT
public:
    explicit CutterCmbWgt(QWidget* parent = nullptr, Paths* path = nullptr);

    // Recommendation mode: the recommended cutter first (when it has an
    // id), then every alternative with an id other than its; the first
    // entry becomes current. Without any candidate the current cutter is a
    // default Tool and the display stays as it was.
    void setRecommendedTool(const Tool& tool, const QList<Tool>& alternatives);
    // Group mode: the group's cutters as candidates ("None" when empty),
    // `tool` current.
    void setToolGroup(const Tool& tool, const QList<Tool>& group);
    // Makes `tool` current: the first candidate of its id is replaced by it
    // and selected; without one it is shown as a custom entry.
    void setCurTool(const Tool& tool);
    void setCustomToolDisplay(const Tool& tool);
    // Says that the cutter of that name was deleted and another must be
    // chosen; the list keeps its candidates.
    void setMissingCutter(const QString& name);
    void resetNormalToolDisplay();
    // Back to an empty group: no candidates, a default current cutter and
    // the single entry "None".
    void clearRecommendationState();
    // Restores saved cutting data (speeds, feeds, steps, coolant, material)
    // onto the current cutter.
    void mergeMaterialStateFrom(const Tool& source);
    void setCurIndex(const int& index);

    int getCurIndex() const { return currentIndex(); }
    Tool getCurrentTool() const { return current; }
    QList<Tool> getToolList() const { return candidates; }
    QList<Tool> listedTools() const { return candidates; }
    int indexInRecommendationList(const QString& toolId) const;
    bool containsInRecommendationList(const QString& toolId) const;
    RecommendedToolResult getRecommendationResult() const;
    bool inRecommendationMode() const { return recommending; }

    void setIsShowPath(const bool& show);
    void setIsShowDelBtn(const bool& show);

signals:
    void sigCutterChanged(Tool cutterInfo);
    void sigDelete();
    void sigIsShowPath(const bool& bShow);

private slots:
    void on_comboBox_activated(int index);
    void on_btnImgEdit_clicked();
    void on_btnImgDel_clicked();
    void on_chkIsShowCutter_stateChanged(int state);

private:
    void fillEntries(const QList<Tool>& tools);
    void updateSidePadding();
    bool refusesForOperation(const Tool& tool);

    QCheckBox* chkIsShowCutter = nullptr;
    QPushButton* btnImgEdit = nullptr;
    QPushButton* btnImgDel = nullptr;
    Paths* path = nullptr;
    int lastIndex = -1;
    bool recommending = false;
    Tool current;
    QList<Tool> candidates;
    Tool recommended;
    QList<Tool> alternatives;
};
