/*
 * Maps a tool number to translated text, testing the fixed numbers before the name lookup.
 */
#include "ui/device/ToolChangeLabel.h"

#include <QCoreApplication>

QString toolChangeLabel(int target, const QMap<int, QString>& toolNames)
{
    auto text = [](const char* source) {
        return QCoreApplication::translate("ControlWidget", source);
    };
    if (target == 0)
        return text("Probe");
    if (target == 9999)
        return text("3D Probe");
    if (target == 8888)
        return text("Laser");
    // A number missing from the map yields an empty name: 5 becomes "Tool 5", with a name "Tool
    // T5(Flat)".
    const QString name = toolNames.value(target);
    const QString number =
        name.isEmpty() ? QString::number(target) : QStringLiteral("T%1(%2)").arg(target).arg(name);
    return text("Tool %1").arg(number);
}
