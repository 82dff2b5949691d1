// Work coordinate systems on the page, kept by its WorkCoordinates.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/WorkCoordinates.h"

void CutterPathDesignArea::sltEditCoordinate(const bool& bShowTop, const bool& bShowBottom,
                                             const bool& bShowFront, const bool& bShowBack,
                                             const OriginPoint& origin, const bool& b4DType)
{
    // By value: the flags may be members of a sender that this edit changes.
    m_pWorkCoordinates->edit(bShowTop, bShowBottom, bShowFront, bShowBack, origin, b4DType);
}

void CutterPathDesignArea::sltChangeCoordinate(MachiningAngle angle)
{
    m_pWorkCoordinates->change(angle);
}
