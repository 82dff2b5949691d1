/*
 * Sets one property on a card and its inner frame, then restyles the frame.
 */
#include "ui/jobsetup/MountCardSelection.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

void setMountCardSelected(QWidget* card, bool selected)
{
    if (!card)
        return;
    card->setProperty("selected", selected);
    QWidget* frame = card->findChild<QWidget*>(QStringLiteral("jawDiagramFrame"));
    if (frame) {
        frame->setProperty("selected", selected);
        // Qt does not apply property selectors again by itself when a property changes.
        frame->style()->unpolish(frame);
        frame->style()->polish(frame);
        frame->update();
    }
    card->update();
}
