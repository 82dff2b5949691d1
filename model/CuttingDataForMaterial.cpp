/*
 * Copies the values of the first entry whose material id matches onto the cutter itself, then
 * stops, so later entries with the same id have no effect.
 */
#include "model/CuttingDataForMaterial.h"

#include "model/Tool.h"

void applyCuttingDataForMaterial(Tool& tool, const QString& materialId)
{
    if (materialId.isEmpty())
        return;
    const QList<ToolProperties> entries = tool.getToolProperties();
    for (const ToolProperties& entry : entries) {
        if (entry.materialId != materialId)
            continue;
        tool.setFeedrate(entry.feedRate);
        tool.setPlungeFeedrate(entry.plungeFeedRate);
        tool.setSpindleSpeed(entry.spindleSpeed);
        tool.setStepDown(entry.stepDown);
        // The names cross over here: stepOverPercent goes to setStepOver, and stepOver goes to
        // setStepOverMM. Swapping them would mix the two units.
        tool.setStepOver(entry.stepOverPercent);
        tool.setStepOverMM(entry.stepOver);
        tool.setCoolant(entry.coolant);
        tool.setMaterial(entry.materialSubcategoryName);
        tool.setMaterialPropertyId(entry.propertiesId);
        return;
    }
}
