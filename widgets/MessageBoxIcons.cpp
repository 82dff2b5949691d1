#include "widgets/MessageBoxIcons.h"

#include "widgets/MyMessageBox.h"

QString messageBoxIconPath(int icon)
{
    switch (icon) {
    case MyMessageBox::Question:
        return QStringLiteral(":/images/Basic/msgQuestion.svg");
    case MyMessageBox::Information:
        return QStringLiteral(":/images/Basic/msgInfo.svg");
    case MyMessageBox::Warning:
        return QStringLiteral(":/images/Basic/msgWarning.svg");
    case MyMessageBox::Critical:
        return QStringLiteral(":/images/Basic/msgCritical.svg");
    case MyMessageBox::Success:
        return QStringLiteral(":/images/Basic/msgSuccess.svg");
    default:
        return QString();
    }
}
