#include "ui/schemes/SchemeStrategy.h"

#include "model/Paths.h"
#include "model/Tool.h"

#include <QHash>

#include "ui/schemes/ISchemeContext.h"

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

bool SchemeStrategy::findSchemePathOrigin(const Paths* path, SchemePathOrigin& origin) const
{
    const auto found = origins.find(path);
    if (found == origins.end())
        return false;
    origin = found->second;
    return origin.itemIndex >= 0;
}

void SchemeStrategy::recordSchemePathOrigin(const Paths* path, const SchemePathOrigin& origin)
{
    origins[path] = origin;
}

void SchemeStrategy::renumberPathToolsGlobally(QList<Paths*>& paths)
{
    QHash<QString, int32_t> numbers;
    int32_t next = 1;
    for (Paths* path : paths) {
        if (!path)
            continue;
        for (Tool* tool : path->getTools()) {
            if (!tool)
                continue;
            // A cutter without a library id is its own cutter.
            const QString id = tool->getId();
            if (id.isEmpty()) {
                tool->setToolNumber(next++);
                continue;
            }
            const auto found = numbers.constFind(id);
            const int32_t number = found == numbers.constEnd() ? next++ : *found;
            numbers.insert(id, number);
            tool->setToolNumber(number);
        }
    }
}
