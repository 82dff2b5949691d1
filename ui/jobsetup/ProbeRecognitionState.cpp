/*
 * Holds the data and flags of one recognition request and decides which points pass. clear() opens
 * a request, storeResult() filters its points through keeps(), and select() turns one into the
 * chosen point. beginMove() and finishMove() then bracket the probe's travel. Three flags track
 * whether a point is chosen, a move is running and the wizard is on this road.
 */
#include "ui/jobsetup/ProbeRecognitionState.h"

#include "ui/jobsetup/MachineRecognitionPointKinds.h"

namespace mr = machine_recognition;

int ProbeRecognitionState::positionCardForKind(int kind)
{
    // Boss corners, pocket corners, then the centres X&Y, X, Y of a boss
    // and of a pocket.
    static const int cards[] = {7, 8, 9, 10, 11, 12, 13, 14, 17, 15, 16, 20, 18, 19};
    // The kind is the index, so isKnownKind must admit only 0 to 13, the table's range: kind 8, a
    // boss centre in X and Y, gives card 17.
    return mr::isKnownKind(kind) ? cards[kind] : -1;
}

bool ProbeRecognitionState::keeps(const MachineRecognitionPoint& point, const QImage& image,
                                  int type)
{
    const QPointF& p = point.pixelPosition;
    // The far edges are exclusive: in an image 100 wide, x = 99.5 stays and x = 100 goes.
    return !point.unconfirmed && !point.touchesBoundary && !image.isNull() && p.x() >= 0 &&
           p.y() >= 0 && p.x() < image.width() && p.y() < image.height() &&
           (type < 0 || mr::kindFitsProbeType(point.kind, type));
}

void ProbeRecognitionState::setFrames(const QImage& first, const QImage& second, double firstY,
                                      double secondY)
{
    firstFrame = first;
    secondFrame = second;
    firstFrameY = firstY;
    secondFrameY = secondY;
}

void ProbeRecognitionState::storeResult(const QImage& image,
                                        const QList<MachineRecognitionPoint>& points,
                                        const QString& message,
                                        const QList<MachineRecognitionOutline>& outlines)
{
    resultImage = image;
    resultMessage = message;
    resultOutlines = outlines;
    resultPoints.clear();
    for (const MachineRecognitionPoint& point : points) {
        if (keeps(point, image, probeType))
            resultPoints.append(point);
    }
}

void ProbeRecognitionState::dropResult()
{
    resultImage = QImage();
    resultPoints.clear();
    resultMessage.clear();
    resultOutlines.clear();
    pointSelected = false;
}

// Clearing movingToPoint makes a late end of an earlier move count as NotMoving.
void ProbeRecognitionState::clear()
{
    ++counter;
    probeType = -1;
    continuing = false;
    pointSelected = false;
    movingToPoint = false;
    resultImage = QImage();
    resultPoints.clear();
    resultMessage.clear();
    resultOutlines.clear();
    firstFrame = QImage();
    secondFrame = QImage();
}

// Stricter than keeps(), which lets any kind pass while the probe type is negative: here a valid
// probe type is required.
bool ProbeRecognitionState::selectable(const MachineRecognitionPoint& point) const
{
    return !point.unconfirmed && !point.touchesBoundary && mr::isKnownKind(point.kind) &&
           mr::isProbeType(probeType) && mr::kindFitsProbeType(point.kind, probeType);
}

void ProbeRecognitionState::select(const MachineRecognitionPoint& point)
{
    chosen = point;
    pointSelected = true;
    continuing = true;
}

bool ProbeRecognitionState::selected(MachineRecognitionPoint* point) const
{
    if (!pointSelected || !point)
        return false;
    *point = chosen;
    return true;
}

ProbeRecognitionState::MoveEnd ProbeRecognitionState::finishMove(bool reached)
{
    if (!movingToPoint)
        return MoveEnd::NotMoving;
    // Cleared first, so a second report of the same move returns NotMoving. On success continuing
    // stays set, which lets leaveOnBack act on page 3.
    movingToPoint = false;
    if (reached && pointSelected)
        return MoveEnd::ShowPreparation;
    pointSelected = false;
    continuing = false;
    return MoveEnd::Abandoned;
}

bool ProbeRecognitionState::leaveOnBack(int page)
{
    if (!continuing || page != 3)
        return false;
    // The choice itself stays, but continuesFromRecognition needs both flags and so turns false.
    continuing = false;
    return true;
}

void ProbeRecognitionState::abandonUnlessMoving(int page)
{
    if (movingToPoint || page == 3)
        return;
    continuing = false;
    pointSelected = false;
}
