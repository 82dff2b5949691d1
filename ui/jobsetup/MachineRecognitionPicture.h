#pragma once

#include "ui/jobsetup/MachineRecognitionOutline.h"
#include "ui/jobsetup/MachineRecognitionPoint.h"

#include <QImage>
#include <QList>

// The recognition image as the list view shows it: the outlines drawn over
// it (dashed when uncertain) and a numbered ring on every point, the
// selected one (an index into points; -1 none) larger and in the accent
// colour. A null image gives a null picture.
QImage machineRecognitionPicture(const QImage& image, const QList<MachineRecognitionPoint>& points,
                                 const QList<MachineRecognitionOutline>& outlines, int selected);
