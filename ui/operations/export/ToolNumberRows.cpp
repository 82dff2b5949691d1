/*
 * Flattens the tools of a list of operations into parallel lists, then checks the numbers in them
 * for clashes or deals out new ones. collectToolNumberRows is the producer; hasConflictingNumbers
 * and automaticNumbers only read its result.
 */
#include "ui/operations/export/ToolNumberRows.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolNumberService.h"

#include <QSet>

// Every list is emptied, since size() looks at pathNames alone and an index has to be valid in all
// of them.
void ToolNumberRows::clear()
{
    pathNames.clear();
    toolNames.clear();
    toolTypeTexts.clear();
    toolTypes.clear();
    toolNumbers.clear();
    identityKeys.clear();
    pathIds.clear();
    toolIndices.clear();
}

int ToolNumberRows::number(int row) const
{
    if (row < 0 || row >= size())
        return 0;
    return toolNumbers[static_cast<size_t>(row)].toInt();
}

QString toolTypeText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Ball Nose");
    case 2:
        return QStringLiteral("V-Bit");
    case 3:
        return QStringLiteral("Engraving");
    case 4:
        return QStringLiteral("Bull Nose");
    case 5:
        return QStringLiteral("Drill");
    case 6:
        return QStringLiteral("Thread");
    case 7:
        return QStringLiteral("Tapered Ball Nose");
    // Code 1 has no case of its own and ends here too.
    default:
        return QStringLiteral("Flat End");
    }
}

ToolNumberRows collectToolNumberRows(const QList<Paths*>& checked)
{
    ToolNumberRows rows;
    for (const Paths* path : checked) {
        if (!path)
            continue;
        const QList<Tool*> tools = path->getTools();
        for (int i = 0; i < tools.size(); ++i) {
            const Tool* tool = tools[i];
            if (!tool)
                continue;
            rows.pathNames.push_back(path->getPathName());
            rows.toolNames.push_back(tool->getToolName());
            rows.toolTypeTexts.push_back(toolTypeText(tool->getToolType()));
            rows.toolTypes.push_back(tool->getToolType());
            rows.toolNumbers.push_back(QString::number(tool->getToolNumber()));
            rows.identityKeys.push_back(ToolNumberService::identityKey(*tool));
            rows.pathIds.push_back(path->getId());
            // The index counts skipped null tools: tools A, null, B give the indices 0 and 2, so
            // it still fits getTools().
            rows.toolIndices.push_back(i);
        }
    }
    return rows;
}

namespace {
bool rowsShareCutter(const ToolNumberRows& rows, size_t i, size_t j)
{
    // Two empty keys do not count as a match; such rows are compared by name and type text below.
    if (!rows.identityKeys[i].isEmpty() && rows.identityKeys[i] == rows.identityKeys[j])
        return true;
    return rows.toolNames[i] == rows.toolNames[j] && rows.toolTypeTexts[i] == rows.toolTypeTexts[j];
}
} // namespace

bool hasConflictingNumbers(const ToolNumberRows& rows)
{
    const size_t count = rows.pathNames.size();
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (rows.toolNumbers[i] == rows.toolNumbers[j] && !rowsShareCutter(rows, i, j))
                return true;
    return false;
}

QMap<QString, int> automaticNumbers(const ToolNumberRows& rows)
{
    QMap<QString, int> numbers;
    int next = 1;
    for (const QString& key : rows.identityKeys)
        if (!numbers.contains(key))
            numbers.insert(key, next++);
    return numbers;
}
