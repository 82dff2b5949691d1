/*
 * Rewrites operation names so that they carry a running step number. For each side it notes which
 * layer types are present, numbers the steps that some operation takes, then renames that side's
 * operations. The counter is shared by both sides, so Top must be handled before Bottom.
 * Operations that are null or have no Top or Bottom entry keep their names.
 */
#include "pcb/services/toolpath/PCBMachiningStepNames.h"

#include "model/Paths.h"

#include <QString>

namespace {

// The step of a layer on a side with what else that side holds.
int machiningStep(PCBLayerType layer, bool copper, bool mask, bool silkscreen)
{
    if (layer == PCBLayerType::Copper)
        return 1;
    if (layer == PCBLayerType::Silkscreen)
        return 1 + (copper ? 1 : 0);
    // With copper and an outline alone on a side, both get step 1; a solder mask beside them moves
    // the outline to step 2.
    if (!mask && !silkscreen)
        return 1;
    return 1 + (copper ? 1 : 0) + (silkscreen ? 1 : 0);
}

} // namespace

void nameByMachiningStep(const QList<Paths*>& paths,
                         const QHash<const Paths*, PCBExecutionSide>& sides,
                         const QHash<const Paths*, PCBLayerType>& layerTypes)
{
    int counter = 0;
    for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom}) {
        QList<Paths*> ofSide;
        bool copper = false;
        bool mask = false;
        bool silkscreen = false;
        for (Paths* path : paths) {
            if (!path || sides.value(path, PCBExecutionSide::Unassigned) != side)
                continue;
            ofSide.append(path);
            const PCBLayerType layer = layerTypes.value(path, PCBLayerType::Unknown);
            copper = copper || layer == PCBLayerType::Copper;
            mask = mask || layer == PCBLayerType::Soldermask;
            silkscreen = silkscreen || layer == PCBLayerType::Silkscreen;
        }
        // Indexed by step 1 to 3; slot 0 stays unused.
        int numberOf[4] = {0, 0, 0, 0};
        for (int step = 1; step <= 3; ++step)
            for (const Paths* path : ofSide)
                if (machiningStep(layerTypes.value(path, PCBLayerType::Unknown), copper, mask,
                                  silkscreen) == step) {
                    // The break lets a step count once however many operations share it. Top with
                    // copper and silkscreen gives 1 and 2, and copper on Bottom then gets 3.
                    numberOf[step] = ++counter;
                    break;
                }
        for (Paths* path : ofSide) {
            const int step = machiningStep(layerTypes.value(path, PCBLayerType::Unknown), copper,
                                           mask, silkscreen);
            const QString name = path->getPathName();
            const int bracket = name.indexOf(QLatin1Char(']'));
            // Drops the old tool prefix, since the current tool numbers are put in front again
            // below.
            const QString suffix = bracket < 0 ? name : name.mid(bracket + 1).trimmed();
            const QString text = QStringLiteral("STEP%1_%2").arg(numberOf[step]).arg(suffix);
            const QString tools = path->getToolNumberStr();
            path->setPathName(tools.isEmpty() ? text : tools + QLatin1Char(' ') + text);
        }
    }
}
