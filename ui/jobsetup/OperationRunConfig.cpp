/*
 * Registers the run record's type so that queued signals can carry it.
 */
#include "ui/jobsetup/OperationRunConfig.h"

void registerOperationRunConfig()
{
    qRegisterMetaType<OperationRunConfig>("OperationRunConfig");
}
