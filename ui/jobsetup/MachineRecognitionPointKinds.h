#pragma once

#include <QPointF>
#include <QString>

// The kinds of a recognised point and the probe-type cards they serve.
// Kinds 0 to 3 are the boss corners top-left, top-right, bottom-left,
// bottom-right, 4 to 7 the pocket corners in the same order, 8 to 10 the
// boss centre on X and Y, on X, on Y, and 11 to 13 the pocket centre in
// the same order. Probe types: 3 boss corner, 4 pocket corner, 5 boss
// centre, 6 pocket centre.
namespace machine_recognition {

inline constexpr int kKindCount = 14;
inline constexpr int kBossCornerType = 3;
inline constexpr int kPocketCornerType = 4;
inline constexpr int kBossCentreType = 5;
inline constexpr int kPocketCentreType = 6;

bool isKnownKind(int kind);
bool isProbeType(int probeType);
bool isPocketType(int probeType);
bool isCornerType(int probeType);
// Whether a point of this kind can serve the probe-type card.
bool kindFitsProbeType(int kind, int probeType);
// "Top-Left", "X Axis", ...; empty for a kind outside 0 to 13.
QString kindLabel(int kind);
// Where the probe goes in from a point of this kind, in mm: from a corner
// onto the workpiece's top, none from a centre.
QPointF approachOffset(int kind);

} // namespace machine_recognition
