#pragma once
// How the rows of the cutter tables become cutters and cutting-data
// entries, and the statements that read a cutter's cutting data. Values
// convert as the SQL layer converts them: a real read into a whole number
// is rounded, NULL and a column the row lacks read as 0 or empty text; a
// name present twice in a result reads from its first column.

#include <QString>

class QSqlQuery;
class Tool;
struct ToolProperties;

namespace CutterRows {

// The row fields of the current row, `cutterId` to `g_ID` (the shank
// diameter from `cutterDiameter`, the cutting diameter from
// `cutterMaxDiameter`); every other field of the cutter stays.
void readToolRow(const QSqlQuery& query, Tool& tool);

// One cutting-data entry from the current row; its disabled mark false.
ToolProperties readCuttingDataRow(const QSqlQuery& query);

// The cutting data of ":id" joined with the official materials only (the
// whole-library load of official cutters).
QString officialCuttingDataStatement();
// The cutting data of ":id" in the user table (or, with `official`, in the
// official table) joined with the union of official and user materials.
QString cuttingDataWithAllMaterialsStatement(bool official);

} // namespace CutterRows
