#pragma once

#include "ui/jobsetup/MachineRecognitionOutline.h"
#include "ui/jobsetup/MachineRecognitionPoint.h"

#include <QImage>
#include <QList>
#include <QString>

// The value of a recognition run, copied by value from the worker thread
// to the user-interface thread.
struct MachineRecognitionResult
{
    // 0 completed, 1 no workpiece, 2 some regions unconfirmed, 3 failed.
    int status = 3;
    // The annotated frame.
    QImage image;
    // Which of the two frames the result shows; -1 none.
    int frameIndex = -1;
    // The two flags of that frame's record in the scene.
    bool frameFlagA = false;
    bool frameFlagB = false;
    QList<MachineRecognitionPoint> points;
    QList<MachineRecognitionOutline> outlines;
    // Lines for the user, joined with line feeds.
    QString message;
    // Not empty: the run failed, and the wizard drops the result.
    QString error;
};
