/*
 * Forwards to the workspace tests' exporter, keeping its header out of callers.
 */
#include "tests/app/window/StoragePlateJob.h"

#include "tests/workspace/PlateJobExport.h"

namespace storageroad {

void exportPlateJob(const QString& file)
{
    brenwick::test::exportPlateJob(file);
}

} // namespace storageroad
