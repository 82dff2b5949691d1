/*
 * Builds the texts for a rejected number and switches a field between its valid and invalid look.
 * An empty finding means valid, and the property "invalid" remembers the state between calls to
 * show.
 */
#include "widgets/FieldFinding.h"

#include <QCoreApplication>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

QString findingTr(const char* text)
{
    return QCoreApplication::translate("FieldFinding", text);
}

QString labelOrValue(const QString& label)
{
    return label.isEmpty() ? findingTr("Value") : label;
}

} // namespace

namespace FieldFinding {

// With both ends open the full range text is used. The multi-argument arg fills all places in one
// pass, so a label that contains %2 stays as it is.
QString outOfRange(const QString& label, double minimum, double maximum, bool minimumOpen,
                   bool maximumOpen, int decimals)
{
    const QString low = QString::number(minimum, 'f', decimals);
    const QString high = QString::number(maximum, 'f', decimals);
    if (maximumOpen && !minimumOpen)
        return findingTr("%1: enter a value of %2 or more.").arg(labelOrValue(label), low);
    if (minimumOpen && !maximumOpen)
        return findingTr("%1: enter a value of %2 or less.").arg(labelOrValue(label), high);
    return findingTr("%1: enter a value from %2 to %3.").arg(labelOrValue(label), low, high);
}

QString notANumber(const QString& label)
{
    return findingTr("%1: enter a number.").arg(labelOrValue(label));
}

void show(QWidget* field, const QString& finding, QString& ownToolTip)
{
    const bool invalid = !finding.isEmpty();
    const bool was = field->property("invalid").toBool();
    if (!invalid && !was)
        return; // the owner's tool tip stays untouched
    // Saved only on the change to invalid: a second finding in a row would otherwise store the
    // first one as the owner's tool tip.
    if (invalid && !was)
        ownToolTip = field->toolTip();
    field->setToolTip(invalid ? finding : ownToolTip);
    if (invalid == was)
        return;
    field->setProperty("invalid", invalid);
    // The style sheet reads the property only when the widget is polished.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

} // namespace FieldFinding
