#include "pcb/services/outline/PCBOutlineSelectionTables.h"

namespace PCBOutlineSelectionTables {

QMap<QString, QString>& rememberedSourceIds()
{
    static QMap<QString, QString> table;
    return table;
}

QMap<QString, QStringList>& autoDetectedMeshIds()
{
    static QMap<QString, QStringList> table;
    return table;
}

QMap<QString, bool>& savedPickableFlags()
{
    static QMap<QString, bool> table;
    return table;
}

QMap<QString, PCBFilteredGeometryEntry>& filteredGeometryCache()
{
    static QMap<QString, PCBFilteredGeometryEntry> table;
    return table;
}

void reset()
{
    filteredGeometryCache().clear();
    rememberedSourceIds().clear();
    autoDetectedMeshIds().clear();
    savedPickableFlags().clear();
}

} // namespace PCBOutlineSelectionTables
