/*
 * Turns a button's pick mode, its operation and the place the session started into one choice on
 * the face selection's global functions: similarity, holes or thread walls, switched on or off.
 * The begin call also notes on the button, as a dynamic property, whether thread walls were
 * chosen. The display-count query reads that note later, so it relies on the begin call having run
 * for the same button. Where there is no button, both work from an operation alone.
 */
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "ui/objects/ChooseObjBtnWgt.h"

#include <QVariant>

using StepFaceSelection::StepFaceDisplayCountMode;

namespace {

constexpr int kStepFaces = 1;

const char* const kThreadWallProperty = "tovrinCustomThreadWallChoose";
const char* const kSameCenterZProperty = "tovrinPocketSameBoundsCenterZ";
const char* const kSameSizeProperty = "tovrinPocketSameBoundsSize";
const char* const kSchemeFinishingProperty = "tovrinSchemePocketFinishing";

bool isKind(const Paths* path, PathType type)
{
    return path && path->getType() == type;
}

// A property that was never set reads as an invalid QVariant, which toBool() turns into false.
bool boolProperty(const QWidget* widget, const char* name)
{
    return widget->property(name).toBool();
}

} // namespace

void ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(QWidget* widget,
                                                                             int emChooseType,
                                                                             ChooseSource source)
{
    auto* button = qobject_cast<ChooseObjBtnWgt*>(widget);
    Paths* path = button ? button->getPathInfo() : nullptr;
    // The path can still be null after this; isKind() then answers false for each type, and the
    // branches at the end test for null themselves.
    if (!path)
        path = ProjectManager::getInstance().getCurPath();
    const int mode = button ? static_cast<int>(button->getStepFaceAutoSelectMode()) : 0;
    const bool on = emChooseType == kStepFaces;
    const bool sameDiameter = button && button->getSameDiameter();
    const bool sameDepth = button && button->getSameDepth();
    const bool fromList = source == FromToolpathList;
    const bool holeKind = isKind(path, PathType::Drill3D) || isKind(path, PathType::Thread3D);
    const bool logicalHole = fromList && holeKind && mode == AutoSelectHoles;
    // A narrower case of logicalHole: a Thread3D in hole mode from the list sets both flags, a
    // Drill3D sets logicalHole alone.
    const bool threadWall = fromList && isKind(path, PathType::Thread3D) && mode == AutoSelectHoles;

    // Written on each start, even with `on` false, so a true left by an earlier choice is
    // replaced.
    if (button)
        button->setProperty(kThreadWallProperty, threadWall);
    const bool picksWholeFromList =
        isKind(path, PathType::Contour3D) || holeKind || isKind(path, PathType::Chamfer3D);
    // Has to stand before the mode tests: a Contour3D started from the list ends here whatever its
    // mode, while a Drill3D ends here in mode 0 but goes on to the hole choice in mode 2.
    if (on && fromList && picksWholeFromList && !logicalHole) {
        StepFaceSelection::beginSimilarityChoose(false);
        return;
    }
    if (mode == AutoSelectSimilar) {
        StepFaceSelection::beginSimilarityChoose(on);
        const bool read = on && button;
        const bool sameHeight = read && boolProperty(button, kSameCenterZProperty);
        const bool sameSize = read && boolProperty(button, kSameSizeProperty);
        const bool finishing = read && boolProperty(button, kSchemeFinishingProperty);
        // Sent even when the choice is off, then as false, so that options read from another
        // button are not carried along in the shared state.
        StepFaceSelection::setPocketBoundsChooseOptions(sameHeight, sameSize);
        StepFaceSelection::setPocketFinishingChooseContext(finishing);
        return;
    }
    if (mode == AutoSelectHoles) {
        if (threadWall)
            StepFaceSelection::beginThreadWallChoose(on, sameDiameter, sameDepth, false, true);
        else
            StepFaceSelection::beginThreadHoleChoose(on, sameDiameter, sameDepth, false,
                                                     logicalHole);
        return;
    }
    // Without a pick mode the operation type decides: from the scheme page a Pocket3D passes true
    // and a Contour3D false.
    if (!on)
        StepFaceSelection::beginSimilarityChoose(false);
    else if (!path)
        StepFaceSelection::beginSimilarityChoose(true);
    else if (holeKind)
        StepFaceSelection::beginThreadHoleChoose(true, sameDiameter, sameDepth, false);
    else
        StepFaceSelection::beginSimilarityChoose(isKind(path, PathType::Pocket3D));
}

void ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession()
{
    StepFaceSelection::endSimilarityChoose();
}

StepFaceDisplayCountMode ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(Paths* path)
{
    if (!path)
        return StepFaceDisplayCountMode::Faces;
    switch (path->getType()) {
    case PathType::Pocket3D:
        return StepFaceDisplayCountMode::Pocket3DUnits;
    case PathType::Contour3D: {
        const auto* contour = dynamic_cast<const Contour3DPath*>(path);
        // If the type says Contour3D but the cast fails, the count falls back to plain faces.
        return contour && contour->getChooseType() == 1 ? StepFaceDisplayCountMode::ChooseTypeFaces
                                                        : StepFaceDisplayCountMode::Faces;
    }
    case PathType::Chamfer3D: {
        const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(path);
        return chamfer && chamfer->getChooseType() == 1 ? StepFaceDisplayCountMode::ChooseTypeFaces
                                                        : StepFaceDisplayCountMode::Faces;
    }
    case PathType::Drill3D:
    case PathType::Thread3D:
        return StepFaceDisplayCountMode::HoleFeatures;
    default:
        return StepFaceDisplayCountMode::Faces;
    }
}

StepFaceDisplayCountMode
ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(QWidget* widget, Paths* path)
{
    auto* button = qobject_cast<ChooseObjBtnWgt*>(widget);
    if (!button)
        return stepFaceDisplayCountMode(path);
    if (button->getPathInfo())
        path = button->getPathInfo();
    switch (button->getStepFaceAutoSelectMode()) {
    case AutoSelectSimilar:
        return StepFaceDisplayCountMode::Pocket3DUnits;
    case AutoSelectHoles:
        // The type is checked as well as the note, since the property may date from a start with
        // another operation.
        if (isKind(path, PathType::Thread3D) && boolProperty(button, kThreadWallProperty))
            return StepFaceDisplayCountMode::ThreadWalls;
        return StepFaceDisplayCountMode::HoleFeatures;
    default:
        return stepFaceDisplayCountMode(path);
    }
}
