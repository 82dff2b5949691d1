#pragma once
// The dialog that renames the connected machine: one line with the name
// it has now, Cancel and OK. An empty name, or one with characters the
// machine cannot store in its configuration line, is refused with a box
// and the dialog stays; an accepted name is handed to `rename`, and the
// user is told that the machine and the program need a restart.

#include <QString>

#include <functional>

class QWidget;

// Modal, through the modal seam.
void askMachineName(QWidget* parent, const QString& current,
                    const std::function<void(const QString&)>& rename);
