#pragma once
// The cutter selector of an operation card: a combo box listing the
// recommended cutter and its alternatives by name (item data: the ids), or
// showing a cutter chosen elsewhere as a read-only custom entry. It keeps
// its current cutter as a full copy, cutting data included.
//
// Refilling blocks the combo box's own signals, so a card's handlers run
// only for the user's picks. Main thread only.

#include "model/Tool.h"

#include <QComboBox>
#include <QList>

class CutterCmbWgt : public QComboBox
{
    Q_OBJECT
public:
    explicit CutterCmbWgt(QWidget* parent = nullptr);

    // Recommendation mode: the recommended cutter first (when it has an
    // id), then every alternative with an id other than its; the first
    // entry becomes current, or a default Tool when there is none.
    void setRecommendedTool(const Tool& tool, const QList<Tool>& alternatives);
    // Makes `tool` current: the list entry of its id is replaced and
    // selected; without one it is shown as a custom cutter outside the list.
    void setCurTool(const Tool& tool);
    Tool getCurrentTool() const { return current; }
    bool containsInRecommendationList(const QString& toolId) const;
    // Copies `tool`'s cutting data (speeds, feeds, steps, coolant, material)
    // into the current cutter; a tool without a cutting-data id gives the
    // current cutter its own data for the stock material instead.
    void mergeMaterialStateFrom(const Tool& tool);
    // Leaves recommendation mode: no list, a default current cutter and the
    // single entry "None".
    void clearRecommendationState();

    bool inRecommendationMode() const { return recommending; }
    QList<Tool> listedTools() const { return entries; }

private:
    void showList(int selected);

    QList<Tool> entries;
    Tool current;
    Tool recommended;
    bool recommending = false;
};
