/*
 * Finds the first tool change, spindle start and laser switch among the opening commands and lets
 * the one on the lowest line decide the answer. Only a tool change or laser switch that comes
 * first is compared with the current tool.
 */
#include "ui/device/ToolConfirmRule.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

constexpr int kToolChange = 0;
constexpr int kSpindleStart = 1;
constexpr int kLaserMode = 2;
constexpr int kLaserTool = 8888;

// The first match in list order wins; the pointer is valid only while the caller's vector is
// unchanged.
const GCodeCommandInfo* commandOfType(const QVector<GCodeCommandInfo>& commands, int type)
{
    for (const GCodeCommandInfo& command : commands)
        if (command.type == type)
            return &command;
    return nullptr;
}

int lineOf(const GCodeCommandInfo* command)
{
    // A missing command sorts behind the real lines below 9999, so the comparisons need no null
    // checks.
    return command ? command->lineNo : 9999;
}

// The tool number a tool-change text asks for; 0 when it names none.
int requestedTool(const QString& text)
{
    static const QRegularExpression toolWord(QStringLiteral("(T\\d+)"));
    const QRegularExpressionMatch match = toolWord.match(text);
    if (!match.hasMatch())
        return 0;
    QString digits = match.captured(1);
    if (digits.startsWith(QLatin1Char('T')))
        digits.remove(0, 1);
    return digits.toInt();
}

} // namespace

int toolToConfirm(const QVector<GCodeCommandInfo>& firstCommands, int currentTool,
                  const QMap<int, QString>& toolNames, QString& tip)
{
    const GCodeCommandInfo* toolChange = commandOfType(firstCommands, kToolChange);
    const int changeLine = lineOf(toolChange);
    const int spindleLine = lineOf(commandOfType(firstCommands, kSpindleStart));
    const int laserLine = lineOf(commandOfType(firstCommands, kLaserMode));

    if (spindleLine < changeLine && spindleLine < laserLine)
        return 1;
    if (changeLine < laserLine) {
        // A change without a T word counts as tool 0 and so matches a current tool of 0.
        const int tool = requestedTool(toolChange ? toolChange->command : QString());
        if (tool != currentTool)
            return 0;
        const QString name = toolNames.value(tool);
        tip = name.isEmpty() ? QStringLiteral("T%1").arg(tool)
                             : QStringLiteral("T%1(%2)").arg(tool).arg(name);
        return 2;
    }
    if (laserLine < changeLine) {
        if (currentTool != kLaserTool)
            return 0;
        tip = QCoreApplication::translate("ControlWidgetDisplayPanel", "Laser");
        return 3;
    }
    // Reached when change and laser lines are equal, as when both are missing (9999 each) and no
    // spindle start precedes them.
    return 0;
}
