// Hole size texts and the hole summary label of the drill page.

#include "pcb/workflow/strategy/PCBDrillHoleSummary.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

// Rounds to three decimals, so 0.8004 reads 0.8 and anything under half a thousandth reads 0.
QString drillSizeText(double sizeMm)
{
    // QString::number ignores the locale: a German session still reads 0.8.
    QString text = QString::number(sizeMm, 'f', 3);
    // The zeros go first and the bare point after them: 10 runs from 10.000 to "10." and then to
    // 10, keeping its own zero.
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QStringLiteral("<b>%1&nbsp;mm</b>").arg(text);
}

namespace {

QString drillSummaryLine(const char* source, const QStringList& sizes)
{
    // Escaped before the sizes go in, because they carry their own bold tags and would otherwise
    // show them as text.
    const QString escaped =
        QCoreApplication::translate("PCBStrategyWidget", source).toHtmlEscaped();
    return escaped.arg(sizes.join(QStringLiteral("  \u00b7  ")));
}

} // namespace

QLabel* addDrillHoleSummaryLabel(const QList<PCBDrillFeatureInfo>& features, bool unassigned,
                                 QVBoxLayout* layout, QWidget* parent)
{
    QList<PCBDrillFeatureInfo> sorted = features;
    // Sorts a copy by the number, since sorting the texts would put 10 before 2.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PCBDrillFeatureInfo& a, const PCBDrillFeatureInfo& b) {
                         return a.featureSizeMm < b.featureSizeMm;
                     });
    QStringList holeSizes;
    QStringList slotSizes;
    for (const PCBDrillFeatureInfo& feature : sorted) {
        // Whatever is not a round hole is listed as a slot.
        QStringList& list =
            feature.featureType == PCBDrillFeatureType::RoundHole ? holeSizes : slotSizes;
        const QString text = drillSizeText(feature.featureSizeMm);
        // Compared as text, so sizes that differ below the shown decimals, such as 0.8 and 0.8001,
        // appear once.
        if (!list.contains(text))
            list.append(text);
    }

    QStringList lines;
    // The fixed sentences are escaped too, as the label reads its whole text as markup.
    if (unassigned)
        lines.append(
            QCoreApplication::translate(
                "PCBStrategyWidget", "Unassigned holes — add or change tools before calculating.")
                .toHtmlEscaped());
    if (!holeSizes.isEmpty())
        lines.append(
            drillSummaryLine(QT_TRANSLATE_NOOP("PCBStrategyWidget", "Holes: %1"), holeSizes));
    if (!slotSizes.isEmpty())
        lines.append(
            drillSummaryLine(QT_TRANSLATE_NOOP("PCBStrategyWidget", "Slot holes: %1"), slotSizes));
    // Depends on the features alone, so an empty unassigned group shows both its warning and this
    // line.
    if (features.isEmpty())
        lines.append(
            QCoreApplication::translate("PCBStrategyWidget", "No assigned holes").toHtmlEscaped());

    auto* label = new QLabel(lines.join(QStringLiteral("<br/>")), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // Ignoring the width hint lets a long size list wrap instead of widening the page.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setObjectName(unassigned ? QStringLiteral("unassignedDrillHoles")
                                    : QStringLiteral("strategyProcess"));
    layout->addWidget(label);
    return label;
}
