/*
 * Looks up Qt style sheets for a machine's state word and model code, with fixed tables and no
 * state of its own.
 */
#include "ui/device/DeviceStateLook.h"

namespace device_look {

QString stateStyleSheet(const QString& word)
{
    struct Look
    {
        const char* word;
        const char* sheet;
    };
    static const Look kLooks[] = {
        {"Idle", "background:#E3EFFF; color: #1777FC;"},
        {"Pause", "background:#E3EFFF; color: #1777FC;"},
        {"Run", "background:#E3F9EB; color: #18CB59;"},
        {"Hold", "background:#E3F9EB; color: #18CB59;"},
        {"Home", "background:#FFF2E4; color: #FF9122;"},
        {"Wait", "background:#FFF2E4; color: #FF9122;"},
        {"Alarm", "background:#FFF0F2; color: #FF4759;"},
        {"Tool", "background:#E3F8F6; color: #12C3B4;"},
        {"Sleep", "background:#EAEBEE; color: #A4A7AB;"},
    };
    // The whole word is compared with case: "Run" finds its row, while "run" falls through to the
    // empty string.
    for (const Look& look : kLooks)
        if (word == QLatin1String(look.word))
            return QString::fromLatin1(look.sheet);
    return {};
}

QString pictureStyleSheet(int modelCode)
{
    // Some codes share a picture, as 2 and 3 do. A code outside 0 to 6, such as -1, gets the
    // no-device image, so the result is not empty for any code.
    switch (modelCode) {
    case 0:
    case 4:
        return QStringLiteral("image: url(:images/Quenby.jpg);");
    case 1:
        return QStringLiteral("image: url(:images/Lisko.jpg);");
    case 2:
    case 3:
        return QStringLiteral("image: url(:images/Orvik.jpg);");
    case 5:
    case 6:
        return QStringLiteral("image: url(:images/Dalvo.png);");
    default:
        return QStringLiteral("image: url(:/images/ControlImage/Control_NoDevice.svg);");
    }
}

} // namespace device_look
