#include "ui/jobsetup/MachineRecognitionApproach.h"

#include "ui/jobsetup/MachineRecognitionPointKinds.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Clear of the workpiece's top by this much before the probe goes down.
constexpr double kApproachHeightMm = 30.0;

bool fail(QString* error, const char* text)
{
    if (error)
        *error = QCoreApplication::translate("Probe3DTaskManager", text);
    return false;
}

} // namespace

bool machineRecognitionApproachPosition(const MachineRecognitionPoint& point, QPointF* machineXY,
                                        double* machineZ, QString* error)
{
    if (error)
        error->clear();
    const bool zValid = point.surfaceZValid || point.derivedZValid;
    const double z = point.surfaceZValid ? point.surfaceZ : point.derivedZ;
    const bool trusted = !point.unconfirmed && !point.touchesBoundary && !point.demonstrationOnly;
    if (!machineXY || !machineZ || !trusted || !point.machineXYValid || !zValid ||
        !std::isfinite(point.machineX) || !std::isfinite(point.machineY) || !std::isfinite(z))
        return fail(error, QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                             "The selected recognition point has no verified "
                                             "machine X, Y and Z coordinates."));
    if (!machine_recognition::isKnownKind(point.kind))
        return fail(error,
                    QT_TRANSLATE_NOOP("Probe3DTaskManager", "Unsupported recognition probe type."));
    const QPointF offset = machine_recognition::approachOffset(point.kind);
    *machineXY = QPointF(point.machineX + offset.x(), point.machineY + offset.y());
    *machineZ = z + kApproachHeightMm;
    return true;
}
