#pragma once
// The four reads of machine types, material categories, materials and
// stock sizes, on an open connection. Each names the columns it
// takes (a column the table lacks reads as empty), replaces the list once
// its select has succeeded, and returns false (list kept) when a select
// fails. A missing table is skipped and keeps its list.

#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"

#include <QList>

class QSqlDatabase;

namespace LibraryRecordReads {

bool readMachines(const QSqlDatabase& database, QList<cam_MachineInfo>& list);
bool readCategories(const QSqlDatabase& database, QList<MaterialInfo>& list);
bool readMaterials(const QSqlDatabase& database, QList<MaterialObj>& list);
bool readSpecifications(const QSqlDatabase& database, QList<MaterialSpec>& list);

} // namespace LibraryRecordReads
