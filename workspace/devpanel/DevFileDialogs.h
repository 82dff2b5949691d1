#pragma once
// The file dialogs and the picture window of the developer panel. The panel
// sits below the widget kit, so it opens no window of its own: the program
// gives it its modal seam's dialogs when it installs the panel. Without them
// every dialog counts as cancelled and no picture is shown.

#include <QString>

#include <functional>

class QImage;
class QWidget;

struct DevFileDialogs
{
    // The chosen path, empty for a cancelled dialog.
    using Dialog = std::function<QString(QWidget* parent, const QString& caption,
                                         const QString& directory, const QString& filter)>;
    // Shows the picture under the title until the user closes it.
    using PictureWindow = std::function<void(const QString& title, const QImage& picture)>;
    Dialog openFile;
    Dialog saveFile;
    PictureWindow showPicture;
};

// The dialogs the panel was installed with.
DevFileDialogs& devFileDialogs();

// Through the installed dialogs, without a parent; empty when cancelled or
// when none was given.
QString devOpenFileName(const QString& caption, const QString& directory, const QString& filter);
QString devSaveFileName(const QString& caption, const QString& directory, const QString& filter);
// Through the installed picture window; nothing when none was given.
void devShowPicture(const QString& title, const QImage& picture);
