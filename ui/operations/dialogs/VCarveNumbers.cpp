/*
 * Limits what can be typed into number fields and converts between their texts and numbers.
 * Writing goes through the user's locale; reading first turns its separator into a point and then
 * parses under the C locale. The validators act on typing, not on setText(), so the readers check
 * the whole text again and return nothing for what they can't read.
 */
#include "ui/operations/dialogs/VCarveNumbers.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QChar localePoint()
{
    return QLocale().decimalPoint();
}

void accept(QLineEdit& field, const QString& pattern)
{
    // setValidator() takes no ownership; the field, as parent, deletes the validator.
    field.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &field));
}

} // namespace

void acceptDecimals(QLineEdit& field)
{
    // The point, and the locale's own separator where it is another one.
    QString points = QStringLiteral(".");
    if (localePoint() != QLatin1Char('.'))
        points += QRegularExpression::escape(QString(localePoint()));
    accept(field, QStringLiteral("(-?[0-9]*[%1][0-9]{1,3})").arg(points));
}

void acceptRate(QLineEdit& field)
{
    accept(field, QStringLiteral("^[1-9][0-9]{0,4}$"));
}

void acceptToolNumber(QLineEdit& field)
{
    accept(field, QStringLiteral("^[1-9]\\d*$"));
}

QString decimalText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}

std::optional<double> readDecimal(const QString& text)
{
    QString plain = text.trimmed();
    // Under a comma locale "1,5" becomes "1.5", while "1.234,5" becomes "1.234.5" and is refused
    // below.
    if (localePoint() != QLatin1Char('.'))
        plain.replace(localePoint(), QLatin1Char('.'));
    // Only digits, one point and a leading sign: no group separators, no
    // exponents, no "inf" or "nan".
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> readWhole(const QString& text)
{
    bool ok = false;
    // A value beyond the int range also clears ok, so it counts as unreadable.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

double decimalOrZero(const QString& text)
{
    return readDecimal(text).value_or(0.0);
}

int wholeOrZero(const QString& text)
{
    return readWhole(text).value_or(0);
}

QString shortText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 6);
}

QString localeText(const char* decimal)
{
    return QString::fromLatin1(decimal).replace(QLatin1Char('.'), localePoint());
}
