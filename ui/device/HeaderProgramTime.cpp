#include "ui/device/HeaderProgramTime.h"

#include <cmath>

namespace {

const QString kBegin = QStringLiteral(";@KSW|BEGIN");

} // namespace

double programSecondsFromHeader(const QStringList& firstLines)
{
    if (firstLines.isEmpty() || firstLines.front() != kBegin)
        return 0.0;
    for (const QString& line : firstLines) {
        const QStringList pieces = line.split(QLatin1Char('|'));
        if (pieces.size() < 2)
            continue;
        if (pieces[1] == QLatin1String("END"))
            return 0.0;
        if (pieces[1] != QLatin1String("TIME"))
            continue;
        for (int i = 2; i < pieces.size(); ++i) {
            if (!pieces[i].startsWith(QLatin1String("seconds=")))
                continue;
            bool ok = false;
            // QString reads numbers in the C locale whatever the user's is.
            const double seconds = pieces[i].mid(8).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > kMaxProgramSeconds)
                return 0.0;
            return seconds;
        }
        return 0.0;
    }
    return 0.0;
}
