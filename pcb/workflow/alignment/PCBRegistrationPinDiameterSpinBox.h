#pragma once
// The pin diameter field: shows the untouched default as "2.000" and any
// other value, or a value the user typed, without trailing zeros ("2.5",
// "10"), never with group separators.

#include "pcb/workflow/PCBMillimeterInput.h"

class PCBRegistrationPinDiameterSpinBox : public PCBMillimeterInput
{
public:
    explicit PCBRegistrationPinDiameterSpinBox(QWidget* parent = nullptr);

    // Writes the value into the line edit in the short form.
    void refreshDisplay();
    void setValue(double value);

    bool isUserEdited() const { return bUserEdited; }

private:
    bool bUserEdited = false;
};
