#include "ui/jobsetup/MachineRecognitionDialog.h"

#include "ui/jobsetup/MachineRecognitionPicture.h"
#include "ui/jobsetup/MachineRecognitionPointKinds.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QString dialogText(const char* text)
{
    return QCoreApplication::translate("MachineRecognitionDialog", text);
}

} // namespace

MachineRecognitionDialog::MachineRecognitionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MachineRecognitionDialog"));
    setWindowTitle(dialogText("Machine Recognition"));
    auto* layout = new QHBoxLayout(this);
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("lblRecognitionImage"));
    picture->setMinimumSize(320, 240);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture, 1);

    auto* side = new QVBoxLayout;
    text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblRecognitionMessage"));
    text->setWordWrap(true);
    side->addWidget(text);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("wgtRecognitionPoints"));
    entries = new QVBoxLayout(list);
    entries->addStretch();
    scroll->setWidget(list);
    side->addWidget(scroll, 1);
    action = new QPushButton(dialogText("Continue"), this);
    action->setObjectName(QStringLiteral("btnMainRecognitionContinue"));
    action->setEnabled(false);
    connect(action, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(action);
    layout->addLayout(side);
}

QString MachineRecognitionDialog::pointDetails(const MachineRecognitionPoint& point)
{
    QStringList lines;
    if (point.unconfirmed)
        lines << dialogText("Unconfirmed");
    if (point.experimental)
        lines << dialogText("Experimental result");
    if (point.touchesBoundary)
        lines << dialogText("Height touches the search boundary");
    if (point.demonstrationOnly)
        lines << dialogText("Machine coordinates are for demonstration only");
    if (point.source == QLatin1String("parent_top_rim"))
        lines << dialogText("Points are located on the surrounding top rim.");
    if (point.centreFromCorners)
        lines << dialogText("Center derived from the rectangle corners.");
    if (!point.note.isEmpty())
        lines << point.note;
    return lines.join(QLatin1Char('\n'));
}

void MachineRecognitionDialog::setRecognitionData(
    const QImage& newImage, const QList<MachineRecognitionPoint>& newPoints,
    const QString& newMessage, const QList<MachineRecognitionOutline>& newOutlines)
{
    image = newImage;
    points = newPoints;
    message = newMessage;
    outlines = newOutlines;
    selected = -1;
    text->setText(message);
    action->setEnabled(false);

    delete group;
    group = new QButtonGroup(this);
    group->setExclusive(true);
    // Everything but the closing stretch goes.
    while (entries->count() > 1) {
        QLayoutItem* item = entries->takeAt(0);
        delete item->widget();
        delete item;
    }
    QWidget* list = entries->parentWidget();
    if (points.isEmpty()) {
        auto* none = new QLabel(dialogText("No recognition points"), list);
        none->setWordWrap(true);
        entries->insertWidget(0, none);
    }
    for (int i = 0; i < points.size(); ++i) {
        const MachineRecognitionPoint& point = points[i];
        auto* button = new QRadioButton(
            QStringLiteral("P%1. %2").arg(i + 1).arg(machine_recognition::kindLabel(point.kind)),
            list);
        button->setFixedHeight(28);
        button->setCursor(Qt::PointingHandCursor);
        const QString details = pointDetails(point);
        button->setStatusTip(details);
        QStringList tip;
        if (!point.description.isEmpty())
            tip << point.description;
        if (!details.isEmpty())
            tip << details;
        button->setToolTip(tip.join(QLatin1Char('\n')));
        group->addButton(button, i);
        entries->insertWidget(i, button);
    }
    connect(group, &QButtonGroup::idClicked, this, &MachineRecognitionDialog::choose);
    showPicture();
}

void MachineRecognitionDialog::choose(int index)
{
    selected = index;
    action->setEnabled(index >= 0 && index < points.size() && !image.isNull());
    QAbstractButton* button = group->button(index);
    const QString tip = button ? button->statusTip() : QString();
    text->setText(tip.isEmpty() ? message : message + QLatin1Char('\n') + tip);
    showPicture();
}

void MachineRecognitionDialog::showPicture()
{
    const QImage drawn = machineRecognitionPicture(image, points, outlines, selected);
    if (drawn.isNull()) {
        picture->clear();
        return;
    }
    picture->setPixmap(QPixmap::fromImage(drawn).scaled(picture->minimumSize(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}
