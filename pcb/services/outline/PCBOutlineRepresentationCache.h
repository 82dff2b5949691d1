#pragma once
// The process-wide table of outline previews, one per outline choice and
// side ("<fallbackId>|top", "<fallbackId>|bottom"), kept in the order the
// entries were made. Never saved; main thread only.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/outline/PCBOutlineRepresentationEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

class PCBOutlineFallbackState;
class Scene;

// "bottom" for Bottom, "top" for every other side.
QString outlineSideText(PCBExecutionSide side);
// The scope key of a choice's preview on `target`.
QByteArray representationScope(const PCBOutlineFallbackState& state, PCBExecutionSide target);

// Null when the scope has no entry.
const PCBOutlineRepresentationEntry* findRepresentation(const QByteArray& scope);
// Enters (or replaces) the scope's entry; a new scope goes last.
void storeRepresentation(const QByteArray& scope, const PCBOutlineRepresentationEntry& entry);
// Every entry in table order.
QList<QByteArray> representationScopes();
QList<PCBOutlineRepresentationEntry> representationEntries();
// Drops the scope's entry and deletes its preview mesh from `scene` (only
// the entry without a scene), showing again the source contour a visible
// same-side preview hid.
void eraseRepresentation(Scene* scene, const QByteArray& scope);
