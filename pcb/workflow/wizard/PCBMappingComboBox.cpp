/*
 * Holds one tip text given by the page and writes it back after each index change, show and
 * resize, since the base class may have reset it in between. Tip events are answered here too,
 * before the base class sees them.
 */
#include "pcb/workflow/wizard/PCBMappingComboBox.h"

#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

PCBMappingComboBox::PCBMappingComboBox(QWidget* parent) : CusComboBox(parent)
{
    // Connected after the base class's reset, so the page's tip wins.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PCBMappingComboBox::__reapplyToolTip);
}

void PCBMappingComboBox::setMappingToolTip(const QString& tip)
{
    m_mappingToolTip = tip;
    __reapplyToolTip();
}

void PCBMappingComboBox::__reapplyToolTip()
{
    setToolTip(plainTextToolTip(m_mappingToolTip));
}

bool PCBMappingComboBox::event(QEvent* event)
{
    // With no stored tip the event goes on to the base class instead.
    if (event->type() == QEvent::ToolTip && !m_mappingToolTip.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), this);
        return true;
    }
    return CusComboBox::event(event);
}

void PCBMappingComboBox::wheelEvent(QWheelEvent* event)
{
    if (view() && view()->isVisible())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void PCBMappingComboBox::showEvent(QShowEvent* event)
{
    // The base class runs first; in the other order its reset would wipe the tip.
    CusComboBox::showEvent(event);
    __reapplyToolTip();
}

void PCBMappingComboBox::resizeEvent(QResizeEvent* event)
{
    CusComboBox::resizeEvent(event);
    __reapplyToolTip();
}
