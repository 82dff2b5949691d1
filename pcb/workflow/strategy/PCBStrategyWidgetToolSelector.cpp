// The cutter selector of the page's cards, and the keeper of the outline
// mode buttons' place on the screen across a rebuild.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "model/Tools.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Creates a selector owned by `parent`, showing the tool and the group it belongs to. With an
// empty id it gets a default Tool and an empty group, and no index is set.
CutterCmbWgt* PCBStrategyWidget::createToolSelector(const QString& toolId, QWidget* parent) const
{
    auto* selector = new CutterCmbWgt(parent, nullptr);
    selector->setMinimumWidth(0);
    selector->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    selector->setIsShowPath(false);
    selector->setIsShowDelBtn(false);

    Tool tool;
    QList<Tool> group;
    int index = -1;
    if (!toolId.isEmpty()) {
        CutterLibraryStore& library = CutterLibraryStore::instance();
        // This first read is the fallback: if no group holds the id, the selector still gets this
        // tool, with an empty group.
        library.getCutterFromSql(toolId, tool);
        if (SchemeCommFunc::findCutterGroupFromSql(toolId, group, index) && index >= 0 &&
            index < group.size()) {
            tool = group.at(index);
        } else {
            // Drops whatever the failed lookup may have left in the group and index, since the
            // search below takes index >= 0 as found.
            group.clear();
            index = -1;
            // A user group's cutter: the official groups first, then the
            // user's, the first group holding the id wins.
            const QList<Tools> groups =
                library.getToolGroupList() + library.getToolGroupCustomerList();
            for (const Tools& candidate : groups) {
                const QList<Tool> members = candidate.getTools();
                for (int k = 0; k < members.size(); ++k)
                    if (members.at(k).getId() == toolId) {
                        group = members;
                        index = k;
                        break;
                    }
                // The break above leaves only the inner loop; this one ends the search over the
                // groups.
                if (index >= 0) {
                    tool = group.at(index);
                    break;
                }
            }
        }
    }
    selector->setToolGroup(tool, group);
    if (index >= 0)
        selector->setCurIndex(index);
    return selector;
}

// Call this before the cards are rebuilt. The zero timer fires once control is back in the event
// loop, after a rebuild made in the same call.
void PCBStrategyWidget::rememberOutlineModePosition()
{
    if (!outlineModeAnchor || !outlineModeAnchor->isVisible())
        return;
    outlineModeScrollOffset =
        outlineModeAnchor->mapTo(ui->scrollArea->viewport(), QPoint(0, 0)).y();
    QTimer::singleShot(0, this, [this]() { restoreOutlineModePosition(); });
}

void PCBStrategyWidget::scheduleOutlineModePositionRestore()
{
    if (outlineModeScrollOffset)
        QTimer::singleShot(0, this, [this]() { restoreOutlineModePosition(); });
}

void PCBStrategyWidget::restoreOutlineModePosition()
{
    // A recommendation in between rebuilds the cards again; its runner
    // posts the restore once more.
    if (!outlineModeScrollOffset || copperRecommendationScheduled || copperRecommendationRunning)
        return;
    const int saved = *outlineModeScrollOffset;
    // Cleared before the next check, so a saved offset is used once at most.
    outlineModeScrollOffset.reset();
    if (!outlineModeAnchor || !outlineModeAnchor->isVisible())
        return;
    // Lets the new cards take their places first; otherwise the position measured below could be
    // out of date.
    ui->verticalLayoutStrategies->activate();
    const int now = outlineModeAnchor->mapTo(ui->scrollArea->viewport(), QPoint(0, 0)).y();
    QScrollBar* bar = ui->scrollArea->verticalScrollBar();
    // With saved 120, now 300 and the bar at 50, the bar goes to 230 and the buttons are back at
    // 120. The scroll bar clamps the value at its ends.
    bar->setValue(bar->value() + now - saved);
}
