#pragma once
// Engines refuse with exceptions (std::invalid_argument, std::runtime_error
// with an English sentence). A slot that calls an engine runs the call
// through here: a refusal is caught inside the slot, since nothing may throw
// out of one, and shown once as a warning box with the exception's text.

#include <QString>

#include <functional>

class QWidget;

// Runs `action`; on a std::exception shows MyMessageBox::warning(parent,
// title, what()) and returns false.
bool runShowingRefusal(QWidget* parent, const QString& title, const std::function<void()>& action);
