// The page's warning members, one per family of operation kinds, and its
// depth measures from chosen faces; each forwards to its free function.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/FaceDepthMeasures.h"
#include "ui/design/OperationWarnings.h"
#include "widgets/MyMessageBox.h"

namespace {

// A code without a text gives a null pointer and no box, so callers may pass any code, including
// one that stands for no problem. The text arrives untranslated and is looked up in the page's
// context. Because tr gets a variable here, Qt's string extraction cannot find the texts at this
// call: they must be marked for that context where they are written.
void showWarning(WarningFamily family, int code, CutterPathDesignArea* parent)
{
    if (const char* text = operationWarningText(family, code))
        MyMessageBox::warning(parent, CutterPathDesignArea::tr("error"),
                              CutterPathDesignArea::tr(text), QMessageBox::Ok,
                              QMessageBox::NoButton);
}

} // namespace

// The members from here on differ in the family alone. The same code number can mean something
// else in another family, so a code must go to the member of the operation that produced it.
void CutterPathDesignArea::Contour2DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Contour2D, code, parent);
}

void CutterPathDesignArea::Pocket2DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Pocket2D, code, parent);
}

void CutterPathDesignArea::Chamfer2DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Chamfer2D, code, parent);
}

void CutterPathDesignArea::Thread2DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Thread2D, code, parent);
}

void CutterPathDesignArea::LaserVectorMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::LaserVector, code, parent);
}

void CutterPathDesignArea::Relief3DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Relief3D, code, parent);
}

void CutterPathDesignArea::Pocket3DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Pocket3D, code, parent);
}

void CutterPathDesignArea::Contour3DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Contour3D, code, parent);
}

void CutterPathDesignArea::Chamfer3DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Chamfer3D, code, parent);
}

void CutterPathDesignArea::Thread3DMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Thread3D, code, parent);
}

// Rotary relief has no family of its own: it shares the Relief3D texts, so a code shows the same
// message here as in Relief3DMessageWarning, and changing a text there changes both.
void CutterPathDesignArea::RotationReliefMessageWarning(int code, CutterPathDesignArea* parent)
{
    showWarning(WarningFamily::Relief3D, code, parent);
}

// Drilling and contouring use the same measure, so a change in lowestDepth affects this method and
// ContourReceiveMouseMoveMain alike.
double CutterPathDesignArea::DrillReceiveMouseMoveMain(std::vector<glm::AABB> boxes)
{
    return FaceDepth::lowestDepth(boxes);
}

// The result comes back through `depth`, the caller's own object, as with the chamfer measure
// below.
void CutterPathDesignArea::ThreadReceiveMouseMoveMain(std::vector<glm::AABB> boxes, Depth& depth)
{
    FaceDepth::threadDepths(boxes, depth);
}

void CutterPathDesignArea::ChamferReceiveMouseMoveMain(std::vector<glm::AABB> boxes, Depth& depth,
                                                       bool alreadyChamfer)
{
    FaceDepth::chamferDepths(boxes, depth, alreadyChamfer);
}

double CutterPathDesignArea::ContourReceiveMouseMoveMain(std::vector<glm::AABB> boxes)
{
    return FaceDepth::lowestDepth(boxes);
}
