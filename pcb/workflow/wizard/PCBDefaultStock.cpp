/*
 * Looks up a fixed size in the material library, follows its ids to the material and on to that
 * material's category, and copies all three into the project's stock once the chain is complete.
 */
#include "pcb/workflow/wizard/PCBDefaultStock.h"

#include "library/MaterialDataCtrl.h"
#include "project/ProjectInfo.h"

const char* const kPcbStockSpecificationId = "1511001150100002";
const double kStandardBoardThicknessMm = 1.6;

bool applyDefaultPcbStock(ProjectInfo& project, MaterialDataCtrl& library)
{
    const QString wanted = QString::fromLatin1(kPcbStockSpecificationId);
    for (const MaterialSpec& spec : library.getLstMaterialSpec()) {
        if (spec.gId != wanted)
            continue;
        const MaterialObj* material = nullptr;
        for (const MaterialObj& each : library.getLstMaterialObj())
            if (each.materialId == spec.materialObjId) {
                material = &each;
                break;
            }
        // A size whose material is not found is passed over, and the search goes on with the next
        // entry that has the same id.
        if (!material)
            continue;
        const MaterialInfo* category = nullptr;
        for (const MaterialInfo& each : library.getLstMaterial())
            if (each.id == material->materialInfoId) {
                category = &each;
                break;
            }
        if (!category)
            continue;
        // Nothing is written before both lookups succeed, so a failed search changes only the
        // height set after the loop.
        StockInfo& stock = project.stStockInfo;
        stock.StockShape = StockShapeType(1);
        stock.length = spec.length;
        stock.width = spec.width;
        stock.height = spec.height;
        stock.diameter = spec.diameter;
        stock.material = *category;
        stock.materialobj = *material;
        stock.materialspec = spec;
        return true;
    }
    project.stStockInfo.height = kStandardBoardThicknessMm;
    return false;
}
