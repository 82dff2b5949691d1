#pragma once
// The list of recognised points the probing wizard could show: the
// recognition image with its outlines and points, the result's message,
// and one choice per point with what is known about it. The wizard hands
// it every result and error while one is attached; in this build none is.

#include "ui/jobsetup/MachineRecognitionOutline.h"
#include "ui/jobsetup/MachineRecognitionPoint.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

class MachineRecognitionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MachineRecognitionDialog(QWidget* parent = nullptr);

    void setRecognitionData(const QImage& image, const QList<MachineRecognitionPoint>& points,
                            const QString& message,
                            const QList<MachineRecognitionOutline>& outlines);
    // -1 while no point is chosen.
    int selectedIndex() const { return selected; }
    // The lines that tell a point's properties, one per property it has.
    static QString pointDetails(const MachineRecognitionPoint& point);

private:
    void choose(int index);
    void showPicture();

    QImage image;
    QList<MachineRecognitionPoint> points;
    QString message;
    QList<MachineRecognitionOutline> outlines;
    int selected = -1;

    QLabel* picture = nullptr;
    QLabel* text = nullptr;
    QVBoxLayout* entries = nullptr;
    QButtonGroup* group = nullptr;
    QPushButton* action = nullptr;
};
