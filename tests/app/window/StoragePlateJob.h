#pragma once
// The exported plate job of the storage road, made in a unit of its own:
// the scene's mesh kinds and the file browser's item kinds share names.

#include <QString>

namespace storageroad {

// Exports the plate job to `file`; fails the calling test (use
// ASSERT_NO_FATAL_FAILURE) when a step fails.
void exportPlateJob(const QString& file);

} // namespace storageroad
