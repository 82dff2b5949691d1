#pragma once
// What the probing wizard shows for a probing position: the preparation
// caption and animation of its preparation card, and the sequence
// animation with one caption per step and the animation-time window in
// which each caption shows. Also the rules of the sequence clock, so the
// player and its tests agree on them.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct ProbeGuidance
{
    QString preparationCaption;
    QString preparationAnimation; // resource path
    QString sequenceAnimation;    // resource path
    QStringList sequenceCaptions;
    // Caption i shows while first <= clock < second (milliseconds).
    QVector<QPair<int, int>> captionWindows;
};

// The guidance of position card `cardId` (7 to 20); empty for any other.
ProbeGuidance probeGuidanceForPosition(int cardId);
// The manual tool setting's guidance, whichever card was clicked.
ProbeGuidance manualToolSettingGuidance();

// The first caption whose window holds `clockMs`, or -1 for none. Only
// indexes below both list sizes count.
int probeCaptionIndexAt(const QVector<QPair<int, int>>& windows, int captionCount, int clockMs);

// A frame delay as the sequence clock counts it: under 20 ms means 100 ms
// (animations that leave the delay to the viewer).
int probeSequenceFrameDelay(int delayMs);
