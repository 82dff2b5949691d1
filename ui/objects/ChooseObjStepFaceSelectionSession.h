#pragma once
// The STEP-face similarity choosing session of a choose-objects button. The
// face search is not built yet; the session keeps which button runs it and
// from where, and counts its starts and ends.

class Paths;
class QWidget;

// How a choose button counts a face selection: 0 the plain object count,
// 1 the chosen faces.
enum StepFaceDisplayCountMode : int { PlainCount = 0, FaceCount = 1 };

class ChooseObjStepFaceSelectionSession
{
public:
    // Where the session was started from.
    enum ChooseSource { SchemePage = 0, OperationList = 1 };

    static void beginStepFaceSimilarityChooseSession(QWidget* button, int chooseType,
                                                     ChooseSource source);
    static void endStepFaceSimilarityChooseSession();
    // How the button shows the count of a face choice for the operation:
    // the plain count until face counting is built.
    static StepFaceDisplayCountMode stepFaceDisplayCountMode(QWidget* button, Paths* path);

    // The running session's button (null when none runs) and source.
    static const QWidget* activeButton();
    static ChooseSource activeSource();
    static int beginCount();
    static int endCount();
    // Forgets everything (tests).
    static void reset();
};
