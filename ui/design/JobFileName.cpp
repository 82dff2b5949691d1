/*
 * Builds job file names from text the user may have typed, cleaning each part before the parts are
 * joined.
 */
#include "ui/design/JobFileName.h"

namespace JobFileName {

QString safePart(const QString& part)
{
    QString safe;
    safe.reserve(part.size());
    for (const QChar c : part) {
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        const bool control =
            c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
        safe.append(separator || control ? QLatin1Char('_') : c);
    }
    // Runs after the separators are replaced and before leading dots are dropped: "../x" becomes
    // ".._x" here and then "__x", while ".a/b" ends as "a_b".
    safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    int first = 0;
    while (first < safe.size() && safe.at(first) == QLatin1Char('.'))
        ++first;
    return safe.mid(first);
}

QString defaultName(const QString& projectName, const QString& systemName, bool fourAxis,
                    const QTime& time)
{
    const QString middle = fourAxis ? QStringLiteral("MULT") : safePart(systemName);
    // Digits by hand: the toolkit's time text follows the locale.
    const QString clock = QStringLiteral("%1%2%3")
                              .arg(time.hour(), 2, 10, QLatin1Char('0'))
                              .arg(time.minute(), 2, 10, QLatin1Char('0'))
                              .arg(time.second(), 2, 10, QLatin1Char('0'));
    // The two-digit padding keeps names in time order: project "Sign", system "G54" at 9:05:07
    // gives "Sign_G54_090507.nc".
    return safePart(projectName) + QLatin1Char('_') + middle + QLatin1Char('_') + clock +
           QStringLiteral(".nc");
}

} // namespace JobFileName
