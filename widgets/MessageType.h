#pragma once
// The kind of a notice, shared by the message centre and the pop-up notice.
// Callers may pass any number (it shows no icon outside 0 to 5), so the type
// holds every int.

#include <QString>

enum MessageType : int {
    MsgSuccess = 0,
    MsgQuestion = 1,
    MsgCritical = 2,
    MsgWarning = 3,
    MsgInfo = 4,
    MsgPlain = 5,
};

// The image of a notice kind; empty for MsgPlain and values outside 0 to 5.
QString messageTypeImage(int type);
