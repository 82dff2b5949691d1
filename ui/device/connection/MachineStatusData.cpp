/*
 * Cuts a report into texts per key and converts a single text at lookup, so the map itself never
 * holds a converted value. The report "{a:1,2|b:x}" becomes a with "1" and "2", and b with "x".
 */
#include "ui/device/connection/MachineStatusData.h"

MachineStatusData MachineStatusData::fromReport(const QString& report)
{
    MachineStatusData data;
    QString text = report.trimmed();
    if (text.startsWith(QLatin1Char('{')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('}')))
        text.chop(1);
    for (const QString& part : text.split(QLatin1Char('|'))) {
        // The first colon ends the key, so "t:10:20" keeps "10:20" as its value.
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        data.values.insert(part.left(colon), part.mid(colon + 1).split(QLatin1Char(',')));
    }
    return data;
}

QStringList MachineStatusData::getValues(const QString& key) const
{
    return values.value(key);
}

QVariant MachineStatusData::getTypedValue(const QString& key, int index,
                                          const QString& valueType) const
{
    const auto it = values.constFind(key);
    if (it == values.constEnd() || index < 0 || index >= it->size())
        return {};
    const QString& text = it->at(index);
    if (valueType == QLatin1String("bool")) {
        // Whole numbers are true unless zero; other text must spell "true", so "2" is true and
        // "1.0" false.
        bool isInteger = false;
        const qlonglong number = text.toLongLong(&isInteger);
        if (isInteger)
            return number != 0;
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // Unreadable text gives a valid 0, while a missing entry gives an invalid variant.
    if (valueType == QLatin1String("int"))
        return text.toInt();
    if (valueType == QLatin1String("float"))
        return text.toFloat();
    return text;
}
