#include "SchemeStrategy.h"

#include "ISchemeContext.h"

namespace {

// Where the strategies put the work origin: the left-front corner of the
// stock's top for three-axis work, the centre of the bar's left end for
// rotary work.
constexpr int kThreeAxisOrigin = 0;
constexpr int kRotaryOrigin = 11;

} // namespace

void SchemeStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!context)
        return;
    const bool fourAxis = isFourAxisScheme(type);
    if (type == SchemeType::Custom3D || type == SchemeType::Custom4D) {
        context->initCustomMode(fourAxis);
    } else {
        context->editCoordinate(true, fourAxis,
                                OriginPoint(fourAxis ? kRotaryOrigin : kThreeAxisOrigin));
    }
    context->importModelFiles(files);
    initSchemeUI(context);
}

void SchemeStrategy::initSchemeUI(ISchemeContext*)
{
}

QList<Paths*> SchemeStrategy::convertSchemeToPaths(ISchemeContext*)
{
    return {};
}

bool SchemeStrategy::prepareToolpathGeneration(ISchemeContext*, Interaction*)
{
    return true;
}

bool SchemeStrategy::activateToolpathGenerationContext(Paths*, Interaction*)
{
    return true;
}

bool SchemeStrategy::commitToolpathGeneration(QList<Paths*>&, Interaction*)
{
    return true;
}

void SchemeStrategy::restoreToolpathGenerationContext(ISchemeContext*, Interaction*)
{
}
