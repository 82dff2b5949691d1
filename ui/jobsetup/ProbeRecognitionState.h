#pragma once

#include "ui/jobsetup/MachineRecognitionOutline.h"
#include "ui/jobsetup/MachineRecognitionPoint.h"

#include <QImage>
#include <QList>
#include <QString>

// What the 3D probing wizard keeps of workpiece recognition: the camera
// frames of a request, the last result's image, points, message and
// outlines, and the recognised point the wizard continues from, with the
// flags of that road (a point chosen, the probe being moved above it, the
// position step entered from it). Recognition is off in this build, so the
// probe type stays -1 and no point is ever chosen by the program; the
// rules are kept here, apart from the widgets, so that they hold the day
// it is on.
class ProbeRecognitionState
{
public:
    static constexpr double kDefaultFirstFrameY = -70.0;
    static constexpr double kDefaultSecondFrameY = -100.0;

    // The position card (7 to 20) a point of this kind continues with; -1
    // for a kind outside 0 to 13.
    static int positionCardForKind(int kind);
    // Whether a result's point can be offered: confirmed, clear of the
    // search boundary, inside the image, and of a kind that fits the
    // probe type (any kind while the type is negative).
    static bool keeps(const MachineRecognitionPoint& point, const QImage& image, int probeType);

    void setFrames(const QImage& first, const QImage& second, double firstY, double secondY);
    bool hasFrames() const { return !firstFrame.isNull() && !secondFrame.isNull(); }

    // A result replaces the last one; only the points keeps() allows stay.
    void storeResult(const QImage& image, const QList<MachineRecognitionPoint>& points,
                     const QString& message, const QList<MachineRecognitionOutline>& outlines);
    // An error drops the last result, and no point stays chosen.
    void dropResult();
    // A new request: the counter moves on, and everything else starts over.
    void clear();

    // Whether the wizard may continue from this point at all.
    bool selectable(const MachineRecognitionPoint& point) const;
    void select(const MachineRecognitionPoint& point);
    bool selected(MachineRecognitionPoint* point) const;
    // The position step's tool confirmation moves the probe to the chosen
    // point instead of showing the preparation page.
    bool continuesFromRecognition() const { return pointSelected && continuing; }
    void beginMove() { movingToPoint = true; }
    bool movingToChosenPoint() const { return movingToPoint; }
    enum class MoveEnd { NotMoving, ShowPreparation, Abandoned };
    MoveEnd finishMove(bool reached);
    // Back on the preparation page of a point's road leaves the road; true
    // when it did.
    bool leaveOnBack(int page);
    // The position step started no move and left the wizard elsewhere than
    // the preparation page: the choice is dropped.
    void abandonUnlessMoving(int page);

    // No path sets it while recognition is off; -1 none, 3 to 6 a card.
    void setProbeType(int type) { probeType = type; }
    int recognitionProbeType() const { return probeType; }
    int requestCounter() const { return counter; }
    const QImage& image() const { return resultImage; }
    const QList<MachineRecognitionPoint>& points() const { return resultPoints; }
    const QString& message() const { return resultMessage; }
    const QList<MachineRecognitionOutline>& outlines() const { return resultOutlines; }
    const QImage& first() const { return firstFrame; }
    const QImage& second() const { return secondFrame; }
    double firstY() const { return firstFrameY; }
    double secondY() const { return secondFrameY; }

private:
    QImage resultImage;
    QList<MachineRecognitionPoint> resultPoints;
    QString resultMessage;
    QList<MachineRecognitionOutline> resultOutlines;
    QImage firstFrame;
    QImage secondFrame;
    double firstFrameY = kDefaultFirstFrameY;
    double secondFrameY = kDefaultSecondFrameY;
    int counter = 0;
    int probeType = -1;
    MachineRecognitionPoint chosen;
    bool pointSelected = false;
    bool movingToPoint = false;
    bool continuing = false;
};
