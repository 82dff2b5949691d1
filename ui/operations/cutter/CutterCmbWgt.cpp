#include "ui/operations/cutter/CutterCmbWgt.h"

#include "model/CuttingDataForMaterial.h"
#include "model/StockMaterial.h"

#include <QLineEdit>
#include <QSignalBlocker>

CutterCmbWgt::CutterCmbWgt(QWidget* parent) : QComboBox(parent)
{
    clearRecommendationState();
}

void CutterCmbWgt::showList(int selected)
{
    const QSignalBlocker quiet(this);
    clear();
    setEditable(false);
    for (const Tool& tool : entries)
        addItem(tool.getToolName(), tool.getId());
    setCurrentIndex(selected);
}

void CutterCmbWgt::setRecommendedTool(const Tool& tool, const QList<Tool>& alternatives)
{
    recommending = true;
    recommended = tool;
    entries.clear();
    if (!tool.getId().isEmpty())
        entries << tool;
    for (const Tool& alternative : alternatives)
        if (!alternative.getId().isEmpty() && alternative.getId() != tool.getId())
            entries << alternative;
    current = entries.isEmpty() ? Tool() : entries.first();
    showList(entries.isEmpty() ? -1 : 0);
}

void CutterCmbWgt::setCurTool(const Tool& tool)
{
    current = tool;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].getId() == tool.getId()) {
            entries[i] = tool;
            showList(i);
            return;
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(-1);
    setEditable(true);
    lineEdit()->setReadOnly(true);
    const bool named = !tool.getId().isEmpty() && !tool.getToolName().isEmpty();
    setEditText(named ? tool.getToolName() : tr("None"));
}

bool CutterCmbWgt::containsInRecommendationList(const QString& toolId) const
{
    for (const Tool& tool : entries)
        if (tool.getId() == toolId)
            return true;
    return false;
}

void CutterCmbWgt::mergeMaterialStateFrom(const Tool& tool)
{
    if (tool.getMaterialPropertyId().isEmpty()) {
        applyCuttingDataForMaterial(current, StockMaterial::materialId());
        return;
    }
    current.setMaterialPropertyId(tool.getMaterialPropertyId());
    current.setFeedrate(tool.getFeedrate());
    current.setPlungeFeedrate(tool.getPlungeFeedrate());
    current.setSpindleSpeed(tool.getSpindleSpeed());
    current.setStepDown(tool.getStepDown());
    current.setStepOver(tool.getStepOver());
    current.setStepOverMM(tool.getStepOverMM());
    current.setCoolant(tool.getCoolant());
    current.setMaterial(tool.getMaterial());
}

void CutterCmbWgt::clearRecommendationState()
{
    recommending = false;
    recommended = Tool();
    entries.clear();
    current = Tool();
    const QSignalBlocker quiet(this);
    clear();
    setEditable(false);
    addItem(tr("None"));
    setCurrentIndex(0);
}
