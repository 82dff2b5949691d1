#include "ui/objects/ChamferContourHint.h"

#include <QCoreApplication>

namespace ChamferContourHint {

QString text(bool faces, bool contours, bool picked, int facesBeingPicked, int chamferFacesHeld)
{
    const auto tr = [](const char* source) {
        return QCoreApplication::translate("ChooseObj3DPanel", source);
    };
    // Faces clicked but not confirmed are a choice already: saying "Select
    // Faces first" then sent users looking for a step they had done.
    if (!faces && facesBeingPicked == 1)
        return tr("1 face chosen: close to chamfer it as it is, or confirm or press Select "
                  "Contours to choose among its edges.");
    if (!faces && facesBeingPicked > 1)
        return tr("%1 faces chosen: close to chamfer them as they are, or confirm or press "
                  "Select Contours to choose among their edges.")
            .arg(facesBeingPicked);
    if (!faces)
        return tr("Select Faces first: the edges of the faces you choose are the contours to "
                  "chamfer.");
    // Chamfer faces kept as the choice have no contour to give: saying
    // they gave none, after a refusal of the cutter, read as if the faces
    // were lost and the card would take no other.
    if (chamferFacesHeld == 1)
        return tr("1 chamfer face chosen: Generate Toolpath cuts it as it lies, with a V-bit of "
                  "its angle. Press the faces button above to choose other faces.");
    if (chamferFacesHeld > 1)
        return tr("%1 chamfer faces chosen: Generate Toolpath cuts them as they lie, with a "
                  "V-bit of their angle. Press the faces button above to choose other faces.")
            .arg(chamferFacesHeld);
    if (!contours)
        return tr("The chosen faces gave no contour to chamfer: choose the faces whose edges "
                  "are to be chamfered.");
    if (!picked)
        return tr("Click the contours to chamfer in the view, then confirm.");
    return {};
}

} // namespace ChamferContourHint
