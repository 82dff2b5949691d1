#pragma once
// Turns the start of a choose session into the STEP-face choose session of
// the face selection (similarity, hole or thread-wall choice, with its
// options), ends it, and says how the chosen faces are counted for the
// button that shows them. Static functions only; the session itself is
// the face selection's one process-wide state.

#include "cad/step/selection/DisplayCounts.h"

class Paths;
class QWidget;

class ChooseObjStepFaceSelectionSession
{
public:
    // Where the session was started.
    enum ChooseSource { FromSchemePage = 0, FromToolpathList = 1 };

    // `widget` and `emChooseType` as sigStartChooseObj carried them; only
    // choose type 1 leaves a face session running.
    static void beginStepFaceSimilarityChooseSession(QWidget* widget, int emChooseType,
                                                     ChooseSource source);
    static void endStepFaceSimilarityChooseSession();
    static StepFaceSelection::StepFaceDisplayCountMode stepFaceDisplayCountMode(Paths* path);
    // The button's own operation, when it has one, stands for `path`.
    static StepFaceSelection::StepFaceDisplayCountMode stepFaceDisplayCountMode(QWidget* widget,
                                                                                Paths* path);
};
