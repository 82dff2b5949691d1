/*
 * Opens the picture and video previews for the file browser and reuses a window that is still
 * open. Both windows delete themselves on closing; the guarded pointers then turn null, which is
 * how the next call knows to make a new one. The controller should be set before the first
 * preview, since a new window receives it when made.
 */
#include "ui/device/storage/StoragePreviewDialogs.h"

#include "ui/device/storage/ImagePreviewDlg.h"
#include "ui/device/storage/TimelapsePreviewDlg.h"

#include <QWidget>

// Being the browser's child, this object is deleted along with it.
StoragePreviewDialogs::StoragePreviewDialogs(QWidget* browser)
    : QObject(browser), m_browser(browser)
{
}

StoragePreviewDialogs::~StoragePreviewDialogs()
{
    // A top-level window of its own; it goes with the browser.
    delete m_timelapse;
}

ImagePreviewDlg* StoragePreviewDialogs::image() const
{
    return m_image;
}

TimelapsePreviewDlg* StoragePreviewDialogs::timelapse() const
{
    return m_timelapse;
}

void StoragePreviewDialogs::setMachineController(MachineController* controller)
{
    m_controller = controller;
    if (m_timelapse)
        m_timelapse->setMachineController(controller);
}

void StoragePreviewDialogs::showImage(const QString& path, const QString& title)
{
    if (!m_image) {
        m_image = new ImagePreviewDlg(m_browser);
        m_image->setAttribute(Qt::WA_DeleteOnClose);
        if (m_controller)
            m_image->setMachineController(m_controller);
    }
    // Set on each call, because an open dialog is reused for another picture.
    m_image->setWindowTitle(title);
    // On false a download is running, and the dialog shows itself when that ends.
    if (m_image->previewRemoteFile(path)) {
        m_image->show();
        m_image->raise();
        m_image->activateWindow();
    }
}

void StoragePreviewDialogs::showVideo(const QString& path, const QString& title)
{
    if (!m_timelapse) {
        m_timelapse = new TimelapsePreviewDlg(nullptr);
        m_timelapse->setWindowTitle(title);
        m_timelapse->setAttribute(Qt::WA_DeleteOnClose);
        m_timelapse->adjustSize();
        if (m_controller)
            m_timelapse->setMachineController(m_controller);
    }
    // Comes after the controller is set, and also switches a window already open to the new video.
    m_timelapse->handlePreviewVideoPath(path);
    m_timelapse->show();
    m_timelapse->raise();
    m_timelapse->activateWindow();
}
