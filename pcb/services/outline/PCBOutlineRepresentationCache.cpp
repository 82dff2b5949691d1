#include "pcb/services/outline/PCBOutlineRepresentationCache.h"

#include "pcb/model/PCBOutlineFallbackState.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using RepresentationTable = std::vector<std::pair<QByteArray, PCBOutlineRepresentationEntry>>;

// A handful of entries (choices times two sides): a list searched in order
// keeps the order of creation the display relies on.
RepresentationTable& representationTable()
{
    static RepresentationTable table;
    return table;
}

RepresentationTable::iterator representationAt(const QByteArray& scope)
{
    RepresentationTable& table = representationTable();
    return std::find_if(table.begin(), table.end(),
                        [&scope](const auto& item) { return item.first == scope; });
}

void dropFromList(std::vector<Mesh*>& list, const Mesh* mesh)
{
    list.erase(std::remove(list.begin(), list.end(), mesh), list.end());
}

} // namespace

QString outlineSideText(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? QStringLiteral("bottom") : QStringLiteral("top");
}

QByteArray representationScope(const PCBOutlineFallbackState& state, PCBExecutionSide target)
{
    return (state.fallbackId + QLatin1Char('|') + outlineSideText(target)).toUtf8();
}

const PCBOutlineRepresentationEntry* findRepresentation(const QByteArray& scope)
{
    const auto found = representationAt(scope);
    return found == representationTable().end() ? nullptr : &found->second;
}

void storeRepresentation(const QByteArray& scope, const PCBOutlineRepresentationEntry& entry)
{
    const auto found = representationAt(scope);
    if (found != representationTable().end())
        found->second = entry;
    else
        representationTable().emplace_back(scope, entry);
}

QList<QByteArray> representationScopes()
{
    QList<QByteArray> scopes;
    for (const auto& item : representationTable())
        scopes.append(item.first);
    return scopes;
}

QList<PCBOutlineRepresentationEntry> representationEntries()
{
    QList<PCBOutlineRepresentationEntry> entries;
    for (const auto& item : representationTable())
        entries.append(item.second);
    return entries;
}

void eraseRepresentation(Scene* scene, const QByteArray& scope)
{
    const auto found = representationAt(scope);
    if (found == representationTable().end())
        return;
    const PCBOutlineRepresentationEntry entry = found->second;
    representationTable().erase(found);

    if (!scene)
        return;
    Mesh* preview = scene->getMeshById(entry.meshId.toStdString());
    if (!preview)
        return;
    if (entry.sameSide && preview->visibility())
        if (Mesh* source = scene->getMeshById(entry.sourceMeshId.toStdString()))
            source->show(true);
    // Nothing may keep pointing at the deleted preview.
    dropFromList(scene->selectedMeshes, preview);
    dropFromList(scene->clipboardMeshes, preview);
    scene->remove(preview);
    delete preview;
}
