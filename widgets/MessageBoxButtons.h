#pragma once
// The standard buttons of MyMessageBox: their source words (translated in
// the context "MyMessageBox"), their roles, and the fixed left-to-right order
// in which setStandardButtons adds them.

#include "widgets/MyMessageBox.h"

#include <array>

struct StandardButtonInfo
{
    QMessageBox::StandardButton which;
    const char* source;
    MyMessageBox::ButtonRole role;
};

// In the order setStandardButtons adds them.
const std::array<StandardButtonInfo, 18>& standardButtonOrder();
// The entry of `which`, or none for a value outside the table.
const StandardButtonInfo* standardButtonInfo(QMessageBox::StandardButton which);
