#pragma once
// Reading what a job's structured header and opening lines say, over the
// first lines of the file only (never the file itself), so a job of any
// size costs the same.

#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/gcodepreview/GCodeCommandInfo.h"
#include "ui/gcodepreview/StockMaterialInfo.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace gcodeheader {

// The header starts on the first line, exactly ";@KSW|BEGIN", and ends at
// its END record or the last given line. Both maps are emptied and the
// record reset first.
void readHeader(const QStringList& firstLines, QMap<std::int32_t, QString>& toolNames,
                QMap<std::int32_t, ToolPathInfo>& toolPaths, StockMaterialInfo& stock);

// The first tool change, spindle start and laser switch (in that order);
// a line that fills one entry is not searched for the later ones.
QVector<GCodeCommandInfo> findOpeningCommands(const QStringList& firstLines);

// The stock's origin id folded onto the five corners seen from above.
std::int32_t foldOrigin(int id);

} // namespace gcodeheader
