#pragma once
// The file dialogs of the developer panel. The panel sits below the widget
// kit, so it opens no dialog of its own: the program gives it its modal
// seam's dialogs when it installs the panel. Without them every dialog
// counts as cancelled.

#include <QString>

#include <functional>

class QWidget;

struct DevFileDialogs
{
    // The chosen path, empty for a cancelled dialog.
    using Dialog = std::function<QString(QWidget* parent, const QString& caption,
                                         const QString& directory, const QString& filter)>;
    Dialog openFile;
    Dialog saveFile;
};

// The dialogs the panel was installed with.
DevFileDialogs& devFileDialogs();

// Through the installed dialogs, without a parent; empty when cancelled or
// when none was given.
QString devOpenFileName(const QString& caption, const QString& directory, const QString& filter);
QString devSaveFileName(const QString& caption, const QString& directory, const QString& filter);
