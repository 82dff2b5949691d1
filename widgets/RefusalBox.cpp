/*
 * Runs a callback and turns a std::exception into a warning box and a false return, so callers can
 * tell whether it completed.
 */
#include "widgets/RefusalBox.h"

#include "widgets/MyMessageBox.h"

#include <exception>

bool runShowingRefusal(QWidget* parent, const QString& title, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(parent, title, QString::fromUtf8(refusal.what()));
        return false;
    }
}
