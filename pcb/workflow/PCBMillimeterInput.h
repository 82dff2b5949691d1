#pragma once
// The millimetre field of the PCB pages: a unit field that never takes the
// mouse wheel, focused or not, so that a long page scrolls over its fields
// instead of changing their values.

#include "widgets/UnitDoubleSpinBox.h"

class PCBMillimeterInput : public UnitDoubleSpinBox
{
public:
    using UnitDoubleSpinBox::UnitDoubleSpinBox;

    bool eventFilter(QObject* watched, QEvent* event) override;
};
