#pragma once

#include <QSize>
#include <QString>

class QLabel;

// Shows a jaw picture at the mount page's fixed 150 x 110 px, scaled
// sharply for the label's screen; returns the size it fixed, or -1 x -1
// without a label.
QSize configureJawDiagramLabel(QLabel* label, const QString& imagePath);
