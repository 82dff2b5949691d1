/*
 * Fills one kind of placeholder per template: where "{value/100}" occurs, any "{value}" is left as
 * written.
 */
#include "ui/device/connection/SliderCommandText.h"

QString sliderCommandText(const QString& templateText, int value)
{
    QString command = templateText;
    static const QString hundredths = QStringLiteral("{value/100}");
    // 150 becomes "1.50" and 5 becomes "0.05".
    if (command.contains(hundredths))
        return command.replace(hundredths, QString::number(value / 100.0, 'f', 2));
    return command.replace(QStringLiteral("{value}"), QString::number(value, 'g', 6));
}
