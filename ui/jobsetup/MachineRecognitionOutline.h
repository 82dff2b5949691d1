#pragma once

#include <QList>
#include <QPointF>

// An outline drawn over a recognition image, in image pixels.
struct MachineRecognitionOutline
{
    QList<QPointF> points;
    // From an unconfirmed feature or one that touches the search boundary.
    bool uncertain = false;
};
