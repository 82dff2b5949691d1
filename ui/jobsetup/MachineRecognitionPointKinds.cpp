#include "ui/jobsetup/MachineRecognitionPointKinds.h"

#include <QCoreApplication>

namespace machine_recognition {

namespace {

// The first kind of each probe type; a corner type has four, a centre
// type three.
int firstKindOf(int probeType)
{
    switch (probeType) {
    case kBossCornerType:
        return 0;
    case kPocketCornerType:
        return 4;
    case kBossCentreType:
        return 8;
    case kPocketCentreType:
        return 11;
    default:
        return -1;
    }
}

} // namespace

bool isKnownKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

bool isProbeType(int probeType)
{
    return probeType >= kBossCornerType && probeType <= kPocketCentreType;
}

bool isPocketType(int probeType)
{
    return probeType == kPocketCornerType || probeType == kPocketCentreType;
}

bool isCornerType(int probeType)
{
    return probeType == kBossCornerType || probeType == kPocketCornerType;
}

bool kindFitsProbeType(int kind, int probeType)
{
    const int first = firstKindOf(probeType);
    if (first < 0)
        return false;
    const int count = isCornerType(probeType) ? 4 : 3;
    return kind >= first && kind < first + count;
}

QString kindLabel(int kind)
{
    if (!isKnownKind(kind))
        return {};
    static const char* const corners[] = {QT_TRANSLATE_NOOP("Probe3DTaskManager", "Top-Left"),
                                          QT_TRANSLATE_NOOP("Probe3DTaskManager", "Top-Right"),
                                          QT_TRANSLATE_NOOP("Probe3DTaskManager", "Bottom-Left"),
                                          QT_TRANSLATE_NOOP("Probe3DTaskManager", "Bottom-Right")};
    static const char* const centres[] = {QT_TRANSLATE_NOOP("Probe3DTaskManager", "X&Y Axis"),
                                          QT_TRANSLATE_NOOP("Probe3DTaskManager", "X Axis"),
                                          QT_TRANSLATE_NOOP("Probe3DTaskManager", "Y Axis")};
    const char* text = kind < 8 ? corners[kind % 4] : centres[(kind - 8) % 3];
    return QCoreApplication::translate("Probe3DTaskManager", text);
}

QPointF approachOffset(int kind)
{
    if (!isKnownKind(kind) || kind >= 8)
        return {0.0, 0.0};
    // Top-left, top-right, bottom-left, bottom-right: inwards from each.
    static const QPointF offsets[] = {{5.0, -5.0}, {-5.0, -5.0}, {5.0, 5.0}, {-5.0, 5.0}};
    return offsets[kind % 4];
}

} // namespace machine_recognition
