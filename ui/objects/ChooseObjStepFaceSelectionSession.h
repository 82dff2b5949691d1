#pragma once
// The STEP-face similarity choosing session of a choose-objects button. The
// face search is not built yet; the session keeps which button runs it and
// from where, and counts its starts and ends.

class QWidget;

class ChooseObjStepFaceSelectionSession
{
public:
    // Where the session was started from.
    enum ChooseSource { SchemePage = 0, OperationList = 1 };

    static void beginStepFaceSimilarityChooseSession(QWidget* button, int chooseType,
                                                     ChooseSource source);
    static void endStepFaceSimilarityChooseSession();

    // The running session's button (null when none runs) and source.
    static const QWidget* activeButton();
    static ChooseSource activeSource();
    static int beginCount();
    static int endCount();
    // Forgets everything (tests).
    static void reset();
};
