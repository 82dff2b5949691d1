/*
 * Collects one translated message for each broken rule and joins them, but an empty name, "." or
 * ".." ends the check at once with a single message.
 */
#include "ui/device/storage/UploadFileNameRules.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

namespace UploadFileNameRules {

namespace {

QString ruleText(const char* text)
{
    return QCoreApplication::translate("ControlWidget", text);
}

bool hasInvalidCharacter(const QString& name)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : name)
        if (c.unicode() <= 0x1F || forbidden.contains(c))
            return true;
    return name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '));
}

bool hasHan(const QString& name)
{
    // Walks whole code points: a Han character beyond the 16-bit range is stored as two QChars,
    // and neither half alone has the Han script.
    for (const uint code : name.toUcs4())
        if (QChar::script(code) == QChar::Script_Han)
            return true;
    return false;
}

} // namespace

QString validationError(const QString& name, int maxUtf8Bytes, bool refuseHan, bool)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return ruleText("Enter a file name.");
    QStringList problems;
    if (hasInvalidCharacter(name))
        problems << ruleText("Invalid characters");
    // Counts encoded bytes, not characters: a name of three Han characters at three bytes each
    // needs a limit of at least 9.
    if (name.toUtf8().size() > maxUtf8Bytes)
        problems << ruleText("Name too long");
    if (refuseHan && hasHan(name))
        problems << ruleText("Chinese characters not allowed");
    return problems.join(QStringLiteral("; "));
}

} // namespace UploadFileNameRules
