/*
 * Turns one operation, plus its cutter when it is milled, into the flat ContourParam record that
 * the path writers read. The two laser functions fill a handful of fields and mark the record with
 * toolType -1; milling copies the settings common to its operations first, then adds the ones that
 * depend on the PathType. Reads that need a concrete class go through a checked cast, so an object
 * that does not match its PathType leaves the field concerned at its default. Nothing is kept
 * between calls.
 */
#include "toolpath/gcode/JobRecords.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/ReliefBasePath.h"
#include "model/RotationReliefPath.h"
#include "model/ThreadBasePath.h"
#include "model/Tool.h"

namespace JobRecords {

namespace {

// Gives null when the object is not a T, so callers test the result before using it; PathType
// alone does not prove the class.
template <typename T> T* as(Paths& path)
{
    return dynamic_cast<T*>(&path);
}

bool isThreadKind(PathType type)
{
    return type == PathType::Thread2D || type == PathType::Thread3D;
}

} // namespace

ContourParam laserImage(const LaserImagePath& path)
{
    ContourParam param;
    // The knife writer tests for this -1 to take its laser branch, which neither checks nor reads
    // knife angles.
    param.toolType = -1;
    param.feedRate = path.getSpeed();
    // In a laser record this field holds power, not revolutions; the float divisor keeps the
    // fraction, so 80 becomes 0.8.
    param.spindleSpeed = path.getLaserpower() / 100.0f;
    param.parallelAngle = static_cast<float>(path.getScanAngle());
    // The line interval travels in toolRadius unhalved, unlike the cutter radius in milling.
    param.toolRadius = path.getLineIntertial();
    param.contourType = path.getBidirectional() ? 3 : 2;
    param.pathAngle = path.getPathAngle();
    return param;
}

ContourParam laserVector(const LaserVectorPath& path)
{
    ContourParam param;
    param.toolType = -1;
    param.feedRate = path.getSpeed();
    param.spindleSpeed = path.getLaserPower() / 100.0f;
    param.passesNum = path.getPassesNum();
    param.laserZOffset = path.getZOffset();
    param.pathAngle = path.getPathAngle();
    return param;
}

// Each case pairs a PathType with the class that holds its flag, since the classes share no common
// accessor here. A failed cast breaks out of the switch and ends in the same false as an unlisted
// kind. A new kind with a start position needs its own case.
bool startPositionEnabled(Paths& path)
{
    switch (path.getType()) {
    case PathType::Pocket2D:
        if (auto* p = as<Pocket2DPath>(path))
            return p->getEnableStartPosition();
        break;
    case PathType::Contour2D:
        if (auto* p = as<Contour2DBasePath>(path))
            return p->getEnableStartPosition();
        break;
    case PathType::Drill2D:
        if (auto* p = as<Drill2DPath>(path))
            return p->getEnableStartPosition();
        break;
    case PathType::Relief3D:
        if (auto* p = as<ReliefBasePath>(path))
            return p->getEnabelStartPosition();
        break;
    case PathType::Pocket3D:
        if (auto* p = as<Pocket3DPath>(path))
            return p->getStartPositionEnable();
        break;
    case PathType::Contour3D:
        if (auto* p = as<Contour3DPath>(path))
            return p->bEnableStartPosition;
        break;
    case PathType::Thread2D:
    case PathType::Thread3D:
        if (auto* p = as<ThreadBasePath>(path))
            return p->setStartXYZ;
        break;
    case PathType::Drill3D:
        if (auto* p = as<Drill3DPath>(path))
            return p->enableStartPosition;
        break;
    case PathType::RotationRelief:
        if (auto* p = as<RotationReliefPath>(path))
            return p->getEnabelStartPosition();
        break;
    case PathType::Chamfer2D:
        if (auto* p = as<Chamfer2DPath>(path))
            return p->getEnableStartPosition();
        break;
    case PathType::Chamfer3D:
        if (auto* p = as<Chamfer3DPath>(path))
            return p->getEnableStartPosition();
        break;
    default:
        break;
    }
    return false;
}

ContourParam milling(Paths& path, const Tool& tool, bool preview)
{
    ContourParam param;
    param.rotaryStartMove = preview;
    // The operation must have a depth record, because the pointer is read straight away.
    const Depth* depth = path.getDepth();
    param.startDepth = static_cast<float>(depth->getStartDepth());
    param.endDepth = static_cast<float>(depth->getEndDepth());
    param.finishStepDown = static_cast<float>(depth->getFinishStepDown());
    param.toolType = tool.getToolType();
    // Cutter sizes arrive as diameters and the record wants radii: a 6 mm cutter gives 3. The tip
    // is halved likewise, while the corner is already a radius.
    param.toolRadius = static_cast<float>(tool.getDiameter() * 0.5);
    param.toolAngle = static_cast<float>(tool.getAngle());
    param.toolHalfAngle = static_cast<float>(tool.getHalfAngle());
    param.tipRadius = static_cast<float>(tool.getTipDiameter() * 0.5);
    param.cornerRadius = static_cast<float>(tool.getCornerRadius());
    param.toolNumber = tool.getToolNumber();
    param.spindleSpeed = static_cast<float>(tool.getSpindleSpeed());
    param.feedRate = static_cast<float>(tool.getFeedrate());
    param.plungeFeedRate = static_cast<float>(tool.getPlungeFeedrate());
    param.stepDown = static_cast<float>(tool.getStepDown());
    param.stepOver = tool.getStepOver();
    param.coolant = tool.getCoolant() != 0;
    const QByteArray name = tool.getToolName().toUtf8();
    // The length is counted in UTF-8 bytes, not characters, so a name with accented letters is
    // copied whole.
    param.toolName.assign(name.constData(), static_cast<std::size_t>(name.size()));
    const SafePosition safe = path.getSafePosition();
    // The start point is copied even when enableStartPosition ends up false: the knife writer
    // still lifts to startZ before travels.
    param.startX = static_cast<float>(safe.getStartX());
    param.startY = static_cast<float>(safe.getStartY());
    param.startZ = static_cast<float>(safe.getStartZ());
    param.safeZ = static_cast<float>(safe.getSafeZ());
    param.pathAngle = path.getPathAngle();

    const PathType type = path.getType();
    if (type == PathType::Contour2D)
        if (auto* contour = as<Contour2DBasePath>(path)) {
            const Tab tab = contour->getTab();
            param.tabWidth = static_cast<float>(tab.getTabsWidth());
            param.tabHeight = static_cast<float>(tab.getTabsHeight());
        }
    // Only the 2D drill sets this; Drill3D leaves it false, whereas both thread kinds count as
    // threads.
    param.isDrill = type == PathType::Drill2D;
    param.isThread = isThreadKind(type);
    if (param.isThread)
        if (auto* thread = as<ThreadBasePath>(path))
            param.threadPitch = thread->luoJu;
    // An empty finishing list reads as "not a finishing pass".
    if (type == PathType::Relief3D)
        if (auto* relief = as<ReliefBasePath>(path)) {
            const QList<bool> finishing = relief->getListFinishing();
            // Only the first entry decides: a list of true, false gives true. The empty test must
            // come first, as first() needs an element.
            param.finishing = !finishing.isEmpty() && finishing.first();
        }
    param.enableStartPosition = startPositionEnabled(path);
    return param;
}

} // namespace JobRecords
