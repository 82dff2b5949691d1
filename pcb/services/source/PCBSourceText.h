#pragma once
// What the source service's files share: the scene layer kind of board
// layers, the translation context of their user-visible texts, and which
// source is the board outline both sides share.

#include "pcb/model/SchemeInfoPCB.h"

#include <QCoreApplication>
#include <QString>

namespace pcbsource {

// GraphicsType of the board layers.
constexpr int kBoardLayerKind = 2;

inline QString tr(const char* text)
{
    return QCoreApplication::translate("PCBSourceService", text);
}

// A double-sided board's ready outline, read once for both sides.
inline bool isSharedOutline(const SchemeInfoPCB& pcb, const PCBSourceRecord& source)
{
    return pcb.boardMode == PCBBoardMode::DoubleSided &&
           source.sourceSide == PCBSourceSide::SharedMechanical &&
           source.layerType == PCBLayerType::Outline && source.status == PCBParseStatus::Ready &&
           source.objectReference.hasReference();
}

} // namespace pcbsource
