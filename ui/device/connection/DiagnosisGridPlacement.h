#pragma once
// Where the diagnosis cards of one section land on its two-column grid: in
// order, each at the first free cell from the cursor on (left then right,
// row by row), taking its row span down its column.

#include <QList>

struct DiagnosisGridCell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    bool operator==(const DiagnosisGridCell& other) const
    {
        return row == other.row && column == other.column && rowSpan == other.rowSpan;
    }
};

QList<DiagnosisGridCell> placeDiagnosisCards(const QList<int>& rowSpans);
