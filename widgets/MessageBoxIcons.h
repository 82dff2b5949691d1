#pragma once
// The images of the message icons, shared by the message box, the message
// centre and the pop-up notice.

#include <QString>

// The image of a MyMessageBox::Icon; empty for NoIcon and unknown values.
QString messageBoxIconPath(int icon);
