#include "widgets/MessageBoxButtons.h"

#include <QCoreApplication>

const std::array<StandardButtonInfo, 18>& standardButtonOrder()
{
    // Yes is an accept button and No a reject button, as the program has
    // always treated them; Abort, Retry and Ignore are actions.
    static const std::array<StandardButtonInfo, 18> order = {{
        {QMessageBox::Ok, QT_TRANSLATE_NOOP("MyMessageBox", "Ok"), MyMessageBox::AcceptRole},
        {QMessageBox::Save, QT_TRANSLATE_NOOP("MyMessageBox", "Save"), MyMessageBox::AcceptRole},
        {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("MyMessageBox", "SaveAll"),
         MyMessageBox::AcceptRole},
        {QMessageBox::Open, QT_TRANSLATE_NOOP("MyMessageBox", "Open"), MyMessageBox::AcceptRole},
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("MyMessageBox", "Yes"), MyMessageBox::AcceptRole},
        {QMessageBox::YesToAll, QT_TRANSLATE_NOOP("MyMessageBox", "YesToAll"),
         MyMessageBox::AcceptRole},
        {QMessageBox::Apply, QT_TRANSLATE_NOOP("MyMessageBox", "Apply"), MyMessageBox::ApplyRole},
        {QMessageBox::Retry, QT_TRANSLATE_NOOP("MyMessageBox", "Retry"), MyMessageBox::ActionRole},
        {QMessageBox::Ignore, QT_TRANSLATE_NOOP("MyMessageBox", "Ignore"),
         MyMessageBox::ActionRole},
        {QMessageBox::Close, QT_TRANSLATE_NOOP("MyMessageBox", "Close"), MyMessageBox::RejectRole},
        {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MyMessageBox", "Cancel"),
         MyMessageBox::RejectRole},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("MyMessageBox", "Discard"),
         MyMessageBox::DestructiveRole},
        {QMessageBox::No, QT_TRANSLATE_NOOP("MyMessageBox", "No"), MyMessageBox::RejectRole},
        {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("MyMessageBox", "NoToAll"),
         MyMessageBox::RejectRole},
        {QMessageBox::Abort, QT_TRANSLATE_NOOP("MyMessageBox", "Abort"), MyMessageBox::ActionRole},
        {QMessageBox::Help, QT_TRANSLATE_NOOP("MyMessageBox", "Help"), MyMessageBox::HelpRole},
        {QMessageBox::Reset, QT_TRANSLATE_NOOP("MyMessageBox", "Reset"), MyMessageBox::ResetRole},
        {QMessageBox::RestoreDefaults, QT_TRANSLATE_NOOP("MyMessageBox", "RestoreDefaults"),
         MyMessageBox::ResetRole},
    }};
    return order;
}

const StandardButtonInfo* standardButtonInfo(QMessageBox::StandardButton which)
{
    for (const StandardButtonInfo& info : standardButtonOrder()) {
        if (info.which == which)
            return &info;
    }
    return nullptr;
}
