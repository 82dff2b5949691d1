/*
 * Cuts a status line at its bars and stores each part by its key prefix. The piece before the
 * first bar is the state, whatever it holds. For example, "<Idle|T:3,12.5>" gives state "Idle",
 * tool number 3 and tool length 12.5.
 */
#include "ui/device/ParsedMachineStatus.h"

#include <QStringList>

namespace {

// Empty pieces are dropped, so later values move up: "1,,3" gives two values, not three.
QStringList statusPieces(const QString& rest)
{
    return rest.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QVector<double> statusNumbers(const QString& rest)
{
    QVector<double> values;
    for (const QString& piece : statusPieces(rest))
        values.append(piece.trimmed().toDouble()); // 0 when it is no number
    return values;
}

} // namespace

ParsedMachineStatus parseMachineStatus(const QByteArray& data)
{
    ParsedMachineStatus parsed;
    const int nul = data.indexOf('\0');
    parsed.rawText = QString::fromUtf8(nul < 0 ? data : data.left(nul)).trimmed();

    QString body = parsed.rawText;
    // Each bracket is removed on its own, so a line that lacks one of them still reads.
    if (body.startsWith(QLatin1Char('<')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char('>')))
        body.chop(1);
    const QStringList parts = body.split(QLatin1Char('|'));
    // split returns at least one piece even for an empty text, so front() has something to read.
    parsed.state = parts.front().trimmed();

    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const auto rest = [&part](const char* key) {
            return part.mid(static_cast<int>(qstrlen(key)));
        };
        if (part.startsWith(QLatin1String("MPos:"))) {
            parsed.machinePosition = statusNumbers(rest("MPos:"));
        } else if (part.startsWith(QLatin1String("WPos:"))) {
            parsed.workPosition = statusNumbers(rest("WPos:"));
        } else if (part.startsWith(QLatin1String("F:"))) {
            parsed.feed = statusNumbers(rest("F:"));
        } else if (part.startsWith(QLatin1String("S:"))) {
            parsed.spindle = statusNumbers(rest("S:"));
        } else if (part.startsWith(QLatin1String("T:"))) {
            // "T:" without values leaves the number at -1, and "T:3" leaves the length as it was.
            const QStringList pieces = statusPieces(rest("T:").trimmed());
            if (!pieces.isEmpty())
                parsed.toolNumber = pieces[0].trimmed().toInt();
            if (pieces.size() > 1)
                parsed.toolLength = pieces[1].trimmed().toDouble();
        } else if (part.startsWith(QLatin1String("W:"))) {
            const QStringList pieces = statusPieces(rest("W:"));
            // Unlike the tool fields, an empty "W:" sets the value back to 0.
            parsed.probeVoltage = pieces.isEmpty() ? 0.0 : pieces[0].trimmed().toDouble();
        } else if (part.startsWith(QLatin1String("L:"))) {
            parsed.laser = statusNumbers(rest("L:"));
        } else if (part.startsWith(QLatin1String("P:"))) {
            parsed.playback = statusNumbers(rest("P:"));
        } else if (part.startsWith(QLatin1String("A:"))) {
            parsed.aValue = rest("A:").trimmed().toInt();
        } else if (part.startsWith(QLatin1String("O:"))) {
            parsed.levelingMaxDelta = rest("O:").trimmed().toDouble();
        } else if (part.startsWith(QLatin1String("H:"))) {
            parsed.hValue = rest("H:").trimmed().toInt();
        } else if (part.startsWith(QLatin1String("C:"))) {
            // The loop appends, so without clearing, a repeated key would join both lists.
            parsed.modelFields.clear();
            for (const QString& piece : statusPieces(rest("C:")))
                parsed.modelFields.append(piece.trimmed().toInt());
        }
    }
    return parsed;
}
