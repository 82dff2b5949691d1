/*
 * Picks single facts out of the machine's free-form information lines with regular expressions and
 * plain substring searches. The patterns are function-local statics, compiled on first use and
 * shared by later calls. Readers that need one piece of text go through a common helper for the
 * first capture, while the tool and model readers also convert numbers. The readers keep no
 * results between calls, so they can be used in any order on the same text.
 */
#include "machine/protocol/InformationReportText.h"

#include <QRegularExpression>

namespace information_report {

namespace {

const QRegularExpression& specialToolPattern()
{
    // The word boundary before "T" keeps the end of a longer word from matching: "AT3 has ..." is
    // no tool notice.
    static const QRegularExpression pattern(
        QStringLiteral("\\bT(\\d+)\\s+has\\s+(?:been\\s+)?successfully\\s+(clamped|released)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& timePattern()
{
    static const QRegularExpression pattern(QStringLiteral("time = ([0-9]+)"));
    return pattern;
}

const QRegularExpression& versionPattern()
{
    // At least one dotted part is required, so "version = 2" gives nothing, while "version =
    // 1.2.3" gives "1.2.3" from the outer group.
    static const QRegularExpression pattern(QStringLiteral("version = ([0-9]+(\\.[0-9]+)+)"));
    return pattern;
}

const QRegularExpression& modelLinePattern()
{
    // The dot stops at a line break and "$" stands for the end of the text, so a value followed by
    // another line of text does not match.
    static const QRegularExpression pattern(QStringLiteral("(?:del|model)\\s*=\\s*(.*)$"));
    return pattern;
}

const QRegularExpression& modelSeparatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\s*,\\s*"));
    return pattern;
}

const QRegularExpression& fileTypePattern()
{
    static const QRegularExpression pattern(QStringLiteral("ftype = ([a-zA-Z0-9]+)"));
    return pattern;
}

// A group that matched nothing still counts as found: "model = " gives an empty string here, not
// an empty optional.
std::optional<QString> firstCapture(const QRegularExpression& pattern, const QString& text)
{
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

std::optional<bool> visionCalibrationOutcome(const QString& text)
{
    if (text.contains(QLatin1String("VCAL failed"), Qt::CaseInsensitive))
        return false;
    if (text.contains(QLatin1String("VCAL succeeded"), Qt::CaseInsensitive))
        return true;
    return std::nullopt;
}

std::optional<SpecialToolNotice> specialTool(const QString& text)
{
    const auto match = specialToolPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits digits of any length, so the conversion can fail: "T99999999999" does not
    // fit an int and the notice is dropped.
    bool ok = false;
    const int tool = match.captured(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The pattern ignores case, so this comparison must too; otherwise "Clamped" would be reported
    // as a release.
    const bool installing =
        match.captured(2).compare(QLatin1String("clamped"), Qt::CaseInsensitive) == 0;
    return SpecialToolNotice{tool, installing};
}

std::optional<QString> timeDigits(const QString& text)
{
    return firstCapture(timePattern(), text);
}

std::optional<QString> firmwareVersion(const QString& text)
{
    return firstCapture(versionPattern(), text);
}

std::optional<ModelLine> modelLine(const QString& text)
{
    const auto rest = firstCapture(modelLinePattern(), text);
    if (!rest)
        return std::nullopt;
    QStringList parts = rest->split(modelSeparatorPattern(), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    ModelLine line;
    // Taking the name out shifts the rest down, so parts[0] is now the number and parts[1] the
    // flags: "model = AB, 3, 9" gives AB, 3 and 9.
    line.name = parts.takeFirst();
    if (line.name.isEmpty())
        return std::nullopt;
    if (parts.size() >= 2)
        line.flags = parts[1].trimmed().toInt();
    if (!parts.isEmpty())
        line.number = parts[0].trimmed().toInt();
    return line;
}

std::optional<QString> fileType(const QString& text)
{
    return firstCapture(fileTypePattern(), text);
}

QString valueAfterEquals(const QString& text)
{
    // Without any "=" the index is -1, so the text is taken from position 0 and comes back whole,
    // trimmed. "a = b = c" gives "b".
    const int first = text.indexOf(QLatin1Char('='));
    const int second = text.indexOf(QLatin1Char('='), first + 1);
    return (second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1)).trimmed();
}

} // namespace information_report
