#include "pcb/services/source/PCBImportMessages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

namespace PCBImportMessages {
namespace {

QString wrapped(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                          "<td align=\"center\">%1</td></tr></table>")
        .arg(html);
}

// Keeps the cap: the twenty-first entry is the note, later ones are dropped.
void appendFragment(QStringList* messages, const QString& html)
{
    if (!messages)
        return;
    if (messages->size() < kMaxMessages)
        messages->append(html);
    else if (messages->size() == kMaxMessages)
        messages->append(wrapped(QCoreApplication::translate(
            "PCBSourceService", "Further import messages were omitted.")));
}

} // namespace

int applicationFontWidth(const QString& text)
{
    // Fonts exist only with a GUI application; a headless import (tests,
    // tools) measures nothing and gets the narrowest table.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(text);
}

void append(QStringList* messages, const QString& text)
{
    // Messages carry file names from outside: a name that looks like markup
    // is still shown as text.
    if (messages)
        appendFragment(messages, wrapped(text));
}

void appendGroup(QStringList* messages, const QString& heading, const QStringList& names,
                 const TextWidth& width)
{
    if (!messages || names.isEmpty())
        return;
    QStringList lines;
    int widest = width(heading);
    for (const QString& name : names) {
        lines.append(QStringLiteral("\u2022 %1").arg(name.toHtmlEscaped()));
        widest = std::max(widest, width(lines.last()));
    }
    const int tableWidth = std::clamp(widest + 24, 1, 420);
    appendFragment(messages,
                   QStringLiteral("<table width=\"%1\" align=\"center\" cellspacing=\"0\" "
                                  "cellpadding=\"0\"><tr><td align=\"left\">%2</td></tr><tr>"
                                  "<td align=\"left\">%3</td></tr></table>")
                       .arg(tableWidth)
                       .arg(heading.toHtmlEscaped(), lines.join(QLatin1String("<br>"))));
}

} // namespace PCBImportMessages
