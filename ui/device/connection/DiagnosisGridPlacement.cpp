/*
 * Packs cards of differing heights into two columns without overlap, moving a cursor that never
 * goes back.
 */
#include "ui/device/connection/DiagnosisGridPlacement.h"

#include <QSet>

#include <utility>

QList<DiagnosisGridCell> placeDiagnosisCards(const QList<int>& rowSpans)
{
    QList<DiagnosisGridCell> cells;
    QSet<QPair<int, int>> occupied;
    int row = 0;
    int column = 0;
    for (const int span : rowSpans) {
        // The cursor still rests on the last card's cell, so this moves it on: spans 2, 1, 1 land
        // at (0,0), (0,1), (1,1).
        while (occupied.contains({row, column})) {
            if (column == 0) {
                column = 1;
            } else {
                column = 0;
                ++row;
            }
        }
        const int rows = span < 1 ? 1 : span;
        cells << DiagnosisGridCell{row, column, rows};
        for (int r = row; r < row + rows; ++r)
            occupied.insert({r, column});
    }
    return cells;
}
