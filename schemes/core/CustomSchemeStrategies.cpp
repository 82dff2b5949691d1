#include "schemes/core/CustomSchemeStrategies.h"

#include "schemes/core/ISchemeContext.h"

void CustomSchemeStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!context)
        return;
    context->initCustomMode(schemeType() == SchemeType::Custom4D);
    context->importModelFiles(files);
}

void CustomSchemeStrategy::initSchemeUI(ISchemeContext*)
{
}

QList<Paths*> CustomSchemeStrategy::convertSchemeToPaths(ISchemeContext*)
{
    return {};
}
