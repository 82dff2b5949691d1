/*
 * Keeps one process-wide set of dialog callbacks, created empty on first use and filled through
 * the reference that is handed out. Both file name functions pass through one helper, which turns
 * an unset callback into the same empty path that a cancelled dialog gives, so callers test only
 * for an empty string.
 */
#include "workspace/devpanel/DevFileDialogs.h"

namespace {

QString run(const DevFileDialogs::Dialog& dialog, const QString& caption, const QString& directory,
            const QString& filter)
{
    return dialog ? dialog(nullptr, caption, directory, filter) : QString();
}

} // namespace

DevFileDialogs& devFileDialogs()
{
    static DevFileDialogs dialogs;
    return dialogs;
}

QString devOpenFileName(const QString& caption, const QString& directory, const QString& filter)
{
    return run(devFileDialogs().openFile, caption, directory, filter);
}

QString devSaveFileName(const QString& caption, const QString& directory, const QString& filter)
{
    return run(devFileDialogs().saveFile, caption, directory, filter);
}

void devShowPicture(const QString& title, const QImage& picture)
{
    if (const DevFileDialogs::PictureWindow& show = devFileDialogs().showPicture)
        show(title, picture);
}
