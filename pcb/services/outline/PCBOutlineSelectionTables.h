#pragma once
// The outline service's process-wide tables: never saved, empty at start,
// kept for the program's life (a project change leaves them). Ordered maps
// so that every walk over them is reproducible; main thread only.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace PCBOutlineSelectionTables {

// Selection key of a side to the source id last chosen for it.
QMap<QString, QString>& rememberedSourceIds();
// Selection key to the mesh ids that automatic detection offered.
QMap<QString, QStringList>& autoDetectedMeshIds();
// Mesh id to its pickable flag before the outline pick filter changed it.
QMap<QString, bool>& savedPickableFlags();

// A filtered copy of a line mesh with the board-outline loops taken out.
struct PCBFilteredGeometryEntry
{
    std::uint64_t fingerprint = 0;
    QString meshId;
};
// The line mesh's uuid, "|" and "top"/"bottom" to its filtered copy.
QMap<QString, PCBFilteredGeometryEntry>& filteredGeometryCache();

// Empties all of them; for tests, which share one process.
void reset();

} // namespace PCBOutlineSelectionTables
