#include "pcb/workflow/PCBMillimeterInput.h"

#include <QEvent>

bool PCBMillimeterInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Left unaccepted and kept from the inner field: Qt hands it on to
        // the parents, and the page scrolls.
        event->ignore();
        return true;
    }
    return UnitDoubleSpinBox::eventFilter(watched, event);
}
