#pragma once
// The kind of a notice, shared by the message centre and the pop-up notice.

#include <QString>

enum MessageType {
    MsgSuccess = 0,
    MsgQuestion = 1,
    MsgCritical = 2,
    MsgWarning = 3,
    MsgInfo = 4,
    MsgPlain = 5,
};

// The image of a notice kind; empty for MsgPlain and values outside 0 to 5.
QString messageTypeImage(int type);
