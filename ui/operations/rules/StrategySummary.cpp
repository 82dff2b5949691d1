/*
 * Builds the panel's one-line summary by joining translated fragments with the texts of the
 * record's number fields. strategySummary chooses by kind which pieces appear and in what order,
 * and the helpers each supply one piece with its own separator. Choice names come from index lists
 * that the panel's widgets share. The record is only read, and nothing is kept between calls.
 */
#include "ui/operations/rules/StrategySummary.h"

#include <QCoreApplication>

namespace {

// The whole fragment is the lookup key, with its bars, spaces and colon. Changing one space loses
// the translation, and Qt then returns the source text.
QString strategyTr(const char* text)
{
    return QCoreApplication::translate("PathStrategyWidget", text);
}

QString fromList(std::initializer_list<const char*> texts, int index)
{
    // An unchecked group (-1) gives an empty text, so callers pass their index untested.
    if (index < 0 || index >= static_cast<int>(texts.size()))
        return QString();
    return strategyTr(texts.begin()[index]);
}

// The strategy piece; the inner form follows other pieces.
QString strategyPiece(const StrategyChoices& c, bool inner)
{
    // The two forms differ only in the leading separator, yet each is a translation key of its
    // own.
    if (c.strategy == 0)
        return strategyTr(inner ? " | Processing Strategy:Offset | Direction:"
                                : "Processing Strategy:Offset | Direction:") +
               offsetDirectionText(c.offsetDirection);
    // With direction 0 and angle 45 at 3 decimals the outer form reads "Processing
    // Strategy:Parallel | Direction:Front To Back | Angle:45.000".
    if (c.strategy == 1)
        return strategyTr(inner ? "| Processing Strategy:Parallel | Direction:"
                                : "Processing Strategy:Parallel | Direction:") +
               parallelDirectionText(c.parallelDirection) + strategyTr(" | Angle:") +
               c.angle.text();
    return QString();
}

QString directionPiece(const StrategyChoices& c)
{
    if (c.cuttingDirection == 1)
        return strategyTr(" | Cutting Direction:Climb");
    if (c.cuttingDirection == 0)
        return strategyTr(" | Cutting Direction:Conventional");
    return QString();
}

QString containmentPiece(const StrategyChoices& c)
{
    // The label appears even with nothing checked; only the text after it is then empty.
    return strategyTr("| Tool Containment:") + containmentText(c.containment);
}

QString orderPiece(const StrategyChoices& c)
{
    return strategyTr(" | Cutting Order:") + cuttingOrderText(c.cuttingOrder);
}

QString contourSummary(const StrategyChoices& c)
{
    QString text;
    // On vector shows no offset, in line with loadContourPosition, which disables that field for
    // position 2.
    if (c.position == 0)
        text = strategyTr("Position:Out | Offset:") + c.offset.text();
    else if (c.position == 1)
        text = strategyTr("Position:In | Offset:") + c.offset.text();
    else if (c.position == 2)
        text = strategyTr("Position:On Vector ");
    // Direction and order label form one fragment, so the cutting order is shown only while a
    // cutting direction is checked.
    if (c.cuttingDirection == 1)
        text += strategyTr(" | Cutting Direction:Climb | Cutting Order:") +
                cuttingOrderText(c.cuttingOrder);
    else if (c.cuttingDirection == 0)
        text += strategyTr(" | Cutting Direction:Conventional | Cutting Order:") +
                cuttingOrderText(c.cuttingOrder);
    return text;
}

} // namespace

QString offsetDirectionText(int index)
{
    // QT_TRANSLATE_NOOP only marks a text for extraction and yields it unchanged; fromList
    // translates it at run time. The sequence is tied to stored data: storeStrategyChoice writes
    // this index plus 2.
    return fromList({QT_TRANSLATE_NOOP("PathStrategyWidget", "Inside To Outside"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Outside To Inside")},
                    index);
}

QString parallelDirectionText(int index)
{
    return fromList({QT_TRANSLATE_NOOP("PathStrategyWidget", "Front To Back"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Back To Front")},
                    index);
}

QString cuttingOrderText(int index)
{
    // The index is stored as the operation's path order, so moving a text would relabel existing
    // operations.
    return fromList({QT_TRANSLATE_NOOP("PathStrategyWidget", "Auto"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Selection"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Inside Out"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Outside In")},
                    index);
}

QString boundaryText(int boundary)
{
    return fromList({QT_TRANSLATE_NOOP("PathStrategyWidget", "Model Boundary"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Material Boundary"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Selected Vector(s)")},
                    boundary);
}

QString containmentText(int containment)
{
    return fromList({QT_TRANSLATE_NOOP("PathStrategyWidget", "Inside"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "Outside"),
                     QT_TRANSLATE_NOOP("PathStrategyWidget", "OnLine")},
                    containment);
}

QString strategySummary(const StrategyChoices& c, const QString& fallback)
{
    switch (c.kind) {
    case PathType::Pocket2D: {
        // Offset from inside, offset 0.5 at 2 decimals, climb and order 0 give "Processing
        // Strategy:Offset | Direction:Inside To Outside | Offset:0.50 | Cutting Direction:Climb |
        // Cutting Order:Auto".
        const QString strategy = strategyPiece(c, false);
        return (strategy.isEmpty() ? fallback : strategy) + strategyTr(" | Offset:") +
               c.offset.text() + directionPiece(c) + orderPiece(c);
    }
    case PathType::Contour2D:
        return contourSummary(c);
    case PathType::Relief3D:
        // The strategy follows the boundary pieces here, so it takes the inner form with the
        // leading bar.
        return strategyTr("Limit Boundary Type:") + boundaryText(c.boundary) +
               strategyTr(" | Boundary Offset:") + c.boundaryOffset.text() +
               strategyPiece(c, true) + directionPiece(c) + containmentPiece(c);
    case PathType::Pocket3D:
        return strategyPiece(c, false) + directionPiece(c) + orderPiece(c) + containmentPiece(c);
    case PathType::Contour3D:
        if (c.variant == OwnStrategy)
            return contourSummary(c);
        if (c.variant == ClearStrategy)
            return strategyPiece(c, false) + strategyTr(" | Offset:") + c.offset.text() +
                   directionPiece(c) + orderPiece(c);
        break;
    case PathType::Thread2D:
    case PathType::Thread3D: {
        // Offset 1.5 with three layers and repeat reads "Offset 1.50 |layer:3 | Repeat". The count
        // is left out while multilayer is off, even if the field holds one.
        QString text = strategyTr("Offset ") + c.offset.text();
        if (c.multilayer && !c.layers.text().isEmpty())
            text += strategyTr(" |layer:") + c.layers.text();
        if (c.repeat)
            text += strategyTr(" | Repeat");
        return text;
    }
    case PathType::Chamfer2D:
    case PathType::Chamfer3D: {
        QString text;
        if (c.chamferPosition == 0)
            text = strategyTr("Position:Out");
        else if (c.chamferPosition == 1)
            text = strategyTr("Position:In");
        // With no position checked the line starts with the direction piece's own separator.
        return text + directionPiece(c);
    }
    case PathType::VTool:
        return strategyTr("Offset:") + c.offset.text() + directionPiece(c);
    default:
        break;
    }
    return strategyTr("test string!");
}
