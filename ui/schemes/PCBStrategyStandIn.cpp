/*
 * Refuses board generation: the context prepares its execution view, a warning is logged, the view
 * is restored and false returned; a null context returns false at once.
 */
#include "ui/schemes/PCBStrategyStandIn.h"

#include "ui/schemes/core/ISchemeContext.h"

#include <QDebug>

bool PCBStrategyStandIn::prepareToolpathGeneration(ISchemeContext* context, Interaction*)
{
    if (!context)
        return false;
    context->prepareSchemeExecutionViewForToolpathGeneration();
    qWarning() << "PCB toolpath preparation failed:"
               << "the board toolpaths are not available";
    context->restoreSchemeExecutionViewAfterToolpathGenerationFailure();
    return false;
}
