#include "ui/schemes/PCBStrategyStandIn.h"

#include <QDebug>

bool PCBStrategyStandIn::prepareToolpathGeneration(ISchemeContext*, Interaction*)
{
    qWarning() << "PCB toolpath preparation failed:"
               << "the board toolpaths are not available";
    return false;
}
