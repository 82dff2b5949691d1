/*
 * Replaces QCheckBox's click cycle, so clicking never produces the partial state.
 */
#include "ui/operations/list/AllExpandCheckBox.h"

AllExpandCheckBox::AllExpandCheckBox(QWidget* parent) : QCheckBox(parent)
{
}

void AllExpandCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
