#pragma once
// The rows of the export dialog's tool-number table: one per tool of every
// checked operation, in the checked order and each operation's tool order.
// Parallel lists, row i of the table showing entry i of each. A row also
// names its operation (by id, resolved at use) and the tool's index in it,
// since copies of an operation share its name.

#include <QList>
#include <QMap>
#include <QString>

#include <string>
#include <vector>

class Paths;

struct ToolNumberRows
{
    std::vector<QString> pathNames;
    std::vector<QString> toolNames;
    std::vector<QString> toolTypeTexts;
    std::vector<int> toolTypes;
    std::vector<QString> toolNumbers;
    std::vector<QString> identityKeys;
    std::vector<std::string> pathIds;
    std::vector<int> toolIndices;

    int size() const { return static_cast<int>(pathNames.size()); }
    bool isEmpty() const { return pathNames.empty(); }
    void clear();
    // The integer of the row's number text; 0 outside the rows.
    int number(int row) const;
};

// The shown text of a cutter type code; unknown codes read "Flat End".
QString toolTypeText(int code);

ToolNumberRows collectToolNumberRows(const QList<Paths*>& checked);

// True when two rows give one number to different cutters: rows of one key
// are one cutter, and so are rows with equal tool names and type texts.
// Numbers compare as they stand, so two cutters both on 0 conflict.
bool hasConflictingNumbers(const ToolNumberRows& rows);

// Distinct cutters numbered 1, 2, 3 ... in the order of their first row.
QMap<QString, int> automaticNumbers(const ToolNumberRows& rows);
