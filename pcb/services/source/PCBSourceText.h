#pragma once
// What the source service's files share: the scene layer kind of board
// layers and the translation context of their user-visible texts.

#include <QCoreApplication>
#include <QString>

namespace pcbsource {

// GraphicsType of the board layers.
constexpr int kBoardLayerKind = 2;

inline QString tr(const char* text)
{
    return QCoreApplication::translate("PCBSourceService", text);
}

} // namespace pcbsource
