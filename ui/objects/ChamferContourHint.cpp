#include "ui/objects/ChamferContourHint.h"

#include <QCoreApplication>

namespace ChamferContourHint {

QString text(bool faces, bool contours, bool picked)
{
    const auto tr = [](const char* source) {
        return QCoreApplication::translate("ChooseObj3DPanel", source);
    };
    if (!faces)
        return tr("Select Faces first: the edges of the faces you choose are the contours to "
                  "chamfer.");
    if (!contours)
        return tr("The chosen faces gave no contour to chamfer: choose the faces whose edges "
                  "are to be chamfered.");
    if (!picked)
        return tr("Click the contours to chamfer in the view, then confirm.");
    return {};
}

} // namespace ChamferContourHint
